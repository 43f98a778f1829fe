/*
 * Turns a line of text into grapheme segments with display columns, and places them on one or more
 * screen rows. The layout functions walk the graphemes, expand tabs and mix in inlay texts, and
 * record boundaries that tie byte offsets to columns; the clipped ones stop once the view is full.
 * `build_visual_line` takes such a layout and either keeps it as a single row or wraps it with
 * `wrap_rows`. Inlays have to come sorted by offset, because the walks go through them once, and
 * boundaries must stay in column order, because the offsets of wrapped rows are found by binary
 * search.
 */
#include "app/src/view/line_layout.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

#include "core/src/display_width.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// A clipped row stops after this many zero-width graphemes: endless combining marks cost
// bounded work.
constexpr int kMaxZeroWidthPerRow = 64;

// Stops at the maximum instead of wrapping around, so a huge scroll column or width cannot turn
// into a small one.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }

// A tab width of 0 would divide by zero in `tab_cells`, so it counts as 1.
std::uint64_t effective_tab(std::uint32_t tab_width) { return tab_width == 0 ? 1 : tab_width; }

// Cells to the next tab stop, from 1 up to `tab`. With a tab of 4, column 5 gives 3 and column 4
// gives 4.
std::uint64_t tab_cells(std::uint64_t column, std::uint64_t tab) { return tab - column % tab; }

bool is_tab(std::string_view g) { return g == "\t"; }

std::uint64_t grapheme_width(std::string_view g) {
    return static_cast<std::uint64_t>(core::grapheme_display_width(g));
}

void push_segment(std::vector<VisualSegment>& out, std::string text, std::uint64_t d0,
                  std::uint64_t d1, std::uint64_t s0, std::uint64_t s1, std::uint64_t span = 0) {
    out.push_back(new_visual_segment(std::move(text), d0, d1, s0, s1, s0, s1, span));
}

// Width and soft-break use of the one-byte graphemes, worked out once.
struct AsciiCell {
    std::uint64_t width = 0;
    bool breakable = false;
};

// Filled on first use by the same functions the general path calls, so both paths give a grapheme
// the same width and break flag.
const std::array<AsciiCell, 128>& ascii_cells() {
    static const std::array<AsciiCell, 128> cells = [] {
        std::array<AsciiCell, 128> out{};
        for (std::size_t c = 0; c < out.size(); ++c) {
            const std::string g(1, static_cast<char>(c));
            out[c] = {grapheme_width(g), new_visual_segment(g, 0, 0, 0, 0, 0, 0, 0).breakable};
        }
        return out;
    }();
    return cells;
}

// The end of the grapheme starting at `i`. Two ASCII bytes always have a grapheme break between
// them unless they are CR LF, so the common case needs no segmentation.
std::size_t next_cluster_end(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // An ASCII byte before a non-ASCII one goes to the cursor, since a combining mark may follow:
    // e and U+0301 are one grapheme of three bytes. `i` must lie inside the text, or there is no
    // next grapheme to take the end of.
    if (byte(i) < 0x80 && byte(i) != '\r' && (i + 1 == text.size() || byte(i + 1) < 0x80)) return i + 1;
    core::GraphemeCursor cursor(core::TextChunks(text), i, text.size());
    return cursor.next()->end;
}

// Lays one inlay's graphemes out at `column` on the unbounded row.
void place_inlay(LineLayout& layout, const InlayText& inlay, std::uint64_t& column) {
    for (std::string_view g : core::graphemes(inlay.text)) {
        const std::uint64_t w = grapheme_width(g);
        // The source range is empty, at the inlay's offset, since these cells stand for no text of
        // the line.
        push_segment(layout.segments, std::string(g), column, column + w, inlay.offset,
                     inlay.offset, kInlaySpan);
        column += w;
    }
    // A cursor at the inlay's offset shows after the hint.
    for (auto it = layout.boundaries.rbegin(); it != layout.boundaries.rend(); ++it) {
        if (it->offset == inlay.offset) {
            it->column = column;
            break;
        }
    }
}

// The end of one grapheme is the start of the next, so an offset that comes again updates the last
// entry, and the later column wins.
void append_or_merge(std::vector<ColumnBoundary>& boundaries, std::uint64_t offset,
                     std::uint64_t column) {
    if (!boundaries.empty() && boundaries.back().offset == offset)
        boundaries.back().column = column;
    else
        boundaries.push_back({offset, column});
}

// Places one inlay of a horizontally scrolled row: segments only for what is in view.
void insert_clipped_inlay(LineLayout& layout, const InlayText& inlay, std::uint64_t& column,
                          std::uint64_t left, std::uint64_t right) {
    // `column` also runs on over graphemes out of view, so what follows keeps its true column.
    // With a view from 10 to 20 and four one-cell graphemes from column 8, the last two become
    // segments and the boundary goes to 12.
    const std::uint64_t first = column;
    for (std::string_view g : core::graphemes(inlay.text)) {
        const std::uint64_t c0 = column;
        const std::uint64_t c1 = sat_add(c0, grapheme_width(g));
        if (c0 < right && c1 > left)
            push_segment(layout.segments, std::string(g), c0, c1, inlay.offset, inlay.offset,
                         kInlaySpan);
        column = c1;
    }
    if (first < right && column > left) append_or_merge(layout.boundaries, inlay.offset, column);
}

// Row source ranges come from the boundaries, sorted by column.
std::uint64_t row_start_offset(const VisualLine& line, std::uint64_t d) {
    const auto& b = line.boundaries;
    // A row may start inside a tab or an inlay, where no boundary lies; the one before is taken
    // then. For a tab at byte 3 over columns 3 to 8, with boundaries at byte 3, column 3 and byte
    // 4, column 8, a row starting at column 5 starts at byte 3.
    auto it = std::lower_bound(b.begin(), b.end(), d,
                               [](const ColumnBoundary& x, std::uint64_t c) { return x.column < c; });
    if (it != b.end() && it->column == d) return it->offset;
    if (it != b.begin()) return std::prev(it)->offset;
    return line.source_start;
}

// Between two boundaries the later one is taken, so a row that ends inside a tab still covers the
// tab's byte, as does the row after it. On an exact column it takes the last boundary there, which
// includes zero-width graphemes at the row's end.
std::uint64_t row_end_offset(const VisualLine& line, std::uint64_t e) {
    const auto& b = line.boundaries;
    auto it = std::upper_bound(b.begin(), b.end(), e,
                               [](std::uint64_t c, const ColumnBoundary& x) { return c < x.column; });
    if (it != b.begin() && std::prev(it)->column == e) return std::prev(it)->offset;
    if (it != b.end()) return it->offset;
    return line.source_end;
}

}  // namespace

// Greedy wrapping: a row takes segments until one overflows, then falls back to the last
// whitespace run noted as a break. That run is left out of the row's content and the next row
// starts after it. "foo bar" at width 5 overflows at the a, index 5, so the first row shows
// segments 0 to 3, hides 3 to 4, and the next starts at 4. No segments give no rows.
std::vector<RowSpan> wrap_rows(const std::vector<VisualSegment>& segs, std::uint64_t w_max) {
    std::vector<RowSpan> rows;
    const std::size_t n = segs.size();
    std::size_t g = 0;
    while (g < n) {
        std::uint64_t used = 0;
        std::optional<std::pair<std::size_t, std::size_t>> candidate;
        std::size_t examined = g;
        std::size_t j = g;
        bool overflow = false;
        for (; j < n; ++j) {
            // Whitespace at the start of a row is no break, and neither is a run that reaches the
            // end of the line, as nothing would be left for the next row. The break is noted
            // before the width is counted, so whitespace that itself overflows can serve: "foo
            // bar" at width 3 breaks at the space.
            if (segs[j].breakable && j > g && !segs[j - 1].breakable) {
                std::size_t k = j;
                while (k < n && segs[k].breakable) ++k;
                // One past the last segment looked at: finding the end of the run also read
                // segment `k`.
                examined = std::max(examined, std::min(k + 1, n));
                if (k < n) candidate = std::pair{j, k};
            }
            const std::uint64_t w = segs[j].width();
            if (w == 0) continue;
            // A grapheme wider than the whole row is accepted when nothing with a width precedes
            // it, and the next one with a width overflows. Refusing it would leave a row with no
            // visible content.
            if (w > w_max && used == 0) {
                used = w;
                continue;
            }
            used = sat_add(used, w);
            if (used > w_max) {
                overflow = true;
                break;
            }
        }
        examined = std::max(examined, overflow ? j + 1 : n);
        // The rest fits, so the last row keeps its trailing whitespace as content.
        if (!overflow) {
            rows.push_back({g, n, n, examined});
            break;
        }
        if (candidate) {
            rows.push_back({g, candidate->first, candidate->second, examined});
            g = candidate->second;
        } else {
            // Without a break the row is cut before the segment that overflowed: "abcdef" at width
            // 4 gives rows of 4 and 2. At least one segment is taken, so the loop moves on.
            const std::size_t m = std::max(j, g + 1);
            rows.push_back({g, m, m, examined});
            g = m;
        }
    }
    return rows;
}

VisualSegment new_visual_segment(std::string text, std::uint64_t display_start,
                                 std::uint64_t display_end, std::uint64_t source_start,
                                 std::uint64_t source_end, std::uint64_t mapped_start,
                                 std::uint64_t mapped_end, std::uint64_t span) {
    // Breakable text is whitespace throughout. U+00A0 and U+202F are whitespace that must not
    // break, and empty text does not count. This has to be worked out before `text` is moved away
    // below.
    bool breakable = !text.empty();
    for (std::size_t i = 0; breakable && i < text.size();) {
        const core::DecodedCodePoint d = core::decode_utf8(text, i);
        i += d.length;
        const bool no_break = d.code_point == 0x00A0 || d.code_point == 0x202F;
        breakable = !no_break && core::is_white_space(d.code_point);
    }
    VisualSegment s;
    s.text = std::move(text);
    s.display_start = display_start;
    s.display_end = display_end;
    s.source_start = source_start;
    s.source_end = source_end;
    s.mapped_start = mapped_start;
    s.mapped_end = mapped_end;
    s.span = span;
    s.breakable = breakable;
    return s;
}

RopeGraphemes::RopeGraphemes(core::TextChunks text, std::uint64_t start, std::uint64_t end)
    : cursor_(text, start, end), reader_(text) {}

// Gives the grapheme's start offset with a copy of its text, which the caller may move into a
// segment.
std::optional<std::pair<std::uint64_t, std::string>> RopeGraphemes::next() {
    const auto g = cursor_.next();
    if (!g) return std::nullopt;
    std::string text;
    reader_.append(g->start, g->end, text);
    return std::pair{static_cast<std::uint64_t>(g->start), std::move(text)};
}

std::optional<std::pair<std::uint64_t, std::string>> next_rope_grapheme(RopeGraphemes& state) {
    return state.next();
}

LineLayout layout_unwrapped_line(std::uint64_t line_start, std::string_view line_text,
                                 std::uint32_t tab_width) {
    return layout_line_with_inlays(line_start, line_text, {}, tab_width);
}

LineLayout layout_line_with_inlays(std::uint64_t line_start, std::string_view line_text,
                                   std::span<const InlayText> inlays, std::uint32_t tab_width) {
    return layout_line_with_inlays_from(line_start, line_text, inlays, tab_width, 0);
}

// Columns count from `start_column`, so tab stops in a range from the middle of a line fall where
// they would in the whole line: from column 6 with tabs of 4, a tab takes 2 cells.
LineLayout layout_line_with_inlays_from(std::uint64_t range_start, std::string_view range_text,
                                        std::span<const InlayText> inlays, std::uint32_t tab_width,
                                        std::uint64_t start_column) {
    const std::uint64_t line_start = range_start;
    const std::string_view line_text = range_text;
    const std::uint64_t tab = effective_tab(tab_width);
    LineLayout layout;
    layout.source_start = line_start;
    layout.source_end = line_start + line_text.size();
    layout.boundaries.push_back({line_start, start_column});
    std::uint64_t column = start_column;
    std::size_t next_inlay = 0;
    layout.segments.reserve(line_text.size() + inlays.size());
    layout.boundaries.reserve(line_text.size() + 1);
    const std::array<AsciiCell, 128>& ascii = ascii_cells();
    for (std::size_t i = 0; i < line_text.size();) {
        const std::size_t end = next_cluster_end(line_text, i);
        const std::uint64_t s = line_start + i;
        const std::uint64_t e = line_start + end;
        // An inlay comes before the grapheme at its offset and moves the boundary there past
        // itself. In "ab" with a three-cell inlay at offset 1, the a takes column 0, the inlay
        // columns 1 to 4, and the b starts at 4, which is also the column of offset 1.
        while (next_inlay < inlays.size() && inlays[next_inlay].offset <= s)
            place_inlay(layout, inlays[next_inlay++], column);
        const std::string_view text = line_text.substr(i, end - i);
        if (is_tab(text)) {
            // Each cell is a segment of its own with the tab's source range, so a wrapped row can
            // end in the middle of a tab.
            const std::uint64_t w = tab_cells(column, tab);
            for (std::uint64_t k = 0; k < w; ++k, ++column)
                push_segment(layout.segments, " ", column, column + 1, s, e);
        } else if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
            // Fast path for one-byte graphemes: the width and break flag come from the table, and
            // nothing is decoded again.
            const AsciiCell cell = ascii[static_cast<unsigned char>(text[0])];
            VisualSegment& segment = layout.segments.emplace_back();
            segment.text = std::string(text);
            segment.display_start = column;
            segment.display_end = column + cell.width;
            segment.source_start = segment.mapped_start = s;
            segment.source_end = segment.mapped_end = e;
            segment.breakable = cell.breakable;
            column += cell.width;
        } else {
            const std::uint64_t w = grapheme_width(text);
            push_segment(layout.segments, std::string(text), column, column + w, s, e);
            column += w;
        }
        layout.boundaries.push_back({e, column});
        i = end;
    }
    // Inlays at the end of the range have no grapheme after them to trigger their placement in the
    // loop.
    while (next_inlay < inlays.size() && inlays[next_inlay].offset <= layout.source_end)
        place_inlay(layout, inlays[next_inlay++], column);
    return layout;
}

LineLayout layout_clipped_line(std::uint64_t range_start, std::uint64_t range_end,
                               core::TextChunks text, std::uint64_t max_columns,
                               std::uint32_t tab_width) {
    const std::uint64_t tab = effective_tab(tab_width);
    // The limit is at least 1 and `column` is below it at the top of each pass, so `limit -
    // column` cannot wrap around.
    const std::uint64_t limit = max_columns == 0 ? 1 : max_columns;
    LineLayout layout;
    layout.source_start = range_start;
    layout.source_end = range_end;
    layout.segments.reserve(std::min<std::uint64_t>(limit, 64));
    layout.boundaries.push_back({range_start, 0});
    std::uint64_t column = 0;
    int zero_width = 0;
    RopeGraphemes graphemes(text, range_start, range_end);
    while (auto g = next_rope_grapheme(graphemes)) {
        const std::uint64_t s = g->first;
        const std::uint64_t e = s + g->second.size();
        const std::uint64_t before = column;
        if (is_tab(g->second)) {
            const std::uint64_t w = std::min(limit - column, tab_cells(column, tab));
            for (std::uint64_t i = 0; i < w; ++i, ++column)
                push_segment(layout.segments, " ", column, column + 1, s, e);
        } else {
            const std::uint64_t w = grapheme_width(g->second);
            // A wide grapheme is not cut in half; the row ends before it. At column 0 it is pushed
            // all the same, so a view one column wide still shows a two-cell grapheme.
            if (limit - column < w) {
                layout.clipped_at = s;
                if (column == 0) {
                    push_segment(layout.segments, std::move(g->second), 0, w, s, e);
                    layout.boundaries.push_back({e, w});
                }
                return layout;
            }
            push_segment(layout.segments, std::move(g->second), column, column + w, s, e);
            column += w;
        }
        layout.boundaries.push_back({e, column});
        // Here and at the limit below, `clipped_at` is set only when bytes remain, so a line that
        // ends exactly here does not count as clipped.
        if (column == before && ++zero_width >= kMaxZeroWidthPerRow && e < range_end) {
            layout.clipped_at = e;
            return layout;
        }
        if (column >= limit) {
            if (e < range_end) layout.clipped_at = e;
            return layout;
        }
    }
    return layout;
}

namespace {

// Lays the scrolled row out from `from`, a grapheme boundary of the range shown at `from_column`,
// with the inlays from the first one at or after it.
LineLayout layout_clipped_line_from(std::uint64_t range_start, std::uint64_t range_end, core::TextChunks text,
                                    std::span<const InlayText> inlays, std::uint64_t left_column, std::uint64_t width,
                                    std::uint32_t tab_width, std::uint64_t from, std::uint64_t from_column) {
    const std::uint64_t tab = effective_tab(tab_width);
    const std::uint64_t view = width == 0 ? 1 : width;
    const std::uint64_t left = left_column;
    // Columns here count from the line's start, not from the left edge of the view, which spans
    // `left` to `right`, end exclusive.
    const std::uint64_t right = sat_add(left, view);
    LineLayout layout;
    layout.source_start = range_start;
    layout.source_end = range_end;
    layout.segments.reserve(std::min<std::uint64_t>(view, 4096));
    layout.boundaries.reserve(std::min<std::uint64_t>(view, 4096) + 1);
    // The loop below does not run for an empty range, so its offset gets a boundary here.
    if (range_start >= range_end && left == 0) layout.boundaries.push_back({range_start, 0});
    std::uint64_t column = from_column;
    int zero_width = 0;
    std::size_t next_inlay = 0;
    while (next_inlay < inlays.size() && inlays[next_inlay].offset < from) ++next_inlay;
    RopeGraphemes graphemes(text, from, range_end);
    while (auto g = next_rope_grapheme(graphemes)) {
        const std::uint64_t s = g->first;
        const std::uint64_t e = s + g->second.size();
        while (next_inlay < inlays.size() && inlays[next_inlay].offset <= s)
            insert_clipped_inlay(layout, inlays[next_inlay++], column, left, right);
        // Checked after the inlays are placed, since they may have filled the view before this
        // grapheme is reached.
        if (column >= right) {
            layout.clipped_at = s;
            return layout;
        }
        const bool tab_grapheme = is_tab(g->second);
        const std::uint64_t w = tab_grapheme ? tab_cells(column, tab) : grapheme_width(g->second);
        // A grapheme with a width is in view once it reaches past `left`; one without has no cell,
        // so its column decides. A wide one across the left edge is kept whole and starts left of
        // the view.
        const bool in_view = w == 0 ? column >= left : sat_add(column, w) > left;
        if (in_view) {
            append_or_merge(layout.boundaries, s, column);
            if (tab_grapheme) {
                // Only the visible cells of a tab become segments, while the boundaries keep its
                // full extent. A tab over columns 8 to 16 in a view from 10 to 14 gives four cells
                // and boundaries at 8 and 16.
                const std::uint64_t to = std::min(sat_add(column, w), right);
                for (std::uint64_t c = std::max(column, left); c < to; ++c)
                    push_segment(layout.segments, " ", c, c + 1, s, e);
            } else {
                push_segment(layout.segments, std::move(g->second), column, sat_add(column, w), s,
                             e);
            }
            append_or_merge(layout.boundaries, e, sat_add(column, w));
        }
        column = sat_add(column, w);
        if (w == 0 && ++zero_width >= kMaxZeroWidthPerRow) {
            layout.clipped_at = e;
            return layout;
        }
    }
    // Inlays behind the last grapheme; one that would start at or past the right edge marks the
    // row as clipped at its offset.
    while (next_inlay < inlays.size() && inlays[next_inlay].offset <= range_end) {
        if (column >= right) {
            layout.clipped_at = inlays[next_inlay].offset;
            return layout;
        }
        insert_clipped_inlay(layout, inlays[next_inlay++], column, left, right);
    }
    return layout;
}

}  // namespace

LineLayout layout_clipped_line_with_inlays(std::uint64_t range_start, std::uint64_t range_end,
                                           core::TextChunks text,
                                           std::span<const InlayText> inlays,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width) {
    return layout_clipped_line_from(range_start, range_end, text, inlays, left_column, width, tab_width, range_start,
                                    0);
}

VisualLine build_visual_line(LineLayout layout, std::uint64_t width, bool single_row) {
    return build_visual_line(std::move(layout), width, single_row, nullptr);
}

// `wrapped` receives the row spans only when wrapping took place; a single row or a line without
// segments leaves it as it was.
VisualLine build_visual_line(LineLayout layout, std::uint64_t width, bool single_row,
                             std::vector<RowSpan>* wrapped) {
    VisualLine line;
    line.clipped_at = layout.clipped_at;
    line.segments = std::move(layout.segments);
    line.boundaries = std::move(layout.boundaries);
    line.source_start = layout.source_start;
    line.source_end = layout.source_end;
    line.width = width == 0 ? 1 : width;
    line.single_row = single_row;

    if (single_row) {
        line.placements.reserve(line.segments.size());
        for (std::size_t k = 0; k < line.segments.size(); ++k)
            line.placements.push_back({k, 0, line.segments[k].display_start, true});
        line.rows.push_back({line.source_start, line.source_end,
                             line.segments.empty() ? 0 : line.segments.back().display_end});
        line.row_count = 1;
        return line;
    }
    // Wrapping gives no rows for no segments, but an empty line still takes up one row on the
    // screen.
    if (line.segments.empty()) {
        line.rows.push_back({line.source_start, line.source_end, 0});
        line.row_count = 1;
        return line;
    }
    std::vector<RowSpan> spans = wrap_rows(line.segments, line.width);
    line.placements.reserve(line.segments.size());
    for (std::size_t r = 0; r < spans.size(); ++r) {
        const RowSpan& span = spans[r];
        std::uint64_t column = 0;
        // Whitespace hidden at a break still gets a placement, marked as not placed, so placements
        // match the segments one to one. The row's source range covers it too: "foo bar" at width
        // 5 gives rows over bytes 0 to 4 and 4 to 7, the first only 3 columns wide.
        for (std::size_t k = span.first; k < span.next; ++k) {
            const bool placed = k < span.content;
            line.placements.push_back({k, r, column, placed});
            if (placed) column = sat_add(column, line.segments[k].width());
        }
        line.rows.push_back({row_start_offset(line, line.segments[span.first].display_start),
                             row_end_offset(line, line.segments[span.next - 1].display_end),
                             column});
    }
    line.row_count = line.rows.size();
    if (wrapped) *wrapped = std::move(spans);
    return line;
}

// Shifts byte offsets only; columns, placements and row widths stay, so the line's own text must
// not have changed. Unsigned addition wraps, so a move back by 5 works with `by` as 0 - 5.
void move_visual_line(VisualLine& line, std::uint64_t by) {
    if (line.clipped_at) *line.clipped_at += by;
    for (VisualSegment& s : line.segments) {
        s.source_start += by;
        s.source_end += by;
        s.mapped_start += by;
        s.mapped_end += by;
    }
    for (ColumnBoundary& b : line.boundaries) b.offset += by;
    line.source_start += by;
    line.source_end += by;
    for (VisualRow& r : line.rows) {
        r.source_start += by;
        r.source_end += by;
    }
}

// The end is inclusive, so an inlay behind the last character is kept. The order of the input is
// kept too, which the layouts depend on.
std::vector<InlayText> inlays_on_line(std::span<const InlayText> inlays, LineRange line) {
    std::vector<InlayText> out;
    for (const InlayText& i : inlays)
        if (i.offset >= line.start && i.offset <= line.end) out.push_back(i);
    return out;
}

VisualLine plain_line_layout(core::TextChunks text, LineRange line, std::uint64_t width,
                             bool single_row, std::uint32_t tab_width) {
    // A single row reads graphemes only until it is full; wrapping needs the whole line, so its
    // text is copied out first.
    if (single_row)
        return build_visual_line(layout_clipped_line(line.start, line.end, text, width, tab_width),
                                 width, true);
    const std::string content = core::text_of(text, {line.start, line.end});
    return build_visual_line(layout_unwrapped_line(line.start, content, tab_width), width, false);
}

VisualLine visual_line_layout(core::TextChunks text, LineRange line, std::uint64_t width,
                              std::uint32_t tab_width, std::span<const InlayText> inlays) {
    const std::vector<InlayText> on_line = inlays_on_line(inlays, line);
    if (on_line.empty()) return plain_line_layout(text, line, width, false, tab_width);
    const std::string content = core::text_of(text, {line.start, line.end});
    return build_visual_line(layout_line_with_inlays(line.start, content, on_line, tab_width),
                             width, false);
}

VisualLine clipped_line_layout_with_inlays(core::TextChunks text, LineRange line,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width,
                                           std::span<const InlayText> inlays) {
    const std::vector<InlayText> on_line = inlays_on_line(inlays, line);
    LineLayout layout = layout_clipped_line_with_inlays(line.start, line.end, text, on_line,
                                                        left_column, width, tab_width);
    // Columns count from the line's start, so the row is as wide as the part scrolled off and the
    // view together.
    const std::uint64_t row_width = std::max<std::uint64_t>(sat_add(left_column, width), 1);
    return build_visual_line(std::move(layout), row_width, true);
}

namespace {
LineRange content_of(const core::Buffer& buffer, core::LineIndex line) {
    const auto [start, end] = buffer.line_content_range(line);
    return {start.value(), end.value()};
}
}  // namespace

VisualLine plain_line_layout(const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                             bool single_row, std::uint32_t tab_width) {
    return plain_line_layout(buffer.chunks(), content_of(buffer, line), width, single_row,
                             tab_width);
}

VisualLine visual_line_layout(const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                              std::uint32_t tab_width, std::span<const InlayText> inlays) {
    return visual_line_layout(buffer.chunks(), content_of(buffer, line), width, tab_width, inlays);
}

VisualLine clipped_line_layout_with_inlays(const core::Buffer& buffer, core::LineIndex line,
                                           std::uint64_t left_column, std::uint64_t width,
                                           std::uint32_t tab_width,
                                           std::span<const InlayText> inlays) {
    const LineRange range = content_of(buffer, line);
    const std::vector<InlayText> on_line = inlays_on_line(inlays, range);
    // A long line is laid out from the last mark left of the view; marks count no inlay cells,
    // so with inlays on the line, from none past the first inlay.
    core::ColumnMark from{range.start, 0, 0};
    // At column 0 or 1 the subtraction would wrap around, so the layout then begins at the start
    // of the line.
    if (left_column > 1)
        from = core::column_mark_before(buffer, line, core::ColumnUnit::Cells, left_column - 2, tab_width);
    // A mark exactly at the first inlay will do, because the layout places inlays from that offset
    // on. Past it, the mark's column would be too small by the inlay's cells and the text would
    // land too far left.
    if (!on_line.empty() && from.offset > on_line.front().offset)
        from = core::column_mark_before(buffer, line, core::ColumnUnit::Offset, on_line.front().offset, tab_width);
    if (from.offset == range.start)
        return clipped_line_layout_with_inlays(buffer.chunks(), range, left_column, width, tab_width, on_line);
    // The mark's cell count becomes the starting column, so tab stops and boundaries come out as
    // in a layout from the start of the line.
    const std::uint64_t from_column = from.cells;
    LineLayout layout = layout_clipped_line_from(range.start, range.end, buffer.chunks(), on_line, left_column, width,
                                                 tab_width, from.offset, from_column);
    const std::uint64_t row_width = std::max<std::uint64_t>(sat_add(left_column, width), 1);
    return build_visual_line(std::move(layout), row_width, true);
}

}  // namespace nembra::app
