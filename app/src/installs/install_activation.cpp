/*
 * Moves the languages of one recipe off its managed server and, once the files are in place, back
 * onto it. Each decision rests on the launch source the manager has recorded for a language, so
 * built-in servers, user overrides and servers of other recipes are left alone on release.
 * Activation takes its commands from the manifest on disk, not from the recipe, and so has to run
 * after the manifest was written.
 */
#include "app/src/installs/install_activation.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/config/server_configs.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// Null when the language has no configured server. The pointer goes into the manager's own map, so
// it must not be used after that language has been restarted or stopped.
const core::ServerLaunchSource* current_source(const core::LspManager& manager, core::Language language) {
    auto it = manager.configured_servers.find(language);
    return it == manager.configured_servers.end() ? nullptr : &it->second.source;
}

// Null both for a language without a server and for one whose server is built in or set by the
// user; callers need not tell these apart.
const core::launch_source::Managed* managed_source(const core::LspManager& manager, core::Language language) {
    const core::ServerLaunchSource* source = current_source(manager, language);
    return source ? std::get_if<core::launch_source::Managed>(source) : nullptr;
}

const ManagedInstallRecipe* language_server_recipe(std::string_view id) {
    for (const auto& recipe : managed_language_server_recipes())
        if (recipe.id == id) return &recipe;
    return nullptr;
}

}  // namespace

// An unknown id fails before any server is touched. For a known one, each language is judged on
// its own, so a recipe serving several languages may have some released and others skipped.
std::expected<const ManagedInstallRecipe*, std::string> release_recipe_servers(core::LspManager& manager,
                                                                               std::string_view recipe_id, ReleasedTo to) {
    const ManagedInstallRecipe* recipe = language_server_recipe(recipe_id);
    if (!recipe) return std::unexpected("unknown managed recipe " + core::quoted(recipe_id));
    for (core::Language language : recipe->languages) {
        const core::launch_source::Managed* managed = managed_source(manager, language);
        // The version is not compared: whichever version of this recipe is running, its files are
        // about to be replaced or removed.
        if (!managed || managed->recipe_id != recipe->id) continue;
        // Before an install or update the built-in server is not started: most often it is not
        // there at all, and its failure to start would outlive the update that follows.
        const auto& server = language_spec(language).default_server;
        // An uninstall whose language has no default server, or one marked unavailable, ends in
        // the stop below, as an install or update does.
        if (to == ReleasedTo::BuiltIn && server && server->available)
            core::restart_language_server(
                manager, language,
                language_server_launch(language, std::string(server->command),
                                       std::vector<std::string>(server->args.begin(), server->args.end()),
                                       core::launch_source::BuiltIn{}));
        else
            core::stop_language_server(manager, language);
    }
    return recipe;
}

// The result points into the dialog's own copy of the recipe, so it is valid only while the dialog
// keeps it.
const ManagedInstallRecipe* recipe_needing_release(const core::LspManager& manager, const InstallDialog& dialog) {
    if (!dialog.recipe) return nullptr;
    for (core::Language language : dialog.recipe->languages) {
        const core::launch_source::Managed* managed = managed_source(manager, language);
        // A plain inequality, not an ordering: an installed version newer than the pinned one also
        // needs the release, while a job for the version already running leaves the server up.
        if (managed && managed->recipe_id == dialog.recipe->id && managed->version != dialog.recipe->version)
            return &*dialog.recipe;
    }
    return nullptr;
}

std::expected<ActivationOutcome, std::string> activate_installed_recipe(core::LspManager& manager,
                                                                        const ManagedLspPaths& paths,
                                                                        const ManagedInstallRecipe& recipe) {
    auto manifest = load_managed_manifest(paths);
    if (!manifest) return std::unexpected(manifest.error().text());
    // Loading can succeed with no manifest at all. Right after an install that is an error,
    // whereas update planning reads it as nothing installed.
    if (!*manifest)
        return std::unexpected("managed manifest " + core::valid_utf8_or_replaced(platform::path_text(paths.manifest)) +
                               " was not created");
    auto launches = managed_language_launches(**manifest, paths);
    if (!launches) return std::unexpected(launches.error().text());
    ActivationOutcome outcome{recipe.display_name, recipe.version, {}, {}};
    for (core::Language language : recipe.languages) {
        const core::ServerLaunchSource* source = current_source(manager, language);
        // Tested before the manifest lookup, so a language the user configured needs no row there;
        // it is reported as inactive and its server keeps running.
        if (source && std::holds_alternative<core::launch_source::UserOverride>(*source)) {
            outcome.inactive.push_back(language);
            continue;
        }
        // Both recipe and language must match, since the manifest holds rows of other recipes too.
        // If several rows match, the last one wins.
        const ManagedLanguageLaunch* row = nullptr;
        for (const auto& launch : *launches)
            if (launch.recipe_id == recipe.id && launch.language == language) row = &launch;
        if (!row)
            return std::unexpected("managed manifest has no " + std::string(language_config_key(language)) +
                                   " entry for recipe " + core::quoted(recipe.id));
        // The source records the version from the manifest row; later comparisons with the pinned
        // version read it from there.
        core::restart_language_server(manager, language,
                                      language_server_launch(language, row->command, row->args,
                                                             core::launch_source::Managed{row->recipe_id, row->version}));
        outcome.active.push_back(language);
    }
    return outcome;
}

}  // namespace nembra::app
