#pragma once
// The Health screen as a surface of the run loop: opened by `:health` and by the "Open Health
// at LSP status" action, drawn instead of the windows, fed fresh language-server, Copilot and
// AI provider statuses every turn, keys in Health mode; the action of a row runs here.

#include "app/src/health/health_screen.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

enum class HealthOpening : std::uint8_t { Top, LspSection };

// Opens the screen (replacing an open one) over the statuses of this moment; mode Health.
void open_health_surface(RunLoopState& state, HealthOpening at);
// What Enter on a row asked for: the Copilot client's account actions, or the managed
// installer for the row's language. The outcome goes to the status line.
void run_health_action(RunLoopState& state, HealthRowAction action);

bool health_open(const RunLoopState& state);
void draw_health_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest health_cursor(const RunLoopState& state, const FrameAreas& areas);
void health_key(RunLoopState& state, const tui::KeyEvent& key);
void refresh_health_surface(RunLoopState& state);
void cancel_health(RunLoopState& state);

inline constexpr SurfaceRow kHealthSurface{
    SurfaceId::Health, "health", Mode::Health, SurfaceLayer::MainView, 1, true,
    health_open, draw_health_surface, health_cursor, health_key, refresh_health_surface, nullptr, cancel_health,
};

}  // namespace nembra::app
