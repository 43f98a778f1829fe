/*
 * Turns pointer positions in a pane into buffer positions and scroll offsets, and moves the cursor
 * and view by screen rows. A `LineLayoutMapper`, built afresh for each request, answers how many
 * rows a line takes and which byte stands at a row and column; clicks, row moves and the row
 * counts go through it. `RowCountCache` keeps those counts per window between calls, so the
 * scrollbar can turn a line into a row of the whole text and back. `pane_scrollbar_geometry` must
 * run before a press or drag, since it fills the counts a drag reads. Divider drags and pane hit
 * tests stand apart and use only rectangles and the layout.
 */
#include "app/src/view/pane_mouse.hpp"

#include "platform/src/thread.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "app/src/view/long_line_layout.hpp"
#include "app/src/view/pane_render.hpp"
#include "app/src/view/viewport.hpp"
#include "core/src/display_width.hpp"
#include "core/src/motion.hpp"
#include "core/src/text_metrics.hpp"

namespace nembra::app {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// Compares before adding, since the unsigned sum would wrap to a small number and pass later range
// checks.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > kMax - b ? kMax : a + b; }
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kMax / a) return kMax;
    return a * b;
}

// Clicks and row moves both end here, so the choice of setter by mode is made in one place. The
// cursor may land on another byte than `offset`, so callers that need its place read it back from
// the cursor.
void place_cursor(core::Cursor& cursor, const core::Buffer& buffer, Mode mode, core::ByteOffset offset) {
    if (mode == Mode::Insert)
        core::set_cursor_byte(cursor, buffer, offset);
    else
        core::place_cursor_normal(cursor, buffer, offset);
}

// (line, row) positions inside the buffer's visual rows.
struct RowPos {
    core::LineIndex line;
    // Counted from the line's own first row, not from the top of the text or the pane.
    std::uint64_t row = 0;
};

// Steps up to n rows; returns the steps taken.
std::uint64_t step_rows(LineLayoutMapper& map, RowPos& pos, bool down, std::uint64_t n) {
    // The text must have at least one line, or the subtraction wraps; callers return early on a
    // line count of zero.
    const core::LineIndex last_line{map.line_count() - 1};
    std::uint64_t steps = 0;
    while (steps < n) {
        if (down) {
            if (pos.row + 1 < map.row_count(pos.line)) {
                ++pos.row;
            } else if (pos.line < last_line) {
                ++pos.line;
                pos.row = 0;
            } else {
                break;
            }
        } else {
            if (pos.row > 0) {
                --pos.row;
            } else if (pos.line > core::LineIndex{0}) {
                --pos.line;
                pos.row = map.row_count(pos.line) - 1;
            } else {
                break;
            }
        }
        ++steps;
    }
    // Fewer than `n` when the first or last row of the text was reached; zero means `pos` is
    // unchanged.
    return steps;
}

// The stored scroll position may be from before an edit or a resize, so both the line and the row
// in it are clamped to what the text has now. The row's clamp relies on a line having at least one
// row.
RowPos view_top(LineLayoutMapper& map, const core::Window& window) {
    RowPos top{std::min(window.viewport_scroll_top, core::LineIndex{map.line_count() - 1}), 0};
    top.row = std::min(window.viewport_scroll_top_visual_row, map.row_count(top.line) - 1);
    return top;
}

}  // namespace

bool is_editing_mode(Mode mode) {
    return mode == Mode::Normal || mode == Mode::Insert || mode == Mode::Visual || mode == Mode::VisualLine ||
           mode == Mode::VisualBlock;
}

// ---- LineLayoutMapper ----

LineLayoutMapper::LineLayoutMapper(const PaneContext& pane)
    : pane_(pane), text_width_(text_area_width(pane.rect, pane.buffer.len_lines())),
      lines_(pane.buffer.len_lines()),
      rendered_(pane.markdown_rendering && pane.tables && pane.buffer.language() == core::Language::Markdown) {
    // The selection's ranges are used only by the Markdown projection, so other panes skip
    // collecting them.
    if (!rendered_) return;
    for (const ByteRange& r : visual_selection_ranges(pane.buffer, pane.selection, pane.cursor))
        reveal_.push_back({r.start.value(), r.end.value()});
}

// True when a line's columns follow from its bytes and tabs alone. Positions are then computed
// from the text directly and no layout is built.
bool LineLayoutMapper::plain() const { return !pane_.soft_wrap && pane_.inlays.empty() && !rendered_; }

// Lays out the whole line, so the position lookups send long lines elsewhere first. Rendered
// Markdown is tested before soft wrap because its projection handles both wrapped and unwrapped
// panes. The width is raised to 1 for a pane so narrow that its gutter leaves no text columns.
VisualLine LineLayoutMapper::build(core::LineIndex line) {
    const std::uint64_t width = std::max<std::uint64_t>(text_width_, 1);
    if (rendered_)
        return project_markdown_line_layout(
            {pane_.buffer, line, pane_.cursor, reveal_, width, pane_.tab_width, !pane_.soft_wrap,
             core::cached_line_table_geometry(*pane_.tables, pane_.buffer, pane_.tab_width, line)});
    if (pane_.soft_wrap) return visual_line_layout(pane_.buffer, line, width, pane_.tab_width, pane_.inlays);
    const LineRange range = content_range(pane_.buffer, line);
    const std::vector<InlayText> on_line = inlays_on_line(pane_.inlays, range);
    const std::string text = pane_.buffer.text_range(core::ByteOffset{range.start}, core::ByteOffset{range.end});
    return build_visual_line(layout_line_with_inlays(range.start, text, on_line, pane_.tab_width), width, true);
}

// A wrapped long line is laid out a few rows at a time. An unwrapped one has a single row, so it
// is cut by columns instead; the two tests never both hold.
bool LineLayoutMapper::long_line(LineRange range) const {
    return pane_.soft_wrap && !rendered_ && is_long_line(range);
}

bool LineLayoutMapper::long_unwrapped_line(LineRange range) const {
    return !pane_.soft_wrap && !rendered_ && is_long_line(range);
}

VisualLine LineLayoutMapper::clipped_around(core::LineIndex line, std::uint64_t column) const {
    // Enough columns on both sides for a tab or a wide grapheme holding the column.
    const std::uint64_t around = 16 + std::max<std::uint32_t>(pane_.tab_width, 1);
    // With a tab width of 4, `around` is 20: column 1000 gives a clip of 40 columns from 980, and
    // column 5 gives one from 0, as the subtraction would wrap there.
    return clipped_line_layout_with_inlays(pane_.buffer, line, column > around ? column - around : 0, 2 * around,
                                           pane_.tab_width, pane_.inlays);
}

const VisualLine& LineLayoutMapper::layout_around(core::LineIndex line, LineRange range, std::size_t row) {
    // One partial layout is kept per line. It serves only if its half-open range of held rows
    // contains `row`; otherwise it is replaced, so a reference from an earlier call for the same
    // line must not be kept across this one.
    auto it = long_layouts_.find(line);
    if (it != long_layouts_.end() && it->second->held_rows && it->second->held_rows->first <= row &&
        row < it->second->held_rows->second)
        return *it->second;
    // Some rows on both sides, for the moves by row that follow; few, since every row held costs
    // a segment per grapheme.
    constexpr std::size_t kAround = 8;
    // Row 20 asks for 16 rows from row 12, and row 3 asks for 16 from row 0. Moves of a few rows
    // either way then find their row already held.
    auto built = long_line_rows_layout(pane_.buffer, range, std::max<std::uint64_t>(text_width_, 1), pane_.tab_width,
                                       pane_.inlays, row > kAround ? row - kAround : 0, 2 * kAround);
    return *long_layouts_.insert_or_assign(line, std::move(built)).first->second;
}

const VisualLine& LineLayoutMapper::layout(core::LineIndex line) {
    // A layout the pane has already drawn is borrowed from its cache when there is one. Only a
    // wrapped, unrendered pane can match it. Otherwise the mapper builds its own and keeps it for
    // its lifetime.
    if (pane_.line_layouts && pane_.soft_wrap && !rendered_)
        if (const PaneLineLayout drawn = cached_pane_line_layout(*pane_.line_layouts, nullptr, pane_.buffer, line,
                                                                 text_width_, 0, true, pane_.tab_width, pane_.inlays);
            drawn.borrowed)
            return *drawn.borrowed;
    auto it = layouts_.find(line);
    if (it != layouts_.end()) return it->second;
    return layouts_.emplace(line, build(line)).first->second;
}

std::uint64_t LineLayoutMapper::row_count(core::LineIndex line) {
    // Without soft wrap every line is one row, inlays or not.
    if (!pane_.soft_wrap && !rendered_) return 1;
    return row_count_in(line, content_range(pane_.buffer, line));
}

// Goes from the cheapest answer to the dearest: a test that the line fits one row, the row count
// of a long line, a layout already held, and last a layout built and dropped. Callers pass `range`
// because they have looked it up already.
std::uint64_t LineLayoutMapper::row_count_in(core::LineIndex line, LineRange range) {
    // Counting every line of a long buffer must not lay each one out, and a count alone keeps
    // no layout. Rendered Markdown may draw wider than its bytes (quote bars, image labels).
    if (pane_.soft_wrap && !rendered_ && fits_one_row(pane_.buffer, range, text_width_, pane_.tab_width, pane_.inlays)) return 1;
    if (long_line(range))
        return long_line_row_count(pane_.buffer, range, std::max<std::uint64_t>(text_width_, 1), pane_.tab_width,
                                   pane_.inlays);
    // An empty layout still counts as one row, since callers subtract 1 from the count to get the
    // last row.
    if (auto it = layouts_.find(line); it != layouts_.end()) return std::max<std::uint64_t>(it->second.row_count, 1);
    return std::max<std::uint64_t>(build(line).row_count, 1);
}

// For callers that need to know only whether a line fills the rows they have left: a line of 7
// rows asked with `at_most` 3 gives 3. A limit of 0 is raised to 1, as a line takes at least a
// row.
std::uint64_t LineLayoutMapper::row_count_up_to(core::LineIndex line, std::uint64_t at_most) {
    at_most = std::max<std::uint64_t>(at_most, 1);
    if (!pane_.soft_wrap && !rendered_) return 1;
    const LineRange range = content_range(pane_.buffer, line);
    if (long_line(range))
        return long_line_rows_up_to(pane_.buffer, range, std::max<std::uint64_t>(text_width_, 1), pane_.tab_width,
                                    pane_.inlays, static_cast<std::size_t>(at_most));
    return std::min(row_count_in(line, range), at_most);
}

// Only a wrapped long line heeds the deadline and may give no value, which means its count is not
// finished. Other lines are counted whole even when the deadline has passed.
std::optional<std::uint64_t> LineLayoutMapper::row_count_by(core::LineIndex line, std::chrono::nanoseconds deadline) {
    if (!pane_.soft_wrap && !rendered_) return 1;
    const LineRange range = content_range(pane_.buffer, line);
    if (long_line(range))
        return long_line_row_count_by(pane_.buffer, range, std::max<std::uint64_t>(text_width_, 1), pane_.tab_width,
                                      pane_.inlays, deadline);
    return row_count_in(line, range);
}

// Counts how many lines in a row, starting at `from_line`, surely take one row, reading the chunks
// straight through rather than looking up each line. Zero does not mean that the line wraps, only
// that this test can't tell; the caller then counts that line by itself.
std::uint64_t LineLayoutMapper::one_row_run(core::LineIndex from_line, std::uint64_t most) const {
    const std::uint64_t line = from_line.value();
    // A line with an inlay, or one a projection renders, is left to `row_count_by`.
    if (!pane_.soft_wrap || rendered_ || !pane_.inlays.empty() || line >= lines_) return 0;
    most = std::min(most, lines_ - line);
    const std::uint64_t width = std::max<std::uint64_t>(text_width_, 1);
    // A tab is one byte but may fill up to the tab width in columns, so each adds at most this
    // many beyond its byte.
    const std::uint64_t added = std::max<std::uint32_t>(pane_.tab_width, 1) - 1;
    const std::uint64_t size = pane_.buffer.len_bytes();
    std::uint64_t at = pane_.buffer.line_to_byte(from_line).value();
    // The line being read: its bytes and tabs so far. Its content ends before a closing LF or
    // CR LF, as a line's range does; the rope never splits a CR LF between chunks.
    std::uint64_t run = 0, bytes = 0, tabs = 0;
    // Tests that content + tabs * added stays below the width, with a division so the product
    // can't overflow. At width 80 and tab width 4, 70 bytes with 3 tabs come to at most 79 and
    // fit; a fourth tab gives 82 and does not. A line that could fill the width exactly is left to
    // the exact count.
    const auto fits = [&](std::uint64_t content) {
        return content < width && (added == 0 || tabs <= (width - 1 - content) / added);
    };
    while (run < most && at < size) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = pane_.buffer.chunks().chunk_at(static_cast<std::size_t>(at), &chunk_start);
        const char* data = chunk.data();
        const std::size_t n = chunk.size();
        // The first chunk may begin before `at`, so reading starts at the offset within it; later
        // chunks are read from their start.
        for (std::size_t from = static_cast<std::size_t>(at - chunk_start); from < n && run < most;) {
            const std::size_t next = core::next_line_start(data, n, from);
            const std::string_view part(data + from, next - from);
            tabs += static_cast<std::uint64_t>(std::ranges::count(part, '\t'));
            bytes += part.size();
            from = next;
            // The part reached the end of the chunk without a break, so the line goes on in the
            // next one. `bytes` and `tabs` are kept and added to there.
            if (!core::ends_line_break(data, n, next - 1)) {
                if (!fits(bytes)) return run;  // too long already, wherever it ends
                break;
            }
            // A break of another kind stays in the content and is counted as text. That can only
            // make the line look longer, so the run may end early but never takes in a line by
            // mistake.
            const std::uint64_t closing = part.ends_with("\r\n") ? 2 : part.ends_with('\n') ? 1 : 0;
            if (!fits(bytes - closing)) return run;
            ++run;
            bytes = tabs = 0;
        }
        at = chunk_start + n;
    }
    // The last line ends with the text, not with a break.
    if (run < most && at >= size && line + run + 1 == lines_ && fits(bytes)) ++run;
    return run;
}

// Gives the row within the line, the column and the affinity of a byte, or nothing when it has no
// place in the layout. `byte_at_visual_position` goes the other way and picks its layout by the
// same rules.
std::optional<VisualPosition> LineLayoutMapper::visual_position_of_byte(core::LineIndex line, core::ByteOffset offset) {
    if (plain()) {
        auto c = display_column_of_byte(pane_.buffer, line, offset, pane_.tab_width);
        if (!c) return std::nullopt;
        return VisualPosition{0, c->first, c->second};
    }
    const LineRange range = content_range(pane_.buffer, line);
    std::optional<VisualLine> clipped;
    if (long_unwrapped_line(range)) {
        const auto c = display_column_of_byte(pane_.buffer, line, offset, pane_.tab_width);
        if (!c) return std::nullopt;
        // The clip has to be placed before the line is laid out, so the column is worked out
        // first: the text's own column plus the widths of the inlays at or before the byte. A byte
        // at text column 500 behind inlays 6 wide gives 506, and the clip is taken around that.
        std::uint64_t column = c->first;
        for (const InlayText& i : inlays_on_line(pane_.inlays, range))
            if (core::ByteOffset{i.offset} <= offset) column = sat_add(column, core::string_display_width(i.text));
        clipped = clipped_around(line, column);
    }
    // `l` may refer into `clipped`, which is why that is declared outside the branch that fills
    // it. For a wrapped long line the byte's row is found first, as only the rows near it are laid
    // out.
    const VisualLine& l =
        clipped ? *clipped
        : long_line(range)
            ? layout_around(line, range,
                            long_line_row_of(pane_.buffer, range, std::max<std::uint64_t>(text_width_, 1),
                                             pane_.tab_width, pane_.inlays, offset))
            : layout(line);
    auto p = display_position_with_affinity(l, offset.value());
    if (!p) return std::nullopt;
    return VisualPosition{p->row, p->column, p->last_at_column};
}

// A line that fits one row answers 0 with no layout built. A byte with no position also gives 0,
// so callers that must tell the two apart use `visual_position_of_byte`.
std::uint64_t LineLayoutMapper::visual_row_of_byte(core::LineIndex line, core::ByteOffset offset) {
    if (pane_.soft_wrap && !rendered_ &&
        fits_one_row(pane_.buffer, content_range(pane_.buffer, line), text_width_, pane_.tab_width, pane_.inlays))
        return 0;
    const std::optional<VisualPosition> at = visual_position_of_byte(line, offset);
    return at ? at->row : 0;
}

std::optional<core::ByteOffset> LineLayoutMapper::byte_at_visual_position(core::LineIndex line, std::uint64_t row,
                                                                          std::uint64_t column, bool affinity) {
    const LineRange range = content_range(pane_.buffer, line);
    auto plain_answer = [&] {
        return byte_offset_at_display_column(pane_.buffer, line, column, affinity, pane_.tab_width);
    };
    if (plain()) {
        // Without wrapping or projection a line has row 0 alone, so any other row holds no byte.
        if (row != 0) return std::nullopt;
        return plain_answer();
    }
    std::optional<VisualLine> clipped;
    if (long_unwrapped_line(range)) clipped = clipped_around(line, column);
    const VisualLine& l = clipped            ? *clipped
                          : long_line(range) ? layout_around(line, range, static_cast<std::size_t>(row))
                                             : layout(line);
    // The affinity asked for is tried first and the opposite one next, so a column that only one
    // side can answer still finds its byte.
    if (auto o = source_offset_at_display(l, static_cast<std::size_t>(row), column, affinity))
        return core::ByteOffset{*o};
    if (auto o = source_offset_at_display(l, static_cast<std::size_t>(row), column, !affinity))
        return core::ByteOffset{*o};
    // An unwrapped line falls back to the column in its text alone, with inlays left out, when the
    // layout has no byte there. A wrapped row gives nothing instead, since a text column says
    // nothing about which row it is on.
    if (!pane_.soft_wrap && row == 0) return plain_answer();
    return std::nullopt;
}

// ---- Dividers ----

DividerDrag start_divider_drag(const core::SeparatorHit& hit, std::uint16_t column, std::uint16_t row) {
    // A horizontal split stacks its panes, so its divider moves by rows and the pointer's row is
    // kept; the other direction keeps the column.
    return DividerDrag{hit.path, hit.index, hit.rect, hit.direction,
                       hit.direction == core::SplitDirection::Horizontal ? row : column};
}

bool drag_pane_divider(DividerDrag& drag, core::Layout& layout, Rect area, std::uint16_t column,
                       std::uint16_t row) {
    const bool stacked = drag.direction == core::SplitDirection::Horizontal;
    // Widened to signed before subtracting, so a move up or left gives a negative delta.
    const std::int32_t delta =
        static_cast<std::int32_t>(stacked ? row : column) - static_cast<std::int32_t>(drag.last);
    if (delta == 0) return false;
    if (!core::resize_split_pair(layout, area, drag.path, drag.separator, delta)) return false;
    if (auto rect = core::separator_rect_at_path(layout, area, drag.path, drag.separator, drag.direction)) {
        drag.rect = *rect;
        // Takes the divider's real place, not the pointer's. If the pointer goes from 40 to 45 but
        // the divider stops at 43, the next event at 45 still has a delta of 2, so the divider
        // keeps trying to reach the pointer.
        drag.last = stacked ? rect->y : rect->x;
    }
    return true;
}

// ---- Row counts ----

namespace {

// A line's rows as the cache keeps them (no line of a text the rope can hold comes near the cap).
std::uint32_t kept_rows(std::uint64_t rows) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(rows, LineRowCounts::kMaxRows));
}

}  // namespace

// The row at which `line` starts. With one row per line that is the line number itself, capped at
// the line count, and the per-line counts are empty and must not be read.
std::uint64_t RowCountCache::rows_before(std::uint64_t line) const {
    return one_row_per_line_ ? std::min(line, lines_at_key_) : counts_.rows_before(line);
}

// Lines not counted yet stand at a provisional count, so the total can change from turn to turn
// until the counting is done.
std::uint64_t RowCountCache::total() const { return one_row_per_line_ ? lines_at_key_ : counts_.total(); }

std::uint64_t RowCountCache::rows_of(std::uint64_t line) const {
    return !one_row_per_line_ && line < counts_.size() ? counts_.at(line).rows : 1;
}

// The inverse of `rows_before`: the line that holds a row of the whole text. Rows past the end
// give the last line, and an empty text gives 0.
std::uint64_t RowCountCache::line_at_row(std::uint64_t row) const {
    if (one_row_per_line_) return lines_at_key_ == 0 ? 0 : std::min(row, lines_at_key_ - 1);
    return counts_.line_at_row(row);
}

// A wider text area (the gutter lost a digit, the window grew) leaves a line that took one row
// at one row, and those are most lines: only the others are counted again.
bool RowCountCache::widen(const RowCountKey& key) {
    // A narrower area is refused because a line that took one row might now wrap.
    if (!key_ || key.markdown || key.text_width <= key_->text_width) return false;
    // With the version and width set equal, the comparison covers the key's other fields, so a
    // change in one of them refuses the shortcut.
    RowCountKey same = key;
    same.buffer_version = key_->buffer_version;
    same.text_width = key_->text_width;
    if (!(same == *key_)) return false;
    counts_.keep_one_row_lines();
    // Only the width is brought up to date. The version stays old so that `update_one_edit` can
    // still apply an edit made in the same turn, such as deleting a line that also costs the
    // gutter a digit.
    key_->text_width = key.text_width;
    return true;
}

// Recounts just the lines a single edit touched and keeps the counts of the rest. The cache's key
// and counts are changed only after the checks have passed, so a false return leaves them as they
// were for the caller to rebuild.
bool RowCountCache::update_one_edit(const RowCountKey& key, LineLayoutMapper& mapper, const core::Buffer& buffer,
                                    std::chrono::nanoseconds deadline) {
    if (!key_) return false;
    RowCountKey same = key;
    same.buffer_version = key_->buffer_version;
    if (!(same == *key_)) return false;
    auto changes = buffer.changes_since(key_->buffer_version);
    // The change's line numbers are matched against the counts held now, which works for one
    // change only; after a second, they would refer to a text that was never counted.
    if (!changes || std::ranges::distance(*changes) != 1) return false;
    const core::TextChange& change = *changes->begin();
    const std::uint64_t first = change.range.start.line, last_old = change.range.end.line;
    // The replaced lines must lie within those the cache holds, since they index into its counts.
    if (last_old < first || last_old >= lines_at_key_) return false;
    const std::uint64_t lines = buffer.len_lines();
    const std::uint64_t end = std::min(sat_add(change.start, change.new_len), buffer.len_bytes());
    const core::LineIndex last_new = buffer.byte_to_line(core::ByteOffset{end});
    const core::LineIndex first_line{first};
    if (last_new < first_line) return false;
    const std::uint64_t replaced = last_old - first + 1, added = last_new - first_line + 1;
    if (lines_at_key_ + added - replaced != lines) return false;
    // A long line whose rows take longer than the slice keeps its old count until a later one.
    std::vector<LineRowCounts::Line> fresh;
    fresh.reserve(added);
    for (core::LineIndex l = first_line; l <= last_new; ++l) {
        const auto rows = mapper.row_count_by(l, deadline);
        fresh.push_back(rows ? LineRowCounts::Line{kept_rows(*rows), true} : LineRowCounts::Line{});
    }
    if (added == replaced) {
        for (std::uint64_t k = 0; k < added; ++k) {
            // The old number stays in use but the line remains marked uncounted, so the scrollbar
            // doesn't jump and a later turn finishes the count.
            if (!fresh[k].counted) fresh[k].rows = counts_.at(first + k).rows;
            counts_.set(first + k, fresh[k]);
        }
    } else {
        // The number of lines changed, so the entries after the edit have to shift; setting them
        // in place would pair counts with the wrong lines.
        counts_.replace(first, replaced, fresh);
    }
    key_ = key;
    lines_at_key_ = lines;
    return true;
}

// Returns whether the line's count is now known. False means the deadline cut off a long line,
// which stays uncounted. `line` must be below the size of the counts.
bool RowCountCache::count(std::uint64_t line, LineLayoutMapper& mapper, std::chrono::nanoseconds deadline) {
    if (counts_.at(line).counted) return true;
    const auto counted = mapper.row_count_by(core::LineIndex{line}, deadline);
    if (!counted) return false;
    counts_.set(line, LineRowCounts::Line{kept_rows(*counted), true});
    return true;
}

void RowCountCache::count_some(LineLayoutMapper& mapper, std::uint64_t top, std::uint64_t shown,
                               std::chrono::nanoseconds slice) {
    if (counts_.uncounted() == 0) return;
    const std::uint64_t lines = counts_.size();
    // The lines on screen are counted at once, but for a very long line (a minified file's),
    // whose rows are found a longer slice at a time on quiet turns only: neither the first frame
    // nor a key waits for its last row.
    if (slice <= std::chrono::nanoseconds(0)) {
        // The result is ignored: a line that can't be finished stays uncounted for a later turn.
        // `top` may lie past the end after an edit, so both bounds are clamped.
        for (std::uint64_t l = std::min(top, lines); l < std::min(sat_add(top, shown), lines); ++l)
            count(l, mapper, std::chrono::nanoseconds(0));
        return;
    }
    const auto now = platform::thread_cpu_time();
    for (std::uint64_t l = std::min(top, lines); l < std::min(sat_add(top, shown), lines); ++l)
        count(l, mapper, now + std::max(slice, kLongLineSlice));
    // Measured from the same reading as above, so time spent on the visible lines comes out of the
    // slice for the rest.
    const auto stop = now + slice;
    // Lines that surely take one row are read a run at a time. The clock (a system call) is read
    // once 256 lines have been counted since it last was, by runs or one by one, so a short text
    // is counted whole in one turn even where the clock moves in scheduler ticks (Windows).
    for (std::uint64_t since_clock = 0; counts_.uncounted() > 0;) {
        if (since_clock >= 256) {
            if (platform::thread_cpu_time() >= stop) break;
            since_clock = 0;
        }
        // `scan_` is kept between turns, so counting resumes where it stopped. It wraps to the
        // start because an edit or a wider area can leave uncounted lines behind it.
        if (scan_ >= lines) scan_ = 0;
        // The run may cover lines that are counted already; setting them to one row again changes
        // nothing, as the test holds for them too.
        if (const std::uint64_t run = mapper.one_row_run(core::LineIndex{scan_}, kOneRowRun); run > 0) {
            counts_.set_one_row(scan_, run);
            scan_ += run;
            since_clock += run;
            continue;
        }
        // Stops without advancing, so the next turn tries this same line again. Lines already
        // counted return true at once and are passed over.
        if (!count(scan_, mapper, stop)) break;
        ++scan_;
        ++since_clock;
    }
}

void RowCountCache::refresh(const RowCountKey& key, LineLayoutMapper& mapper, const core::Buffer& buffer,
                            std::uint64_t top, std::uint64_t shown, std::chrono::nanoseconds slice) {
    const std::uint64_t lines = buffer.len_lines();
    // Without wrapping or inlays every line is one row: nothing is counted and nothing is held
    // per line (a large log would otherwise keep two words per line for it).
    if (!key.soft_wrap && !key.inlays && !key.markdown) {
        // Frees the per-line counts on the change to this mode only; later turns find them
        // cleared.
        if (!one_row_per_line_) counts_.clear();
        one_row_per_line_ = true;
        key_ = key;
        lines_at_key_ = lines;
        return;
    }
    if (one_row_per_line_) {
        one_row_per_line_ = false;
        // The per-line counts are empty after the one-row mode, so the key is dropped to keep the
        // shortcuts below from matching and force a fresh start.
        key_.reset();
    }
    // Without a slice the deadline has passed already: a key's turn reads no processor clock,
    // which takes a system call.
    const auto deadline =
        slice > std::chrono::nanoseconds(0) ? platform::thread_cpu_time() + slice : std::chrono::nanoseconds(0);
    // Tries the cheapest way first: the key already matches, then a wider area alone, then a
    // single edit. `widen` may succeed while the version still differs; the chain then goes on to
    // `update_one_edit`, which sees the new width. Only when all of them fail does every line
    // start over.
    if (!(key_ && *key_ == key && lines_at_key_ == lines) && !(widen(key) && *key_ == key && lines_at_key_ == lines) &&
        !update_one_edit(key, mapper, buffer, deadline)) {
        // Each line starts as one row, not yet counted, so the total is usable at once and grows
        // as wrapped lines are counted.
        counts_.assign(lines, 1);
        scan_ = 0;
        key_ = key;
        lines_at_key_ = lines;
    }
    // Runs even when the key matched, so lines left over from earlier turns are counted a slice at
    // a time.
    count_some(mapper, top, shown, slice);
}

// ---- Scrollbar ----

std::optional<ScrollbarGeometry> pane_scrollbar_geometry(ScrollbarState& state, const core::Window& window,
                                                         const PaneContext& pane) {
    const Rect r = pane.rect;
    if (r.width == 0 || r.height == 0 || pane.buffer.len_lines() == 0) return std::nullopt;
    LineLayoutMapper mapper(pane);
    // Holds what the row counts depend on; a difference here is what makes the cache recount. Of
    // the inlays it records only whether there are any.
    const RowCountKey key{pane.markdown_rendering, pane.buffer.id(), pane.buffer.version(), mapper.text_width(),
                          pane.tab_width,          pane.soft_wrap,   !pane.inlays.empty()};
    RowCountCache& rows = state.rows[window.id];
    // Must come before the totals are read. A later drag reads the same counts without refreshing
    // them.
    rows.refresh(key, mapper, pane.buffer, window.viewport_scroll_top.value(), r.height, state.slice_budget);
    const std::uint64_t n = rows.total();
    const std::uint64_t h = r.height;
    // All rows fit in the pane, so there is nothing to scroll and no bar.
    if (n <= h) return std::nullopt;
    ScrollbarGeometry g;
    g.column = core::sat_add_u16(r.x, r.width - 1u);
    g.track_top = r.y;
    g.track_height = r.height;
    g.total_rows = n;
    const std::uint64_t top_line = std::min(window.viewport_scroll_top.value(), pane.buffer.len_lines() - 1);
    // The rows above the top line plus those scrolled past within it: 120 rows before it and a
    // scroll of 2 rows inside it give 122.
    const std::uint64_t top_row =
        sat_add(rows.rows_before(top_line), std::min(window.viewport_scroll_top_visual_row, rows.rows_of(top_line) - 1));
    // The thumb the pane draws, so a drag grabs what is on screen.
    const std::optional<ScrollThumb> thumb = scrollbar_thumb(r.height, n, top_row);
    if (!thumb) return std::nullopt;
    g.thumb_size = thumb->length;
    // The number of cells the thumb's top can move. A pane 20 high with a thumb of 4 has a travel
    // of 16, and 100 rows in all give a `max_scroll` of 80.
    g.travel = h - g.thumb_size;
    g.max_scroll = n - h;
    g.thumb_top = core::sat_add_u16(r.y, thumb->top);
    return g;
}

bool press_scrollbar(ScrollbarState& state, core::Window& window, const ScrollbarGeometry& g, std::uint16_t row) {
    if (row < g.track_top || row >= core::sat_add_u16(g.track_top, g.track_height)) return false;
    const bool on_thumb = row >= g.thumb_top && row < core::sat_add_u16(g.thumb_top, g.thumb_size);
    if (on_thumb) {
        // Records how far below the thumb's top it was taken, so the press itself doesn't move the
        // view and the thumb stays under the pointer.
        state.drag = ScrollbarDrag{window.id, static_cast<std::uint16_t>(row - g.thumb_top)};
    } else {
        // A press beside the thumb centres it on the pointer: half its size is taken as the grab,
        // and the drag code then scrolls there at once. The drag must be set first, as that code
        // refuses to run without one.
        state.drag = ScrollbarDrag{window.id, static_cast<std::uint16_t>(g.thumb_size / 2)};
        scrollbar_drag_to_offset(state, window, g, row);
    }
    return true;
}

// Returns whether the view moved. A drag that belongs to another window, or a window whose rows
// were never counted, changes nothing.
bool scrollbar_drag_to_offset(ScrollbarState& state, core::Window& window, const ScrollbarGeometry& g,
                              std::uint16_t row) {
    if (!state.drag || state.drag->window_id != window.id) return false;
    const auto counts = state.rows.find(window.id);
    if (counts == state.rows.end() || !counts->second.filled()) return false;
    const RowCountCache& rows = counts->second;
    // Both subtractions stop at 0, so a pointer above the track or nearer its top than the grab
    // means the first row. The cap at `travel` does the same for the end.
    std::uint64_t p = row > g.track_top ? row - g.track_top : 0;
    p = p > state.drag->grab ? p - state.drag->grab : 0;
    p = std::min(p, g.travel);
    // Scales the thumb's cell to a row, rounded to the nearest by adding half the divisor. With a
    // travel of 16 and a `max_scroll` of 80, cell 1 gives 88 / 16 = 5, cell 8 gives 40 and cell 16
    // gives exactly 80.
    const std::uint64_t target = g.travel == 0 ? 0 : sat_add(sat_mul(p, g.max_scroll), g.travel / 2) / g.travel;
    const std::uint64_t line = rows.line_at_row(target);
    // The target may fall inside a wrapped line: row 40 in a line that starts at row 37 puts the
    // view 3 rows into it.
    const std::uint64_t top_row = target - std::min(target, rows.rows_before(line));
    const bool changed = window.viewport_scroll_top != core::LineIndex{line} || window.viewport_scroll_top_visual_row != top_row;
    window.viewport_scroll_top = core::LineIndex{line};
    window.viewport_scroll_top_visual_row = top_row;
    return changed;
}

// ---- Clicks ----

bool click_to_cursor(core::Window& window, const PaneContext& pane, std::uint16_t column, std::uint16_t row) {
    const Rect r = pane.rect;
    if (r.width == 0 || r.height == 0 || pane.buffer.len_lines() == 0) return false;
    if (!core::rect_contains(r, column, row)) return false;
    LineLayoutMapper map(pane);
    RowPos pos = view_top(map, window);
    // Walks from the top of the view to the clicked row. The walk stops at the last row of the
    // text, so a click in the empty space below lands there.
    step_rows(map, pos, true, static_cast<std::uint64_t>(row - r.y));
    const std::uint16_t gutter = std::min(r.width, gutter_width(pane.buffer.len_lines()));
    core::ByteOffset offset;
    if (column < r.x + gutter) {
        // A click in the gutter goes to the start of the buffer line, even when it is beside one
        // of the line's later wrapped rows.
        offset = pane.buffer.line_to_byte(pos.line);
    } else {
        std::uint64_t display = static_cast<std::uint64_t>(column - (r.x + gutter));
        // Horizontal scrolling counts only without wrapping; a wrapped row always starts at the
        // pane's left edge.
        if (!pane.soft_wrap) display = sat_add(display, window.viewport_scroll_left);
        auto found = map.byte_at_visual_position(pos.line, pos.row, display, false);
        if (!found) return false;
        offset = *found;
    }
    place_cursor(window.cursor, pane.buffer, pane.mode, offset);
    return true;
}

// ---- Moving by visual rows ----

std::optional<VisualMove> move_cursor_by_visual_rows(core::Window& window, const PaneContext& pane, bool down,
                                                     std::uint64_t rows,
                                                     std::optional<RememberedColumn> remembered) {
    const Rect r = pane.rect;
    if (r.width == 0 || r.height == 0 || rows == 0 || pane.buffer.len_lines() == 0) return std::nullopt;
    LineLayoutMapper map(pane);
    const core::Buffer& buffer = pane.buffer;
    const core::LineIndex line = buffer.byte_to_line(window.cursor.byte);
    const auto at = map.visual_position_of_byte(line, window.cursor.byte);
    if (!at) return std::nullopt;
    const RememberedColumn keep = remembered.value_or(RememberedColumn{at->column, at->affinity});

    // The cursor's screen row, to keep it there.
    std::uint64_t screen_row = 0;
    const RowPos top = view_top(map, window);
    if (line >= top.line) {
        RowPos walk = top;
        std::uint64_t d = 0;
        const std::uint64_t h = r.height;
        // Walks down from the view's top until it meets the cursor's row, for at most the pane's
        // height. A cursor outside the view leaves `screen_row` at 0, so the view will start at
        // the cursor's new row.
        while (d < h && (walk.line < line || (walk.line == line && walk.row < at->row))) {
            if (step_rows(map, walk, true, 1) == 0) break;
            ++d;
        }
        if (d < h && walk.line == line && walk.row == at->row) screen_row = d;
    }

    RowPos pos{line, at->row};
    const std::uint64_t moved = step_rows(map, pos, down, rows);
    // Already at the first or last row. Returning here leaves both the cursor and the view
    // untouched.
    if (moved == 0) return std::nullopt;
    const auto offset = map.byte_at_visual_position(pos.line, pos.row, keep.column, keep.affinity);
    if (!offset) return std::nullopt;
    place_cursor(window.cursor, buffer, pane.mode, *offset);

    const core::LineIndex new_line = buffer.byte_to_line(window.cursor.byte);
    // Read back from the cursor, since `place_cursor` may have put it on another byte, and so
    // another row, than the one asked for.
    const auto shown = map.visual_position_of_byte(new_line, window.cursor.byte);
    RowPos view{new_line, shown ? shown->row : 0};
    // Steps back up as many rows as the cursor had above it. A cursor on screen row 5 that moves 3
    // rows down takes the view 3 rows down with it; near the start of the text the steps run out
    // and the view starts at its first row.
    step_rows(map, view, false, screen_row);
    window.viewport_scroll_top = view.line;
    window.viewport_scroll_top_visual_row = view.row;
    // Hands back the column aimed for, not the one reached, so that a caller can pass it in again
    // for the next move.
    return VisualMove{moved, map.text_width(), keep.column, window.cursor.byte, keep.affinity};
}

std::optional<VisualMove> wheel_scroll_rows(WheelColumnMemory& memory, core::Window& window,
                                            const PaneContext& pane, bool down, std::uint64_t rows) {
    // What must be unchanged for the remembered column to hold. The cursor's byte is part of it,
    // so a cursor moved by anything else between two wheel turns starts a new column.
    auto situation = [&] {
        return WheelSituation{window.id,
                              pane.buffer.id(),
                              pane.buffer.version(),
                              window.cursor.byte,
                              text_area_width(pane.rect, pane.buffer.len_lines()),
                              pane.tab_width,
                              pane.soft_wrap,
                              pane.mode,
                              pane.selection.anchor_set,
                              pane.selection.anchor,
                              pane.inlays.size()};
    };
    std::optional<RememberedColumn> keep;
    if (memory.remembered && memory.remembered->first == situation()) keep = memory.remembered->second;
    auto moved = move_cursor_by_visual_rows(window, pane, down, rows, keep);
    // The situation is taken again here because the move has changed the cursor, and the next turn
    // compares with the cursor as it is now. A failed move leaves the memory as it was.
    if (moved) memory.remembered = {situation(), RememberedColumn{moved->column, moved->affinity}};
    return moved;
}

std::uint64_t scroll_window_by_lines(core::Window& window, const PaneContext& pane, bool down,
                                     std::uint64_t lines) {
    // A wrapped pane scrolls by visual rows, and the result is then a count of rows; without
    // wrapping it is a count of buffer lines.
    if (pane.soft_wrap) {
        auto moved = move_cursor_by_visual_rows(window, pane, down, lines, std::nullopt);
        return moved ? moved->rows : 0;
    }
    const std::uint64_t count = pane.buffer.len_lines();
    const std::uint64_t last = count == 0 ? 0 : count - 1;
    const std::uint64_t top = std::min(window.viewport_scroll_top.value(), last);
    std::uint64_t moved = 0;
    if (down) {
        Viewport vp{top, 0};
        scroll_viewport_down(vp, lines, count);
        // The distance really scrolled, which may be less than `lines` near the end. The cursor is
        // moved by the same amount to stay on its screen line.
        moved = vp.top_line - top;
        window.viewport_scroll_top = core::LineIndex{vp.top_line};
        core::move_cursor_down_lines(window.cursor, pane.buffer, moved);
    } else {
        moved = std::min(lines, top);
        window.viewport_scroll_top = core::LineIndex{top - moved};
        core::move_cursor_up_lines(window.cursor, pane.buffer, moved);
    }
    // An unwrapped line has only row 0, so an offset left from a time when the pane wrapped is
    // cleared.
    window.viewport_scroll_top_visual_row = 0;
    return moved;
}

// ---- Hit tests ----

std::optional<std::size_t> pane_at_point(std::span<const Rect> panes, std::uint16_t column, std::uint16_t row) {
    // The first rectangle that contains the point wins if any overlap.
    for (std::size_t k = 0; k < panes.size(); ++k)
        if (core::rect_contains(panes[k], column, row)) return k;
    return std::nullopt;
}

bool hit_test_focused_rect(Mode mode, bool overlay, std::span<const Rect> panes, std::size_t focused,
                           std::uint16_t column, std::uint16_t row) {
    if (!is_editing_mode(mode) || overlay) return false;
    // A point outside the panes gives an empty optional, which equals no index, so the result is
    // false then too.
    return pane_at_point(panes, column, row) == focused;
}

}  // namespace nembra::app
