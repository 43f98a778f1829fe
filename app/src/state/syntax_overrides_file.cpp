/*
 * Reads and writes the override document through the shared record templates, which take its
 * fields from the `RecordSpec` specialisations in the header.
 */
#include "app/src/state/syntax_overrides_file.hpp"

namespace nembra::app::state {

Read<PersistedSyntaxOverrides> parse_syntax_overrides_toml(std::string_view text) {
    return parse_record_document<PersistedSyntaxOverrides>(text);
}

std::expected<std::string, std::string> serialize_syntax_overrides(const PersistedSyntaxOverrides& overrides) {
    return serialize_record_document(overrides);
}

}  // namespace nembra::app::state
