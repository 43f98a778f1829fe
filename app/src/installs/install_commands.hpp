#pragma once
// What the installer's commands decide before any dialog shows: which recipe serves a language
// (and the advice for the languages no recipe serves), and which installed recipes an update or
// an uninstall concerns, from the manifest's installed versions against the versions pinned in
// this build. Only reads the manifest.

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/installs/manifest.hpp"
#include "app/src/installs/recipes.hpp"

namespace nembra::app {

enum class InstallAction { Install, Update, Uninstall };
// "install", "update", "uninstall".
std::string_view install_action_word(InstallAction action);

// "Display Name  v1.2.3  [key, key]".
std::string format_recipe_row(const ManagedInstallRecipe& recipe);

// The language of a configuration key, or the text that sends the user to Health.
std::expected<core::Language, std::string> language_for_install_key(std::string_view key);
// The recipe that serves `language`, or the advice for a language that none serves.
std::expected<const ManagedInstallRecipe*, std::string> language_install_recipe(core::Language language);

// An update or uninstall as planned: the recipes to offer, the one chosen (for one language),
// or the text that finishes the dialog at once.
struct ManagedActionPlan {
    std::map<std::string, std::string> installed_versions;  // recipe id -> installed version
    std::vector<const ManagedInstallRecipe*> planned;       // catalogue order
    const ManagedInstallRecipe* recipe = nullptr;
    std::optional<std::string> finished;
};

// For every recipe (no language), or for the one `language` runs; `action` is Update or
// Uninstall. An error is a status-line text.
std::expected<ManagedActionPlan, std::string> plan_update_or_uninstall(const ManagedLspPaths& paths,
                                                                       InstallAction action,
                                                                       std::optional<core::Language> language);

}  // namespace nembra::app
