/*
 * Checks how install, update and uninstall requests are turned into texts and dialogs before a job
 * runs. The first test covers rows and lookups by key or language. The planning test writes a
 * manifest and its launch files into temporary directories, calls `plan_update_or_uninstall`
 * through the `outcome` helper and compares one line per request. The launch files have to exist
 * when the plan is made, so records are written through `installed`, which creates both.
 */
#include "app/src/installs/install_commands.hpp"

#include <gtest/gtest.h>

#include "app/src/installs/manifest_lock.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Language;

// Several languages can share a recipe, as tsx does with typescript. Languages without one get two
// kinds of refusal: advice of their own for Cpp and Powershell, or a general text with the
// language's name and config key.
TEST(InstallCommands, RecipeRowsAndTheAdviceForLanguagesWithoutARecipe) {
    EXPECT_EQ(format_recipe_row(*find_managed_recipe("typescript-language-server")),
              "TypeScript Language Server  v5.3.0  [typescript, tsx, javascript]");
    EXPECT_EQ(language_for_install_key("nosuch").error(), "Unknown LSP language config key \"nosuch\"; use a key from Health");
    EXPECT_EQ(language_for_install_key("yaml").value(), Language::Yaml);
    EXPECT_EQ(language_install_recipe(Language::Tsx).value()->id, "typescript-language-server");
    EXPECT_EQ(language_install_recipe(Language::Cmake).value()->id, "cmake-language-server");
    EXPECT_TRUE(language_install_recipe(Language::Cpp).error().starts_with("clangd is distributed with LLVM"));
    EXPECT_TRUE(language_install_recipe(Language::Powershell).error().starts_with("PowerShell Editor Services needs"));
    EXPECT_EQ(language_install_recipe(Language::Yaml).error(), "No managed LSP install recipe exists for language Yaml (yaml)");
    EXPECT_EQ(language_install_recipe(Language::GitIgnore).error(),
              "No managed LSP install recipe exists for language GitIgnore (gitignore)");
}

struct UpdatePlanning : ::testing::Test {
    nembra::testing::TempDir data;
    nembra::testing::TempDir cache;
    ManagedLspPaths paths = managed_lsp_paths_under(data.path(), cache.path());

    // Records `id` at `version` with a launch file that exists.
    void installed(ManagedLspManifest& manifest, const std::string& id, const std::string& version,
                   std::vector<std::string> languages) {
        // The record keeps the command relative to the managed root, while the file is made under
        // that root; for bash at 5.5.0 the record holds `tools/bash-language-server/5.5.0/server`.
        const fs::path command = fs::path("tools") / id / version / "server";
        fs::create_directories(paths.root / command.parent_path());
        (void)platform::write_file_truncating(paths.root / command, "");
        manifest.servers[id] = ManagedInstallRecord{version, std::move(languages), command, {}};
    }
    // The dialog as one line: its error, its final text, or its recipe and picker rows.
    std::string outcome(InstallAction action, std::optional<Language> language) {
        auto dialog = plan_update_or_uninstall(paths, host_install_target(), Mode::Health, action, language);
        if (!dialog) return "error: " + dialog.error();
        EXPECT_EQ(dialog->action, action);
        EXPECT_EQ(dialog->return_mode, Mode::Health);
        if (dialog->state == InstallDialogState::Finished) {
            EXPECT_FALSE(dialog->recipe);
            EXPECT_TRUE(dialog->picker.entries().empty());
            return "finished: " + dialog->message.value_or("");
        }
        // A plan that still needs the user either has a recipe and asks for confirmation, or has
        // none and lets the user pick.
        EXPECT_EQ(dialog->state, dialog->recipe ? InstallDialogState::Confirming : InstallDialogState::Picking);
        // With a recipe the line reads as the chosen id, `of`, then the picker rows, so the rows
        // behind a confirmation are checked too.
        std::string out = dialog->recipe ? dialog->recipe->id + " of" : "pick";
        for (const auto& row : dialog->picker.entries()) out += " " + row.recipe.id;
        const InstallRecipeRow* selected = core::picker_selected(dialog->picker);
        if (selected && dialog->recipe) {
            EXPECT_EQ(selected->recipe, *dialog->recipe);
        }
        return out;
    }
};

TEST_F(UpdatePlanning, ComparesInstalledWithPinnedVersions) {
    // With no manifest written yet, a request for all servers finishes with a message, but one for
    // a named language is an error.
    EXPECT_EQ(outcome(InstallAction::Update, std::nullopt), "finished: All managed language servers are up to date");
    EXPECT_EQ(outcome(InstallAction::Uninstall, std::nullopt), "finished: No managed language servers are installed");
    EXPECT_EQ(outcome(InstallAction::Update, Language::Rust), "error: rust has no managed language server to update");

    // Each record takes another branch of the comparison: rust-analyzer equals its pin, bash is
    // behind its pin, basedpyright 1.40.0 is above 1.39.10, `5.3.0-beta` cannot be compared, and
    // mystery-ls has no recipe in this build.
    ManagedLspManifest manifest;
    installed(manifest, "rust-analyzer", "2026-08-17.4", {"rust"});
    installed(manifest, "basedpyright", "1.40.0", {"python"});
    installed(manifest, "bash-language-server", "5.5.0", {"bash"});
    installed(manifest, "typescript-language-server", "5.3.0-beta", {"typescript", "tsx", "javascript"});
    installed(manifest, "mystery-ls", "1.0.0", {"yaml"});
    ASSERT_TRUE(write_manifest_atomically(paths, manifest));

    // Only the outdated bash server is offered for update, while uninstall offers the four known
    // recipes whatever their version. Those rows do not follow the order in which the records were
    // added above. mystery-ls is left out of the rows and is reported when its language, yaml, is
    // asked for.
    const struct {
        InstallAction action;
        std::optional<Language> language;
        std::string want;
    } cases[] = {
        {InstallAction::Update, std::nullopt, "pick bash-language-server"},
        {InstallAction::Uninstall, std::nullopt,
         "pick rust-analyzer typescript-language-server bash-language-server basedpyright"},
        {InstallAction::Update, Language::Bash, "bash-language-server of bash-language-server"},
        {InstallAction::Uninstall, Language::Rust,
         "rust-analyzer of rust-analyzer typescript-language-server bash-language-server basedpyright"},
        {InstallAction::Update, Language::Rust, "finished: rust-analyzer v2026-08-17.4 is already up to date"},
        {InstallAction::Update, Language::Python,
         "finished: BasedPyright v1.40.0 is newer than this nembra build's pinned v1.39.10; update will not downgrade it"},
        {InstallAction::Update, Language::Tsx,
         "finished: Cannot safely compare installed TypeScript Language Server version \"5.3.0-beta\" with pinned "
         "\"5.3.0\"; update will not replace it"},
        {InstallAction::Uninstall, Language::Yaml,
         "error: managed recipe \"mystery-ls\" is not known to this nembra build; remove it from " +
             paths.manifest.string() + " manually"},
        {InstallAction::Uninstall, Language::Cmake, "error: cmake has no managed language server to uninstall"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(c.action, c.language), c.want);

    // A record whose launch file is gone makes the launch table, and so the plan, fail.
    fs::remove(paths.root / "tools/bash-language-server/5.5.0/server");
    EXPECT_TRUE(outcome(InstallAction::Update, std::nullopt).starts_with("error: ")) << outcome(InstallAction::Update, std::nullopt);
}

}  // namespace
}  // namespace nembra::app
