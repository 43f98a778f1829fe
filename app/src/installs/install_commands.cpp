#include "app/src/installs/install_commands.hpp"

#include <algorithm>

#include "app/src/config/language_catalog.hpp"
#include "app/src/installs/launch.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"

namespace nembra::app {
namespace {

// The name of each `Language` value, as the advice for a language without a recipe shows it.
constexpr std::string_view kLanguageNames[core::kLanguageCount] = {
    "Rust", "TypeScript", "Tsx",  "JavaScript", "Groovy", "Cpp",   "WindowsResource", "Markdown",
    "Toml", "Json",       "Yaml", "Python",     "Html",   "Xml",   "Ini",             "Powershell",
    "Bash", "Env",        "Cmake", "Css",       "Scss",   "Http",  "GitIgnore",       "GitAttributes",
};

const ManagedInstallRecipe* language_server_recipe(std::string_view id) {
    for (const auto& r : managed_language_server_recipes())
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

std::string_view install_action_word(InstallAction action) {
    switch (action) {
        case InstallAction::Install: return "install";
        case InstallAction::Update: return "update";
        case InstallAction::Uninstall: return "uninstall";
    }
    return "install";
}

std::string format_recipe_row(const ManagedInstallRecipe& recipe) {
    std::string keys;
    for (auto language : recipe.languages) keys += (keys.empty() ? "" : ", ") + std::string(language_config_key(language));
    return recipe.display_name + "  v" + recipe.version + "  [" + keys + "]";
}

std::expected<core::Language, std::string> language_for_install_key(std::string_view key) {
    const core::Language language = language_from_config_key(key);
    if (language == core::Language::PlainText)
        return std::unexpected("Unknown LSP language config key " + core::quoted(key) + "; use a key from Health");
    return language;
}

std::expected<const ManagedInstallRecipe*, std::string> language_install_recipe(core::Language language) {
    if (const auto* recipe = managed_recipe_for_language(language)) return recipe;
    if (language == core::Language::Cpp)
        return std::unexpected(std::string(
            "clangd is distributed with LLVM; install LLVM for your platform, then put clangd on PATH or configure [lsp.cpp]"));
    if (language == core::Language::Powershell)
        return std::unexpected(std::string("PowerShell Editor Services needs an installation-specific pwsh launch command; "
                                           "install it manually and configure [lsp.powershell] (see docs/lsp.md)"));
    return std::unexpected("No managed LSP install recipe exists for language " +
                           std::string(kLanguageNames[core::language_byte(language)]) + " (" +
                           std::string(language_config_key(language)) + ")");
}

std::expected<ManagedActionPlan, std::string> plan_update_or_uninstall(const ManagedLspPaths& paths,
                                                                       InstallAction action,
                                                                       std::optional<core::Language> language) {
    auto manifest = load_managed_manifest(paths);
    if (!manifest) return std::unexpected(manifest.error().text());
    std::vector<ManagedLanguageLaunch> launches;
    if (*manifest) {
        auto table = managed_language_launches(**manifest, paths);
        if (!table) return std::unexpected(table.error().text());
        launches = std::move(*table);
    }
    ManagedActionPlan plan;
    std::map<core::Language, std::pair<std::string, std::string>> installed_languages;
    for (const auto& row : launches) {
        plan.installed_versions.emplace(row.recipe_id, row.version);
        installed_languages[row.language] = {row.recipe_id, row.version};
    }
    const bool update = action == InstallAction::Update;
    for (const auto& recipe : managed_language_server_recipes()) {
        auto installed = plan.installed_versions.find(recipe.id);
        if (installed == plan.installed_versions.end()) continue;
        if (update && compare_managed_versions(recipe.version, installed->second) != std::strong_ordering::greater)
            continue;
        plan.planned.push_back(&recipe);
    }
    if (!language) {
        if (plan.planned.empty())
            plan.finished = update ? "All managed language servers are up to date" : "No managed language servers are installed";
        return plan;
    }

    auto installed = installed_languages.find(*language);
    if (installed == installed_languages.end())
        return std::unexpected(std::string(language_config_key(*language)) + " has no managed language server to " +
                               std::string(install_action_word(action)));
    const auto& [id, version] = installed->second;
    const ManagedInstallRecipe* recipe = language_server_recipe(id);
    if (!recipe)
        return std::unexpected("managed recipe " + core::quoted(id) + " is not known to this nembra build; remove it from " +
                               core::valid_utf8_or_replaced(paths.manifest.native()) + " manually");
    if (update) {
        const auto order = compare_managed_versions(recipe->version, version);
        const std::string& name = recipe->display_name;
        if (order != std::strong_ordering::greater) {
            plan.planned.clear();
            if (!order)
                plan.finished = "Cannot safely compare installed " + name + " version " + core::quoted(version) +
                                " with pinned " + core::quoted(recipe->version) + "; update will not replace it";
            else if (*order == std::strong_ordering::equal)
                plan.finished = name + " v" + version + " is already up to date";
            else
                plan.finished = name + " v" + version + " is newer than this nembra build's pinned v" + recipe->version +
                                "; update will not downgrade it";
            return plan;
        }
    }
    plan.recipe = recipe;
    return plan;
}

}  // namespace nembra::app
