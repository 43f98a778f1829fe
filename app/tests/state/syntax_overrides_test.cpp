// Syntax overrides across runs: the load's warnings and limits, the conversion of entries,
// and `set_syntax_override`, which writes the whole map at once and leaves it unchanged when
// it cannot.

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "app/src/state/syntax_overrides.hpp"
#include "app/tests/state/raw_path_forms.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Language;
using nembra::testing::read_file;
using nembra::testing::TempDir;

// Matches the writer's layout byte for byte, which the tests that compare whole files rely on. The
// arguments go in swapped, syntax first. Nothing is escaped, so neither may contain a double quote
// or a backslash.
std::string entry(std::string_view name, std::string_view syntax) {
    return fmt::format("[[entries]]\nsyntax = \"{}\"\n\n[entries.filename]\nutf8 = \"{}\"\n", syntax, name);
}

// A document of exactly `size` bytes holding one entry, padded by a comment.
std::string document_of_size(std::size_t size) {
    // The entry and the "#" take 64 bytes, and the final newline one more, so a size of 65,536
    // gets 65,471 filler characters. The size must be at least 65: below that the unsigned
    // subtraction wraps round to a huge count.
    std::string text = entry("a.txt", "rust") + "#";
    text += std::string(size - text.size() - 1, 'x') + "\n";
    return text;
}

// One bad entry costs only that entry, while a file that is too large, unreadable or malformed
// yields a warning for the whole file.
TEST(SyntaxOverrides, LoadWarningsAndLimits) {
    TempDir dir;
    const fs::path file = dir / "syntax_overrides.toml";
    const std::string shown = file.string();
    // Two rows carry more than their names say. `notes.txt` is listed twice and the later entry
    // wins, giving plain text. In the last row each platform can use just one of the two names,
    // "a" from 16-bit units or "b\xff" from bytes, so one entry loads and the other is warned
    // about.
    const struct {
        const char* name;
        std::string content;  // empty: no file
        SyntaxOverrideMap overrides;
        std::vector<std::string> warnings;
    } cases[] = {
        {"no file", "", {}, {}},
        {"only a comment", "# nothing\n", {}, {}},
        {"exactly 64 KiB", document_of_size(65'536), {{"a.txt", Language::Rust}}, {}},
        {"one byte over", document_of_size(65'537), {}, {"syntax override state at " + shown + " exceeds the 64 KiB limit"}},
        {"invalid UTF-8", "# \xff\n", {}, {"could not read syntax overrides at " + shown + ": stream did not contain valid UTF-8"}},
        {"unknown and case-sensitive syntaxes",
         entry("build.gradle", "cobol") + entry("Cargo.lock", "Rust") + entry("notes.txt", "markdown") +
             entry("notes.txt", "text") + entry("Makefile.inc", "python"),
         {{"notes.txt", Language::PlainText}, {"Makefile.inc", Language::Python}},
         {"syntax override for build.gradle names unknown syntax \"cobol\"; entry ignored",
          "syntax override for Cargo.lock names unknown syntax \"Rust\"; entry ignored"}},
        {"a name in another platform's form",
         "[[entries]]\nsyntax = \"rust\"\n[entries.filename]\nwindows_wide = [97]\n"
         "[[entries]]\nsyntax = \"rust\"\n[entries.filename]\nunix_bytes = [98, 255]\n",
         {{testing::wide_names ? std::string("a") : std::string("b\xff"), Language::Rust}},
         {"syntax override has an invalid filename; entry ignored"}},
    };
    for (const auto& c : cases) {
        // Clears the previous case's file; the row without content depends on it, as nothing is
        // written for that one.
        fs::remove(file);
        if (!c.content.empty()) dir.write("syntax_overrides.toml", c.content);
        LoadedSyntaxOverrides loaded = load_syntax_overrides(dir.path());
        EXPECT_EQ(loaded.overrides, c.overrides) << c.name;
        // The last warning also says the file is kept as it is.
        std::vector<std::string> expected = c.warnings;
        if (!expected.empty()) expected.back() += " (the file is left as it is and not written this run)";
        EXPECT_EQ(loaded.warnings, expected) << c.name;
    }

    fs::remove(file);
    // This is valid TOML of the wrong type, a number where a list belongs. Only the start of the
    // message is compared, because the parser's own wording follows it.
    dir.write("syntax_overrides.toml", "entries = 5\n");
    auto parse = load_syntax_overrides(dir.path());
    ASSERT_EQ(parse.warnings.size(), 1u);
    EXPECT_TRUE(parse.warnings[0].starts_with("could not parse syntax overrides at " + shown + ": ")) << parse.warnings[0];

    // A directory and a FIFO are refused when opened, never read.
    fs::remove(file);
    fs::create_directory(file);
    auto directory = load_syntax_overrides(dir.path());
    ASSERT_EQ(directory.warnings.size(), 1u);
    EXPECT_TRUE(directory.warnings[0].starts_with("could not read syntax overrides at " + shown + ": "));
    fs::remove(file);
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a load that
    // did not refuse it would hang the test.
    NEMBRA_ASSERT_OR_SKIP(platform::test_support::make_fifo(file));

    EXPECT_EQ(load_syntax_overrides(dir.path()).warnings.size(), 1u);

    // Without a directory there is no file to speak of, so the warning comes without the note
    // about leaving it as it is.
    EXPECT_EQ(load_syntax_overrides(std::nullopt).warnings, std::vector<std::string>{"platform state directory is unavailable"});
}

// The limit counts entries looked at, not entries accepted. The first 1024 are unusable and give
// one warning each, and the valid `last.txt` in place 1025 is still ignored. With the warning
// about the limit, which comes first, that makes 1025.
TEST(SyntaxOverrides, OnlyTheFirst1024EntriesAreConsidered) {
    state::PersistedSyntaxOverrides document;
    for (int k = 0; k < 1024; ++k) document.entries.push_back({{}, "rust"});  // no usable name
    document.entries.push_back({state::persisted_path_from_path("last.txt"), "rust"});
    LoadedSyntaxOverrides loaded = build_syntax_override_map(document);
    EXPECT_TRUE(loaded.overrides.empty());
    ASSERT_EQ(loaded.warnings.size(), 1025u);
    EXPECT_EQ(loaded.warnings[0], "syntax override state has more than 1024 entries; extras were ignored");
    EXPECT_EQ(loaded.warnings[1], "syntax override has an invalid filename; entry ignored");
}

// Only the last part of the path becomes the key, so a choice made in one directory holds in all
// others.
TEST(SyntaxOverrides, SetWritesTheWholeMapSorted) {
    TempDir dir;
    SyntaxOverrideMap overrides;
    ASSERT_TRUE(set_syntax_override(overrides, "/a/notes.txt", Language::Markdown, dir.path()));
    ASSERT_TRUE(set_syntax_override(overrides, "/b/Dockerfile", Language::PlainText, dir.path()));
    ASSERT_TRUE(set_syntax_override(overrides, "/c/build.gradle", Language::Groovy, dir.path()));
    // The order is by byte value, not by insertion or alphabet: the capital D sorts before the
    // small b.
    EXPECT_EQ(read_file(dir / "syntax_overrides.toml"),
              entry("Dockerfile", "text") + "\n" + entry("build.gradle", "groovy") + "\n" + entry("notes.txt", "markdown"));
    EXPECT_EQ(load_syntax_overrides(dir.path()).overrides, overrides);

    // Clearing a name without an entry still rewrites the file from the map.
    fs::remove(dir / "syntax_overrides.toml");
    // The file was just removed, so finding the full map on disk again proves that this call wrote
    // it, although the map did not change.
    ASSERT_TRUE(set_syntax_override(overrides, "/x/other.txt", std::nullopt, dir.path()));
    EXPECT_EQ(load_syntax_overrides(dir.path()).overrides, overrides);
    ASSERT_TRUE(set_syntax_override(overrides, "/a/notes.txt", std::nullopt, dir.path()));
    EXPECT_FALSE(overrides.contains("notes.txt"));

    // Lookup goes by exact file name, case included. `language_for_path` prefers an override and
    // otherwise goes by the path, as for `main.rs`, which has no entry.
    EXPECT_EQ(syntax_override_for_path(overrides, "/anywhere/build.gradle"), Language::Groovy);
    EXPECT_EQ(syntax_override_for_path(overrides, "/anywhere/Build.gradle"), std::nullopt);
    EXPECT_EQ(language_for_path(overrides, "/q/Dockerfile"), Language::PlainText);
    EXPECT_EQ(language_for_path(overrides, "/q/main.rs"), Language::Rust);
}

// Goes through each way a change is refused and checks that the caller's map, which is edited in
// place, ends with its old content.
TEST(SyntaxOverrides, FailuresLeaveTheMapAsItWas) {
    TempDir dir;
    SyntaxOverrideMap overrides{{"lib.rs", Language::Rust}};
    // None of these paths names a file. "/a/.." needs care, since the standard library reports
    // ".." as its file name.
    for (const char* path : {"/", "/a/..", ""}) {
        auto refused = set_syntax_override(overrides, path, Language::Rust, dir.path());
        ASSERT_FALSE(refused) << path;
        EXPECT_EQ(refused.error(), "buffer path has no file name");
    }

    // The state directory cannot be made: the old choice comes back and a new name goes again.
    dir.write("blocker", "");
    // A directory cannot be created beneath a regular file, so this fails whatever permissions the
    // test runs with.
    const fs::path unwritable = dir / "blocker" / "state";
    auto changed = set_syntax_override(overrides, "/src/lib.rs", Language::Python, unwritable);
    ASSERT_FALSE(changed);
    EXPECT_TRUE(changed.error().starts_with("could not create workspace state directory ")) << changed.error();
    // Together with the call above, these cover the three kinds of change to undo: a replaced
    // value, an added name and a removed one.
    EXPECT_FALSE(set_syntax_override(overrides, "/src/new.txt", Language::Python, unwritable));
    EXPECT_FALSE(set_syntax_override(overrides, "/src/lib.rs", std::nullopt, unwritable));
    EXPECT_EQ(overrides, (SyntaxOverrideMap{{"lib.rs", Language::Rust}}));
    EXPECT_EQ(set_syntax_override(overrides, "/src/new.txt", Language::Python, std::nullopt).error(),
              "platform state directory is unavailable");
    EXPECT_EQ(overrides.size(), 1u);

    SyntaxOverrideMap full;
    // Fills the map to the limit with f0 to f1023. A new name is then refused before anything is
    // written, while f7 can still change, because replacing an entry does not make the map grow.
    for (int k = 0; k < 1024; ++k) full.emplace("f" + std::to_string(k), Language::Json);
    auto over = set_syntax_override(full, "/x/one-more", Language::Json, dir.path());
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), "syntax override limit of 1024 entries reached");
    EXPECT_EQ(full.size(), 1024u);
    EXPECT_FALSE(fs::exists(dir / "syntax_overrides.toml"));
    EXPECT_TRUE(set_syntax_override(full, "/x/f7", Language::Yaml, dir.path()));
    EXPECT_EQ(full.at("f7"), Language::Yaml);
}

}  // namespace
}  // namespace nembra::app
