/*
 * Finds the root, workspace and profile the editor starts with. The catalog is loaded first and
 * then passed to the selection, which resolves the launch directory, compares it with each entry's
 * resolved root and loads the profile of the best match. The catalog is input and output: each way
 * out of the selection has set or cleared its active id. Problems are added to the notices and a
 * usable result is still returned.
 */
#include "app/src/workspaces/workspace_startup.hpp"

#include <fmt/format.h>
#include <system_error>

#include "app/src/editor/open_files.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/workspace_store.hpp"
#include "app/src/state/workspace_ui_state.hpp"
#include "core/src/path_display.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// Counts path components, the root directory included: "/srv/app" has 3.
std::size_t depth(const std::filesystem::path& path) { return static_cast<std::size_t>(std::distance(path.begin(), path.end())); }

void clear_active(state::WorkspaceCatalog& catalog) {
    platform::invariant(state::set_active_workspace(catalog, std::nullopt).has_value(),
                        "clearing the active workspace is always valid");
}

}  // namespace

state::WorkspaceCatalog load_startup_catalog(const std::optional<std::filesystem::path>& state_dir,
                                             std::vector<std::string>& notices) {
    if (!state_dir) return {};
    auto loaded = state::load_workspace_catalog(*state_dir);
    if (!loaded) {
        notices.push_back(state::unreadable_state_notice("could not load workspace catalog: " + loaded.error().text()));
        return {};
    }
    // A load that succeeds without finding a catalog gives an empty one and no notice.
    return loaded->value_or(state::WorkspaceCatalog{});
}

StartupWorkspace select_startup_workspace(const std::optional<std::filesystem::path>& directory,
                                          const std::filesystem::path& file_root, state::WorkspaceCatalog& catalog,
                                          const std::optional<std::filesystem::path>& state_dir,
                                          const state::UiState& ui_state, std::vector<std::string>& notices) {
    if (!directory) {
        clear_active(catalog);
        return {file_root, std::nullopt, std::nullopt};
    }
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(*directory, ec);
    // An unresolved directory cannot be compared with the resolved roots, so it is used as given,
    // without a workspace.
    if (ec) {
        notices.push_back(fmt::format("could not resolve launch directory {}: {} (os error {})", shown(*directory),
                                      ec.message(), ec.value()));
        clear_active(catalog);
        return {*directory, std::nullopt, std::nullopt};
    }
    const std::filesystem::path launch_root = core::strip_verbatim_prefix(canonical);
    // Points into the catalog's own entries and is compared by address below, so the catalog must
    // not change until the choice is made.
    const state::WorkspaceCatalogEntry* active = state::active_workspace_entry(catalog);

    struct Candidate {
        const state::WorkspaceCatalogEntry* entry;
        std::filesystem::path root;
        std::size_t depth;
        bool is_active;
    };
    std::optional<Candidate> best;
    // A bad entry costs a notice and is skipped; the others still compete.
    for (const state::WorkspaceCatalogEntry& entry : catalog.workspaces) {
        const std::string name = core::quoted(entry.name);
        auto root = state::persisted_path_to_path(entry.root);
        if (!root) {
            notices.push_back(fmt::format("workspace {} has an invalid persisted root path", name));
            continue;
        }
        std::filesystem::path resolved = std::filesystem::canonical(*root, ec);
        if (ec) {
            notices.push_back(fmt::format("workspace {} root could not be resolved ({}): {} (os error {})", name,
                                          shown(*root), ec.message(), ec.value()));
            continue;
        }
        resolved = core::strip_verbatim_prefix(resolved);
        // The overload with an error code returns false when the check itself fails, so that case
        // is skipped here too.
        if (!std::filesystem::is_directory(resolved, ec)) {
            notices.push_back(fmt::format("workspace {} root is not a directory: {}", name, shown(resolved)));
            continue;
        }
        if (!path_is_within(launch_root, resolved)) continue;
        Candidate candidate{&entry, resolved, depth(resolved), &entry == active};
        // For a launch in "/srv/app/lib", root "/srv/app" (3) beats "/srv" (2). Two roots of equal
        // depth that both hold the launch directory are the same directory; then the active entry
        // wins, else the one listed first.
        if (!best || candidate.depth > best->depth || (candidate.depth == best->depth && candidate.is_active && !best->is_active))
            best = std::move(candidate);
    }
    if (!best) {
        clear_active(catalog);
        return {launch_root, std::nullopt, std::nullopt};
    }
    // Copied because the entry lives in the catalog, which the next call changes.
    const std::string id = best->entry->id;
    const std::string name = best->entry->name;
    platform::invariant(state::set_active_workspace(catalog, id).has_value(), "matched workspace came from the catalog");
    StartupWorkspace chosen{best->root, id, std::nullopt};
    if (state_dir) {
        auto loaded = state::load_workspace_profile(*state_dir, id);
        if (!loaded)
            notices.push_back(state::unreadable_state_notice(
                fmt::format("could not load workspace profile for {}: {}", core::quoted(name), loaded.error().text())));
        else if (*loaded)
            chosen.profile = std::move(**loaded);
    }
    // Reached without a state directory, after a failed load and when no profile is stored yet, so
    // a chosen workspace always has a profile.
    if (!chosen.profile) chosen.profile = state::seed_profile_from_ui_state(ui_state);
    return chosen;
}

}  // namespace nembra::app
