/*
 * Hands the UI state record to the shared document reader and writer, with no logic of its own.
 */
#include "app/src/state/ui_state_file.hpp"

namespace nembra::app::state {

Read<UiState> parse_ui_state_toml(std::string_view text) { return parse_record_document<UiState>(text); }

std::expected<std::string, std::string> serialize_ui_state(const UiState& state) { return serialize_record_document(state); }

}  // namespace nembra::app::state
