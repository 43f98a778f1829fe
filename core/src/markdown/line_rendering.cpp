/*
 * Turns one line of a Markdown buffer into what is drawn: a list of keep, hide, replace and insert
 * operations over the line's bytes, which apply_projection_operations makes into a projection.
 * markdown_line_projection first looks for a table row on the line. Without one, it drops the
 * constructs under the cursor or a reveal range, so that they show as typed, and writes operations
 * for the rest. Table rows are padded from a geometry measured beforehand over the whole table,
 * with the same cell operations that later draw it. That geometry is cached twice: by place, for
 * one state of the buffer, and by the table's text, which outlives edits elsewhere.
 */
#include "core/src/markdown/line_rendering.hpp"

#include <algorithm>
#include <iterator>

#include "core/src/buffer.hpp"
#include "core/src/overloaded.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

using namespace projection_op;
using Item = MarkdownRenderSpan;

// Ranges are half-open, so neighbours that only touch do not overlap. An empty range meets another
// only strictly inside it: {5,5} overlaps {3,8}, but {3,3} does not.
bool overlaps(SourceRange a, SourceRange b) { return a.start < b.end && b.start < a.end; }
bool inside(SourceRange inner, SourceRange outer) { return inner.start >= outer.start && inner.end <= outer.end; }

// A range wholly outside the bounds collapses to an empty one at the nearer bound: {2,4} clipped
// to 10..20 gives {10,10}. Callers therefore test start < end before using the result. `lo` must
// not exceed `hi`, as std::clamp requires.
SourceRange clip(SourceRange r, uint64_t lo, uint64_t hi) {
    const uint64_t s = std::clamp(r.start, lo, hi), e = std::clamp(r.end, lo, hi);
    return {s, std::max(s, e)};
}

// An insert consumes no source bytes, so it counts as an empty range at its position.
SourceRange op_range(const ProjectionOperation& op) {
    return std::visit(Overloaded{[](const Insert& i) { return SourceRange{i.position, i.position}; },
                                 [](const auto& o) { return o.range; }},
                      op);
}

// The reference points into `op` itself, so a change through it alters the operation in place.
Marking& op_marking(ProjectionOperation& op) {
    return std::visit([](auto& o) -> Marking& { return o.marking; }, op);
}

// The alternatives are compared first; only then may std::get take the same alternative from `b`
// without throwing.
bool same_operation(const ProjectionOperation& a, const ProjectionOperation& b) {
    if (a.index() != b.index()) return false;
    return std::visit(Overloaded{
                          [&](const Keep& x) { const auto& y = std::get<Keep>(b); return x.range == y.range && x.marking == y.marking; },
                          [&](const Hide& x) { const auto& y = std::get<Hide>(b); return x.range == y.range && x.marking == y.marking; },
                          [&](const Replace& x) {
                              const auto& y = std::get<Replace>(b);
                              return x.range == y.range && x.marking == y.marking && x.text == y.text;
                          },
                          [&](const Insert& x) {
                              const auto& y = std::get<Insert>(b);
                              return x.position == y.position && x.side == y.side && x.marking == y.marking && x.text == y.text;
                          },
                      },
                      a);
}

// Clipped to [lo, hi); an empty result adds nothing.
void add_hide(std::vector<ProjectionOperation>& out, SourceRange r, uint64_t lo, uint64_t hi, Marking m) {
    if (SourceRange c = clip(r, lo, hi); c.start < c.end) out.push_back(Hide{c, m});
}
void add_replace(std::vector<ProjectionOperation>& out, SourceRange r, uint64_t lo, uint64_t hi, std::string text,
                 Marking m) {
    if (SourceRange c = clip(r, lo, hi); c.start < c.end) out.push_back(Replace{std::move(text), c, m});
}

// The unit is a string and not a char because a glyph may take several bytes; `n` counts copies,
// not bytes.
std::string repeat(const std::string& s, uint64_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (uint64_t i = 0; i < n; ++i) out += s;
    return out;
}

// Sorts by range and drops consecutive duplicates.
void order_operations(std::vector<ProjectionOperation>& ops) {
    // The sort is stable, so operations over the same range keep the order in which they were
    // added. std::unique below compares neighbours only and depends on this sort to bring equal
    // operations together.
    std::stable_sort(ops.begin(), ops.end(), [](const ProjectionOperation& a, const ProjectionOperation& b) {
        const SourceRange ra = op_range(a), rb = op_range(b);
        return ra.start != rb.start ? ra.start < rb.start : ra.end < rb.end;
    });
    ops.erase(std::unique(ops.begin(), ops.end(), same_operation), ops.end());
}

// Adds bold to whatever was already decided: a link's text inside strong text keeps its LinkText
// kind and becomes bold as well. The delimiters lie beside the content, not in it, so they are not
// marked.
void mark_bold_inside_strong(std::vector<ProjectionOperation>& ops, std::span<const Item> strong_items) {
    for (ProjectionOperation& op : ops)
        for (const Item& item : strong_items)
            if (const auto* s = std::get_if<Item::StrongEmphasis>(&item.item); s && overlaps(op_range(op), s->content))
                op_marking(op).bold = true;
}

// An escaped pipe inside a link's brackets or destination is part of the link's markup.
bool escaped_pipe_in_link(const Item::EscapedPipe& pipe, std::span<const Item> items) {
    // The link's text is deliberately not tested: a pipe there still gets its own replacement. One
    // inside the prefix or suffix already falls under the operation for that range, and a second
    // one would claim the same bytes twice.
    for (const Item& item : items)
        if (const auto* l = std::get_if<Item::Link>(&item.item))
            if (inside(pipe.range, l->prefix) || inside(pipe.range, l->suffix)) return true;
    return false;
}

// These are the alternatives inline_element_operations writes operations for. Their ranges are
// also cut out of the Keep of a heading or strong text around them, so a new inline kind has to be
// added in both places.
bool is_inline_item(const Item& item) {
    return std::holds_alternative<Item::Link>(item.item) || std::holds_alternative<Item::StrongEmphasis>(item.item) ||
           std::holds_alternative<Item::EscapedPipe>(item.item);
}

// Operations that cannot be applied cost the line its styling, not its text: the second attempt
// has no operations and no breaks and shows the bytes as typed. If even that is refused, the
// bounds and the text disagree, which is a broken invariant, reported with `sentence`.
MarkdownProjection apply_or_raw(uint64_t start, uint64_t end, std::string_view text, std::vector<ProjectionOperation> ops,
                                uint32_t tab_width, const std::vector<uint64_t>& breaks, std::string_view sentence) {
    if (auto p = apply_projection_operations(start, end, text, std::move(ops), tab_width, breaks)) return std::move(*p);
    auto raw = apply_projection_operations(start, end, text, {}, tab_width, {});
    if (!raw) platform::invariant_failure(std::string(sentence) + ": " + describe_projection_error(raw.error()));
    return std::move(*raw);
}

// The columns taken by text shown as typed, tabs expanded from column 0. identity_projection_span
// advances `column`, and the spans it builds are thrown away; empty text has width 0.
uint64_t expanded_width(std::string_view text, uint32_t tab_width) {
    uint64_t column = 0;
    std::vector<ProjectionSpan> spans;
    if (!text.empty()) identity_projection_span(spans, text, 0, 0, text.size(), {}, column, 0, tab_width);
    return column;
}

// A cursor at the very end of the text stands on what ends there, unless the text ends with a
// line break: then it stands on the empty last line, below every construct.
bool cursor_ends_text(const Buffer& buffer, ByteOffset cursor) {
    const ByteOffset end = buffer.end_byte();
    // The last line is empty exactly when it starts at the end of the text. "ab" ends at 2 with
    // its last line at 0, so a cursor at 2 ends the text; "ab\n" ends at 3 with its last line at
    // 3, so a cursor there does not.
    return cursor == end && buffer.line_to_byte(buffer.byte_to_line(end)) != end;
}

// The cursor stands on a construct of these bytes, which is then shown as typed.
bool cursor_meets(const Buffer& buffer, ByteOffset cursor, SourceRange r) {
    // The end is normally excluded, so a cursor just behind a construct leaves it rendered. At the
    // end of the text there is no later byte to stand on, so there the end counts as well.
    const uint64_t at = cursor.value();
    return (at >= r.start && at < r.end) || (at == r.end && cursor_ends_text(buffer, cursor));
}

// A threshold for each buffer, not a hard limit: once passed, entries the current request did not
// use are erased. A single request that meets 300 tables keeps all 300.
constexpr size_t kMeasuredTablesKept = 256;

// The delta may be negative, so the sum is made in signed arithmetic. It must not carry an offset
// below zero; tables_from_tree takes it as the difference of two table starts.
SourceRange shifted(SourceRange r, int64_t delta) {
    return {static_cast<uint64_t>(static_cast<int64_t>(r.start) + delta),
            static_cast<uint64_t>(static_cast<int64_t>(r.end) + delta)};
}

// Each byte offset a row holds has to move here. One left behind would still point at the old
// place, and the comparison in tables_from_tree would no longer recognise a moved table as the
// same.
MarkdownTableRow shifted_row(MarkdownTableRow row, int64_t delta) {
    row.range = shifted(row.range, delta);
    if (row.leading_pipe) row.leading_pipe = shifted(*row.leading_pipe, delta);
    if (row.trailing_pipe) row.trailing_pipe = shifted(*row.trailing_pipe, delta);
    for (MarkdownTableCell& c : row.cells) {
        c.range = shifted(c.range, delta);
        c.content = shifted(c.content, delta);
    }
    for (SourceRange& p : row.inner_pipes) p = shifted(p, delta);
    return row;
}

MarkdownTable shifted_table(const MarkdownTable& table, int64_t delta) {
    MarkdownTable t = table;
    t.range = shifted(t.range, delta);
    t.header = shifted_row(std::move(t.header), delta);
    t.delimiter = shifted_row(std::move(t.delimiter), delta);
    for (MarkdownTableRow& r : t.rows) r = shifted_row(std::move(r), delta);
    return t;
}

// [start, content_end) is the text that gets projected, while [start, end) includes the line break
// and is used to find what meets the line. An empty line at 10 has content {10,10} but the range
// {10,11}, so a code block running across it is still found.
struct LineBounds {
    uint64_t start, content_end, end;
};

LineBounds bounds_of(const Buffer& buffer, LineIndex line) {
    const auto [start, content_end] = buffer.line_content_range(line);
    // The last line has no next line to take its end from and ends with the text.
    const ByteOffset next = line + 1 < buffer.end_line() ? buffer.line_to_byte(line + 1) : buffer.end_byte();
    return {start.value(), content_end.value(), std::max(next, start).value()};
}

// Step R1: the row of a table that meets the line.
struct TableRowHit {
    // Both pointers lead into a geometry owned by the caller's `tables`, and `row` points inside
    // `geometry->table`; a hit must not outlive them.
    const TableGeometry* geometry;
    const MarkdownTableRow* row;
};
std::optional<TableRowHit> table_row_at(std::span<const SharedTableGeometry> tables, SourceRange line) {
    for (const SharedTableGeometry& shared : tables) {
        const TableGeometry& g = *shared;
        if (overlaps(g.table.header.range, line)) return TableRowHit{&g, &g.table.header};
        if (overlaps(g.table.delimiter.range, line)) return TableRowHit{&g, &g.table.delimiter};
        const auto& rows = g.table.rows;
        // A binary search for the first row that ends after the line's start, which relies on the
        // rows being in ascending order. With rows {20,30} and {30,40} and a line starting at 30,
        // the first is passed over because 30 < 30 is false, and the second is taken.
        auto it = std::upper_bound(rows.begin(), rows.end(), line.start,
                                   [](uint64_t s, const MarkdownTableRow& r) { return s < r.range.end; });
        if (it != rows.end() && overlaps(it->range, line)) return TableRowHit{&g, &*it};
    }
    return std::nullopt;
}

// Each '>' of a quote marker becomes a bar, with the one blank after it; a marker holding none
// becomes one bar. The marker's other blanks stay: those before a '>' are the indentation of the
// list item holding the quote, those after the last the indentation of an item inside it, and
// either keeps its columns from one line of the item to the next.
void add_quote_bar_operations(const MarkdownLineInputs& in, SourceRange marker, std::vector<ProjectionOperation>& ops,
                              std::vector<SourceRange>* replaced = nullptr) {
    const std::string src = in.buffer.text_range(ByteOffset{marker.start}, ByteOffset{marker.end});
    const auto bar = [&](SourceRange r) {
        ops.push_back(Replace{in.glyphs.quote_bar, r, {SpanKind::QuoteBar}});
        if (replaced) replaced->push_back(r);
    };
    bool any = false;
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] != '>') continue;
        // Only a space is taken along, never a tab. In "> > " the bars cover {0,2} and {2,4}; in
        // ">x" the bar covers the one byte.
        const size_t end = i + 1 < src.size() && src[i + 1] == ' ' ? i + 2 : i + 1;
        bar({marker.start + i, marker.start + end});
        // The loop's own increment then steps to the first byte after the bar.
        i = end - 1;
        any = true;
    }
    if (!any) bar(marker);
}

// Callers pass side 1 for text that leads into what starts at `at`, such as a left border or left
// padding, and side 0 for text that follows what ends there.
void add_insert(std::vector<ProjectionOperation>& ops, std::string t, uint64_t at, uint8_t side, Marking m) {
    ops.push_back(Insert{std::move(t), at, side, m});
}

// R3: list and quote markers before an indented leading pipe, and the blanks between them hidden.
// `text` is the line's content from `line_start`; `prefix` is what stands before the pipe.
void add_table_row_prefix_operations(const MarkdownLineInputs& in, std::string_view text, uint64_t line_start,
                                     SourceRange prefix, std::vector<ProjectionOperation>& ops) {
    // The source ranges that markers have taken. The second pass hides blanks and must leave these
    // alone, since a marker's range can include the blanks after it.
    std::vector<SourceRange> replaced;
    for (const Item& item : in.items) {
        if (const auto* li = std::get_if<Item::ListItem>(&item.item); li && overlaps(li->marker, prefix)) {
            const SourceRange c = clip(li->marker, prefix.start, prefix.end);
            const std::string src = in.buffer.text_range(ByteOffset{c.start}, ByteOffset{c.end});
            // An ordered item's number is kept as typed; any other marker becomes the bullet
            // glyph.
            const bool digit = !src.empty() && src[0] >= '0' && src[0] <= '9';
            ops.push_back(Replace{digit ? src : in.glyphs.bullet, c, {SpanKind::ListMarker}});
            replaced.push_back(c);
        } else if (const auto* q = std::get_if<Item::BlockQuote>(&item.item)) {
            for (SourceRange m : q->markers)
                if (overlaps(m, prefix)) add_quote_bar_operations(in, clip(m, prefix.start, prefix.end), ops, &replaced);
        }
    }
    // Hides runs of blanks no marker has taken. For a prefix "  - " at 10..14 with the marker at
    // {12,14}, {10,12} is hidden and 12 and 13 are skipped as covered. A character that is neither
    // blank nor covered gets no operation.
    for (uint64_t i = prefix.start; i < prefix.end;) {
        const char ch = text[i - line_start];
        const auto covered = [&](uint64_t at) {
            return std::any_of(replaced.begin(), replaced.end(), [&](SourceRange r) { return at >= r.start && at < r.end; });
        };
        if ((ch != ' ' && ch != '\t') || covered(i)) {
            ++i;
            continue;
        }
        uint64_t j = i;
        while (j < prefix.end && (text[j - line_start] == ' ' || text[j - line_start] == '\t') && !covered(j)) ++j;
        ops.push_back(Hide{{i, j}, {SpanKind::HiddenMarkup}});
        i = j;
    }
}

// R5: cells padded to their column's width and alignment, and the pipes between them.
void add_table_cell_operations(const MarkdownLineInputs& in, const TableGeometry& g, const MarkdownTableRow& row,
                               std::vector<ProjectionOperation>& ops) {
    // Each cell is written from left to right: the typed blanks before its content hidden, left
    // padding, the content's own operations, right padding, the blanks after it hidden, then the
    // pipe. Because the typed blanks go, only the padding decides the column's width.
    const MarkdownGlyphs& gl = in.glyphs;
    const bool delim = row.kind == TableRowKind::Delimiter;
    const Marking border{SpanKind::TableBorder};
    const Marking hidden{SpanKind::HiddenMarkup};
    for (size_t j = 0; j < row.cells.size(); ++j) {
        const MarkdownTableCell& cell = row.cells[j];
        // 3 is also the least width compute_table_geometry gives a column.
        const uint64_t width = j < g.column_widths.size() ? g.column_widths[j] : 3;
        if (delim) {
            // The whole cell gives way to the fill, including any colons that set the alignment.
            // The fill is repeated once per column of width, so its glyph has to be one column
            // wide.
            if (cell.range.start < cell.range.end) ops.push_back(Replace{repeat(gl.delimiter_fill, width), cell.range, border});
        } else {
            if (cell.range.start < cell.content.start) ops.push_back(Hide{{cell.range.start, cell.content.start}, hidden});
            // Widths are keyed by the byte where the cell starts, so a geometry is valid only at
            // the place its table stands. A cell without an entry counts as width 0 and is padded
            // over the whole column.
            auto found = g.cell_widths.find(cell.range.start);
            const uint64_t w = found == g.cell_widths.end() ? 0 : found->second;
            // The widths are unsigned; without the test, a cell wider than its column would wrap
            // round to an enormous padding.
            const uint64_t pad = width > w ? width - w : 0;
            const TableAlignment align = j < g.alignments.size() ? g.alignments[j] : TableAlignment::None;
            // For a column of 8 and a cell of 5 the padding is 3: centred gives 1 left and 2
            // right, right-aligned gives 3 and 0, and the others 0 and 3.
            const uint64_t left = align == TableAlignment::Center ? pad / 2 : align == TableAlignment::Right ? pad : 0;
            if (left > 0) add_insert(ops, std::string(left, ' '), cell.content.start, 1, {});
            for (ProjectionOperation& op : cell_inline_operations(cell.content, in.items)) ops.push_back(std::move(op));
            if (pad - left > 0) add_insert(ops, std::string(pad - left, ' '), cell.content.end, 0, {});
            if (cell.content.end < cell.range.end) ops.push_back(Hide{{cell.content.end, cell.range.end}, hidden});
        }
        // Inner pipe j follows cell j. The last cell normally has none after it, hence the test;
        // the outer pipes are handled by table_row_projection.
        if (j < row.inner_pipes.size()) ops.push_back(Replace{delim ? gl.delimiter_joint : gl.vertical, row.inner_pipes[j], border});
    }
}

MarkdownLineProjection table_row_projection(const MarkdownLineInputs& in, const LineBounds& b, const TableRowHit& hit) {
    const TableGeometry& g = *hit.geometry;
    const MarkdownTableRow& row = *hit.row;
    const MarkdownGlyphs& gl = in.glyphs;
    const std::string text = in.buffer.text_range(ByteOffset{b.start}, ByteOffset{b.content_end});
    MarkdownLineProjection out;
    // The cursor anywhere on the line, its break included, switches the whole row to raw, so the
    // reach is the line and not the constructs in it.
    out.cursor_reach = SourceRange{b.start, b.end};

    // A row is shown as typed when the cursor is on its line, when the view is narrower than the
    // table's min_width, or when a reveal range meets it. All three return before `table_row` is
    // set.
    bool raw = cursor_meets(in.buffer, in.cursor, {b.start, b.end}) || in.width < g.min_width;
    for (SourceRange r : in.reveal) raw = raw || overlaps(r, {b.start, b.end});
    if (raw) {
        out.projection = apply_or_raw(b.start, b.content_end, text, {}, in.tab_width, {},
                                      "an identity projection over one complete table row is always valid");
        return out;
    }
    out.table_row = true;
    const bool delim = row.kind == TableRowKind::Delimiter;
    const Marking border{SpanKind::TableBorder};
    const Marking hidden{SpanKind::HiddenMarkup};
    std::vector<ProjectionOperation> ops;

    // R3: list and quote markers before an indented leading pipe.
    if (row.leading_pipe && row.leading_pipe->start > b.start)
        add_table_row_prefix_operations(in, text, b.start, {b.start, row.leading_pipe->start}, ops);

    // R4: left border.
    if (row.leading_pipe) ops.push_back(Replace{delim ? gl.delimiter_left : gl.vertical, *row.leading_pipe, border});
    else if (g.has_leading_pipes) add_insert(ops, delim ? gl.delimiter_left : gl.vertical, row.range.start, 1, border);

    add_table_cell_operations(in, g, row, ops);

    // R6: right end.
    const size_t columns = g.column_widths.size();
    if (row.trailing_pipe) {
        // In a delimiter row shorter than the table, the trailing pipe is not the right edge,
        // because R7 adds the missing cells behind it. With two cells in a three-column table it
        // becomes a joint, and the right end comes after the third.
        const std::string& glyph = delim ? (row.cells.size() >= columns ? gl.delimiter_right : gl.delimiter_joint) : gl.vertical;
        ops.push_back(Replace{glyph, *row.trailing_pipe, border});
        if (row.trailing_pipe->end < b.content_end) ops.push_back(Hide{{row.trailing_pipe->end, b.content_end}, hidden});
    } else if (row.cells.size() < columns) {
        // A short row without a trailing pipe needs its last cell closed before R7 adds the
        // missing ones.
        add_insert(ops, delim ? gl.delimiter_joint : gl.vertical, row.range.end, 0, border);
    } else if (g.has_trailing_pipes) {
        // The row is complete but other rows have a trailing pipe, so it gets the border they
        // have.
        add_insert(ops, delim ? gl.delimiter_right : gl.vertical, row.range.end, 0, border);
    }

    // R7: missing cells.
    for (size_t k = row.cells.size(); k < columns; ++k) {
        // All of these inserts stand at one byte on one side, so the order of adding them is the
        // order in which they read. A row with one cell in a table of three columns, each 3 wide,
        // gets three blanks, a pipe, three blanks and, if the table has trailing pipes, a last
        // one.
        add_insert(ops, delim ? repeat(gl.delimiter_fill, g.column_widths[k]) : std::string(g.column_widths[k], ' '),
                   row.range.end, 0, border);
        if (k + 1 == columns && !g.has_trailing_pipes) continue;
        add_insert(ops, delim ? (k + 1 == columns ? gl.delimiter_right : gl.delimiter_joint) : gl.vertical,
                   row.range.end, 0, border);
    }

    // R8: tabs inside a cell expand from the cell's first column.
    std::vector<uint64_t> breaks;
    // table_cell_display_width measured each cell as a text of its own from column 0, so tabs must
    // start again at each content start here. With tab width 4, "a\tb" was measured as 5 columns;
    // counted from the line's start, the tab could take another width and the padding would be
    // off.
    for (const MarkdownTableCell& c : row.cells) breaks.push_back(c.content.start);
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    auto applied = apply_projection_operations(b.start, b.content_end, text, std::move(ops), in.tab_width, breaks);
    if (applied) {
        out.projection = std::move(*applied);
    } else {
        // The row is now shown as typed, so it must not be reported as a rendered table row.
        out.table_row = false;
        out.projection = apply_or_raw(b.start, b.content_end, text, {}, in.tab_width, {},
                                      "an identity projection over one complete table row is always valid");
    }
    return out;
}

}  // namespace

const MarkdownGlyphs& MarkdownGlyphs::unicode() {
    // The strings are assigned by position, so they must follow the order in which the struct
    // declares its fields. The object is built once and lives until the program ends, so callers
    // may keep the reference.
    static const MarkdownGlyphs g{"\xe2\x80\xa2 ", "\xe2\x94\x82 ", "\xe2\x9c\x93  ", "\xe2\x96\xa1  ", "\xe2\x94\x80",
                                  "\xe2\x94\x82", "\xe2\x94\x9c", "\xe2\x94\xbc", "\xe2\x94\xa4", "\xe2\x94\x80"};
    return g;
}

// The same positions as in unicode(), with plain characters for terminals or fonts that lack the
// others.
const MarkdownGlyphs& MarkdownGlyphs::ascii() {
    static const MarkdownGlyphs g{"* ", "| ", "x  ", "o  ", "-", "|", "+", "+", "+", "-"};
    return g;
}

// Sweeps the sorted covered ranges and keeps the gaps between them. Over 0..20 with {5,8} and
// {6,12} covered, the result is {0,5} and {12,20}. With nothing covered, the whole range becomes
// one Keep.
void uncovered_keep_operations(std::vector<ProjectionOperation>& out, uint64_t start, uint64_t end,
                               std::vector<SourceRange> covered, Marking marking) {
    for (SourceRange& c : covered) c = clip(c, start, end);
    // An empty range covers nothing but would still cut a Keep in two at its byte.
    std::erase_if(covered, [](SourceRange c) { return c.start >= c.end; });
    std::sort(covered.begin(), covered.end(),
              [](SourceRange a, SourceRange b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
    uint64_t at = start;
    for (SourceRange c : covered) {
        if (c.start > at) out.push_back(Keep{{at, c.start}, marking});
        // The maximum matters for nested ranges: after {5,12}, a following {6,8} must not pull the
        // sweep back to 8.
        at = std::max(at, c.end);
    }
    if (end > at) out.push_back(Keep{{at, end}, marking});
}

// `lo` and `hi` bound the line or cell being drawn, so a construct that spans several lines adds
// only its part here. `inline_ranges` holds the inline constructs drawn together with this one;
// kinds other than the three handled below add nothing.
void inline_element_operations(uint64_t lo, uint64_t hi, const MarkdownRenderSpan& item,
                               std::span<const SourceRange> inline_ranges, std::vector<ProjectionOperation>& out) {
    // The inline constructs inside `within`, which write their own operations for those bytes. The
    // item's own range is left out because a construct whose text fills its whole range, such as
    // an autolink without brackets, would otherwise cut itself away.
    const auto nested = [&](SourceRange within, SourceRange own) {
        std::vector<SourceRange> covered;
        for (SourceRange r : inline_ranges)
            if (inside(r, within) && !(r == own)) covered.push_back(r);
        return covered;
    };
    const auto keep = [&](SourceRange r, SourceRange own, Marking m) {
        const SourceRange c = clip(r, lo, hi);
        if (c.start < c.end) uncovered_keep_operations(out, c.start, c.end, nested(r, own), m);
    };
    std::visit(Overloaded{
                   [&](const Item::Link& l) {
                       switch (l.kind) {
                           case LinkKind::Link:
                               add_hide(out, l.prefix, lo, hi, {SpanKind::HiddenMarkup});
                               keep(l.text, l.range, {SpanKind::LinkText});
                               break;
                           case LinkKind::Image:
                               add_replace(out, l.prefix, lo, hi, "image: ", {SpanKind::Image});
                               keep(l.text, l.range, {SpanKind::Image});
                               break;
                           case LinkKind::Autolink:
                               add_hide(out, l.prefix, lo, hi, {SpanKind::HiddenMarkup});
                               keep(l.text, l.range, {SpanKind::LinkDestination});
                               break;
                       }
                       // Runs for all three kinds; an empty suffix adds nothing.
                       add_hide(out, l.suffix, lo, hi, {SpanKind::LinkDestination});
                   },
                   [&](const Item::StrongEmphasis& s) {
                       keep(s.content, s.range, {SpanKind::Strong});
                       add_hide(out, s.opening_delimiter, lo, hi, {SpanKind::HiddenMarkup});
                       add_hide(out, s.closing_delimiter, lo, hi, {SpanKind::HiddenMarkup});
                   },
                   [&](const Item::EscapedPipe& p) { add_replace(out, p.range, lo, hi, "|", {SpanKind::Text}); },
                   [](const auto&) {},
               },
               item.item);
}

// Measuring a cell and drawing it both take their operations from here, which keeps the padding
// right. The ranges are gathered in a first pass because an outer construct must know the ones
// inside it, wherever they stand in `items`.
std::vector<ProjectionOperation> cell_inline_operations(SourceRange content, std::span<const MarkdownRenderSpan> items) {
    std::vector<const Item*> taken;
    std::vector<SourceRange> ranges;
    for (const Item& item : items) {
        if (!is_inline_item(item) || !overlaps(item.range(), content)) continue;
        if (const auto* p = std::get_if<Item::EscapedPipe>(&item.item); p && escaped_pipe_in_link(*p, items)) continue;
        taken.push_back(&item);
        ranges.push_back(item.range());
    }
    std::vector<ProjectionOperation> ops;
    std::vector<Item> strong;
    for (const Item* item : taken) {
        inline_element_operations(content.start, content.end, *item, ranges, ops);
        if (std::holds_alternative<Item::StrongEmphasis>(item->item)) strong.push_back(*item);
    }
    mark_bold_inside_strong(ops, strong);
    order_operations(ops);
    return ops;
}

uint64_t table_cell_display_width(const Buffer& buffer, const MarkdownTableCell& cell,
                                  std::span<const MarkdownRenderSpan> items, uint32_t tab_width) {
    const std::string text = buffer.text_range(ByteOffset{cell.content.start}, ByteOffset{cell.content.end});
    auto p = apply_projection_operations(cell.content.start, cell.content.end, text,
                                         cell_inline_operations(cell.content, items), tab_width, {});
    // If the operations do not apply, the cell counts with its width as typed.
    return p ? p->display_width : expanded_width(text, tab_width);
}

TableGeometry compute_table_geometry(const Buffer& buffer, const MarkdownTable& table, uint32_t tab_width) {
    // Read once for the whole table and shared by its cells. When no structure is available the
    // list is empty, and the cells are measured as typed.
    const std::vector<Item> items =
        markdown_render_structure(buffer, table.range.start, table.range.end).value_or(std::vector<Item>{});
    TableGeometry g;
    g.table = table;
    // The longest row decides the number of columns, so a data row with more cells than the header
    // widens the table. `measure` relies on this when it indexes column_widths by cell.
    size_t columns = std::max(table.header.cells.size(), table.delimiter.cells.size());
    for (const MarkdownTableRow& r : table.rows) columns = std::max(columns, r.cells.size());
    g.column_widths.assign(columns, 3);
    const auto measure = [&](const MarkdownTableRow& row) {
        for (size_t j = 0; j < row.cells.size(); ++j) {
            const uint64_t w = table_cell_display_width(buffer, row.cells[j], items, tab_width);
            g.cell_widths[row.cells[j].range.start] = w;
            g.column_widths[j] = std::max(g.column_widths[j], w);
        }
    };
    // The delimiter row is not measured: its dashes are replaced by a fill as wide as the column
    // and must not widen it.
    measure(table.header);
    for (const MarkdownTableRow& r : table.rows) measure(r);
    g.alignments = table.alignments;
    if (g.alignments.size() < columns) g.alignments.resize(columns, TableAlignment::None);
    const auto any_row = [&](auto&& has) {
        if (has(table.header) || has(table.delimiter)) return true;
        return std::any_of(table.rows.begin(), table.rows.end(), has);
    };
    g.has_leading_pipes = any_row([](const MarkdownTableRow& r) { return r.leading_pipe.has_value(); });
    g.has_trailing_pipes = any_row([](const MarkdownTableRow& r) { return r.trailing_pipe.has_value(); });
    // The least width of one column, plus a left border and the pipe after the first column where
    // the table has them: 5 for two columns with leading pipes. It does not grow with further
    // columns; below it, rows are shown as typed.
    g.min_width = 3 + (g.has_leading_pipes ? 1 : 0) + (columns >= 2 ? 1 : 0);
    return g;
}

namespace {

// Whether [start, end) lies inside one of the merged ranges.
bool searched_already(const std::map<uint64_t, uint64_t>& searched, uint64_t start, uint64_t end) {
    // The ranges are disjoint and keyed by start, so only the last one starting at or before
    // `start` can contain the request. With {0,10} and {20,30}, 22..25 is found in the second,
    // while 22..35 runs past it and is not.
    auto it = searched.upper_bound(start);
    if (it == searched.begin()) return false;
    --it;
    return it->first <= start && end <= it->second;
}

// Merges ranges that overlap or merely touch, since searched_already looks into a single range.
// Adding 10..20 to {0,10} and {20,30} first takes in the range before, then the one after, and
// leaves {0,30}.
void add_searched(std::map<uint64_t, uint64_t>& searched, uint64_t start, uint64_t end) {
    auto it = searched.upper_bound(start);
    if (it != searched.begin() && std::prev(it)->second >= start) {
        --it;
        start = it->first;
        end = std::max(end, it->second);
    }
    while (it != searched.end() && it->first <= end) {
        end = std::max(end, it->second);
        it = searched.erase(it);
    }
    searched.emplace(start, end);
}

std::vector<SharedTableGeometry> known_tables_meeting(const TableGeometryCache::Known& known, uint64_t start,
                                                      uint64_t end) {
    std::vector<SharedTableGeometry> out;
    for (const auto& [range, g] : known.tables) {
        // The map is ordered by table start, so no later table can meet the request either.
        if (range.first >= end) break;
        if (start < range.second) out.push_back(g);
    }
    return out;
}

// The tables meeting [start, end) read from the tree, each measured unless its text was measured before.
std::vector<SharedTableGeometry> tables_from_tree(TableGeometryCache& cache, const Buffer& buffer, uint32_t tab_width,
                                                  uint64_t start, uint64_t end) {
    std::vector<SharedTableGeometry> out;
    std::optional<std::vector<MarkdownTable>> tables = buffer_markdown_tables(buffer, start, end);
    if (!tables || tables->empty()) return out;
    // Keyed by the table's whole text, not its place, so a table that an edit elsewhere has moved
    // is found again.
    auto& measured = cache.buffers[buffer.id()];
    // Stamps the entries this request uses, which tells them from stale ones when the map is
    // trimmed at the end.
    const uint64_t request = ++cache.requests;
    for (MarkdownTable& table : *tables) {
        std::string text = buffer.text_range(ByteOffset{table.range.start}, ByteOffset{table.range.end});
        auto it = measured.find(text);
        // The same text parsed into the same rows: the old measure stands, moved to the new place.
        if (it != measured.end() && it->second.tab_width == tab_width) {
            const TableGeometry& old = *it->second.geometry;
            const int64_t delta = static_cast<int64_t>(table.range.start) - static_cast<int64_t>(old.table.range.start);
            // Equal text alone is not enough, because the same bytes can be parsed differently in
            // other surroundings. The old table, moved to the new start, must match the new one in
            // full; otherwise it is measured again.
            if (shifted_table(old.table, delta) == table) {
                it->second.used = request;
                TableGeometry g = old;
                g.table = std::move(table);
                // The keys are byte offsets and move with the table: with the old table at 100 and
                // the new one at 140, the cell at 102 is now found at 142. The stored entry keeps
                // its old place, and later deltas are taken from there.
                g.cell_widths.clear();
                for (const auto& [cell_start, width] : old.cell_widths)
                    g.cell_widths.emplace(static_cast<uint64_t>(static_cast<int64_t>(cell_start) + delta), width);
                out.push_back(std::make_shared<const TableGeometry>(std::move(g)));
                continue;
            }
        }
        ++cache.measurements;
        SharedTableGeometry g = std::make_shared<const TableGeometry>(compute_table_geometry(buffer, table, tab_width));
        // Replaces an entry for the same text measured with another tab width or parsed into other
        // rows. A second identical table in this request then finds the entry and is only shifted.
        measured.insert_or_assign(std::move(text), TableGeometryCache::Measured{g, tab_width, request});
        out.push_back(std::move(g));
    }
    // Tables not seen for a while are dropped once there are many.
    if (measured.size() > kMeasuredTablesKept)
        std::erase_if(measured, [&](const auto& entry) { return entry.second.used != request; });
    return out;
}

}  // namespace

std::vector<SharedTableGeometry> cached_table_geometry(TableGeometryCache& cache, const Buffer& buffer,
                                                       uint32_t tab_width, uint64_t start, uint64_t end) {
    TableGeometryCache::Known& known = cache.known[buffer.id()];
    // Offsets hold for one version of the text, the tables found for one state of the syntax tree,
    // and widths for one tab width. A change in any of them empties this index; the measurements
    // kept by text remain.
    if (known.version != buffer.version() || known.syntax_generation != buffer.syntax_generation() ||
        known.tab_width != tab_width)
        known = {buffer.version(), buffer.syntax_generation(), tab_width, {}, {}};
    if (searched_already(known.searched, start, end)) return known_tables_meeting(known, start, end);
    ++cache.tree_reads;
    std::vector<SharedTableGeometry> out = tables_from_tree(cache, buffer, tab_width, start, end);
    // Recorded even when nothing was found, so lines without tables do not read the tree again
    // while the buffer stays as it is.
    add_searched(known.searched, start, end);
    // Tables never overlap, so a request inside a table found here meets that table alone: the
    // rest of its lines are known too.
    for (const SharedTableGeometry& g : out) {
        // A request for 50..60 inside a table at 40..200 marks 40..200 as searched, so the table's
        // other lines are answered from `known`.
        const SourceRange range = g->table.range;
        known.tables.try_emplace({range.start, range.end}, g);
        add_searched(known.searched, std::min(start, range.start), std::max(end, range.end));
    }
    return out;
}

std::vector<SharedTableGeometry> cached_line_table_geometry(TableGeometryCache& cache, const Buffer& buffer,
                                                            uint32_t tab_width, LineIndex line) {
    const LineBounds b = bounds_of(buffer, line);
    // The end is held within the buffer, so an empty last line asks for an empty range.
    return cached_table_geometry(cache, buffer, tab_width, b.start, std::min(buffer.len_bytes(), std::max(b.end, b.start + 1)));
}

std::vector<MarkdownRenderSpan> markdown_line_render_items(const Buffer& buffer, LineIndex line) {
    const auto [start, content_end] = buffer.line_content_range(line);
    // An empty line would ask for an empty range; one byte more takes in its break, so a construct
    // running across the line is found. At the end of the text there is no such byte, and the
    // range stays empty.
    const ByteOffset end = std::min(buffer.end_byte(), std::max(content_end, start + 1));
    return markdown_render_structure(buffer, start.value(), end.value()).value_or(std::vector<MarkdownRenderSpan>{});
}

MarkdownLineProjection markdown_line_projection(const MarkdownLineInputs& in) {
    const LineBounds b = bounds_of(in.buffer, in.line);
    const SourceRange whole_line{b.start, b.end};
    // A table row takes the whole line; the steps below are for lines that meet no table.
    if (auto hit = table_row_at(in.tables, whole_line)) return table_row_projection(in, b, *hit);

    // Step 2: constructs under the cursor or a reveal range stay as typed.
    std::vector<SourceRange> revealed;
    std::optional<SourceRange> reach;
    for (const Item& item : in.items) {
        const SourceRange r = item.range();
        if (!overlaps(r, whole_line)) continue;
        // The union of all items meeting the line, rendered or not: {10,20} and {15,40} give
        // {10,40}. It may run past the line, and it stays unset when no item meets it.
        reach = reach ? SourceRange{std::min(reach->start, r.start), std::max(reach->end, r.end)} : r;
        bool shown_raw = cursor_meets(in.buffer, in.cursor, r);
        for (SourceRange reveal : in.reveal) shown_raw = shown_raw || overlaps(r, reveal);
        if (shown_raw) revealed.push_back(r);
    }
    // Step 3.
    std::vector<const Item*> kept;
    std::vector<SourceRange> inline_ranges;
    // A second pass, because `revealed` must be complete before anything is judged by it: an item
    // may lie inside a revealed one that comes later in the list.
    for (const Item& item : in.items) {
        const SourceRange r = item.range();
        if (!overlaps(r, whole_line)) continue;
        // Whatever lies inside a revealed construct stays as typed too. A cursor in a link within
        // strong text meets both, so neither is rendered.
        if (std::any_of(revealed.begin(), revealed.end(), [&](SourceRange rv) { return inside(r, rv); })) continue;
        if (std::holds_alternative<Item::Link>(item.item)) {
            // An alert marker may also have been read as a link over the same bytes. The block
            // quote replaces it with its label, so the link is dropped to avoid two operations
            // there.
            const bool is_callout = std::any_of(in.items.begin(), in.items.end(), [&](const Item& other) {
                const auto* q = std::get_if<Item::BlockQuote>(&other.item);
                return q && q->alert != AlertKind::None && q->alert_marker == r;
            });
            if (is_callout) continue;
        }
        if (const auto* p = std::get_if<Item::EscapedPipe>(&item.item); p && escaped_pipe_in_link(*p, in.items)) continue;
        kept.push_back(&item);
        // Only rendered constructs are listed. The bytes of a revealed link in a heading are thus
        // not cut out, and the heading's own Keep covers them.
        if (is_inline_item(item)) inline_ranges.push_back(r);
    }

    MarkdownLineProjection out;
    out.cursor_reach = reach;
    std::vector<ProjectionOperation> ops;
    std::vector<Item> strong;
    const std::string text = in.buffer.text_range(ByteOffset{b.start}, ByteOffset{b.content_end});
    const uint64_t lo = b.start, hi = b.content_end;
    for (const Item* item : kept) {
        std::visit(
            Overloaded{
                [&](const Item::Heading& h) {
                    const Marking m{SpanKind::HeadingText, h.level};
                    const SourceRange c = clip(h.content, lo, hi);
                    // Inline constructs inside the heading write their own operations, so the
                    // heading keeps only the text between them.
                    if (c.start < c.end) uncovered_keep_operations(ops, c.start, c.end, inline_ranges, m);
                    for (SourceRange marker : h.markers) add_hide(ops, marker, lo, hi, {SpanKind::HeadingMarker, h.level});
                },
                [&](const Item::FencedCode& f) {
                    // Set on the fence lines as well as on the code between them.
                    out.in_code_block = true;
                    if (overlaps(f.opening_delimiter, whole_line)) {
                        // Hides from the fence to the end of the line, with the language name
                        // behind it, and leaves what stands before the fence, such as a quote
                        // marker, to its own item. The language is reported on the opening line
                        // only.
                        add_hide(ops, {std::max(f.opening_delimiter.start, lo), hi}, lo, hi, {SpanKind::CodeFence});
                        out.code_language = f.language;
                    } else if (f.closing_delimiter && overlaps(*f.closing_delimiter, whole_line)) {
                        add_hide(ops, {std::max(f.closing_delimiter->start, lo), hi}, lo, hi, {SpanKind::CodeFence});
                    }
                },
                [&](const Item::ListItem& li) {
                    const SourceRange c = clip(li.marker, lo, hi);
                    if (c.start < c.end) {
                        const std::string src = in.buffer.text_range(ByteOffset{c.start}, ByteOffset{c.end});
                        // Reading src[0] needs the test above: a marker on another line of the
                        // item clips to nothing here.
                        const bool digit = src[0] >= '0' && src[0] <= '9';
                        ops.push_back(Replace{digit ? src : in.glyphs.bullet, c, {SpanKind::ListMarker}});
                    }
                    if (li.task_state != TaskState::None) {
                        const bool checked = li.task_state == TaskState::Checked;
                        add_replace(ops, li.task_marker, lo, hi, checked ? in.glyphs.task_checked : in.glyphs.task_unchecked,
                                    {checked ? SpanKind::TaskChecked : SpanKind::TaskUnchecked});
                    }
                },
                [&](const Item::BlockQuote& q) {
                    for (SourceRange m : q.markers)
                        if (const SourceRange c = clip(m, lo, hi); c.start < c.end) add_quote_bar_operations(in, c, ops);
                    if (q.alert != AlertKind::None) {
                        // Indexed by the enum's value, so AlertKind must number these five from 0
                        // in this order; None is kept out by the test above.
                        static constexpr const char* names[] = {"NOTE", "TIP", "IMPORTANT", "WARNING", "CAUTION"};
                        add_replace(ops, q.alert_marker, lo, hi, std::string("[") + names[static_cast<int>(q.alert)] + "]",
                                    {SpanKind::Callout, static_cast<uint8_t>(q.alert), true});
                    }
                },
                [&](const Item::ThematicBreak& t) {
                    // The rule fills the view from the column where it starts, so the width of
                    // what is drawn before it is needed first. With ASCII glyphs, "> ---" in a
                    // view of 80 has a two-column bar before it, and the rule gets 78 cells.
                    const uint64_t w = std::max(t.range.start, lo), e = std::min(t.range.end, hi);
                    if (w >= e) return;
                    // Only operations added so far are seen, so the quote or list item holding the
                    // break has to come before it in `in.items`.
                    std::vector<ProjectionOperation> before;
                    for (const ProjectionOperation& op : ops)
                        if (op_range(op).end <= w) before.push_back(op);
                    const std::string head = text.substr(0, w - lo);
                    auto p = apply_projection_operations(lo, w, head, std::move(before), in.tab_width, {});
                    const uint64_t x = p ? p->display_width : expanded_width(head, in.tab_width);
                    // The test also guards the unsigned subtraction; with no columns left, the
                    // typed markers are simply hidden.
                    if (x < in.width) ops.push_back(Replace{repeat(in.glyphs.rule_cell, in.width - x), {w, e}, {SpanKind::Rule}});
                    else ops.push_back(Hide{{w, e}, {SpanKind::Rule}});
                },
                [&](const auto&) {
                    inline_element_operations(lo, hi, *item, inline_ranges, ops);
                    if (std::holds_alternative<Item::StrongEmphasis>(item->item)) strong.push_back(*item);
                },
            },
            item->item);
    }
    // Runs after the loop so that it reaches the operations of all items, whichever side of the
    // strong text they have in the list.
    mark_bold_inside_strong(ops, strong);
    order_operations(ops);
    out.projection = apply_or_raw(b.start, b.content_end, text, std::move(ops), in.tab_width, {},
                                  "an identity projection over one complete buffer line is always valid");
    return out;
}

}  // namespace nembra::core
