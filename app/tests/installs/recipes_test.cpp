/*
 * Checks the built-in catalogue of installable servers and the rules a recipe must meet before it
 * is planned. Some tests read the catalogue as it stands, including the recipes that still lack
 * digests and the reason given for refusing them. The rule tests take copies, fill in well-formed
 * placeholder digests where needed, and then break one field at a time. Planning is checked for
 * each supported system, mostly through exact error texts, and the last test asks the npm registry
 * whether the pinned values agree with it.
 */
#include "app/src/installs/recipes.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "app/src/installs/install_planning.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::app {
namespace {

using core::Language;

// Lists the language servers in catalogue order with the global service at the end. It holds
// pointers into the catalogue, not copies, so the catalogue must outlive the vector, and a caller
// that wants to change a recipe has to copy it first.
std::vector<const ManagedInstallRecipe*> all_recipes() {
    std::vector<const ManagedInstallRecipe*> out;
    for (const auto& r : managed_language_server_recipes()) out.push_back(&r);
    out.push_back(&managed_global_service_recipe());
    return out;
}

bool is_npm(const ManagedInstallRecipe& r) { return std::holds_alternative<NpmBackend>(r.backend); }

// Pins the catalogue order as well as its content, so adding or moving a recipe means updating
// this list. Lookup by id matches case exactly and also finds the global service; a miss gives a
// null pointer, not an error.
TEST(RecipeCatalogue, OrderAndLookups) {
    std::vector<std::string> ids;
    for (const auto* r : all_recipes()) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"rust-analyzer", "typescript-language-server", "bash-language-server",
                                             "vscode-html-language-server", "basedpyright", "cmake-language-server",
                                             "copilot-language-server"}));
    EXPECT_EQ(find_managed_recipe("basedpyright")->display_name, "BasedPyright");
    // Compares addresses: the lookup must return the catalogue's own object and not an equal copy.
    EXPECT_EQ(find_managed_recipe("copilot-language-server"), &managed_global_service_recipe());
    EXPECT_EQ(find_managed_recipe("Basedpyright"), nullptr);
    // One recipe can serve several languages: Tsx leads to the TypeScript server. Cpp has no
    // managed recipe, and its null result is what callers must be ready for.
    EXPECT_EQ(managed_recipe_for_language(Language::Tsx)->id, "typescript-language-server");
    EXPECT_EQ(managed_recipe_for_language(Language::Cmake)->id, "cmake-language-server");
    EXPECT_EQ(managed_recipe_for_language(Language::Cpp), nullptr);
}

TEST(RecipeCatalogue, PinnedRecipesPassTheirChecksAndUnpinnedOnesSayWhy) {
    for (const auto* r : all_recipes()) {
        // The result is a problem text, so an empty optional means the recipe passed.
        auto problem = validate_install_recipe(*r);
        if (is_npm(*r)) {
            EXPECT_FALSE(problem) << *problem;
        } else if (r->id == "rust-analyzer") {
            // The release digests are not pinned yet.
            EXPECT_EQ(problem, "release recipe \"rust-analyzer\" requires complete HTTPS artifacts");
        } else {
            // Reached by whatever is neither npm nor rust-analyzer, which today is the CMake
            // server alone. A further Python or release recipe would also land here and be
            // compared with this text, so it needs a branch of its own.
            EXPECT_EQ(problem, "Python recipe \"cmake-language-server\" requires a distribution, pinned HTTPS wheel, "
                               "SHA-256 hash, and safe module entry point");
        }
    }
}

// A recipe that passes every check, to break one rule at a time.
ManagedInstallRecipe npm_recipe() { return *find_managed_recipe("bash-language-server"); }
// Works on a copy and overwrites the main digest and those of the dependencies. Validation looks
// at the form of a digest, 64 hexadecimal digits, so a repeated letter is enough to get past it
// and let the other rules be tested.
ManagedInstallRecipe python_recipe() {
    ManagedInstallRecipe r = *find_managed_recipe("cmake-language-server");
    auto& py = std::get<PythonBackend>(r.backend);
    py.wheel_sha256 = std::string(64, 'a');
    for (auto& w : py.dependencies) w.sha256 = std::string(64, 'b');
    return r;
}
// Gives every artifact a well-formed digest, because one incomplete artifact is enough to fail the
// whole recipe, whatever system it is meant for.
ManagedInstallRecipe release_recipe() {
    ManagedInstallRecipe r = *find_managed_recipe("rust-analyzer");
    for (auto& a : std::get<ReleaseBackend>(r.backend).artifacts) a.sha256 = std::string(64, 'c');
    return r;
}

TEST(RecipeChecks, EachRuleAndItsMessage) {
    // Each backend has a single message for all its own rules, so these three texts stand for many
    // different faults. The rules common to all recipes have separate messages, written out in the
    // rows.
    const std::string npm = "npm recipe \"bash-language-server\" requires pinned HTTPS tarballs, SHA-512 integrity values, "
                            "and a safe entrypoint";
    const std::string python = "Python recipe \"cmake-language-server\" requires a distribution, pinned HTTPS wheel, "
                               "SHA-256 hash, and safe module entry point";
    const std::string release = "release recipe \"rust-analyzer\" requires complete HTTPS artifacts";
    auto tarball = [](ManagedInstallRecipe& r) -> NpmTarball& { return std::get<NpmBackend>(r.backend).tarballs[0]; };
    auto py = [](ManagedInstallRecipe& r) -> PythonBackend& { return std::get<PythonBackend>(r.backend); };
    // Picks the fifth artifact rather than the first, so a check that looked at the first one
    // alone would not pass these rows.
    auto artifact = [](ManagedInstallRecipe& r) -> ReleaseArtifact& {
        return std::get<ReleaseBackend>(r.backend).artifacts[4];
    };
    // A row without a message is a change that must still be accepted, such as digests in
    // upper-case hexadecimal. Among the refusals, 64 base64 letters decode to 48 bytes where
    // SHA-512 has 64, and substr(7) drops "sha512-" so that only the algorithm label changes.
    // Versions need three plain numbers, which rules out "5.3" and "v5.3.0", and resolved_before
    // needs a full time ending in Z, so a bare date or a +01:00 offset fails.
    struct Case {
        // A function and not a recipe, so that each row starts from a fresh copy and a change made
        // by one row cannot leak into the next.
        std::function<ManagedInstallRecipe()> base;
        std::function<void(ManagedInstallRecipe&)> change;
        std::optional<std::string> message;
    } cases[] = {
        {npm_recipe, [](auto&) {}, std::nullopt},
        {python_recipe, [](auto&) {}, std::nullopt},
        {release_recipe, [](auto&) {}, std::nullopt},
        {npm_recipe, [](auto& r) { r.id = "rust/analyzer"; }, "recipe id \"rust/analyzer\" must be one safe path component"},
        {npm_recipe, [](auto& r) { r.version = "LATEST"; }, "recipe version must be pinned, not \"latest\""},
        {npm_recipe, [](auto& r) { r.display_name = " \t"; }, "recipe name cannot be empty"},
        {npm_recipe, [](auto& r) { r.languages.clear(); }, "recipe \"bash-language-server\" must target a language"},
        {npm_recipe, [](auto& r) { r.global_service = true; },
         "global service recipe \"bash-language-server\" must not target filetype languages"},
        {npm_recipe, [](auto& r) { r.help_url = "http://example.org"; }, "recipe \"bash-language-server\" help URL must use HTTPS"},
        {npm_recipe, [](auto& r) { r.help_url = "HTTPS://example.org"; }, "recipe \"bash-language-server\" help URL must use HTTPS"},
        {npm_recipe, [](auto& r) { r.help_url = "https:/"; }, "recipe \"bash-language-server\" help URL must use HTTPS"},
        {npm_recipe, [&](auto& r) { tarball(r).version = "5.3"; }, npm},
        {npm_recipe, [&](auto& r) { tarball(r).version = "v5.3.0"; }, npm},
        {npm_recipe, [&](auto& r) { tarball(r).version = "latest"; }, npm},
        {npm_recipe, [&](auto& r) { tarball(r).name = " "; }, npm},
        {npm_recipe, [&](auto& r) { tarball(r).url = "http://registry.npmjs.org/x.tgz"; }, npm},
        {npm_recipe, [&](auto& r) { tarball(r).integrity = "sha512-" + std::string(64, 'A'); }, npm},  // 48 bytes
        {npm_recipe, [&](auto& r) { tarball(r).integrity = "sha256-" + tarball(r).integrity.substr(7); }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).lock_digest.pop_back(); }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).lock_digest.back() = 'g'; }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).lock_digest = std::string(64, 'F'); }, std::nullopt},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).entry_script = "../cli.js"; }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).entry_script = "/cli.js"; }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).tarballs.clear(); }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).resolved_before.clear(); }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).resolved_before = "2026-12-18"; }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).resolved_before = "2026-12-18T00:00:00+01:00"; }, npm},
        {npm_recipe, [](auto& r) { std::get<NpmBackend>(r.backend).resolved_before = "2026-12-18T0a:00:00Z"; }, npm},
        {python_recipe, [&](auto& r) { py(r).dependencies[0].version = "1.3"; }, python},
        {python_recipe, [&](auto& r) { py(r).dependencies[0].version = "latest"; }, python},
        {python_recipe, [&](auto& r) { py(r).dependencies[0].sha256 = "x"; }, python},
        {python_recipe, [&](auto& r) { py(r).module = "cmake_language_server..server"; }, python},
        {python_recipe, [&](auto& r) { py(r).function = "1main"; }, python},
        {python_recipe, [&](auto& r) { py(r).distribution = ""; }, python},
        {python_recipe, [&](auto& r) { py(r).wheel_url = "ftp://x"; }, python},
        {python_recipe, [&](auto& r) { py(r).wheel_sha256 = ""; }, python},
        {release_recipe, [&](auto& r) { artifact(r).executable = "../rust-analyzer"; }, release},
        {release_recipe, [&](auto& r) { artifact(r).executable = ""; }, release},
        {release_recipe, [&](auto& r) { artifact(r).archive = ArchiveGzip{"a/../b"}; }, release},
        {release_recipe, [&](auto& r) { artifact(r).sha256 = std::string(64, 'E'); }, std::nullopt},
        {release_recipe, [&](auto& r) { artifact(r).os = ""; }, release},
        {release_recipe, [&](auto& r) { artifact(r).url = "https:/x"; }, release},
        {release_recipe, [](auto& r) { std::get<ReleaseBackend>(r.backend).artifacts.clear(); }, release},
    };
    // Most rows of one backend expect the same text, so the position in the table is what
    // identifies a failing row. Counting starts at 0: cases 0 to 2 are the unchanged recipes and
    // case 3 is the id with a slash.
    int i = 0;
    for (const auto& c : cases) {
        ManagedInstallRecipe r = c.base();
        c.change(r);
        EXPECT_EQ(validate_install_recipe(r), c.message) << "case " << i;
        ++i;
    }
}

// Reaches the same rule from the other side. The table turns a recipe that has languages into a
// global service, and here the global service is given a language.
TEST(RecipeChecks, GlobalServiceWithALanguage) {
    ManagedInstallRecipe r = managed_global_service_recipe();
    r.languages = {Language::Bash};
    EXPECT_EQ(validate_install_recipe(r),
              "global service recipe \"copilot-language-server\" must not target filetype languages");
}

// Every npm recipe, the runtime included, can be installed on every target; the recipes whose
// digests are not known name the files that lack one, and planning refuses them before any
// download with the same text.
TEST(RecipeCatalogue, WhatThisBuildCannotInstallIsNamed) {
    // Three systems with two architectures each. The names are passed in as arguments, so one
    // machine can check all six targets.
    const std::pair<std::string_view, std::string_view> targets[] = {
        {"windows", "x86_64"}, {"windows", "aarch64"}, {"macos", "x86_64"},
        {"macos", "aarch64"},  {"linux", "x86_64"},    {"linux", "aarch64"}};
    for (const auto& [os, arch] : targets)
        for (const auto* r : all_recipes()) {
            // Recipes of the other kinds are covered below, since they are refused for lack of
            // digests.
            if (!is_npm(*r)) continue;
            EXPECT_EQ(unpinned_install_files(*r, os, arch), std::vector<std::string>{}) << r->id << " " << os << arch;
            EXPECT_TRUE(plan_recipe_install(*r, os, arch)) << r->id << " " << os << arch;
        }
    const ManagedInstallRecipe& rust = *find_managed_recipe("rust-analyzer");
    // Files are named by the last part of their URL, and only the artifact for the requested
    // target is listed, although the others lack a digest too.
    EXPECT_EQ(unpinned_install_files(rust, "macos", "aarch64"),
              std::vector<std::string>{"rust-analyzer-aarch64-apple-darwin.gz"});
    // An empty list therefore does not mean that the target is supported. It says that no file
    // lacks a digest; the missing artifact is reported by select_release_artifact, tested below.
    EXPECT_EQ(unpinned_install_files(rust, "freebsd", "x86_64"), std::vector<std::string>{});  // no artifact at all
    const std::string rust_reason =
        "rust-analyzer v2026-08-17.4 is not installable in this build: no pinned digest for "
        "rust-analyzer-x86_64-unknown-linux-gnu.gz";
    EXPECT_EQ(not_installable_reason(rust, "linux", "x86_64"), rust_reason);
    // Planning must give the very text that not_installable_reason gives, so a user reads the same
    // explanation before and after trying to install.
    EXPECT_EQ(plan_recipe_install(rust, "linux", "x86_64").error().text(), rust_reason);

    // The server's own wheel is pinned; its dependencies are not.
    const ManagedInstallRecipe& cmake = *find_managed_recipe("cmake-language-server");
    // Lists the dependencies in recipe order, and the server's own wheel is absent because it has
    // a digest.
    EXPECT_EQ(unpinned_install_files(cmake, "linux", "x86_64"),
              (std::vector<std::string>{"pygls-1.3.1-py3-none-any.whl", "lsprotocol-2023.0.1-py3-none-any.whl",
                                        "cattrs-23.2.3-py3-none-any.whl", "attrs-23.2.0-py3-none-any.whl",
                                        "exceptiongroup-1.2.2-py3-none-any.whl",
                                        "typing_extensions-4.12.2-py3-none-any.whl"}));
    // Once all digests are filled in, no reason remains. The placeholder values match no real
    // file, yet they pass, because nothing is downloaded or compared at this stage.
    EXPECT_FALSE(not_installable_reason(python_recipe(), "linux", "x86_64"));
}

TEST(RecipePlanning, ArtifactSelectionAndErrorTexts) {
    const auto& release = std::get<ReleaseBackend>(find_managed_recipe("rust-analyzer")->backend);
    // The result points into the recipe's own artifact list, so it stays valid only as long as the
    // recipe does. The expected index also ties the order of the list: windows/aarch64 is the
    // second entry.
    EXPECT_EQ(select_release_artifact(release, "windows", "aarch64").value(), &release.artifacts[1]);
    EXPECT_EQ(select_release_artifact(release, "linux", "x86_64").value()->url,
              "https://github.com/rust-lang/rust-analyzer/releases/download/2026-08-17/"
              "rust-analyzer-x86_64-unknown-linux-gnu.gz");
    EXPECT_EQ(select_release_artifact(release, "freebsd", "riscv64").error().text(),
              "managed installation is unsupported on target freebsd/riscv64");
    // The id is quoted and escaped, so a quote inside it comes out as \". An invalid recipe's text
    // is passed through unchanged, because validation has already worded it in full.
    EXPECT_EQ(InstallPlanError{UnknownRecipe{"no\"such"}}.text(), "unknown managed recipe \"no\\\"such\"");
    EXPECT_EQ(InstallPlanError{InvalidRecipe{"as it is"}}.text(), "as it is");
    EXPECT_EQ(archive_kind_debug_text(ArchiveTarXz{}), "TarXz");
    EXPECT_EQ(archive_kind_debug_text(ArchiveZip{}), "Zip");
    EXPECT_EQ(archive_kind_debug_text(ArchiveTarGz{}), "TarGz");
    // Gzip shows a field where the others show a bare name: it holds one compressed file and not a
    // tree, so the recipe has to say what the unpacked file is called.
    EXPECT_EQ(archive_kind_debug_text(ArchiveGzip{"rust-analyzer"}), "Gzip { output: \"rust-analyzer\" }");
}

// The pinned integrity of every npm tarball is the one the registry publishes. Needs npm and
// the registry; skipped with a line saying so where either is missing.
TEST(RecipeCatalogue, NpmIntegrityMatchesTheRegistry) {
    auto npm = platform::find_program("npm");
    if (!npm) GTEST_SKIP() << "npm is not installed: the registry comparison is skipped";
    for (const auto* r : all_recipes()) {
        if (!is_npm(*r)) continue;
        for (const auto& t : std::get<NpmBackend>(r->backend).tarballs) {
            platform::HelperRequest request;
            request.program = *npm;
            // When asked for more than one field, npm view prints a line of the form "field =
            // 'value'" for each, and the two searches below depend on that form. A request for a
            // single field would print the bare value and match neither.
            request.args = {"view", t.name + "@" + t.version, "dist.integrity", "dist.tarball"};
            request.capture_output = true;
            request.time_limit = std::chrono::seconds(60);
            auto answer = platform::run_helper(request);
            // GTEST_SKIP returns from the test, so the first query that fails ends the comparison
            // for the remaining tarballs as well. The reason shown is npm's error output if it
            // ran, or the helper's own error if it did not.
            if (!answer || answer->exit_code != 0)
                GTEST_SKIP() << "the npm registry is unreachable (" << (answer ? answer->error_output : answer.error().text())
                             << "): the registry comparison is skipped";
            // The closing quote is part of the search text, so a pinned value that is merely the
            // beginning of the published one does not match.
            EXPECT_NE(answer->output.find("dist.integrity = '" + t.integrity + "'"), std::string::npos)
                << t.name << "@" << t.version << ": " << answer->output;
            EXPECT_NE(answer->output.find("dist.tarball = '" + t.url + "'"), std::string::npos)
                << t.name << "@" << t.version << ": " << answer->output;
        }
    }
}

}  // namespace
}  // namespace nembra::app
