// Feeds the input to every state-file reader and to the managed install manifest's. Each must end with a record or one error whose
// span lies inside the text and which renders; a record that was read must be written, read
// back to the same value, and written again to the same bytes. Syntax overrides that were read
// also go through the load's conversion, which keeps at most 1024 names.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/src/config/manifest.hpp"
#include "app/src/state/last_positions_file.hpp"
#include "app/src/state/syntax_overrides.hpp"
#include "app/src/state/syntax_overrides_file.hpp"
#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace {

using namespace nembra::app::state;

template <typename T, typename Parse, typename Serialize>
void check(std::string_view text, Parse parse, Serialize serialize) {
    auto read = parse(text);
    if (!read) {
        const auto& e = read.error();
        if (e.message.empty() || !e.text || *e.text != text) __builtin_trap();
        if (e.span && (e.span->start > e.span->end || e.span->end > text.size())) __builtin_trap();
        if (render_toml_document_error(e).empty()) __builtin_trap();
        return;
    }
    auto written = serialize(*read);
    if (!written) __builtin_trap();
    auto back = parse(*written);
    if (!back || !(*back == *read)) __builtin_trap();
    auto again = serialize(*back);
    if (!again || *again != *written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check<WorkspaceCatalog>(text, parse_workspace_catalog_toml, serialize_workspace_catalog_document);
    check<WorkspaceProfile>(text, parse_workspace_profile_toml, serialize_workspace_profile_document);
    check<UiState>(text, parse_ui_state_toml, serialize_ui_state);
    check<LastPositions>(text, parse_last_positions_toml, serialize_last_positions_document);
    check<PersistedSyntaxOverrides>(text, parse_syntax_overrides_toml, serialize_syntax_overrides);
    if (auto overrides = parse_syntax_overrides_toml(text)) {
        auto loaded = nembra::app::build_syntax_override_map(*overrides);
        if (loaded.overrides.size() > nembra::app::kSyntaxOverrideLimit) __builtin_trap();
        for (const auto& warning : loaded.warnings)
            if (warning.empty()) __builtin_trap();
    }
    check<nembra::app::ManagedLspManifest>(text, nembra::app::parse_managed_manifest_toml,
                                           nembra::app::serialize_managed_manifest);
    return 0;
}
