#pragma once
// What an install changes among the running language servers: before a job replaces a recipe's
// files, the languages running that recipe's managed server stop (an uninstall hands them to
// their built-in server); after it, the recipe's languages are restarted on the launch the manifest now
// records, except those whose server the user configured. Runs on the run loop's thread.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/recipes.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

// What the released languages run until the job has ended.
enum class ReleasedTo : std::uint8_t {
    Nothing,  // an install or update: the managed server comes back after it, or on its failure
    BuiltIn,  // an uninstall: the built-in server from now on
};

// The recipe's languages that run its managed server (any version) are stopped, or restarted on
// their built-in server where `to` asks for it and there is one. The catalogue recipe, or the
// unknown-id text.
std::expected<const ManagedInstallRecipe*, std::string> release_recipe_servers(core::LspManager& manager,
                                                                               std::string_view recipe_id, ReleasedTo to);

// The dialog's recipe when one of its languages runs this recipe's managed server at another
// version than the pinned one; null otherwise.
const ManagedInstallRecipe* recipe_needing_release(const core::LspManager& manager, const InstallDialog& dialog);

// Restarts the recipe's languages on the launches the manifest records for it.
std::expected<ActivationOutcome, std::string> activate_installed_recipe(core::LspManager& manager,
                                                                        const ManagedLspPaths& paths,
                                                                        const ManagedInstallRecipe& recipe);

}  // namespace nembra::app
