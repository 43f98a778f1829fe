/*
 * Reduces the connection, the sign-in and the server's status kind to one state for the status
 * line. The tests run in order of precedence and the first match decides, so a failed sign-in
 * shows as Error even while the connection is still starting.
 */
#include "app/src/copilot/copilot_indicator.hpp"

namespace nembra::app {

IndicatorState copilot_indicator(const CopilotStatus& status) {
    using namespace copilot_sign_in;
    const CopilotSignInState& sign_in = status.sign_in;
    if (std::holds_alternative<copilot_status::Stopped>(status.connection) || std::holds_alternative<Failed>(sign_in) ||
        status.status_kind == CopilotStatusKind::Error)
        return IndicatorState::Error;
    if (!std::holds_alternative<copilot_status::Running>(status.connection)) return IndicatorState::Pending;
    if (std::holds_alternative<PendingDeviceLogin>(sign_in) || std::holds_alternative<InProgress>(sign_in))
        return IndicatorState::Pending;
    if (std::holds_alternative<SignedIn>(sign_in)) {
        // A busy server shows as Attention even when its kind is Normal, so Ready means signed in,
        // idle and without a warning.
        const bool attention = status.status_kind == CopilotStatusKind::Warning ||
                               status.status_kind == CopilotStatusKind::Inactive || status.busy;
        return attention ? IndicatorState::Attention : IndicatorState::Ready;
    }
    if (std::holds_alternative<Checking>(sign_in)) return IndicatorState::Pending;
    return IndicatorState::Attention;  // signed out
}

}  // namespace nembra::app
