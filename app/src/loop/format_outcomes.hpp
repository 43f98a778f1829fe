#pragma once
// The run loop's side of a finished formatter job: the result is applied to its buffer (or
// dropped when it no longer fits), every window and every position the loop keeps in that buffer
// is carried across the change, a save that waited for format-on-save goes on (unformatted when
// formatting failed), and the turn's formatter status is chosen by severity.

#include <optional>
#include <string>

#include "app/src/editor/drain_context.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/strong_typedef.hpp"


namespace nembra::app {

// Takes every formatter outcome finished since the last turn. An error outranks a warning and a
// warning an info message; a save's own text, when one goes on, wins.
void take_format_outcomes(EditorState& editor, ViewState& view, ServiceState& services,
                          std::optional<TurnStatus>& turn_status);

}  // namespace nembra::app
