#pragma once
// The status line's Copilot indicator, from the client's status.

#include "app/src/services/copilot_client.hpp"
#include "app/src/view/status_line.hpp"

namespace nembra::app {

IndicatorState copilot_indicator(const CopilotStatus& status);

}  // namespace nembra::app
