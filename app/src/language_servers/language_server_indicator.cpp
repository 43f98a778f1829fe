/*
 * Maps the state of one language's server to a status-line indicator, checking from the outside
 * in: no path, plain text or no known phase gives Off, a failed probe gives Error, and only then
 * does the connection decide.
 */
#include "app/src/language_servers/language_server_indicator.hpp"

#include <algorithm>

namespace nembra::app {

IndicatorState language_server_indicator(const core::LspManager& manager, const core::Buffer& buffer) {
    if (!buffer.path || !manager.detect_language) return IndicatorState::Off;
    const core::Language language = manager.detect_language(*buffer.path);
    if (language == core::Language::PlainText) return IndicatorState::Off;
    const auto phase = core::lsp_server_phase(manager, language);
    if (!phase) return IndicatorState::Off;
    if (phase->probe_failed) return IndicatorState::Error;
    switch (phase->connection) {
        case core::LspConnectionSummary::NotStarted: return IndicatorState::Attention;
        case core::LspConnectionSummary::Starting: return IndicatorState::Pending;
        case core::LspConnectionSummary::Ready:
            // Progress tokens are kept by language; an entry for this one turns Ready into Busy.
            return manager.progress_tokens.contains(language) ? IndicatorState::Busy : IndicatorState::Ready;
        case core::LspConnectionSummary::Failed: break;
    }
    return IndicatorState::Error;
}

}  // namespace nembra::app
