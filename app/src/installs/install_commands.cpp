/*
 * Plans managed installs: turns a language key, a language or the manifest's contents into an
 * installer dialog, or into the text saying why there is none. Installing goes from key to
 * language to recipe, while updating and uninstalling start from what the manifest records and
 * look the recipe up by id. A dialog with a chosen recipe opens in the confirming state, one
 * without in the picking state, and one with nothing to do is already finished and carries a
 * message. No files are changed here; the dialogs only describe a job.
 */
#include "app/src/installs/install_commands.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "app/src/base/language_catalog.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/installs/install_planning.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// The name of each `Language` value, as the advice for a language without a recipe shows it.
constexpr std::string_view kLanguageNames[core::kLanguageCount] = {
    "Rust", "TypeScript", "Tsx",  "JavaScript", "Groovy", "Cpp",   "WindowsResource", "Markdown",
    "Toml", "Json",       "Yaml", "Python",     "Html",   "Xml",   "Ini",             "Powershell",
    "Bash", "Env",        "Cmake", "Css",       "Scss",   "Http",  "GitIgnore",       "GitAttributes",
};

// Null for an id the catalogue does not hold, which can happen because ids also come from a
// manifest on disk.
const ManagedInstallRecipe* language_server_recipe(std::string_view id) {
    for (const auto& r : managed_language_server_recipes())
        if (r.id == id) return &r;
    return nullptr;
}

// Collects pointers into the catalogue, not copies, in catalogue order.
std::vector<const ManagedInstallRecipe*> all_language_server_recipes() {
    std::vector<const ManagedInstallRecipe*> out;
    for (const auto& r : managed_language_server_recipes()) out.push_back(&r);
    return out;
}

// A dialog whose planning ended without a job: the text, no recipe, an empty picker.
InstallDialog finished_dialog(const ManagedLspPaths& paths, const InstallTarget& target, Mode return_mode,
                              InstallAction action, std::map<std::string, std::string> installed, std::string text) {
    InstallDialog dialog = new_install_dialog(paths, target, return_mode, action, build_recipe_picker({}),
                                              InstallDialogState::Finished);
    dialog.installed_versions = std::move(installed);
    dialog.message = std::move(text);
    return dialog;
}

// The reason to end an update without a job, or nothing when it may go ahead. A refusal to replace
// the version is asked for first; equality is tested after it, so installed 1.4.0 against pinned
// 1.4.0 is reported as up to date unless already refused.
std::optional<std::string> not_updating(const ManagedInstallRecipe& recipe, const std::string& version) {
    if (auto refused = version_replacement_refusal(recipe, version, "update")) return refused;
    if (compare_managed_versions(recipe.version, version) == std::strong_ordering::equal)
        return recipe.display_name + " v" + version + " is already up to date";
    return std::nullopt;
}

}  // namespace

std::expected<core::Language, std::string> language_for_install_key(std::string_view key) {
    const core::Language language = language_from_config_key(key);
    // PlainText is taken as the mark of an unknown key, so no install can be asked for under it.
    if (language == core::Language::PlainText)
        return std::unexpected("Unknown LSP language config key " + core::quoted(key) + "; use a key from Health");
    return language;
}

// The catalogue is asked first, so the hand-written advice for C++ and PowerShell is given only
// while no recipe covers them. A failure is always a complete sentence or phrase for the user,
// never an empty text.
std::expected<const ManagedInstallRecipe*, std::string> language_install_recipe(core::Language language) {
    if (const auto* recipe = managed_recipe_for_language(language)) return recipe;
    if (language == core::Language::Cpp)
        return std::unexpected(std::string(
            "clangd is distributed with LLVM; install LLVM for your platform, then put clangd on PATH or configure [lsp.cpp]"));
    if (language == core::Language::Powershell)
        return std::unexpected(std::string("PowerShell Editor Services needs an installation-specific pwsh launch command; "
                                           "install it manually and configure [lsp.powershell] (see docs/lsp.md)"));
    // The name table is indexed by the language's byte, so it must hold one name per value, in the
    // order of the enumeration.
    return std::unexpected("No managed LSP install recipe exists for language " +
                           std::string(kLanguageNames[core::language_byte(language)]) + " (" +
                           std::string(language_config_key(language)) + ")");
}

InstallDialogOutcome install_by_language_key(const ManagedLspPaths& paths, const InstallTarget& target,
                                             Mode return_mode, std::string_view key) {
    auto language = language_for_install_key(key);
    if (!language) return std::unexpected(std::move(language.error()));
    return open_language_install_dialog(paths, target, return_mode, *language);
}

InstallDialogOutcome update_or_uninstall_by_language_key(const ManagedLspPaths& paths, const InstallTarget& target,
                                                         Mode return_mode, InstallAction action,
                                                         std::optional<std::string_view> key) {
    // Stays empty when no key was given, which makes the planner cover all installed servers; an
    // unknown key is refused before the manifest is read.
    std::optional<core::Language> language;
    if (key) {
        auto found = language_for_install_key(*key);
        if (!found) return std::unexpected(std::move(found.error()));
        language = *found;
    }
    return plan_update_or_uninstall(paths, target, return_mode, action, language);
}

// For a language the user named: having no recipe is a refusal with advice, unlike in
// open_install_picker_for_language, which falls back to the picker.
InstallDialogOutcome open_language_install_dialog(const ManagedLspPaths& paths, const InstallTarget& target,
                                                  Mode return_mode, core::Language language) {
    auto recipe = language_install_recipe(language);
    if (!recipe) return std::unexpected(std::move(recipe.error()));
    InstallDialog dialog = new_install_dialog(paths, target, return_mode, InstallAction::Install,
                                              build_recipe_picker(all_language_server_recipes(), *recipe, &target),
                                              InstallDialogState::Confirming);
    // The dialog gets its own copy of the recipe. It goes with the confirming state set above,
    // which has to have a recipe to confirm.
    dialog.recipe = **recipe;
    return dialog;
}

// Cannot fail: a missing language and a language without a recipe both lead to the picker, where
// the user chooses.
InstallDialog open_install_picker_for_language(const ManagedLspPaths& paths, const InstallTarget& target,
                                               Mode return_mode, std::optional<core::Language> language) {
    const ManagedInstallRecipe* recipe = language ? managed_recipe_for_language(*language) : nullptr;
    InstallDialog dialog = new_install_dialog(paths, target, return_mode, InstallAction::Install,
                                              build_recipe_picker(all_language_server_recipes(), recipe, &target),
                                              recipe ? InstallDialogState::Confirming : InstallDialogState::Picking);
    if (recipe) dialog.recipe = *recipe;
    return dialog;
}

InstallDialogOutcome open_service_install_dialog(const ManagedLspPaths& paths, const InstallTarget& target,
                                                 Mode return_mode, const ManagedInstallRecipe& recipe) {
    // Keeps language server recipes out of this path, which offers the given recipe as the only
    // row instead of listing the catalogue.
    if (!recipe.global_service)
        return std::unexpected("managed recipe " + core::quoted(recipe.id) + " is not a global service");
    const ManagedInstallRecipe* only[] = {&recipe};
    InstallDialog dialog = new_install_dialog(paths, target, return_mode, InstallAction::Install,
                                              build_recipe_picker(only, &recipe, &target), InstallDialogState::Confirming);
    dialog.recipe = recipe;
    return dialog;
}

// Reads the manifest afresh on each call, then works in two ways. Without a language it offers a
// picker of the recipes that can be acted on; with one it finds the recipe that installed this
// language's server and asks for confirmation. Unreadable data and unknown ids are errors, while
// having nothing to update gives a finished dialog.
InstallDialogOutcome plan_update_or_uninstall(const ManagedLspPaths& paths, const InstallTarget& target,
                                              Mode return_mode, InstallAction action,
                                              std::optional<core::Language> language) {
    auto manifest = load_managed_manifest(paths);
    if (!manifest) return std::unexpected(manifest.error().text());
    std::vector<ManagedLanguageLaunch> launches;
    // No manifest means nothing was ever recorded as installed: the launches stay empty, and the
    // code below ends in its "nothing installed" or "up to date" answers.
    if (*manifest) {
        auto table = managed_language_launches(**manifest, paths);
        if (!table) return std::unexpected(table.error().text());
        launches = std::move(*table);
    }
    std::map<std::string, std::string> installed_versions;
    std::map<core::Language, std::pair<std::string, std::string>> installed_languages;
    // A recipe serving several languages has a row for each. Emplace keeps the first version seen
    // for its id, while the second map records the recipe and version language by language.
    for (const auto& row : launches) {
        installed_versions.emplace(row.recipe_id, row.version);
        installed_languages[row.language] = {row.recipe_id, row.version};
    }
    const bool update = action == InstallAction::Update;
    const InstallTarget* installing_for = update ? &target : nullptr;  // an uninstall installs nothing
    std::vector<const ManagedInstallRecipe*> planned;
    // Walks the catalogue and not the manifest, so the rows keep catalogue order and an installed
    // id this build does not know is left out.
    for (const auto& recipe : managed_language_server_recipes()) {
        auto installed = installed_versions.find(recipe.id);
        if (installed == installed_versions.end()) continue;
        // Only a strictly newer pinned version is planned: 1.4.0 over an installed 1.3.0 is, while
        // an equal or older one is not. Versions that cannot be compared give an empty result,
        // which also differs from greater and is skipped. An uninstall plans whatever is
        // installed.
        if (update && compare_managed_versions(recipe.version, installed->second) != std::strong_ordering::greater)
            continue;
        planned.push_back(&recipe);
    }
    if (!language) {
        if (planned.empty())
            return finished_dialog(paths, target, return_mode, action, std::move(installed_versions),
                                   update ? "All managed language servers are up to date"
                                          : "No managed language servers are installed");
        InstallDialog dialog = new_install_dialog(paths, target, return_mode, action, build_recipe_picker(planned, nullptr, installing_for),
                                                  InstallDialogState::Picking);
        dialog.installed_versions = std::move(installed_versions);
        return dialog;
    }

    // Looked up by language, not through the catalogue's recipe for it, so the action applies to
    // the recipe that really provided the installed server.
    auto installed = installed_languages.find(*language);
    if (installed == installed_languages.end())
        return std::unexpected(std::string(language_config_key(*language)) + " has no managed language server to " +
                               std::string(install_action_word(action)));
    // These refer into installed_languages, so they stay valid when installed_versions is moved
    // into a dialog below.
    const auto& [id, version] = installed->second;
    const ManagedInstallRecipe* recipe = language_server_recipe(id);
    if (!recipe)
        return std::unexpected("managed recipe " + core::quoted(id) + " is not known to this nembra build; remove it from " +
                               core::valid_utf8_or_replaced(platform::path_text(paths.manifest)) + " manually");
    // Only an update can end here; an uninstall goes on to confirmation whatever the installed
    // version is.
    if (update)
        if (auto text = not_updating(*recipe, version))
            return finished_dialog(paths, target, return_mode, action, std::move(installed_versions), std::move(*text));
    InstallDialog dialog = new_install_dialog(paths, target, return_mode, action, build_recipe_picker(planned, recipe, installing_for),
                                              InstallDialogState::Confirming);
    dialog.recipe = *recipe;
    dialog.installed_versions = std::move(installed_versions);
    return dialog;
}

// Builds a fragment to append to a longer line, hence the leading "; " of each piece. The offer is
// set only where an install or update could go ahead; on the other paths it keeps its default and
// the text alone explains the state.
ManagedInstallNote managed_install_note(core::Language language, const core::launch_source::Managed* managed) {
    ManagedInstallNote out;
    const ManagedInstallRecipe* recipe = managed_recipe_for_language(language);
    if (!recipe) {
        // Calling error() is valid because the lookup above found no recipe, so the same lookup
        // inside language_install_recipe fails too. Other languages without a recipe get an empty
        // note.
        if (language == core::Language::Cpp || language == core::Language::Powershell)
            out.text += "; " + language_install_recipe(language).error();
        return out;
    }
    // An install or update that would fail its first download for want of a digest is not offered.
    const InstallTarget host = host_install_target();
    const std::optional<std::string> not_installable = not_installable_reason(*recipe, host.os, host.arch);
    // A managed server from a different recipe counts as not installed, since its version says
    // nothing about this recipe's.
    if (!managed || managed->recipe_id != recipe->id) {
        if (not_installable) {
            out.text += "; " + *not_installable;
            return out;
        }
        out.text += "; managed install available: " + format_recipe_row(*recipe);
        out.offer = ManagedInstallOffer::Install;
        return out;
    }
    const std::string& pinned = recipe->version;
    const std::string& installed = managed->version;
    // Positive when the pinned version is newer: installed 1.3.0 and pinned 1.4.0 give "managed
    // update available: v1.3.0 -> v1.4.0" if this host can install it. The result is empty when
    // the two cannot be ordered, so that case must be tested before the value is read.
    const auto order = compare_managed_versions(pinned, installed);
    if (!order) out.text += "; managed v" + installed + " cannot be safely compared with pinned v" + pinned;
    else if (*order == 0) out.text += "; managed v" + installed + " is up to date";
    else if (*order > 0 && not_installable)
        out.text += "; managed v" + installed + " is installed; " + *not_installable;
    else if (*order > 0) {
        out.text += "; managed update available: v" + installed + " -> v" + pinned;
        out.offer = ManagedInstallOffer::Update;
    } else
        out.text += "; managed v" + installed + " is newer than this build's pinned v" + pinned;
    return out;
}

// Each kind of source has its own handler and there is no catch-all, so adding a kind stops this
// from compiling until it is given a wording.
std::string format_launch_source(const core::ServerLaunchSource& source) {
    return std::visit(core::Overloaded{
                          [](const core::launch_source::BuiltIn&) { return std::string("built-in recipe"); },
                          [](const core::launch_source::Managed& m) {
                              return "managed recipe " + m.recipe_id + " v" + m.version;
                          },
                          [](const core::launch_source::UserOverride&) { return std::string("user override"); },
                      },
                      source);
}

}  // namespace nembra::app
