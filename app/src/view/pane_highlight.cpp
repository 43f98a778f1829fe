#include "app/src/view/pane_highlight.hpp"

#include <algorithm>
#include <optional>

#include "app/src/view/long_line_layout.hpp"

namespace nembra::app {
namespace {

// Whole lines are queried in aligned blocks: a view that scrolls a line at a time asks for the
// same range again, which the cache holds, until its edge crosses into the next block, and then
// only that block is queried. Each query walks down the tree to its range first, which for one
// new line costs far more than the line's own nodes.
constexpr std::uint64_t kQueryBlockLines = 32;
// More bytes than this around the range (long lines) and only the range itself is queried.
constexpr std::uint64_t kQueryBlockSlack = 64 * 1024;

// The range a pane shows, with the lines of its first and last byte where finding it found them
// (a lookup of a byte's line descends the rope and counts the breaks of a chunk).
struct ShownRange {
    ByteRange bytes;
    std::optional<core::LineIndex> first_line = std::nullopt;
    std::optional<core::LineIndex> last_line = std::nullopt;
};

// The start of line `line`, or the end of the text for a line past the last.
core::ByteOffset line_start_or_end(const core::Buffer& buffer, core::LineIndex line) {
    return line >= buffer.end_line() ? buffer.end_byte() : buffer.line_to_byte(line);
}

ByteRange block_aligned(const core::Buffer& buffer, const ShownRange& shown) {
    const ByteRange r = shown.bytes;
    if (r.start >= r.end) return r;
    const core::LineIndex first_line = shown.first_line ? *shown.first_line : buffer.byte_to_line(r.start);
    const core::LineIndex last_line = shown.last_line ? *shown.last_line : buffer.byte_to_line(r.end - 1);
    const core::LineIndex first{first_line.value() / kQueryBlockLines * kQueryBlockLines};
    const core::LineIndex after{(last_line.value() / kQueryBlockLines + 1) * kQueryBlockLines};
    const ByteRange out{buffer.line_to_byte(first), line_start_or_end(buffer, after)};
    if ((r.start - out.start) + (out.end - r.end) > kQueryBlockSlack) return r;
    return out;
}

ShownRange shown_range(const core::Buffer& buffer, const core::Window& window, Rect pane, const PaneInputs& in) {
    const std::uint64_t lines = buffer.len_lines();
    const std::uint64_t top = std::min(window.viewport_scroll_top.value(), lines);
    const std::uint64_t bottom = top + pane.height;
    ByteRange r{buffer.line_to_byte(core::LineIndex{top}), line_start_or_end(buffer, core::LineIndex{bottom})};
    // The lines [top, bottom) whole: the first byte starts line top, the last ends line bottom - 1
    // (before the text's end, where a last empty line would begin).
    ShownRange whole_lines{r};
    if (top < bottom && bottom < lines) whole_lines = ShownRange{r, core::LineIndex{top}, core::LineIndex{bottom - 1}};
    if (!in.soft_wrap || in.markdown_rendering) return whole_lines;
    // No line of a range this short is long: then each takes at least a row and the range stands.
    if (r.end - r.start <= kLongLineBytes) return whole_lines;

    // Every line takes at least one row; only long lines are laid out to find the rows shown.
    const std::uint64_t width = std::max<std::uint64_t>(text_area_width(pane, lines), 1);
    std::uint64_t rows_left = pane.height;
    for (std::uint64_t q = top; q < std::min(bottom, lines) && rows_left > 0; ++q) {
        const LineRange range = content_range(buffer, core::LineIndex{q});
        if (!is_long_line(range)) {
            --rows_left;
            continue;
        }
        const std::size_t asked = q == top ? window.viewport_scroll_top_visual_row : 0;
        const auto layout = long_line_rows_layout(buffer, range, width, in.tab_width, in.inlays, asked, rows_left);
        const VisualLine& v = *layout;
        const std::size_t first = std::min(asked, v.row_count - 1);
        if (q == top) r.start = core::ByteOffset{visual_row(v, first).source_start};
        const std::size_t shown = v.row_count - first;
        if (shown >= rows_left) {
            r.end = std::max(r.start, core::ByteOffset{visual_row(v, first + rows_left - 1).source_end});
            break;
        }
        rows_left -= shown;
    }
    return ShownRange{r};
}

}  // namespace

ByteRange pane_highlight_range(const core::Buffer& buffer, const core::Window& window, Rect pane,
                               const PaneInputs& in) {
    return shown_range(buffer, window, pane, in).bytes;
}

core::SharedSpans pane_highlight_spans(core::HighlightCaches& caches, const core::Buffer& buffer,
                                       const core::Window& window, Rect pane, const PaneInputs& in) {
    const ByteRange r = block_aligned(buffer, shown_range(buffer, window, pane, in));
    return core::visible_highlight_spans(caches, buffer, r.start.value(), r.end.value());
}

}  // namespace nembra::app
