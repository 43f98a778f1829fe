/*
 * Checks how a managed install manifest is read from TOML, written back out and loaded from disk.
 * The read tests hand text straight to the parser and compare either the whole resulting structure
 * or the exact error message, while the write tests compare the serialized text and then parse it
 * back. The ManifestFile tests go through the file system with temporary directories of their own
 * and look at whether a failure is reported as a read error or a parse error. Messages are
 * compared literally, so rewording one in the parser means changing the tables here too.
 */
#include "app/src/config/manifest.hpp"

#include <gtest/gtest.h>

#include <random>

#include "core/tests/temp_dir.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/wine.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

// Gives an empty string when the text parses, so a document that is wrongly accepted shows up as a
// mismatch with the expected message instead of an access to an error that is not there.
std::string parse_error_of(std::string_view text) {
    auto r = parse_managed_manifest_toml(text);
    return r ? std::string() : r.error().message;
}

// Keeps the version and command fixed so that records differ just in their languages and
// arguments. The braces fill the record in the order version, languages, command, args, the same
// order the array form of a record uses.
ManagedInstallRecord record(std::vector<std::string> languages, std::vector<ManagedLaunchArgument> args = {}) {
    return {"5.3.0", std::move(languages), "runtimes/node/bin/node", std::move(args)};
}

TEST(ManagedManifestRead, AcceptsEveryFormOfTheSameStructure) {
    const ManagedLspManifest expected{
        1,
        {{"typescript-language-server",
          record({"typescript", "tsx"}, {ManagedPathArgument{"tools/ts/cli.mjs"}, LiteralArgument{"--stdio"}})}}};
    // The array form is read by position: version, languages, command, args. Its fifth element and
    // the extra key in the inline argument table are accepted and dropped, whereas an unknown key
    // in a record written as a table is an error. The first form also puts value before kind in
    // its second argument, so the reader cannot count on seeing the kind first.
    const char* forms[] = {
        // standard tables and arrays of tables
        "schema_version = 1\n[servers.typescript-language-server]\nversion = '5.3.0'\n"
        "languages = ['typescript', 'tsx']\ncommand = \"runtimes/node/bin/node\"\n"
        "[[servers.typescript-language-server.args]]\nkind = 'managed_path'\nvalue = 'tools/ts/cli.mjs'\n"
        "[[servers.typescript-language-server.args]]\nvalue = '--stdio'\nkind = 'literal'\n",
        // inline tables, dotted keys, a record as an array, arguments as two-element arrays
        "schema_version = 1\nservers.typescript-language-server = ['5.3.0', ['typescript', 'tsx'], "
        "'runtimes/node/bin/node', [['managed_path', 'tools/ts/cli.mjs'], { kind = 'literal', value = '--stdio', "
        "extra = 3 }], 'ignored']\n",
    };
    for (const char* text : forms) {
        auto m = parse_managed_manifest_toml(text);
        // ASSERT rather than EXPECT, because the next check dereferences the result.
        ASSERT_TRUE(m) << text << "\n" << m.error().message;
        EXPECT_EQ(*m, expected) << text;
    }
}

// A missing servers table and an empty one both give an empty map. Version 2 is accepted as well
// and handed back as written, so the parser itself does not hold the version to 1.
TEST(ManagedManifestRead, NoServersIsAnEmptyManifest) {
    for (const char* text : {"schema_version = 1\n", "schema_version = 1\n[servers]\n", "schema_version = 2\n"}) {
        auto m = parse_managed_manifest_toml(text);
        ASSERT_TRUE(m) << text;
        EXPECT_TRUE(m->servers.empty());
    }
    EXPECT_EQ(parse_managed_manifest_toml("schema_version = 2\n")->schema_version, 2u);
}

TEST(ManagedManifestRead, DataFaultsNameWhatIsWrong) {
    // A record that has its version and is still open, so a case can append further keys to the
    // same table. Cases about a missing version or a record in another shape spell out the whole
    // document.
    const std::string head = "schema_version = 1\n[servers.x]\nversion = '1.0.0'\n";
    // A number of the right kind but outside its range is an invalid value: -1 lies below u32, and
    // 4294967296 is 2^32, one past its maximum. The string '1' is an invalid type instead. A
    // date-time reaches the reader as a map with one private key, so a path field reports a map,
    // and a record reports that private key as an unknown field.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "missing field `schema_version`"},
        {"schema_version = -1\n", "invalid value: integer `-1`, expected u32"},
        {"schema_version = 4294967296\n", "invalid value: integer `4294967296`, expected u32"},
        {"schema_version = '1'\n", "invalid type: string \"1\", expected u32"},
        {"schema_version = 1\nextra = 1\n", "unknown field `extra`, expected `schema_version` or `servers`"},
        {"schema_version = 1\nservers = 3\n", "invalid type: integer `3`, expected a map"},
        {"schema_version = 1\nservers.x = 'a'\n", "invalid type: string \"a\", expected struct ManagedInstallRecord"},
        {"schema_version = 1\nservers.x = ['1', []]\n",
         "invalid length 2, expected struct ManagedInstallRecord with 4 elements"},
        {head + "languages = []\ncommand = 'c'\nowner = 'me'\n",
         "unknown field `owner`, expected one of `version`, `languages`, `command`, `args`"},
        {head + "command = 'c'\n", "missing field `languages`"},
        {head + "languages = []\n", "missing field `command`"},
        {"schema_version = 1\n[servers.x]\nlanguages = []\ncommand = 'c'\n", "missing field `version`"},
        {head + "languages = [1]\ncommand = 'c'\n", "invalid type: integer `1`, expected a string"},
        {head + "languages = []\ncommand = 7\n", "invalid type: integer `7`, expected path string"},
        {head + "languages = []\ncommand = 'c'\nargs = 'x'\n", "invalid type: string \"x\", expected a sequence"},
        {head + "languages = []\ncommand = 'c'\nargs = [{ value = 'v' }]\n", "missing field `kind`"},
        {head + "languages = []\ncommand = 'c'\nargs = [{ kind = 'literal' }]\n", "missing field `value`"},
        {head + "languages = []\ncommand = 'c'\nargs = [{ kind = 'Literal', value = 'v' }]\n",
         "unknown variant `Literal`, expected `literal` or `managed_path`"},
        {head + "languages = []\ncommand = 'c'\nargs = [{ kind = 1, value = 'v' }]\n",
         "invalid type: integer `1`, expected variant identifier"},
        {head + "languages = []\ncommand = 'c'\nargs = [{ kind = 'managed_path', value = 2 }]\n",
         "invalid type: integer `2`, expected path string"},
        {head + "languages = []\ncommand = 'c'\nargs = [['literal']]\n",
         "invalid length 1, expected adjacently tagged enum ManagedLaunchArgument"},
        {head + "languages = []\ncommand = 'c'\nargs = [5]\n",
         "invalid type: integer `5`, expected adjacently tagged enum ManagedLaunchArgument"},
        {head + "languages = []\ncommand = 1979-05-27T07:32:00Z\n", "invalid type: map, expected path string"},
        {"schema_version = 1\nservers.x = 1979-05-27\n",
         "unknown field `$__toml_private_datetime`, expected one of `version`, `languages`, `command`, `args`"},
    };
    // The document is streamed as well, since the loop has no index that would tell which row
    // failed.
    for (const auto& c : cases) EXPECT_EQ(parse_error_of(c.text), c.message) << c.text;
}

// The error has to keep the source text, because rendering quotes the offending line from it. The
// key path ends at the table that holds the fault, servers then x, and does not include the
// refused key itself.
TEST(ManagedManifestRead, ParseErrorsCarryTheTextAndPlace) {
    auto r = parse_managed_manifest_toml("schema_version = 1\n[servers.x]\nversion = '1'\nbogus = 1\n");
    ASSERT_FALSE(r);
    ASSERT_TRUE(r.error().text);
    EXPECT_EQ(r.error().keys, (std::vector<std::string>{"servers", "x"}));
    EXPECT_NE(state::render_toml_document_error(r.error()).find("bogus = 1"), std::string::npos);
}

TEST(ManagedManifestWrite, HasTheFixedLayout) {
    // A default manifest has schema version 1, and the servers header is written even when there
    // is nothing under it.
    EXPECT_EQ(serialize_managed_manifest({}).value(), "schema_version = 1\n\n[servers]\n");
    ManagedLspManifest m{1,
                         {{"ts", record({"typescript", "tsx"},
                                        {ManagedPathArgument{"tools/ts/cli.mjs"}, LiteralArgument{"--stdio"}})},
                          {"bash", record({"bash"})}}};
    // Servers are written in name order, so bash comes before ts although ts is given first. A
    // list of one language stays on its line, while a list of two is broken up with a comma after
    // the last item. Empty args are written in place as [], and filled ones become arrays of
    // tables after the command.
    EXPECT_EQ(serialize_managed_manifest(m).value(),
              "schema_version = 1\n"
              "\n[servers.bash]\nversion = \"5.3.0\"\nlanguages = [\"bash\"]\ncommand = \"runtimes/node/bin/node\"\n"
              "args = []\n"
              "\n[servers.ts]\nversion = \"5.3.0\"\nlanguages = [\n    \"typescript\",\n    \"tsx\",\n]\n"
              "command = \"runtimes/node/bin/node\"\n"
              "\n[[servers.ts.args]]\nkind = \"managed_path\"\nvalue = \"tools/ts/cli.mjs\"\n"
              "\n[[servers.ts.args]]\nkind = \"literal\"\nvalue = \"--stdio\"\n");
}

TEST(ManagedManifestWrite, ReadsBackEqual) {
    // The names and values are picked to need quoting. Written bare, the key with a dot and a
    // space would not come back as one name, and the literal holds a quote, a backslash and a tab
    // that must be escaped. The first record also covers an empty language list.
    ManagedLspManifest m{1,
                         {{"b", record({})},
                          {"a.b c", record({"python"}, {LiteralArgument{"quote \" and \\ and\ttab"}})},
                          {"Z", record({"rust", "cmake"}, {ManagedPathArgument{"tools/x"}})}}};
    auto text = serialize_managed_manifest(m);
    ASSERT_TRUE(text);
    auto back = parse_managed_manifest_toml(*text);
    ASSERT_TRUE(back) << *text;
    EXPECT_EQ(*back, m);
}

TEST(ManagedManifestWrite, RefusesPathsThatAreNotUtf8) {
    // Names of bytes on POSIX systems; on Windows, UTF-16 with half a surrogate pair.
    constexpr bool byte_names = std::is_same_v<fs::path::value_type, char>;
    // Both branches are compiled on each platform, but just the chosen one runs. The bytes 0xff
    // and 0xfe never occur in UTF-8, and half a surrogate pair has no UTF-8 form, so neither path
    // can be written as text.
    const fs::path bad = byte_names ? fs::path("bad\xff") : fs::path(L"bad\xD800");
    const fs::path worse = byte_names ? fs::path("bad\xfe") : fs::path(L"bad\xDC00");
    // The command and the value of a path argument are separate fields, so each gets a manifest of
    // its own. The second one has a valid command, which leaves the argument as the cause of its
    // error.
    ManagedLspManifest command{1, {{"x", {"1.0.0", {}, bad, {}}}}};
    ManagedLspManifest argument{1, {{"x", {"1.0.0", {}, "ok", {ManagedPathArgument{worse}}}}}};
    for (const auto& m : {command, argument})
        EXPECT_EQ(serialize_managed_manifest(m).error(), "path contains invalid UTF-8 characters");
}

// GoogleTest builds a new fixture for each test, so files do not carry over from one test to the
// next. The order of the members matters: paths is computed from data and cache, which have to be
// constructed before it.
struct ManifestFile : ::testing::Test {
    TempDir data;
    TempDir cache;
    ManagedLspPaths paths = managed_lsp_paths_under(data.path(), cache.path());
    // Creates the directory first, since the fixture only computes the paths. The relative name
    // has to agree with paths.manifest, or the loader would look at a different file.
    void write(std::string_view bytes) {
        fs::create_directories(paths.root);
        data.write("lsp/manifest.toml", bytes);
    }
};

TEST_F(ManifestFile, PathsAreUnderTheDataAndCacheDirectories) {
    EXPECT_EQ(paths.root, data / "lsp");
    EXPECT_EQ(paths.tools, data / "lsp/tools");
    EXPECT_EQ(paths.runtimes, data / "lsp/runtimes");
    EXPECT_EQ(paths.manifest, data / "lsp/manifest.toml");
    EXPECT_EQ(paths.cache_root, cache / "lsp");
}

// The result has two layers: the outer one tells whether loading worked, the inner one whether
// there is a manifest. Before the first write not even the lsp directory exists, and that still
// counts as success.
TEST_F(ManifestFile, MissingFileOrTreeMeansNothingInstalled) {
    auto none = load_managed_manifest(paths);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    write("schema_version = 1\n");
    auto some = load_managed_manifest(paths);
    ASSERT_TRUE(some && *some);
}

// The steps share one path, so their order matters: the directory has to go before a file can be
// written in its place, and each later write must replace the content of the one before.
TEST_F(ManifestFile, HostileFilesAreErrorsNotCrashes) {
    const std::string shown = paths.manifest.string();
    // A directory in the manifest's place.
    fs::create_directories(paths.manifest);
    auto dir = load_managed_manifest(paths);
    ASSERT_FALSE(dir);
    // Compares just the start, because the reason after the colon can differ between platforms.
    EXPECT_TRUE(dir.error().text().starts_with("could not read managed install manifest " + shown + ": "));
    fs::remove(paths.manifest);

    // Invalid UTF-8 is a read error, not a parse error.
    write("schema_version = 1\n# \xff\n");
    EXPECT_EQ(load_managed_manifest(paths).error().text(),
              "could not read managed install manifest " + shown + ": stream did not contain valid UTF-8");

    // 2 MiB of garbage: refused unread, over the size cap.
    std::string garbage(2u << 20, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast
    // keeps the low eight bits of each number.
    std::mt19937 rng(7);
    for (char& c : garbage) c = static_cast<char>(rng());
    write(garbage);
    EXPECT_TRUE(load_managed_manifest(paths).error().text().starts_with("could not read managed install manifest "));

    // Printable garbage under the cap: a parse error naming the file.
    write("this is = = not toml\n");
    EXPECT_TRUE(load_managed_manifest(paths).error().text().starts_with("could not parse managed install manifest " +
                                                                        shown + ": "));

    // Unknown keys are refused, not skipped.
    write("schema_version = 1\nsurprise = true\n");
    EXPECT_NE(load_managed_manifest(paths).error().text().find("unknown field `surprise`"), std::string::npos);
}

TEST_F(ManifestFile, UnreadableFileIsAReadError) {
    // Both skips guard the same assumption, that the system enforces the file's permissions.
    // Without them the load could succeed, and the last check would ask for an error that does not
    // exist.
    if (platform::test_support::process_is_privileged()) GTEST_SKIP() << "root reads files whatever their mode";
    if (platform::test_support::running_under_wine()) GTEST_SKIP() << "Wine does not enforce a file's access entries";
    write("schema_version = 1\n");
    ASSERT_TRUE(platform::test_support::make_unreadable(paths.manifest));

    // Checks the kind of error and not its text, so a refused open cannot pass as a parse failure.
    EXPECT_TRUE(std::holds_alternative<ManifestReadError>(load_managed_manifest(paths).error().detail));
}

}  // namespace
}  // namespace nembra::app
