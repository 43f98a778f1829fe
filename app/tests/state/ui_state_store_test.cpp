// The UI state and last positions across runs: damaged files give the defaults (with the
// entries that read) and a notice, and are never written over, saves go whole through the atomic writer, the path key names one
// file under every spelling, and the cursor, recent files and Markdown set follow their rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/ui_state_store.hpp"
#include "core/src/motion.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_text.hpp"
#include "platform/testing/fifos.hpp"
#include "platform/testing/symbolic_links.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::read_file;
using nembra::testing::TempDir;

// Puts a damaged file of the given kind at `path`; Unsupported where this system has no such entry.
using Made = std::expected<void, platform::IoError>;
using Damage = Made (*)(const TempDir&, const fs::path&);
// The temporary stream closes at the end of its statement, so the text is on disk before this
// returns. The empty result lets the text kinds share the Damage signature.
Made write_text(const fs::path& p, const std::string& text) {
    std::ofstream(p) << text;
    return {};
}
// Each maker runs twice in one directory, once for each of the two state files, so anything it
// creates beside p needs a name derived from p.
const struct {
    const char* name;
    Damage make;
} kDamaged[] = {
    {"directory", [](const TempDir&, const fs::path& p) -> Made {
         // The child keeps the directory non-empty, so a plain remove cannot clear it away.
         fs::create_directories(p / "inside");
         return {};
     }},
    {"fifo", [](const TempDir&, const fs::path& p) { return platform::test_support::make_fifo(p); }},
    {"link to a fifo",
     [](const TempDir& d, const fs::path& p) {
         // Gives ui_state.toml.fifo and last_positions.toml.fifo, so the second call does not
         // collide with the first.
         const fs::path fifo = d / (p.filename().string() + ".fifo");
         auto made = platform::test_support::make_fifo(fifo);
         // A failed fifo is passed on as it is, which lets the test recognise a system without
         // fifos.
         return made ? platform::test_support::make_symbolic_link(fifo, p) : made;
     }},
    {"dangling link",
     [](const TempDir& d, const fs::path& p) { return platform::test_support::make_symbolic_link(d / "nowhere", p); }},
    {"2 MiB of garbage", [](const TempDir&, const fs::path& p) { return write_text(p, std::string(2 << 20, '\x01')); }},
    {"over the read limit",
     [](const TempDir&, const fs::path& p) { return write_text(p, std::string(kUiStateReadLimit + 1, '#')); }},
    {"invalid UTF-8", [](const TempDir&, const fs::path& p) { return write_text(p, "# \xff\xfe\n"); }},
    {"an unknown enumeration word", [](const TempDir&, const fs::path& p) {
         // One text serves both files. Read as UI state, it has a good recent_files list beside a
         // bad word; read as positions, the table for /a has a line but no col, and the test
         // expects no position from it.
         return write_text(p, "recent_files = [\"/a\"]\nlog_filter = \"verbose\"\n[\"/a\"]\nline = 1\n");
     }},
};

// Describes an entry so that a change can be seen afterwards. symlink_status does not follow
// links, so a link counts as a link, and only regular files are opened, because reading a fifo
// could block. Anything else is reduced to its type number.
std::string shown_at(const fs::path& p) {
    fs::file_status s = fs::symlink_status(p);
    if (fs::is_regular_file(s)) return "file:" + read_file(p);
    return std::to_string(static_cast<int>(s.type()));
}

TEST(UiStateStore, DamagedFilesGiveTheDefaultsWithANoticeAndAreNeverWritten) {
    for (const auto& damage : kDamaged) {
        TempDir dir;
        // A kind this system cannot make is passed over.
        auto made = damage.make(dir, dir / "ui_state.toml");
        if (!made && platform::test_support::is_unsupported(made.error())) continue;
        ASSERT_TRUE(made) << damage.name << ": " << made.error().message;
        ASSERT_TRUE(damage.make(dir, dir / "last_positions.toml")) << damage.name;
        // Taken before the loads, so the comparison at the end covers both loading and saving.
        const std::string ui_before = shown_at(dir / "ui_state.toml");
        const std::string positions_before = shown_at(dir / "last_positions.toml");
        std::vector<std::string> notices;
        // Both loads append to the same list, so two notices mean one for each file.
        UiState ui = load_ui_state(dir.path(), &notices);
        EXPECT_TRUE(load_last_positions(dir.path(), &notices).empty()) << damage.name;
        // A dangling link counts as a file that is not there: the defaults come without a notice,
        // and the checks against writing are skipped for it below.
        const bool missing = std::string_view(damage.name) == "dangling link";
        EXPECT_EQ(notices.size(), missing ? 0u : 2u) << damage.name;
        // The recent files that read survive a bad value elsewhere in the file.
        EXPECT_EQ(ui.recent_files, std::string_view(damage.name) == "an unknown enumeration word"
                                       ? std::vector<std::string>{"/a"}
                                       : std::vector<std::string>{})
            << damage.name;
        // The list was checked above; with it emptied, one comparison covers all the other fields
        // against the defaults.
        ui.recent_files.clear();
        EXPECT_EQ(ui, UiState{}) << damage.name;
        if (missing) continue;
        // The values differ from what is on disk, so a save that went through would show in the
        // comparison below.
        save_ui_state(dir.path(), UiState{});
        save_last_positions(dir.path(), LastPositions{{"/new", {1, 1}}});
        EXPECT_EQ(shown_at(dir / "ui_state.toml"), ui_before) << damage.name;
        EXPECT_EQ(shown_at(dir / "last_positions.toml"), positions_before) << damage.name;
    }
    // Without a state directory the loads give the defaults.
    EXPECT_EQ(load_ui_state(std::nullopt), UiState{});
    EXPECT_TRUE(load_last_positions(std::nullopt).empty());
}

TEST(LastPositions, EntriesThatReadAreKeptAndTheFileIsNotWritten) {
    TempDir dir;
    // Three entries with the bad one in the middle, its line negative, so the test shows that
    // reading goes on after a failure.
    const std::string text = "[\"/a\"]\nline = 3\ncol = 1\n[\"/b\"]\nline = -1\ncol = 0\n[\"/c\"]\nline = 7\ncol = 2\n";
    const auto file = dir.write("last_positions.toml", text);
    std::vector<std::string> notices;
    EXPECT_EQ(load_last_positions(dir.path(), &notices), (LastPositions{{"/a", {3, 1}}, {"/c", {7, 2}}}));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with("could not read 1 of the 3 cursor positions in " + file.string())) << notices[0];
    EXPECT_TRUE(notices[0].ends_with("(the file is left as it is and not written this run)")) << notices[0];
    // Saving an empty map would wipe the entries if the file were written.
    save_last_positions(dir.path(), {});
    EXPECT_EQ(read_file(file), text);
}

TEST(LastPositions, TheFileKeepsTheMostRecentOnes) {
    TempDir dir;
    LastPositions positions;
    // Makes five entries more than the limit. The number is both the line and the stamp, except
    // that the first three have no stamp and so rank as the oldest.
    for (std::uint64_t i = 0; i < state::kLastPositionsLimit + 5; ++i)
        positions[fmt::format("/f{:05}", i)] = LastPosition{i, 0, i < 3 ? std::nullopt : std::optional<std::uint64_t>(i)};
    save_last_positions(dir.path(), positions);
    const LastPositions kept = load_last_positions(dir.path());
    EXPECT_EQ(kept.size(), state::kLastPositionsLimit);
    // The three never stamped and the two oldest stamped go.
    for (const char* gone : {"/f00000", "/f00001", "/f00002", "/f00003", "/f00004"}) EXPECT_FALSE(kept.contains(gone));
    // The oldest entry that still fits: with the limit exceeded by five, numbers 0 to 4 go and 5
    // stays. Its stamp also has to survive the round trip.
    EXPECT_EQ(kept.at("/f00005"), (LastPosition{5, 0, 5}));
    EXPECT_TRUE(kept.contains(fmt::format("/f{:05}", state::kLastPositionsLimit + 4)));
}

TEST(UiStateStore, SavesAreWholeAndReadBack) {
    TempDir dir;
    UiState ui;
    ui.recent_files = {"/a", "/b"};
    ui.markdown_rendered_files = {"/r.md"};
    ui.format_on_save = true;
    ui.cursor_line_enabled = true;
    // The second key holds a two-byte character, and its position is the very start of a file,
    // which must be stored like any other.
    const LastPositions positions{{"/a", {299, 4}}, {"/h\xc3\xa9/b", {0, 0}}};
    save_ui_state(dir.path(), ui);
    save_last_positions(dir.path(), positions);
    EXPECT_EQ(load_ui_state(dir.path()), ui);
    EXPECT_EQ(load_last_positions(dir.path()), positions);
    std::vector<std::string> names;  // and no temporary left beside them
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"last_positions.toml", "ui_state.toml"}));

    // A state directory that cannot be made, or a file that is a directory: nothing happens.
    dir.write("blocker", "");
    // The parent is a regular file, so no directory can be created below it.
    save_ui_state(dir / "blocker" / "state", ui);
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "sub" / "ui_state.toml");
    save_ui_state(dir / "sub", ui);
    EXPECT_TRUE(fs::is_directory(dir / "sub" / "ui_state.toml"));
    save_ui_state(std::nullopt, ui);
}

TEST(PathKey, OneFileUnderEverySpelling) {
    TempDir dir;
    const auto file = dir.write("notes.txt", "x");
    fs::create_directory(dir / "sub");
    const std::string key = last_position_key_for_path(file);
    // An existing file's key is its resolved path, so this equality also relies on the temporary
    // directory's own path containing no links.
    EXPECT_EQ(key, platform::path_text(file));
    // The directory sub was created above because a path through it resolves only when it exists.
    EXPECT_EQ(last_position_key_for_path(dir / "sub" / ".." / "notes.txt"), key);
    if (platform::test_support::symbolic_links_available()) {
        ASSERT_TRUE(platform::test_support::make_symbolic_link(file, dir / "link.txt"));
        EXPECT_EQ(last_position_key_for_path(dir / "link.txt"), key);
    }
    // Joined as text so that the doubled separator reaches the function as written.
    EXPECT_EQ(last_position_key_for_path(platform::path_text(dir.path()) + "//notes.txt"), key);
    // A file that does not exist keeps the caller's spelling, relative or not; bad bytes are
    // replaced (names of bytes only: Windows names are UTF-16 text).
    EXPECT_EQ(last_position_key_for_path("rel/new.txt"), "rel/new.txt");
    // Paths hold plain chars on POSIX systems, where a name can contain a byte that is not UTF-8.
    // The byte FF is expected to come back as U+FFFD, which is EF BF BD in UTF-8.
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        EXPECT_EQ(last_position_key_for_path(dir / "new\xff.txt"), (dir / "new\xEF\xBF\xBD.txt").string());
    }
}

TEST(LastPositions, RestoreClampsLineAndColumn) {
    std::string ten_lines;
    for (int k = 0; k < 10; ++k) ten_lines += "line" + std::to_string(k) + "\n";
    // Dropping the final line feed leaves exactly ten lines, 0 to 9, with no empty line after
    // them, so a stored line of 500 is clamped to 9.
    ten_lines.pop_back();
    const struct {
        const char* text;
        LastPosition stored;
        std::uint64_t line, col;
    } cases[] = {
        {ten_lines.c_str(), {500, 0}, 9, 0},
        {ten_lines.c_str(), {3, 2}, 3, 2},
        {"ab\nh\xc3\xa9llo\n", {1, 80}, 1, 4},  // the last grapheme, line ending excluded
        {"", {7, 7}, 0, 0},
    };
    for (const auto& c : cases) {
        core::Buffer buffer(c.text);
        // No such file exists, so the key is the path as spelled here and matches the map's key
        // without touching the disk.
        buffer.path = "/nowhere/file.txt";
        core::Cursor cursor;
        restore_last_position(cursor, buffer, {{"/nowhere/file.txt", c.stored}});
        const core::LineCol at = core::cursor_line_col(cursor, buffer);
        EXPECT_EQ(at.line, core::LineIndex{c.line}) << c.text;
        // Columns count graphemes from zero: héllo has five, so a stored column of 80 becomes 4,
        // on the last letter and not after it.
        EXPECT_EQ(at.col, core::GraphemeColumn{c.col}) << c.text;
    }
    core::Buffer scratch("a\nb\n");
    core::Cursor cursor;
    // A buffer without a path must not pick up an entry stored under the empty key, so the cursor
    // stays at byte 0.
    restore_last_position(cursor, scratch, {{"", {1, 0}}});
    EXPECT_EQ(cursor.byte.value(), 0u);
    core::Buffer unknown("a\nb\n");
    unknown.path = "/nowhere/other.txt";
    // The buffer has a path but the map holds no entry for it, so the cursor stays where it was.
    restore_last_position(cursor, unknown, {{"/nowhere/file.txt", {1, 0}}});
    EXPECT_EQ(cursor.byte.value(), 0u);
}

TEST(RecentFiles, PushMovesTheKeyFirstAndBoundsTheList) {
    std::vector<std::string> many;
    for (int k = 0; k < 60; ++k) many.push_back("/f" + std::to_string(k));
    const std::vector<std::string> fifty(many.begin(), many.begin() + 50);
    // The pushed key moves to the front, all its earlier copies go, and the others keep their
    // order. rel/x names no existing file, so it is stored as given.
    const struct {
        std::vector<std::string> before;
        const char* pushed;
        std::vector<std::string> after;
    } cases[] = {
        {{"/a", "/b", "/c"}, "/b", {"/b", "/a", "/c"}},
        {{"/a", "/b", "/a"}, "/a", {"/a", "/b"}},
        {{}, "rel/x", {"rel/x"}},
    };
    for (const auto& c : cases) {
        auto list = c.before;
        push_recent_file(list, c.pushed);
        EXPECT_EQ(list, c.after) << c.pushed;
    }
    auto list = fifty;
    push_recent_file(list, "/new");
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front(), "/new");
    // The new entry takes the first place, /f0 to /f48 follow, and /f49 drops off the end.
    EXPECT_EQ(list.back(), "/f48");
    list = many;  // a longer list read from the file is cut at the next push
    push_recent_file(list, "/f0");
    EXPECT_EQ(list.size(), 50u);
}

TEST(MarkdownRendered, ToggleKeysAndFailures) {
    TempDir dir;
    const auto file = dir.write("notes.md", "# t\n");
    const bool links = platform::test_support::symbolic_links_available().has_value();
    if (links) {
        ASSERT_TRUE(platform::test_support::make_symbolic_link(file, dir / "link.md"));
    }
    core::Buffer buffer("# t\n");
    // A roundabout spelling of notes.md. The key is looked up at the first toggle, by which time
    // sub exists.
    buffer.path = dir / "sub" / ".." / "notes.md";
    fs::create_directory(dir / "sub");
    core::Buffer via_link("# t\n");
    // Set even where links are unavailable; the buffer is used only under the links check below.
    via_link.path = dir / "link.md";

    MarkdownRenderState state;
    // The value returned is the new state: true means the file is now shown rendered.
    EXPECT_EQ(toggle_markdown_rendered_file(state, buffer), true);
    // The list holds the resolved path, not the spelling through sub.
    EXPECT_EQ(markdown_rendered_list(state), std::vector<std::string>{platform::path_text(file)});
    if (links) {
        EXPECT_TRUE(is_markdown_rendered_file(state, via_link));
        // The link resolves to the same key, so this toggle removes the entry that was added
        // through the other buffer.
        EXPECT_EQ(toggle_markdown_rendered_file(state, via_link), false);
    } else {
        EXPECT_EQ(toggle_markdown_rendered_file(state, buffer), false);
    }
    EXPECT_TRUE(state.files.empty());

    core::Buffer scratch("# t\n");
    auto no_path = toggle_markdown_rendered_file(state, scratch);
    ASSERT_FALSE(no_path);
    // The flag separates a buffer that has no path from a path whose file cannot be found, the
    // case that follows.
    EXPECT_TRUE(no_path.error().no_path);
    core::Buffer deleted("# t\n");
    deleted.path = dir / "gone.md";
    auto gone = toggle_markdown_rendered_file(state, deleted);
    ASSERT_FALSE(gone);
    EXPECT_FALSE(gone.error().no_path);
    // The system's own words for a missing file ("No such file or directory (os error 2)" on Linux).
    const auto missing = platform::open_existing_nofollow(dir / "gone.md", platform::OpenAccess::Read,
                                                          platform::LinkRule::FinalComponent);
    ASSERT_FALSE(missing);
    EXPECT_EQ(gone.error().text, missing.error().text());
    // A failed toggle must leave the set as it was.
    EXPECT_FALSE(is_markdown_rendered_file(state, deleted));
    EXPECT_TRUE(state.files.empty());

    // Loaded from the UI state's list; the key of a path is looked up once.
    MarkdownRenderState loaded = markdown_render_state_from({platform::path_text(file), platform::path_text(file)});
    // The same path listed twice becomes a single entry.
    EXPECT_EQ(loaded.files.size(), 1u);
    // This call has to come before the removal below: it looks up the buffer's key while the file
    // still exists.
    EXPECT_TRUE(is_markdown_rendered_file(loaded, buffer));
    fs::remove(file);
    // The answer relies on the remembered key. A fresh lookup would find no file and keep the
    // spelling through sub, which is not in the set.
    EXPECT_TRUE(is_markdown_rendered_file(loaded, buffer));
}

}  // namespace
}  // namespace nembra::app
