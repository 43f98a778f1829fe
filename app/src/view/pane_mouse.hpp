#pragma once
// What the mouse acts on in the editor panes: dragging a divider between windows, the vertical
// scrollbar of a buffer pane (its geometry, a press on it, dragging its thumb), putting the
// cursor where the user clicks, and scrolling by visual rows with the wheel and the page keys.
// Every function lays lines out exactly as the pane renderer does (soft wrap, tabs, inlay hints),
// so a click lands on the grapheme drawn under the pointer. Positions are terminal cells.

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/src/keys/keys.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/line_layout.hpp"
#include "app/src/view/line_layout_query.hpp"
#include "app/src/view/line_row_counts.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "core/src/layout_geometry.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

// One window's pane as the mouse sees it.
struct PaneContext {
    const core::Buffer& buffer;
    Rect rect;
    bool soft_wrap = true;
    Mode mode = Mode::Normal;
    std::uint32_t tab_width = 4;
    std::span<const InlayText> inlays{};
    SelectionInputs selection{};
    // A rendered Markdown buffer lays its lines out through the projection, with the window's
    // cursor (whose construct is shown raw) and the buffer's table geometry.
    bool markdown_rendering = false;
    core::ByteOffset cursor{};
    TableGeometryCache* tables = nullptr;
    // The pane's cache of drawn lines, when it has one: a soft-wrapped line the mapper lays out
    // is then the one drawn, laid out once a frame for both.
    LineLayoutCache* line_layouts = nullptr;
};

// A position inside a line's layout: visual row, display column, and which of several offsets
// drawn at that column is meant (true: the last).
struct VisualPosition {
    std::uint64_t row = 0;
    std::uint64_t column = 0;
    bool affinity = false;
    friend bool operator==(const VisualPosition&, const VisualPosition&) = default;
};

// Converts between buffer offsets and (line, visual row, display column) for one pane, laying
// each line out once per mapper.
class LineLayoutMapper {
public:
    explicit LineLayoutMapper(const PaneContext& pane);

    std::uint64_t text_width() const { return text_width_; }
    std::uint64_t line_count() const { return lines_; }
    // Rows of a line, at least 1.
    std::uint64_t row_count(core::LineIndex line);
    // The same, or `at_most` when the line has more (a long line's rows past those are not found).
    std::uint64_t row_count_up_to(core::LineIndex line, std::uint64_t at_most);
    // The rows, if a long line's can all be found before the thread's processor time reaches
    // `deadline` (another line's always can).
    std::optional<std::uint64_t> row_count_by(core::LineIndex line, std::chrono::nanoseconds deadline);
    // How many lines from `line` on, up to `most`, surely take one row each, as `fits_one_row`
    // tells, read from the text in order rather than looked up line by line: counting the rows
    // of a million short lines then reads the text once.
    std::uint64_t one_row_run(core::LineIndex line, std::uint64_t most) const;
    std::optional<VisualPosition> visual_position_of_byte(core::LineIndex line, core::ByteOffset offset);
    // The row of that position (0 when the offset has none), told without laying out a line
    // that surely takes one row: the view follows the cursor's row every turn.
    std::uint64_t visual_row_of_byte(core::LineIndex line, core::ByteOffset offset);
    std::optional<core::ByteOffset> byte_at_visual_position(core::LineIndex line, std::uint64_t row,
                                                            std::uint64_t column, bool affinity);

private:
    bool plain() const;
    bool long_line(LineRange range) const;
    // A long line without soft wrap, laid out only around the column asked about.
    bool long_unwrapped_line(LineRange range) const;
    VisualLine clipped_around(core::LineIndex line, std::uint64_t column) const;
    const VisualLine& layout(core::LineIndex line);
    // Rows of a line whose content is `range`, with soft wrap or rendering on.
    std::uint64_t row_count_in(core::LineIndex line, LineRange range);
    // A long line's layout holding the row's segments.
    const VisualLine& layout_around(core::LineIndex line, LineRange range, std::size_t row);
    VisualLine build(core::LineIndex line);

    const PaneContext& pane_;
    std::uint64_t text_width_ = 0;
    std::uint64_t lines_ = 0;
    bool rendered_ = false;
    std::vector<core::SourceRange> reveal_;
    std::map<core::LineIndex, VisualLine> layouts_;
    std::map<core::LineIndex, std::shared_ptr<const VisualLine>> long_layouts_;
};

// ---- Dividers ----

// An active drag of the separator between two windows.
struct DividerDrag {
    std::vector<std::size_t> path;  // child indices from the root to the split
    std::size_t separator = 0;
    Rect rect;
    core::SplitDirection direction = core::SplitDirection::Vertical;
    std::uint16_t last = 0;  // pointer row for stacked windows, column for side-by-side ones
};

DividerDrag start_divider_drag(const core::SeparatorHit& hit, std::uint16_t column, std::uint16_t row);
// Moves the separator by the pointer's distance from the last coordinate; whether it moved.
// Once it moved, the last coordinate becomes the separator's position, so that movement refused
// by minimum sizes is not saved up.
bool drag_pane_divider(DividerDrag& drag, core::Layout& layout, Rect area, std::uint16_t column,
                       std::uint16_t row);

// ---- Scrollbar ----

struct ScrollbarGeometry {
    std::uint16_t column = 0;
    std::uint16_t track_top = 0;
    std::uint16_t track_height = 0;
    std::uint16_t thumb_size = 1;
    std::uint16_t thumb_top = 0;  // screen row
    std::uint64_t total_rows = 0;
    std::uint64_t max_scroll = 0;  // total rows minus the track height
    std::uint64_t travel = 0;      // track height minus thumb size
    friend bool operator==(const ScrollbarGeometry&, const ScrollbarGeometry&) = default;
};

struct RowCountKey {
    bool markdown = false;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    std::uint64_t text_width = 0;
    std::uint32_t tab_width = 0;
    bool soft_wrap = false;
    bool inlays = false;
    friend bool operator==(const RowCountKey&, const RowCountKey&) = default;
};

// Visual rows per buffer line with prefix sums (see LineRowCounts: four bytes per line), so that
// the scrollbar, which is computed every frame, costs a logarithmic query and one chunk's lines;
// one edit updates only its lines, in a time that does not grow with the file.
// Wrapped lines are counted lazily: a new key starts every line at one row, counts the lines
// on screen at once and the rest a slice per refresh, so that opening a large file never waits
// for laying out all of it; a very long line on screen is counted a slice at a time too. One
// cache serves one window.
class RowCountCache {
public:
    // Processor time per refresh for lines off screen; the loop gives none to a frame that
    // shows a key, so that typing never waits for lines nobody sees.
    static constexpr std::chrono::nanoseconds kQuietSlice = std::chrono::milliseconds(2);
    // For a very long line on screen, whose rows a minified file has by the hundred thousand.
    static constexpr std::chrono::nanoseconds kLongLineSlice = std::chrono::milliseconds(16);
    // Lines read in one run of short lines off screen, between two looks at the clock.
    static constexpr std::uint64_t kOneRowRun = 4096;
    // Brings the counts up to date for the pane, the `shown` lines from `top` exactly and others
    // for up to `slice` of processor time; a single logged edit since the cached version
    // recounts only the lines it touched.
    void refresh(const RowCountKey& key, LineLayoutMapper& mapper, const core::Buffer& buffer, std::uint64_t top = 0,
                 std::uint64_t shown = 0, std::chrono::nanoseconds slice = kQuietSlice);
    // Lines still at their first guess of one row.
    std::uint64_t uncounted() const { return one_row_per_line_ ? 0 : counts_.uncounted(); }

    bool filled() const { return key_.has_value(); }
    const std::optional<RowCountKey>& key() const { return key_; }
    std::uint64_t total() const;
    // Rows of all lines before `line`.
    std::uint64_t rows_before(std::uint64_t line) const;
    std::uint64_t rows_of(std::uint64_t line) const;
    // The line holding visual row `row` of the buffer (at most the last line).
    std::uint64_t line_at_row(std::uint64_t row) const;

private:
    bool widen(const RowCountKey& key);
    bool update_one_edit(const RowCountKey& key, LineLayoutMapper& mapper, const core::Buffer& buffer,
                         std::chrono::nanoseconds deadline);
    // Whether the line is counted: a long line may not be by the deadline (thread processor time).
    bool count(std::uint64_t line, LineLayoutMapper& mapper, std::chrono::nanoseconds deadline);
    void count_some(LineLayoutMapper& mapper, std::uint64_t top, std::uint64_t shown, std::chrono::nanoseconds slice);

    std::optional<RowCountKey> key_;
    std::uint64_t lines_at_key_ = 0;
    bool one_row_per_line_ = false;  // the key's lines are one row each; no arrays are held
    LineRowCounts counts_;
    std::uint64_t scan_ = 0;  // where counting off screen goes on
};

// The thumb being dragged: which window, and the pointer's row within the thumb.
struct ScrollbarDrag {
    core::WindowId window_id;
    std::uint16_t grab = 0;
    friend bool operator==(const ScrollbarDrag&, const ScrollbarDrag&) = default;
};

// The thumb drag and each window's row counts, so that windows on one wrapped buffer keep their
// counts across frames; the loop drops a closed window's counts.
struct ScrollbarState {
    std::optional<ScrollbarDrag> drag;
    std::map<core::WindowId, RowCountCache> rows;
    // The processor time each refresh may spend on lines off screen (see RowCountCache).
    std::chrono::nanoseconds slice_budget = RowCountCache::kQuietSlice;
};

// None when the pane has no size, the buffer no lines, or everything fits.
std::optional<ScrollbarGeometry> pane_scrollbar_geometry(ScrollbarState& state, const core::Window& window,
                                                         const PaneContext& pane);
// Whether the row was on the track; a press on the thumb keeps the pressed offset inside it, a
// press elsewhere grabs the thumb's middle and moves the view there at once.
bool press_scrollbar(ScrollbarState& state, core::Window& window, const ScrollbarGeometry& geometry,
                     std::uint16_t row);
// Whether the window's view moved.
bool scrollbar_drag_to_offset(ScrollbarState& state, core::Window& window, const ScrollbarGeometry& geometry,
                              std::uint16_t row);

// ---- Clicks and the wheel ----

// Moves the cursor to the buffer position under the cell; whether the cursor was placed.
bool click_to_cursor(core::Window& window, const PaneContext& pane, std::uint16_t column, std::uint16_t row);

struct VisualMove {
    std::uint64_t rows = 0;
    std::uint64_t text_width = 0;
    std::uint64_t column = 0;
    core::ByteOffset offset{};
    bool affinity = false;
};

struct RememberedColumn {
    std::uint64_t column = 0;
    bool affinity = false;
};

// Moves the cursor by visual rows keeping its display column (or the remembered one), and the
// view with it so that the cursor keeps its screen row.
std::optional<VisualMove> move_cursor_by_visual_rows(core::Window& window, const PaneContext& pane, bool down,
                                                     std::uint64_t rows,
                                                     std::optional<RememberedColumn> remembered);

struct WheelSituation {
    core::WindowId window_id;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    core::ByteOffset cursor{};
    std::uint64_t text_width = 0;
    std::uint32_t tab_width = 0;
    bool soft_wrap = false;
    Mode mode = Mode::Normal;
    bool anchor_set = false;
    core::ByteOffset anchor;
    std::size_t inlays = 0;
    friend bool operator==(const WheelSituation&, const WheelSituation&) = default;
};

// The display column consecutive wheel moves keep, with the situation it belongs to.
struct WheelColumnMemory {
    std::optional<std::pair<WheelSituation, RememberedColumn>> remembered;
    void clear() { remembered.reset(); }
};

std::optional<VisualMove> wheel_scroll_rows(WheelColumnMemory& memory, core::Window& window,
                                            const PaneContext& pane, bool down, std::uint64_t rows);

// Page scrolling: visual rows with soft wrap; otherwise the top line moves by at most `lines`
// and the cursor by as many lines as the view did. Returns the lines or rows moved.
std::uint64_t scroll_window_by_lines(core::Window& window, const PaneContext& pane, bool down,
                                     std::uint64_t lines);

// Whether the mode edits text, no overlay is open and the first pane holding the point is the
// focused one.
bool hit_test_focused_rect(Mode mode, bool overlay, std::span<const Rect> panes, std::size_t focused,
                           std::uint16_t column, std::uint16_t row);

// The first pane holding the point.
std::optional<std::size_t> pane_at_point(std::span<const Rect> panes, std::uint16_t column, std::uint16_t row);

bool is_editing_mode(Mode mode);

}  // namespace nembra::app
