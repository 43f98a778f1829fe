#pragma once
// The view part of the run loop's state: how the editor is drawn, its switches, what the last
// turn measured and the caches kept between turns (everything drawn is drawn afresh). The
// caches and the mouse's state are held by handle: a file that uses one includes its own header.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/src/editor/frame_keep.hpp"
#include "app/src/editor/run_loop_time.hpp"
#include "app/src/editor/status_tooltip.hpp"
#include "core/src/held.hpp"
#include "core/src/language.hpp"
#include "core/src/rect.hpp"
#include "core/src/window_id.hpp"
#include "tui/src/frame.hpp"

namespace nembra::core {
struct DrawnBreadcrumbs;
struct HighlightCaches;
class SyntaxOutlineCache;
class TableGeometryCache;
}  // namespace nembra::core

namespace nembra::app {

struct ByteRange;
struct CursorTooltip;
struct DividerDrag;
struct DrawnStatusRow;
struct MarkdownRenderState;
struct PreviewLine;
struct ProjectionCache;
struct ScrollbarState;
struct WheelColumnMemory;
struct YankHighlight;

// How input asks the view to follow the cursor on the next view-following step.
enum class ViewRequest : std::uint8_t {
    CentreIfOffscreen = 0,  // a search moved the cursor
    Centre = 1,             // the centre-cursor action
    None = 2,
};

// Where the tooltip float was drawn this turn, for the wheel over it in the input phase.
struct TooltipFloatGeometry {
    core::Rect rect;
    std::uint64_t scroll = 0;
    std::uint64_t max_scroll = 0;
};

struct ViewState {
    ViewState();
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;
    ~ViewState();

    // Values recomputed every turn
    core::Rect focused_pane_rect;
    bool header_row = false;
    RunLoopClockTime turn_time{};  // taken before the turn's input is handled
    bool frame_presented = false;   // the first frame is out
    std::optional<TooltipFloatGeometry> tooltip_float_geometry;
    std::uint64_t spinner_tick = 0;
    RunLoopClockTime next_spinner_tick{};

    // View state and view switches (the switches keep their toggled value until exit)
    ViewRequest view_request = ViewRequest::None;
    bool soft_wrap = true;
    bool cursor_line_highlight = true;
    bool inlay_hints_enabled = false;
    bool diagnostic_tooltips = true;
    core::Held<CursorTooltip> tooltip;  // the documentation and diagnostics float at the cursor
    std::vector<ByteRange> search_matches;            // of the last search, in the focused buffer
    std::vector<PreviewLine> substitute_preview_lines;  // while a ':s' command is typed
    core::HeldOptional<YankHighlight> yank_highlight;
    std::optional<StatusTooltip> status_tooltip;  // set by a copying click on the status line
    bool view_detached_by_mouse = false;  // the mouse moved the view away from the cursor
    // The thumb drag (ScrollbarDrag) and each window's row counts behind it.
    core::Held<ScrollbarState> scrollbar;
    core::HeldOptional<DividerDrag> divider_drag;
    core::Held<WheelColumnMemory> wheel_memory;
    core::Held<MarkdownRenderState> markdown_rendered;
    std::map<std::string, core::Language> syntax_overrides;  // file name → language (SyntaxOverrideMap)

    // Render caches
    core::Held<core::HighlightCaches> highlight_caches;  // configurations by language, recent visible spans
    core::Held<std::map<core::WindowId, ProjectionCache>> pane_render_caches;  // by window id
    core::Held<core::TableGeometryCache> table_geometry;
    core::Held<core::SyntaxOutlineCache> outline_cache;  // the focused buffer's, refreshed once a turn
    // What the last frame's header row was drawn from: none when it drew none.
    core::HeldOptional<core::DrawnBreadcrumbs> drawn_header_row;
    core::HeldOptional<DrawnStatusRow> drawn_status_row;  // the last frame's status row, as drawn
    tui::Frame frame_cells;  // the cells of the last frame drawn, drawn over by the next
    FrameKeep frame_keep;    // whether the next turn composes a frame
};

}  // namespace nembra::app
