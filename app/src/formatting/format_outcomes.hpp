#pragma once
// The run loop's side of a finished formatter job: the result is applied to its buffer (or
// dropped when it no longer fits), every window and every position the loop keeps in that buffer
// is carried across the change, a save that waited for format-on-save goes on (unformatted when
// formatting failed), and the turn's formatter status is chosen by severity.

#include <optional>
#include <string>

#include "app/src/keys/keys.hpp"
#include "app/src/loop/state_parts_fwd.hpp"
#include "core/src/strong_typedef.hpp"


namespace nembra::app {

enum class TurnStatusSeverity : std::uint8_t { Info, Warning, Error };

// The status a turn's drain steps chose; written to the status line after the spell-check steps.
struct TurnStatus {
    std::string text;
    TurnStatusSeverity severity = TurnStatusSeverity::Info;
};

// Takes every formatter outcome finished since the last turn. An error outranks a warning and a
// warning an info message; a save's own text, when one goes on, wins.
void take_format_outcomes(EditorState& editor, ViewState& view, ServiceState& services,
                          std::optional<TurnStatus>& turn_status);

}  // namespace nembra::app
