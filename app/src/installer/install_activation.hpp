#pragma once
// What an install changes among the running language servers: before a job replaces a recipe's
// files, the languages running that recipe's managed server go back to their built-in server
// (or stop); after it, the recipe's languages are restarted on the launch the manifest now
// records, except those whose server the user configured. Runs on the run loop's thread.

#include <expected>
#include <string>
#include <string_view>

#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/manifest.hpp"
#include "app/src/installs/recipes.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

// The recipe's languages that run its managed server (any version) are restarted on their
// built-in server, or stopped where there is none. The catalogue recipe, or the unknown-id text.
std::expected<const ManagedInstallRecipe*, std::string> release_recipe_servers(core::LspManager& manager,
                                                                               std::string_view recipe_id);

// The dialog's recipe when one of its languages runs this recipe's managed server at another
// version than the pinned one; null otherwise.
const ManagedInstallRecipe* recipe_needing_release(const core::LspManager& manager, const InstallDialog& dialog);

// Restarts the recipe's languages on the launches the manifest records for it.
std::expected<ActivationOutcome, std::string> activate_installed_recipe(core::LspManager& manager,
                                                                        const ManagedLspPaths& paths,
                                                                        const ManagedInstallRecipe& recipe);

}  // namespace nembra::app
