#include "app/src/view/pane_render.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/src/view/ascii_cells.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/long_line_layout.hpp"
#include "app/src/view/pane_lines.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

using tui::Style;

Style fg_style(OptColor fg) { return Style{.fg = fg}; }

// `n` spaces (a gutter is at most 25 columns).
std::string_view blanks(std::size_t n) {
    static constexpr std::string_view spaces = "                                ";
    return spaces.substr(0, std::min(n, spaces.size()));
}

std::uint16_t u16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF)); }

// Per visible line, the strongest mark of each kind; built once per frame.
struct GutterBuckets {
    std::uint64_t first = 0;
    std::vector<std::uint8_t> git;   // 0 none, 1 deleted, 2 modified, 3 added
    std::vector<std::uint8_t> diag;  // 0 none, 1 hint, 2 information, 3 warning, 4 error

    GutterBuckets(std::uint64_t top, std::uint64_t count, std::span<const core::GitGutterMark> hunks,
                  std::span<const DiagnosticMark> diagnostics)
        : first(top), git(count, 0), diag(count, 0) {
        const std::uint64_t end = top + count;
        for (const core::GitGutterMark& h : hunks) {
            if (h.kind == core::GitGutterKind::GutterDeleted) {
                if (h.line >= top && h.line < end) {
                    auto& slot = git[h.line - top];
                    slot = std::max<std::uint8_t>(slot, 1);
                }
                continue;
            }
            const std::uint8_t level = h.kind == core::GitGutterKind::GutterAdded ? 3 : 2;
            const std::uint64_t from = std::max(h.line, top);
            const std::uint64_t to = std::min(h.line + h.count, end);
            for (std::uint64_t l = from; l < to; ++l) git[l - top] = std::max(git[l - top], level);
        }
        for (const DiagnosticMark& d : diagnostics) {
            if (!d.severity || *d.severity < 1 || *d.severity > 4) continue;
            if (d.start_line < top || d.start_line >= end) continue;
            auto& slot = diag[d.start_line - top];
            slot = std::max<std::uint8_t>(slot, static_cast<std::uint8_t>(5 - *d.severity));
        }
    }
    std::uint8_t git_at(std::uint64_t line) const { return line - first < git.size() ? git[line - first] : 0; }
    std::uint8_t diag_at(std::uint64_t line) const { return line - first < diag.size() ? diag[line - first] : 0; }
};


// Whether offsets along a row lie in a misspelled word (the last word starting at or before the
// offset still covers it). The answer holds over a stretch of bytes, which is kept: a row asks
// for every one of its bytes in order.
class RowMisspellings {
public:
    explicit RowMisspellings(std::span<const Misspelling> words) : words_(words) {}
    bool at(std::uint64_t offset) {
        if (offset >= from_ && offset < to_) return inside_;
        auto it = std::upper_bound(words_.begin(), words_.end(), offset,
                                   [](std::uint64_t o, const Misspelling& m) { return o < m.start; });
        const std::uint64_t next = it == words_.end() ? UINT64_MAX : it->start;
        if (it == words_.begin()) {
            from_ = 0;
            to_ = next;
            inside_ = false;
        } else {
            const Misspelling& word = *std::prev(it);
            inside_ = offset < word.end;
            from_ = inside_ ? word.start : word.end;
            to_ = inside_ ? std::min(word.end, next) : next;
        }
        return inside_;
    }
    // The first offset past the stretch the last answer holds for.
    std::uint64_t holds_until() const { return to_; }

private:
    std::span<const Misspelling> words_;
    std::uint64_t from_ = 1;
    std::uint64_t to_ = 0;
    bool inside_ = false;
};

// The colour of a rendered piece of Markdown by its role; source text keeps its syntax colour.
OptColor span_kind_color(const Theme& t, const core::Marking& m) {
    using core::SpanKind;
    switch (m.kind) {
        case SpanKind::HeadingText:
        case SpanKind::HeadingMarker: {
            const OptColor levels[] = {t.heading_1, t.heading_2, t.heading_3, t.heading_4, t.heading_5, t.heading_6};
            return levels[std::min(std::max(m.sub_kind, std::uint8_t{1}) - 1, 5)];
        }
        case SpanKind::Strong: return t.markup_bold;
        case SpanKind::CodeFence: return t.markup_raw_block;
        case SpanKind::LinkText: return t.markup_link_text;
        case SpanKind::LinkDestination: return t.markup_link_url;
        case SpanKind::Image: return t.markup_image;
        case SpanKind::ListMarker: return t.markup_list_marker;
        case SpanKind::TaskChecked: return t.markup_list_checked;
        case SpanKind::TaskUnchecked: return t.markup_list_unchecked;
        case SpanKind::QuoteBar: return t.markup_quote;
        case SpanKind::Callout: {
            const OptColor alerts[] = {t.callout_note, t.callout_tip, t.callout_important, t.callout_warning,
                                       t.callout_caution};
            return alerts[std::min<std::uint8_t>(m.sub_kind, 4)];
        }
        case SpanKind::Rule: return t.markup_rule;
        case SpanKind::TableBorder: return t.markup_table_delimiter;
        case SpanKind::HiddenMarkup: return t.markup_punctuation;
        case SpanKind::Text: break;
    }
    return std::nullopt;
}

// The span over one offset after another along a row, or none: consecutive offsets mostly lie
// in one span (or one gap), which is then found once rather than for every cell, and the next
// one is mostly a step on from it rather than a search of every span away.
class RowSyntaxSpans {
public:
    explicit RowSyntaxSpans(std::span<const core::HighlightSpan> spans) : spans_(spans) {}
    const core::HighlightSpan* at(std::uint64_t offset) {
        if (offset >= from_ && offset < to_) return span_;
        // The first span ending after `offset`: from the last answer's when `offset` lies past it.
        auto it = started_ && offset >= to_ ? next_ : search(offset);
        for (int steps = 0; it != spans_.end() && it->end <= offset; ++it)
            if (++steps == 4) {
                it = search(offset);
                break;
            }
        next_ = it;
        started_ = true;
        // The bytes the answer holds for: the span at `offset`, else the gap up to the next.
        if (it != spans_.end() && it->start <= offset) {
            span_ = &*it;
            from_ = it->start;
            to_ = it->end;
        } else {
            span_ = nullptr;
            from_ = it == spans_.begin() ? 0 : std::prev(it)->end;
            to_ = it == spans_.end() ? UINT64_MAX : it->start;
        }
        return span_;
    }
    // The first offset past the stretch the last answer holds for.
    std::uint64_t holds_until() const { return to_; }

private:
    std::span<const core::HighlightSpan>::iterator search(std::uint64_t offset) const {
        return std::upper_bound(spans_.begin(), spans_.end(), offset,
                                [](std::uint64_t o, const core::HighlightSpan& s) { return o < s.end; });
    }
    std::span<const core::HighlightSpan> spans_;
    std::span<const core::HighlightSpan>::iterator next_ = spans_.begin();
    bool started_ = false;
    const core::HighlightSpan* span_ = nullptr;
    std::uint64_t from_ = 1;
    std::uint64_t to_ = 0;
};

Style capture_style(std::string_view capture, const Theme& theme) {
    const CaptureLook& look = query_capture_look(capture);
    Style style;
    style.fg = look_color(theme, look);
    style.bold = theme.syntax_keywords_bold && look.keyword;
    return style;
}

// The style of each capture name a pane meets, found once while it is drawn. A query's names
// stay put, so a name is known by where its text lies; a pane shows a handful of them.
class CaptureStyles {
public:
    explicit CaptureStyles(const Theme& theme) : theme_(theme) {}
    const Style& of(std::string_view capture) {
        Slot& slot = slots_[(reinterpret_cast<std::uintptr_t>(capture.data()) >> 3) % kSlots];
        if (slot.name.data() != capture.data() || slot.name.size() != capture.size())
            slot = Slot{capture, capture_style(capture, theme_)};
        return slot.style;
    }

private:
    struct Slot {
        std::string_view name;
        Style style;
    };
    static constexpr std::size_t kSlots = 32;
    const Theme& theme_;
    Slot slots_[kSlots] = {};
};

// The syntax style of one grapheme after another along the pane's rows, looked up once per span.
class RowSyntaxStyles {
public:
    RowSyntaxStyles(std::span<const core::HighlightSpan> spans, CaptureStyles& styles) : spans_(spans), styles_(styles) {}
    const Style& at(std::uint64_t offset) {
        const core::HighlightSpan* span = spans_.at(offset);
        if (span != last_ || !looked_) {
            style_ = span ? styles_.of(span->capture) : Style{};
            last_ = span;
            looked_ = true;
        }
        return style_;
    }
    std::uint64_t holds_until() const { return spans_.holds_until(); }

private:
    RowSyntaxSpans spans_;
    CaptureStyles& styles_;
    const core::HighlightSpan* last_ = nullptr;
    bool looked_ = false;
    Style style_;
};

// What the text rows of one pane read as they are drawn, top to bottom: each row's offsets
// mostly lie past the last row's, so the next span and word are a step on, not a search away.
struct PaneTextStyles {
    CaptureStyles captures;
    RowSyntaxStyles syntax;
    RowMisspellings misspelled;
    PaneTextStyles(const PaneInputs& in) : captures(in.theme), syntax(in.spans, captures), misspelled(in.misspellings) {}
};

// The style of the source text at `offset`: its rendered role or syntax colour, the line's
// background, and the misspelling underline. Written in place and kept out of line: a style
// built in a local and returned was taken apart into its sixteen bytes and put together again
// one byte at a time, a few dozen instructions for every run of a row.
[[gnu::noinline]] void source_style(Style& style, RowSyntaxStyles& syntax, RowMisspellings& misspelled,
                                    const core::ProjectionSpan* span, std::uint64_t offset, OptColor line_bg,
                                    const PaneInputs& in) {
    const Theme& t = in.theme;
    if (span && span->marking.kind != core::SpanKind::Text)
        style = Style{.fg = span_kind_color(t, span->marking)};
    else
        style = syntax.at(offset);
    if (span && span->marking.bold) style.bold = true;
    if (line_bg) style.bg = line_bg;
    if (misspelled.at(offset)) {
        style.underline = true;
        style.underline_color.reset();
        if (!style.fg) style.fg = t.foreground;
    }
}

void draw_layout_row(tui::Frame& frame, const VisualLine& layout, const ProjectedLine* projected, std::size_t row,
                     std::uint16_t text_x, std::uint16_t y, std::uint16_t z, std::uint64_t left, const PaneInputs& in,
                     OptColor line_bg, PaneTextStyles& styles) {
    const Theme& t = in.theme;
    RowSyntaxStyles& syntax = styles.syntax;
    RowMisspellings& misspelled = styles.misspelled;
    // Placements are in row order: the row's own are found without passing a long line's others.
    const auto from = std::ranges::lower_bound(layout.placements, row, {}, &SegmentPlacement::row);
    for (auto it = from; it != layout.placements.end() && it->row == row; ++it) {
        const SegmentPlacement& p = *it;
        if (!p.placed) continue;
        const VisualSegment& seg = layout.segments[p.segment];
        Style style;
        if (seg.span == kInlaySpan) {
            style.fg = t.inlay_hint;
            style.italic = t.inlay_hints_italic;
        } else {
            const core::ProjectionSpan* span =
                projected && seg.span < projected->projection.spans.size() ? &projected->projection.spans[seg.span]
                                                                           : nullptr;
            source_style(style, syntax, misspelled, span, seg.source_start, line_bg, in);
        }
        put_grapheme_cell(frame, text_x, y, z, p.column, left, seg.text, seg.width(), style);
    }
}

// A plain line's row; `text` is the line's content when it lies in one chunk, else the bytes
// are read from the buffer's chunks.
void draw_plain_ascii_row(tui::Frame& frame, const core::Buffer& buffer, LineRange range,
                          std::optional<std::string_view> text, std::uint16_t text_x, std::uint16_t y, std::uint16_t z,
                          std::uint64_t left, const PaneInputs& in, PaneTextStyles& styles) {
    // Only the columns from `left` that fit before `z` show; a stretch of bytes that keeps one
    // syntax style and one misspelling answer gets its style once, and its cells are written in
    // a row, as placing each byte with `put_grapheme_cell` would write them.
    const std::uint64_t room = z > text_x ? z - text_x : 0;
    const std::uint64_t length = range.end - range.start;
    const std::uint64_t from = range.start + std::min(left, length);
    const std::uint64_t to = range.start + std::min(length, left + room);
    if (from >= to) return;
    RowSyntaxStyles& syntax = styles.syntax;
    RowMisspellings& misspelled = styles.misspelled;
    // The row's first and last cells are looked up checked; the ones between lie between them.
    tui::Cell* cells = &tui::cell_at(frame, text_x, y);
    (void)tui::cell_at(frame, static_cast<std::uint16_t>(text_x + (to - from - 1)), y);
    Style style;
    const auto draw_part = [&](std::uint64_t at, std::string_view part) {
        for (std::size_t k = 0; k < part.size();) {
            const std::uint64_t offset = at + k;
            source_style(style, syntax, misspelled, nullptr, offset, std::nullopt, in);
            const std::uint64_t run_end = std::min({syntax.holds_until(), misspelled.holds_until(), at + part.size()});
            for (const char* byte = part.data() + k; at + k < run_end; ++k, ++cells, ++byte)
                put_ascii_in_cell(*cells, *byte, style);
        }
    };
    if (text) {
        draw_part(from, text->substr(from - range.start, to - from));
        return;
    }
    const core::TextChunks chunks = buffer.chunks();
    for (std::uint64_t at = from; at < to;) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = chunks.chunk_at(at, &chunk_start);
        const std::string_view part = chunk.substr(at - chunk_start, to - at);
        draw_part(at, part);
        at += part.size();
    }
}

// A line drawn in the pane: where its row 0 falls and its layout, for the passes over the text.
struct DrawnLine {
    std::uint64_t line = 0;
    std::int64_t row_offset = 0;
    bool preview = false;
    PaneLineLayout layout;  // empty for a preview or plain line until a pass needs it
    std::size_t rows = 1;
};

// What every row of one pane is drawn from, found once a frame.
struct PaneDraw {
    tui::Frame& frame;
    Rect rect;
    const core::Buffer& buffer;
    const PaneInputs& in;
    const ProjectionMap* projections;
    std::uint64_t lines;        // the buffer's
    std::uint16_t gutter;       // its width
    std::uint16_t digits;       // of the largest line number
    std::uint16_t z;            // the scrollbar's column: the rows end before it
    std::uint16_t text_x;       // where the text starts
    std::uint64_t width;        // of the text area
    std::uint64_t left;         // the first display column shown
    std::uint64_t top, top_row;  // the top line and the first of its rows shown
    std::uint64_t cursor_line;
    GutterBuckets buckets;
    PaneTextStyles styles;

    PaneDraw(tui::Frame& frame, Rect rect, const core::Buffer& buffer, const core::Window& window,
             const PaneInputs& in, const ProjectionMap* projections)
        : frame(frame), rect(rect), buffer(buffer), in(in), projections(projections), lines(buffer.len_lines()),
          gutter(gutter_width(lines)), digits(decimal_digits(lines)), z(sat_sub_u16(sat_add_u16(rect.x, rect.width), 1)),
          text_x(sat_add_u16(rect.x, gutter)), width(text_area_width(rect, lines)),
          left(in.soft_wrap ? 0 : window.viewport_scroll_left), top(window.viewport_scroll_top.value()),
          top_row(window.viewport_scroll_top_visual_row), cursor_line(buffer.byte_to_line(window.cursor.byte).value()),
          buckets(top, top < lines ? std::min<std::uint64_t>(lines - top, rect.height) : 0, in.hunks, in.diagnostics),
          styles(in) {}
};

// `number` right-aligned in `digits` columns and a space, written at the end of `buf` after four
// blanks (the debug, Git and diagnostic columns), which the view returned leaves out.
std::string_view right_aligned_number(char (&buf)[32], std::uint64_t number, std::uint16_t digits) {
    char* const end = buf + sizeof buf;
    char* at = end;
    *--at = ' ';
    std::uint64_t n = number;
    do *--at = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0 && at > buf + 4);
    while (end - at < digits + 1 && at > buf + 4) *--at = ' ';
    std::fill_n(at - 4, 4, ' ');
    return std::string_view(at, static_cast<std::size_t>(end - at));
}

const DebugBreakpoint* breakpoint_on(const DebugGutterState& debug, std::uint64_t line) {
    for (const DebugBreakpoint& b : debug.breakpoints)
        if (b.shown_line() == line + 1) return &b;
    return nullptr;
}

// The Git change bar, the diagnostic sign and the debug marker of a line that has any.
void draw_gutter_marks(PaneDraw& p, std::uint16_t y, std::uint8_t git, std::uint8_t diag, bool stopped,
                       const DebugBreakpoint* bp) {
    const Theme& t = p.in.theme;
    const Rect rect = p.rect;
    if (git == 0)
        draw_text(p.frame, sat_add_u16(rect.x, 1), y, p.z, " ", fg_style(t.separator));
    else
        draw_text(p.frame, sat_add_u16(rect.x, 1), y, p.z, "\u258E",
                  fg_style(git == 3 ? t.git_added : git == 2 ? t.git_modified : t.git_removed));

    draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, "  ", fg_style(t.separator));
    switch (diag) {
        case 4: draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, "\uEA87", fg_style(t.diagnostic_error)); break;
        case 3: draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, "\uEA6C", fg_style(t.diagnostic_warning)); break;
        case 2: draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, "\uEA74", fg_style(t.diagnostic_info)); break;
        case 1: draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, "\uEA61", fg_style(t.diagnostic_hint)); break;
        default: draw_text(p.frame, sat_add_u16(rect.x, 2), y, p.z, " ", fg_style(t.separator)); break;
    }

    if (bp)
        draw_text(p.frame, rect.x, y, p.z, stopped ? "*" : bp->verified ? "b" : "?",
                  fg_style(stopped ? t.mode_normal : bp->verified ? t.diagnostic_error : t.diagnostic_warning));
    else
        draw_text(p.frame, rect.x, y, p.z, stopped ? ">" : " ", fg_style(stopped ? t.mode_normal : t.separator));
}

// The gutter of a line's first row: its marks and its number.
void draw_number_gutter(PaneDraw& p, std::uint16_t y, std::uint64_t line) {
    const Theme& t = p.in.theme;
    const std::uint64_t cursor_line = p.cursor_line;
    const std::uint8_t diag = p.buckets.diag_at(line);
    const std::uint64_t number =
        p.in.relative_numbers && line != cursor_line ? (line > cursor_line ? line - cursor_line : cursor_line - line)
                                                     : line + 1;
    char buf[32];
    const std::string_view text = right_aligned_number(buf, number, p.digits);
    const OptColor number_fg = line == cursor_line ? t.cursor_line_number
                               : diag == 4         ? t.diagnostic_error
                               : diag == 3         ? t.diagnostic_warning
                                                   : t.separator;
    const std::uint8_t git = p.buckets.git_at(line);
    const bool stopped = p.in.debug.stopped_here && p.in.debug.stopped_line == line;
    const DebugBreakpoint* bp = breakpoint_on(p.in.debug, line);
    const std::uint16_t number_x = sat_add_u16(p.rect.x, 4);
    if (git == 0 && diag == 0 && !stopped && !bp) {
        // No mark: the mark columns are blanks of one style, mostly the number's too.
        if (number_fg == t.separator) {
            draw_text(p.frame, p.rect.x, y, p.z, std::string_view(text.data() - 4, text.size() + 4), fg_style(number_fg));
            return;
        }
        draw_text(p.frame, p.rect.x, y, p.z, "    ", fg_style(t.separator));
        draw_text(p.frame, number_x, y, p.z, text, fg_style(number_fg));
        return;
    }
    draw_text(p.frame, number_x, y, p.z, text, fg_style(number_fg));
    draw_gutter_marks(p, y, git, diag, stopped, bp);
}

// The gutter of a wrapped line's further rows: blank.
void draw_continuation_gutter(PaneDraw& p, std::uint16_t y) {
    draw_text(p.frame, p.rect.x, y, std::min(p.z, sat_add_u16(p.rect.x, p.gutter)), blanks(p.gutter),
              fg_style(p.in.theme.separator));
}

// The kinds of row a pane draws. All the rows of a line are of one kind; the first has the line's
// number in the gutter, the others (the rows a long line wraps onto) a blank gutter.
enum class RowKind : std::uint8_t {
    Preview,   // a substitution's preview in place of the line
    Plain,     // printable ASCII in one row, drawn straight from the text
    Text,      // a line laid out: tabs, wide and combining graphemes, wrapping, inlay hints
    Rendered,  // a line the Markdown renderer projects: headings, lists, tables, code blocks
    PastEnd,   // below the buffer's last line: a filler row
};

// One line of the pane as the walk meets it: where its rows fall and what they are drawn from.
struct PaneLine {
    DrawnLine drawn;
    RowKind kind = RowKind::Text;
    std::size_t first_row = 0;  // the first of its rows that shows
    const PreviewLine* preview = nullptr;
    const ProjectedLine* projected = nullptr;
    LineRange range;                        // its content
    std::optional<std::string_view> whole;  // the content, when it lies in one chunk
};

void draw_preview_row(PaneDraw& p, const PreviewLine& preview, std::uint16_t y) {
    const Theme& t = p.in.theme;
    draw_source_line(p.frame, p.text_x, y, p.z, preview.text,
                     Style{.fg = t.substitute_preview_foreground, .bg = t.substitute_preview_background},
                     p.in.tab_width, p.left);
}

// A row of a projected line: inside a code block on the block's background, with the block's
// language at the right end of its first row.
void draw_rendered_row(PaneDraw& p, const PaneLine& l, std::size_t row, std::uint16_t y) {
    const Theme& t = p.in.theme;
    const ProjectedLine& projected = *l.projected;
    OptColor line_bg;
    if (projected.in_code_block && t.code_block_background) {
        line_bg = t.code_block_background;
        for (std::uint16_t x = p.text_x; x < p.z; ++x) tui::set_cell(p.frame, x, y, tui::Cell{" ", Style{.bg = line_bg}});
    }
    draw_layout_row(p.frame, l.drawn.layout.get(), &projected, row, p.text_x, y, p.z, p.left, p.in, line_bg, p.styles);
    if (row == 0 && projected.code_language) {
        const std::string label = " " + *projected.code_language + " ";
        const std::uint64_t lw = core::string_display_width(label);
        if (p.z > p.text_x && lw <= static_cast<std::uint64_t>(p.z - p.text_x))
            draw_text(p.frame, static_cast<std::uint16_t>(p.z - lw), y, p.z, label,
                      Style{.fg = t.markup_raw_block, .bg = line_bg});
    }
}

// The rows of a line that show, from its first shown row down as far as the pane reaches.
void draw_line_rows(PaneDraw& p, const PaneLine& l) {
    auto j = static_cast<std::uint16_t>(l.drawn.row_offset + static_cast<std::int64_t>(l.first_row));
    for (std::size_t r = l.first_row; r < l.drawn.rows && j < p.rect.height; ++r, ++j) {
        const auto y = static_cast<std::uint16_t>(p.rect.y + j);
        p.in.rows.begin_row(p.frame, Rect{p.rect.x, y, static_cast<std::uint16_t>(p.z - p.rect.x), 1});
        if (l.kind == RowKind::PastEnd) {
            draw_text(p.frame, p.text_x, y, p.z, "~", Style{});
            continue;
        }
        if (r == 0)
            draw_number_gutter(p, y, l.drawn.line);
        else
            draw_continuation_gutter(p, y);
        switch (l.kind) {
            case RowKind::Preview: draw_preview_row(p, *l.preview, y); break;
            case RowKind::Plain:
                draw_plain_ascii_row(p.frame, p.buffer, l.range, l.whole, p.text_x, y, p.z, p.left, p.in, p.styles);
                break;
            case RowKind::Text:
                draw_layout_row(p.frame, l.drawn.layout.get(), nullptr, r, p.text_x, y, p.z, p.left, p.in, std::nullopt,
                                p.styles);
                break;
            case RowKind::Rendered: draw_rendered_row(p, l, r, y); break;
            case RowKind::PastEnd: break;
        }
    }
}

// The pane's lines from the top down, each placed at its rows, then a line past the buffer's end
// for each row left. A walk keeps where it placed the lines of a pane that shows the buffer's own
// text (one that a projection renders or a preview replaces changes with more than the text and
// the view). A frame that draws only some lines again takes them from that placement while it
// holds, and reads no other line.
class PaneWalk {
public:
    PaneWalk(ProjectionCache& cache, const PaneDraw& p)
        : cache_(cache), p_(p), placeable_(!p.projections && p.in.previews.empty()),
          placement_{p.buffer.id(), p.buffer.version(), p.top, p.top_row, p.rect, p.left, p.in.soft_wrap, p.in.tab_width},
          line_(p.top) {
        if (placeable_ && !p.in.rows.whole()) kept_ = cache.placement.holding(placement_, p.in.inlays);
        if (!kept_.empty()) return;
        if (placeable_)
            cache.placement.begin(placement_);
        else
            cache.placement.forget();
        walk_.emplace(p.buffer, core::LineIndex{p.top});
    }

    std::optional<PaneLine> next() { return walk_ ? next_walked() : next_kept(); }

    // After the last line: a walk's placement is kept, and the layouts it did not use let go.
    void finish() {
        if (!walk_) return;
        if (placeable_) cache_.placement.finish(p_.in.inlays, placed_from_, placed_to_);
        cache_.line_layouts.end_frame();
    }

private:
    PaneLineLayout layout_of(std::uint64_t line) const {
        // Only the rows that can show are laid out of a long line.
        return cached_pane_line_layout(cache_.line_layouts, p_.projections, p_.buffer, core::LineIndex{line}, p_.width, p_.left,
                                       p_.in.soft_wrap, p_.in.tab_width, p_.in.inlays, line == p_.top ? p_.top_row : 0,
                                       p_.rect.height);
    }

    std::optional<PaneLine> next_kept() {
        while (kept_at_ < kept_.size()) {
            const PlacedLine& placed = kept_[kept_at_++];
            if (!p_.in.rows.draws_line(placed.line)) continue;
            PaneLine l;
            l.drawn = DrawnLine{placed.line, placed.row_offset, false, {}, placed.rows};
            l.first_row = placed.row_offset < 0 ? static_cast<std::size_t>(-placed.row_offset) : 0;
            l.range = content_range(p_.buffer, core::LineIndex{placed.line});
            l.kind = placed.plain ? RowKind::Plain : RowKind::Text;
            if (!placed.plain) {
                l.drawn.layout = layout_of(placed.line);
                l.drawn.rows = l.drawn.layout.get().row_count;
            }
            return l;
        }
        return std::nullopt;
    }

    std::optional<PaneLine> next_walked();

    ProjectionCache& cache_;
    const PaneDraw& p_;
    bool placeable_;
    PlacementInputs placement_;
    std::span<const PlacedLine> kept_;
    std::size_t kept_at_ = 0;
    std::optional<PaneLines> walk_;
    std::uint64_t line_;
    std::uint16_t row_ = 0;  // the pane row the next line starts on
    std::uint64_t placed_from_ = 0, placed_to_ = 0;
};

std::optional<PaneLine> PaneWalk::next_walked() {
    if (row_ >= p_.rect.height) return std::nullopt;
    PaneLine l;
    l.drawn.line = line_;
    if (line_ >= p_.lines) {
        l.kind = RowKind::PastEnd;
        l.drawn.row_offset = row_++;
        ++line_;
        return l;
    }
    const bool first = line_ == p_.top;
    for (const PreviewLine& preview : p_.in.previews)
        if (preview.line == line_) {
            l.preview = &preview;
            break;
        }
    if (p_.projections && !l.preview)
        if (auto it = p_.projections->find(core::LineIndex{line_}); it != p_.projections->end()) l.projected = &it->second;
    l.range = walk_->next(l.whole);
    l.kind = l.preview   ? RowKind::Preview
             : l.projected ? RowKind::Rendered
             : plain_ascii_line(p_.buffer, l.range, p_.width, p_.in.inlays, l.whole) ? RowKind::Plain
                                                                                     : RowKind::Text;
    l.drawn.preview = l.preview != nullptr;
    if (l.kind == RowKind::Text || l.kind == RowKind::Rendered) {
        l.drawn.layout = layout_of(line_);
        platform::invariant(l.drawn.layout.borrowed || l.drawn.layout.owned, "non-preview lines always have a visual layout");
        l.drawn.rows = l.drawn.layout.get().row_count;
    }
    l.first_row = first && p_.in.soft_wrap ? std::min<std::uint64_t>(p_.top_row, l.drawn.rows - 1) : 0;
    l.drawn.row_offset = static_cast<std::int64_t>(row_) - static_cast<std::int64_t>(l.first_row);
    if (placeable_) {
        cache_.placement.add({line_, l.drawn.row_offset, l.drawn.rows, l.kind == RowKind::Plain});
        if (first) placed_from_ = l.range.start;
        placed_to_ = l.range.end;
    }
    row_ = static_cast<std::uint16_t>(std::min<std::uint64_t>(p_.rect.height, row_ + (l.drawn.rows - l.first_row)));
    ++line_;
    return l;
}

const VisualLine& layout_of(const PaneDraw& p, DrawnLine& d) {
    if (!d.layout.borrowed && !d.layout.owned)
        d.layout = pane_line_layout(p.projections, p.buffer, core::LineIndex{d.line}, p.width, p.left, p.in.soft_wrap, p.in.tab_width,
                                    p.in.inlays);
    return d.layout.get();
}

void sort_and_merge(std::vector<SourceRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const SourceRange& a, const SourceRange& b) { return a.start < b.start; });
    std::size_t out = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (out > 0 && ranges[i].start <= ranges[out - 1].end)
            ranges[out - 1].end = std::max(ranges[out - 1].end, ranges[i].end);
        else
            ranges[out++] = ranges[i];
    }
    ranges.resize(out);
}

void paint_highlight_ranges(PaneDraw& p, std::vector<DrawnLine>& drawn, std::span<const ByteRange> set,
                            const tui::Style& style) {
    if (set.empty() || drawn.empty()) return;
    const std::uint64_t first = drawn.front().line, end = drawn.back().line + 1;
    std::vector<std::vector<SourceRange>> per_line(end - first);
    const core::ByteOffset len = p.buffer.end_byte();
    for (const ByteRange& r : set) {
        const core::ByteOffset s = std::min(r.start, len), e = std::min(r.end, len);
        if (s >= e) continue;
        const core::LineIndex from = std::max(p.buffer.byte_to_line(s), core::LineIndex{first});
        const core::LineIndex to = std::min(p.buffer.byte_to_line(e - 1), core::LineIndex{end - 1});
        for (core::LineIndex l = from; l <= to && l >= from; ++l) {
            const LineRange content = content_range(p.buffer, l);
            const std::uint64_t a = std::max(s.value(), content.start), b = std::min(e.value(), content.end);
            if (a < b) per_line[l - core::LineIndex{first}].push_back({a, b});
        }
    }
    // The drawn lines go down the pane but need not follow one another (a frame may draw a few).
    for (DrawnLine& d : drawn) {
        std::vector<SourceRange>& ranges = per_line[d.line - first];
        if (ranges.empty()) continue;
        sort_and_merge(ranges);
        paint_range_cells(p.frame, p.rect, layout_of(p, d), d.row_offset, ranges, p.gutter, p.left, style);
    }
}

// Cursor line: every row of it that is on screen, gutter included, scrollbar column not. A colour
// the terminal's palette decides may be the background itself, or hide the text: the line stays
// plain then, and its number alone tells it.
void paint_cursor_line(PaneDraw& p, std::span<const DrawnLine> drawn) {
    const Theme& t = p.in.theme;
    if (!p.in.cursor_line_highlight || palette_decides(t.cursor_line_background)) return;
    for (const DrawnLine& d : drawn) {
        if (d.line != p.cursor_line || d.preview) continue;
        const std::int64_t rows = p.in.soft_wrap ? static_cast<std::int64_t>(d.rows) : 1;
        for (std::int64_t r = std::max<std::int64_t>(d.row_offset, 0); r < d.row_offset + rows && r < p.rect.height; ++r)
            for (std::uint16_t x = p.rect.x; x < p.z; ++x)
                tui::cell_at(p.frame, x, u16(p.rect.y + r)).style.bg = t.cursor_line_background;
    }
}

// Over the text: search matches, then the yank highlight, then the Visual selection.
void paint_marked_ranges(PaneDraw& p, const core::Window& window, std::vector<DrawnLine>& drawn) {
    const Theme& t = p.in.theme;
    paint_highlight_ranges(p, drawn, p.in.search_matches,
                           Style{.fg = t.search_match_foreground, .bg = t.search_match_background});
    paint_highlight_ranges(p, drawn, p.in.yank_ranges,
                           Style{.fg = t.yank_highlight_foreground, .bg = t.yank_highlight_background});
    if (p.in.selection.anchor_set) {
        const std::vector<ByteRange> selection = visual_selection_ranges(p.buffer, p.in.selection, window.cursor.byte);
        // Shown as a selected list row is, so that it shows in a palette of unknown colours too.
        paint_highlight_ranges(p, drawn, selection, selected_row_style(t, Style{}));
    }
}
}  // namespace

Style syntax_style_at(std::span<const core::HighlightSpan> spans, std::uint64_t offset, const Theme& theme) {
    const core::HighlightSpan* span = RowSyntaxSpans(spans).at(offset);
    return span ? capture_style(span->capture, theme) : Style{};
}

void put_grapheme_cell(tui::Frame& frame, std::uint16_t text_x, std::uint16_t y, std::uint16_t end_x,
                       std::uint64_t column, std::uint64_t left_column, std::string_view grapheme,
                       std::uint64_t cell_width, const Style& style) {
    if (column < left_column) return;
    const std::uint64_t room = end_x > text_x ? end_x - text_x : 0;
    const std::uint64_t d = column - left_column;
    if (d >= room || room - d < cell_width) return;
    place_grapheme(frame, static_cast<std::uint16_t>(text_x + d), y, text_x, grapheme, cell_width, style);
}

void draw_source_line(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_x,
                      std::string_view text, const Style& style, std::uint32_t tab_width,
                      std::uint64_t left_column) {
    const std::uint64_t tab = tab_width == 0 ? 1 : tab_width;
    const std::uint64_t room = end_x > x ? end_x - x : 0;
    std::uint64_t column = 0;
    for (std::string_view g : core::graphemes(text)) {
        if (column >= left_column + room) break;
        if (g == "\t") {
            const std::uint64_t next = (column / tab + 1) * tab;
            for (; column < next; ++column)
                if (column >= left_column && column - left_column < room)
                    put_grapheme_cell(frame, x, y, end_x, column, left_column, " ", 1, style);
            continue;
        }
        const auto w = static_cast<std::uint64_t>(core::grapheme_display_width(g));
        put_grapheme_cell(frame, x, y, end_x, column, left_column, g, w, style);
        column += w;
    }
}

void paint_range_cells(tui::Frame& frame, Rect rect, const VisualLine& layout, std::int64_t row_offset,
                       std::span<const SourceRange> ranges, std::uint16_t gutter, std::uint64_t left_column,
                       const tui::Style& style) {
    const std::uint64_t g = std::min(rect.width, gutter);
    const std::uint64_t w = rect.width == 0 ? 0 : (rect.width > g ? rect.width - g - 1 : 0);
    for (const DisplayPosition& cell : cells_covering_ranges(layout, ranges)) {
        const std::int64_t row = row_offset + static_cast<std::int64_t>(cell.row);
        if (row < 0 || row >= rect.height) continue;
        if (cell.column < left_column || cell.column >= left_column + w) continue;
        const std::uint64_t dx = g + cell.column - left_column;
        if (dx >= rect.width) continue;
        tui::Cell& c = tui::cell_at(frame, static_cast<std::uint16_t>(rect.x + dx), static_cast<std::uint16_t>(rect.y + row));
        c.style = style;
    }
}


void render_buffer_pane(ProjectionCache& cache, TableGeometryCache& tables, tui::Frame& frame, Rect rect,
                        const core::Buffer& buffer, const core::Window& window, const PaneInputs& in) {
    if (rect.width == 0 || rect.height == 0) return;
    const ProjectionMap* projections = ensure_projection_cache(
        cache, tables, ProjectionInputs{buffer, window, rect, in.selection, in.markdown_rendering, in.soft_wrap, in.tab_width});
    PaneDraw p(frame, rect, buffer, window, in, projections);
    std::vector<DrawnLine> drawn;
    drawn.reserve(in.rows.whole() ? rect.height : in.rows.lines().size());  // one allocation a frame
    PaneWalk walk(cache, p);
    while (std::optional<PaneLine> line = walk.next()) {
        if (!in.rows.draws_line(line->drawn.line)) continue;
        draw_line_rows(p, *line);
        if (line->kind != RowKind::PastEnd) drawn.push_back(std::move(line->drawn));
    }
    walk.finish();
    paint_cursor_line(p, drawn);
    paint_marked_ranges(p, window, drawn);
}


std::optional<ScrollThumb> scrollbar_thumb(std::uint16_t height, std::uint64_t total_rows, std::uint64_t rows_above) {
    if (height == 0 || total_rows <= height) return std::nullopt;
    const std::uint64_t h = height;
    const std::uint64_t length = std::max<std::uint64_t>((h * h + total_rows - 1) / total_rows, 1);
    const std::uint64_t travel = h - std::min(h, length);
    const std::uint64_t t = std::min(rows_above, total_rows - h);
    return ScrollThumb{static_cast<std::uint16_t>(t * travel / (total_rows - h)), static_cast<std::uint16_t>(length)};
}

void draw_scrollbar(tui::Frame& frame, std::uint16_t x, std::uint16_t track_top, std::uint16_t track_length,
                    std::uint16_t thumb_top, std::uint16_t thumb_length, const Theme& theme) {
    const bool ascii = glyph_profile() == GlyphProfile::Ascii;
    // Each of the two cells is made once, not once a row.
    const tui::Cell track{ascii ? "|" : "\u2502", fg_style(theme.separator)};
    const tui::Cell thumb{ascii ? "#" : "\u2588", Style{.bold = true, .fg = theme.mode_normal}};
    auto put = [&](std::uint32_t y, const tui::Cell& cell) {
        if (x < frame.width && y < frame.height) tui::set_cell(frame, x, static_cast<std::uint16_t>(y), cell);
    };
    for (std::uint32_t k = 0; k < track_length; ++k) put(track_top + k, track);
    for (std::uint32_t k = 0; k < thumb_length; ++k) put(track_top + thumb_top + k, thumb);
}

void draw_window_separators(tui::Frame& frame, std::span<const Rect> separators, const Theme& theme) {
    const Style style = fg_style(theme.separator);
    auto put = [&](std::uint32_t x, std::uint32_t y, const char* symbol) {
        if (x < frame.width && y < frame.height)
            tui::set_cell(frame, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tui::Cell{symbol, style});
    };
    for (const Rect& r : separators) {
        if (r.width == 0 || r.height == 0) continue;
        if (r.width == 1 && r.height > 1)
            for (std::uint32_t k = 0; k < r.height; ++k) put(r.x, r.y + k, "\u2502");
        else
            for (std::uint32_t k = 0; k < r.width; ++k) put(r.x + k, r.y, "\u2500");
    }
}

}  // namespace nembra::app
