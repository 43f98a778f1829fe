#pragma once
// The Health screen as a surface of the run loop: opened by `:health` and by the "Open Health
// at LSP status" action, drawn instead of the windows, fed fresh language-server, Copilot and
// AI provider statuses every turn, keys in Health mode; the action of a row runs here.

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"
#include "app/src/health/health_screen.hpp"

namespace nembra::app {

enum class HealthOpening : std::uint8_t { Top, LspSection };

// Opens the screen (replacing an open one) over the statuses of this moment; mode Health.
void open_health_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                         HealthOpening at);
// What Enter on a row asked for: the Copilot client's account actions, or the managed
// installer for the row's language. The outcome goes to the status line.
void run_health_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                       ServiceState& services, HealthRowAction action);

extern const SurfaceRow kHealthSurface;

}  // namespace nembra::app
