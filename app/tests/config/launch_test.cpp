/*
 * Checks how a manifest of installed tools becomes commands to launch. The first tests cover the
 * small checks for names, versions and paths. The fixture then builds a managed directory on disk,
 * and its tests resolve manifests against it: paths are first judged as text, then followed
 * through links, and must still lie inside the root. Language servers are resolved from a manifest
 * in memory, while a global service is looked up by its id in the manifest file, which has to be
 * written first.
 */
#include "app/src/config/launch.hpp"

#include <gtest/gtest.h>

#include "core/tests/temp_dir.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

// A launch path's text as the manifest resolves it: joined with the system's own separator.
std::string shown(fs::path path) { return platform::path_text(path.make_preferred()); }

// A component has to be exactly one name on every system, so backslashes and drive prefixes are
// refused on Linux too. Spaces are accepted inside a name but not around it, and a single trailing
// slash still leaves one component.
TEST(ManagedChecks, SafePathComponent) {
    struct Case {
        std::string_view value;
        bool ok;
    } cases[] = {
        {"rust-analyzer", true}, {"rust-analyzer/", true}, {"2026-08-17.4", true}, {"a b", true},
        {"", false},           {" x", false},          {"x\t", false},         {"rust/analyzer", false},
        {"a\\b", false},       {"./x", false},         {"..", false},          {".", false},
        {"C:", false},         {"C:x", false},         {"\\x", false},         {"/x", false},
        {"\\\\server\\share", false},
    };
    for (const auto& c : cases) {
        // These checks return the complaint, so an empty result means the value is accepted.
        auto m = validate_safe_path_component(c.value, "recipe id");
        EXPECT_EQ(!m, c.ok) << c.value;
    }
    EXPECT_EQ(validate_safe_path_component("rust/analyzer", "recipe id").value(),
              "recipe id \"rust/analyzer\" must be one safe path component");
    // The value is escaped inside the quotes: one backslash in the input appears as two in the
    // message.
    EXPECT_EQ(validate_safe_path_component("C:\\x", "recipe id").value(),
              "recipe id \"C:\\\\x\" must be one safe path component");
}

TEST(ManagedChecks, RecipeVersion) {
    EXPECT_FALSE(validate_recipe_version("1.39.9"));
    // Only the whole word "latest", in any letter case, counts as unpinned; a version that merely
    // starts with it passes.
    EXPECT_FALSE(validate_recipe_version("latest1"));
    for (auto v : {"latest", "LATEST", "Latest"})
        EXPECT_EQ(validate_recipe_version(v).value(), "recipe version must be pinned, not \"latest\"") << v;
    EXPECT_EQ(validate_recipe_version(" 1.0").value(), "recipe version \" 1.0\" must be one safe path component");
}

TEST(ManagedChecks, RelativePathsIdentifiersAndModules) {
    EXPECT_FALSE(validate_managed_relative_path("node_modules/a/b/cli.js"));
    // A "." between two names changes nothing and is accepted, while a leading "./" is refused
    // below.
    EXPECT_FALSE(validate_managed_relative_path("a/./b"));
    for (auto bad : {"", "../x", "a/../b", "/abs", "./x", "C:x"})
        EXPECT_TRUE(validate_managed_relative_path(bad)) << bad;
    EXPECT_EQ(validate_managed_relative_path("../x").value(),
              "managed path \"../x\" must be relative without parent traversal");

    for (auto yes : {"main", "_x", "a1_b"}) EXPECT_TRUE(is_safe_identifier(yes)) << yes;
    // Identifiers are ASCII only: letters, digits and underscores, not starting with a digit.
    for (auto no : {"", "1a", "a-b", "a.b", "\xc3\xa9"}) EXPECT_FALSE(is_safe_identifier(no)) << no;
    for (auto yes : {"cmake_language_server.server", "a", "a.b.c"}) EXPECT_TRUE(is_dotted_module_path(yes)) << yes;
    // Each part between dots must be an identifier by itself, which rules out empty parts and
    // "1b".
    for (auto no : {"", ".a", "a.", "a..b", "a.1b"}) EXPECT_FALSE(is_dotted_module_path(no)) << no;
}

TEST(ManagedChecks, CompareVersions) {
    using std::strong_ordering;
    // Parts are compared as numbers, so 1.39.9 is less than 1.39.10, where comparing text would
    // say the opposite. Dots and dashes both separate parts, and missing parts count as zero,
    // which makes 1.2 equal to 1.2.0. If either side has an empty part, a letter or a number too
    // large to hold, there is no order at all, not a guess.
    struct Case {
        std::string_view a, b;
        std::optional<strong_ordering> want;
    } cases[] = {
        {"1.39.9", "1.39.10", strong_ordering::less},
        {"2026-08-17.4", "2026-08-17.4", strong_ordering::equal},
        {"1.2", "1.2.0", strong_ordering::equal},
        {"2026-08-17", "2026-08-18", strong_ordering::less},
        {"2", "1.9", strong_ordering::greater},
        {"", "1", std::nullopt},
        {"1.a", "1", std::nullopt},
        {"1..2", "1", std::nullopt},
        {"1", "99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(compare_managed_versions(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

// A managed tree with a manifest writer and files to point at.
struct ManagedTree : ::testing::Test {
    TempDir data;
    TempDir cache;
    // Built from the two directories above, so it must stay declared after them: members are
    // initialised in the order of declaration.
    ManagedLspPaths paths = managed_lsp_paths_under(data.path(), cache.path());
    ManagedTree() {
        fs::create_directories(paths.runtimes / "node/bin");
        fs::create_directories(paths.tools / "ts/5.3.0");
        // Empty files are enough, since the tests resolve launches and do not run them.
        data.write("lsp/runtimes/node/bin/node", "");
        data.write("lsp/tools/ts/5.3.0/cli.mjs", "");
    }
    // A valid record by default, so that a test changes just the part it wants refused. With an
    // empty language list it stands for a global service.
    static ManagedInstallRecord server(std::vector<std::string> languages, fs::path command = "runtimes/node/bin/node",
                                       std::vector<ManagedLaunchArgument> args = {}) {
        return {"5.3.0", std::move(languages), std::move(command), std::move(args)};
    }
    // Empty text means the manifest was accepted; a test that expects an error therefore also
    // fails when none comes.
    std::string error_of(const ManagedLspManifest& m) {
        auto r = managed_language_launches(m, paths);
        return r ? std::string() : r.error().text();
    }
    // Stores the manifest where managed_service_launch looks for it. The value() call throws if
    // the manifest cannot be serialised, which ends the test there.
    void write_manifest(const ManagedLspManifest& m) { data.write("lsp/manifest.toml", serialize_managed_manifest(m).value()); }
};

TEST_F(ManagedTree, LaunchesResolveInsideTheRootSortedByLanguageKey) {
    // Three recipes give three rows, but not one each: the first claims two languages and gets two
    // rows, and the Copilot one claims none and gets no row. The rows come out as bash, tsx,
    // typescript, although the manifest names typescript first.
    ManagedLspManifest m{1,
                         {{"typescript-language-server",
                           server({"typescript", "tsx"}, "runtimes/node/bin/node",
                                  {ManagedPathArgument{"tools/ts/5.3.0/cli.mjs"}, LiteralArgument{"--stdio"},
                                   ManagedPathArgument{"tools/ts"}})},
                          {"bash-language-server", server({"bash"})},
                          {"copilot-language-server", server({})}}};
    auto rows = managed_language_launches(m, paths);
    ASSERT_TRUE(rows) << rows.error().text();
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].language, core::Language::Bash);
    EXPECT_EQ((*rows)[1].language, core::Language::Tsx);
    EXPECT_EQ((*rows)[2].language, core::Language::TypeScript);
    const auto& ts = (*rows)[1];
    EXPECT_EQ(ts.recipe_id, "typescript-language-server");
    EXPECT_EQ(ts.version, "5.3.0");
    EXPECT_EQ(ts.command, shown(data / "lsp/runtimes/node/bin/node"));
    // Path arguments are resolved to full paths, and literal ones pass through as written. A
    // directory such as tools/ts is accepted as an argument, though the next test shows it refused
    // as a command.
    EXPECT_EQ(ts.args, (std::vector<std::string>{shown(data / "lsp/tools/ts/5.3.0/cli.mjs"), "--stdio",
                                                  shown(data / "lsp/tools/ts")}));
    // A manifest without recipes is valid and gives an empty list.
    EXPECT_TRUE(managed_language_launches({1, {}}, paths)->empty());
}

TEST_F(ManagedTree, EntriesCannotPointOutsideTheRoot) {
    TempDir outside;
    outside.write("evil", "");
    // Three links: one to a file outside the root, one to a directory outside (the extra argument
    // marks the target as a directory), and one that stays inside.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(outside / "evil", paths.tools / "link-out"));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(outside.path(), paths.tools / "dir-out", true));
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_symbolic_link(paths.runtimes / "node/bin/node", paths.tools / "link-in"));
    const std::string joined_missing = shown(paths.root / "tools/missing");
    // The first four commands fail on their text alone. "tools/../runtimes/node/bin/node" would
    // end up inside the root, yet any ".." is refused. The empty command leaves two spaces in its
    // message. The links have harmless-looking text and are caught only once they are followed,
    // also when the link is a directory in the middle of the path.
    struct Case {
        fs::path command;
        std::vector<ManagedLaunchArgument> args;
        std::string text;
    } cases[] = {
        {"../outside", {}, "command ../outside must be a non-empty relative path without parent traversal"},
        {"tools/../runtimes/node/bin/node", {}, "command tools/../runtimes/node/bin/node must be a non-empty relative path without parent traversal"},
        {outside / "evil", {}, "command " + platform::path_text(outside / "evil") + " must be a non-empty relative path without parent traversal"},
        {"", {}, "command  must be a non-empty relative path without parent traversal"},
        {"tools/link-out", {}, "command tools/link-out escapes the managed LSP directory"},
        {"tools/dir-out/evil", {}, "command tools/dir-out/evil escapes the managed LSP directory"},
        {"tools/ts", {}, "command tools/ts is not a regular file"},
        {"runtimes/node/bin/node", {ManagedPathArgument{"tools/dir-out"}}, "argument path tools/dir-out escapes the managed LSP directory"},
        {"runtimes/node/bin/node", {ManagedPathArgument{"../x"}}, "argument path ../x must be a non-empty relative path without parent traversal"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of({1, {{"x", server({"bash"}, c.command, c.args)}}}),
                  "invalid managed install manifest: " + c.text)
            << c.command;
    }
    // A missing file is a read error that names the full path, unlike the refusals above, which
    // quote the path as the manifest has it. The system's own words after it are not compared.
    EXPECT_TRUE(error_of({1, {{"x", server({"bash"}, "tools/missing")}}})
                    .starts_with("could not read managed install manifest " + joined_missing + ": "));
    // A link that stays inside is followed and its target launched.
    auto inside = managed_language_launches({1, {{"x", server({"bash"}, "tools/link-in")}}}, paths);
    ASSERT_TRUE(inside);
    // The launch names the real file, not the link that led to it.
    EXPECT_EQ((*inside)[0].command, shown(paths.runtimes / "node/bin/node"));
}

TEST_F(ManagedTree, RecordChecks) {
    // Everything but the version stays valid, so no other check can be the one that answers.
    auto with_version = [&](std::string version) {
        auto r = server({"bash"});
        r.version = std::move(version);
        return r;
    };
    auto expect = [&](ManagedLspManifest m, std::string_view message) {
        EXPECT_EQ(error_of(m), "invalid managed install manifest: " + std::string(message));
    };
    expect({2, {}}, "schema version 2 is unsupported (expected 1)");
    expect({1, {{"a/b", server({"bash"})}}}, "recipe id \"a/b\" must be one safe path component");
    expect({1, {{"x", with_version("Latest")}}}, "recipe version must be pinned, not \"latest\"");
    expect({1, {{"x", with_version(" 1.0")}}}, "recipe version \" 1.0\" must be one safe path component");
    expect({1, {{"x", server({"cobol"})}}}, "recipe \"x\" names unknown language \"cobol\"");
    // A language may have one owner only. Naming it twice within one recipe counts as the same
    // conflict, as the next case shows.
    expect({1, {{"a", server({"python"})}, {"b", server({"python"})}}},
           "language \"python\" is claimed by more than one recipe");
    expect({1, {{"a", server({"python", "python"})}}}, "language \"python\" is claimed by more than one recipe");
}

TEST_F(ManagedTree, MissingRootIsAReadErrorNamingIt) {
    fs::remove_all(paths.root);
    // The system's own words for a missing directory ("No such file or directory (os error 2)" on Linux).
    const auto missing = platform::open_directory(paths.root);
    ASSERT_FALSE(missing);
    // The manifest has no entries, so the error shows that the root is opened even when there is
    // nothing to resolve.
    EXPECT_EQ(error_of({1, {}}),
              "could not read managed install manifest " + platform::path_text(paths.root) + ": " + missing.error().text());
}

TEST_F(ManagedTree, ServiceLaunch) {
    // Nothing has been installed yet: without a manifest file the answer is "no such service", not
    // an error.
    EXPECT_EQ(managed_service_launch(paths, "copilot-language-server").value(), std::nullopt);
    write_manifest({1, {{"copilot-language-server", server({}, "runtimes/node/bin/node", {LiteralArgument{"--stdio"}})},
                        {"bash-language-server", server({"bash"})}}});
    auto launch = managed_service_launch(paths, "copilot-language-server");
    // Two layers: the outer one says whether the lookup worked, the inner one whether the service
    // is installed.
    ASSERT_TRUE(launch && *launch);
    EXPECT_EQ(**launch, (ManagedServiceLaunch{"copilot-language-server", "5.3.0",
                                              shown(paths.runtimes / "node/bin/node"), {"--stdio"}}));
    EXPECT_EQ(managed_service_launch(paths, "other").value(), std::nullopt);
    // A recipe that claims languages cannot be launched as a service, even though it is in the
    // manifest.
    EXPECT_EQ(managed_service_launch(paths, "bash-language-server").error().text(),
              "invalid managed install manifest: recipe \"bash-language-server\" is a language server, not a global service");
    // The id asked for is checked like one in the manifest, so a bad id is an error rather than
    // "not installed".
    EXPECT_EQ(managed_service_launch(paths, "../x").error().text(),
              "invalid managed install manifest: recipe id \"../x\" must be one safe path component");
    write_manifest({2, {}});
    EXPECT_EQ(managed_service_launch(paths, "copilot-language-server").error().text(),
              "invalid managed install manifest: schema version 2 is unsupported (expected 1)");
    // Valid TOML of the wrong shape: servers is a number. That is reported as a parse error, a
    // different kind from the refusals above.
    data.write("lsp/manifest.toml", "schema_version = 1\nservers = 1\n");
    EXPECT_TRUE(std::holds_alternative<ManifestParseError>(managed_service_launch(paths, "x").error().detail));
}

}  // namespace
}  // namespace nembra::app
