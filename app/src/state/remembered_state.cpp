/*
 * Fills three fields of the remembered state from the state directory and leaves the catalog and
 * active workspace fields at their defaults.
 */
#include "app/src/state/remembered_state.hpp"

namespace nembra::app {

RememberedState load_remembered_state(const std::optional<std::filesystem::path>& state_dir,
                                      std::vector<std::string>& warnings) {
    RememberedState remembered;
    remembered.last_positions = load_last_positions(state_dir, &warnings);
    remembered.ui_state = load_ui_state(state_dir, &warnings);
    LoadedSyntaxOverrides loaded = load_syntax_overrides(state_dir);
    remembered.syntax_overrides = std::move(loaded.overrides);
    // This loader returns its warnings instead of appending them, so they are added here.
    warnings.insert(warnings.end(), loaded.warnings.begin(), loaded.warnings.end());
    return remembered;
}

}  // namespace nembra::app
