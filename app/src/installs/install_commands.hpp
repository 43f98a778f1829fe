#pragma once
// The user's ways into managed installation: `:lsp install`, `:lsp update`, `:lsp uninstall`,
// `:copilot install` and the Health screen's actions each become an open installer dialog or a
// status-line text. Decides which recipe serves a language (and advises on the languages none
// serves), and plans updates and uninstalls from the manifest's installed versions against the
// versions pinned in this build. Only reads the manifest.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/config/manifest.hpp"
#include "app/src/editor/managed_install_report.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/recipes.hpp"
#include "app/src/keys/keys.hpp"

namespace nembra::app {

// The language of a configuration key, or the text that sends the user to Health.
std::expected<core::Language, std::string> language_for_install_key(std::string_view key);
// The recipe that serves `language`, or the advice for a language that none serves.
std::expected<const ManagedInstallRecipe*, std::string> language_install_recipe(core::Language language);

// An opened dialog, or the status-line text of why none opens.
using InstallDialogOutcome = std::expected<InstallDialog, std::string>;

// Each takes the managed tree, the target the plan is built for and the mode to go back to.

// `:lsp install <key>`.
InstallDialogOutcome install_by_language_key(const ManagedLspPaths& paths, const InstallTarget& target,
                                             Mode return_mode, std::string_view key);
// `:lsp update [key]` and `:lsp uninstall [key]`.
InstallDialogOutcome update_or_uninstall_by_language_key(const ManagedLspPaths& paths, const InstallTarget& target,
                                                         Mode return_mode, InstallAction action,
                                                         std::optional<std::string_view> key);
// Confirming the recipe that serves `language`, or the advice for a language without one.
InstallDialogOutcome open_language_install_dialog(const ManagedLspPaths& paths, const InstallTarget& target,
                                                  Mode return_mode, core::Language language);
// `:lsp install` without a key: confirming the buffer language's recipe, else choosing one.
InstallDialog open_install_picker_for_language(const ManagedLspPaths& paths, const InstallTarget& target,
                                               Mode return_mode, std::optional<core::Language> language);
// Confirming the install of a global service.
InstallDialogOutcome open_service_install_dialog(const ManagedLspPaths& paths, const InstallTarget& target,
                                                 Mode return_mode, const ManagedInstallRecipe& recipe);
// `action` (Update or Uninstall) for the recipe `language` runs, or for every recipe.
InstallDialogOutcome plan_update_or_uninstall(const ManagedLspPaths& paths, const InstallTarget& target,
                                              Mode return_mode, InstallAction action,
                                              std::optional<core::Language> language);

}  // namespace nembra::app
