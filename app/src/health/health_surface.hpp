#pragma once
// The Health screen as a surface of the run loop: opened by `:health` and by the "Open Health
// at LSP status" action, drawn instead of the windows, fed fresh language-server, Copilot and
// AI provider statuses every turn, keys in Health mode; the action of a row runs here.

#include "app/src/health/health_screen.hpp"
#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

enum class HealthOpening : std::uint8_t { Top, LspSection };

// Opens the screen (replacing an open one) over the statuses of this moment; mode Health.
void open_health_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                         HealthOpening at);
// What Enter on a row asked for: the Copilot client's account actions, or the managed
// installer for the row's language. The outcome goes to the status line.
void run_health_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                       ServiceState& services, HealthRowAction action);

bool health_open(const SurfaceStates& surfaces);
void draw_health_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest health_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void health_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                const tui::KeyEvent& key);
void refresh_health_surface(SurfaceStates& surfaces, const EditorState& editor, const ServiceState& services);
void cancel_health(SurfaceStates& surfaces, EditorState& editor);

inline constexpr SurfaceRow kHealthSurface{
    SurfaceId::Health,
    "health",
    Mode::Health,
    SurfaceLayer::MainView,
    1,
    true,
    with_parts<health_open>,
    draw_health_surface,
    with_parts<health_cursor>,
    with_parts<health_key>,
    with_parts<refresh_health_surface>,
    nullptr,
    with_parts<cancel_health>,
};

}  // namespace nembra::app
