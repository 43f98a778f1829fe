// The writers of every state file: the fixed layout, the quoting of strings and keys, their
// errors, and the round trips (a value written and read back is the same value; the writer's
// own output read and written again is the same bytes).

#include <gtest/gtest.h>

#include "app/src/state/last_positions_file.hpp"
#include "app/src/state/syntax_overrides_file.hpp"
#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app::state {
namespace {

// Builds a path that carries only the text form. The second slot holds raw bytes and the third
// 16-bit units; both stay unset, so the layouts below show a single `utf8` key for such a path.
PersistedPath utf8(std::string text) { return {std::move(text), std::nullopt, std::nullopt}; }

// Text that exercises every quoting form.
const std::vector<std::string> kAwkwardTexts = {
    "",  "plain", "tab\there", "say \"hi\"", "C:\\src\\editor", "it's \"both\"", "back\\slash 'and' quote",
    "two\nlines", "two\nlines \"\"\" quoted", "ctl\x01" "char", "del\x7f", "all\\ \" ' \"\"\" ''' \n\r\t end\"",
    "\"\"", "ends with quote\"", "'''", "\xF0\x9F\x98\x80 emoji",
};

// Gives the five position numbers consecutive, distinct values, so two swapped fields show up as a
// difference: `leaf(path, 10)` holds 10, 11, 12, 13 and 14. Callers space their start values ten
// apart, so numbers from two leaves never coincide either.
WorkspaceSessionNode leaf(PersistedPath path, std::uint64_t n) { return {WorkspaceSessionLeaf{std::move(path), n, n + 1, n + 2, n + 3, n + 4}}; }

// Fills the profile with values that are hard to write: quotes and newlines in queries, the ends
// of number ranges, and paths in each of their three forms. A field added to the profile needs a
// telling value here, or the round trip only sees its default.
WorkspaceProfile full_profile() {
    WorkspaceProfile p;
    p.version = 1;
    p.picker_queries = {"buf \"q\"", "diag", "it's\\", "grep\nline"};
    p.grep_options = {true, false, true, false};
    p.preview_splits = {0, 65535, 1000};
    p.file_picker_scope = FilePickerScope::OpenBuffers;
    p.explorer = {true, ExplorerSurface::Workspaces, utf8("/home/me/src")};
    // One path may carry two forms at once: bytes 47 and 108 spell the same "/l" as the text, and
    // both must come back. The other directory is unset, which has to stay different from an empty
    // path.
    p.commander = {PersistedPath{"/l", std::vector<std::uint8_t>{47, 108}, std::nullopt}, std::nullopt, CommanderSide::Right};
    p.format_on_save = false;
    p.recent_files = {utf8("/a"), utf8("/b c")};
    p.markdown_rendered_files = {};
    p.spell_words = kAwkwardTexts;
    // The byte 0xff cannot occur in UTF-8, so the second path has no text form and can only
    // survive as bytes.
    p.breakpoints = {{utf8("/a"), 3}, {PersistedPath{std::nullopt, std::vector<std::uint8_t>{0x2f, 0xff}, std::nullopt}, 9}};
    // Nests a split inside a split, so the recursive part of the format is covered. Each split has
    // one weight per child: three for the outer one, two for the inner. The weights include 0 and
    // 4294967295, the largest 32-bit value. The last leaf's path ends in 0xd800, half of a
    // surrogate pair, which has no UTF-8 form and so is kept as 16-bit units.
    p.session = WorkspaceSession{
        2,
        {utf8("/a"), utf8("/b")},
        {WorkspaceSessionSplit{WorkspaceSplitDirection::Vertical,
                               {1, 4294967295u, 0},
                               {leaf(utf8("/a"), 0),
                                {WorkspaceSessionSplit{WorkspaceSplitDirection::Horizontal, {2, 3}, {leaf(utf8("/b"), 10), leaf(utf8("/c"), 20)}}},
                                leaf(PersistedPath{std::nullopt, std::nullopt, std::vector<std::uint16_t>{67, 0xd800}}, 30)}}}};
    return p;
}

// The counterpart of `full_profile` for the UI state, where the explorer and commander settings
// are flat fields and recent files are plain strings rather than paths with three forms.
UiState full_ui_state() {
    UiState s;
    s.picker_queries = {"pal", "buf", "", "f'''", "g"};
    s.debug_attach_profile = "attach";
    s.debug_start_profile = "start \"x\"";
    s.grep_options = {false, true, false, true};
    s.preview_splits = {1, 2, 3};
    s.file_picker_scope = FilePickerScope::RepositoryRoot;
    s.explorer_preview_enabled = true;
    s.explorer_surface = ExplorerSurface::Git;
    s.explorer_directory = utf8("/e");
    // Both forms are present but empty. They must be read back as present, since an empty string
    // or list compares unequal to an unset one.
    s.commander_right_directory = PersistedPath{"", std::nullopt, std::vector<std::uint16_t>{}};
    s.commander_focused = CommanderSide::Right;
    s.format_on_save = true;
    s.cursor_line_enabled = true;
    s.log_filter = LogFilter::Error;
    s.recent_files = {"/r1", "C:\\r2"};
    s.markdown_rendered_files = {"/m.md"};
    return s;
}

// Compares twice: the value read back against the input, and the second text against the first.
// The second check catches output that varies for equal values. The fatal assertions guard the
// dereferences after them, but they leave only this helper, so the calling test goes on with its
// next record. Failures are reported at lines in here, which is why the text is printed with them.
template <typename T, typename Parse, typename Serialize>
void expect_round_trips(const T& value, Parse parse, Serialize serialize) {
    auto text = serialize(value);
    ASSERT_TRUE(text) << text.error();
    auto back = parse(*text);
    ASSERT_TRUE(back) << render_toml_document_error(back.error()) << "\n" << *text;
    EXPECT_EQ(*back, value) << *text;
    auto again = serialize(*back);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *text);
}

// Takes each record first with its defaults, where unset fields and empty lists matter, then with
// awkward content.
TEST(StateWriters, EveryRecordRoundTrips) {
    expect_round_trips(WorkspaceCatalog{}, parse_workspace_catalog_toml, serialize_workspace_catalog_document);
    WorkspaceCatalog catalog{1, "editor", {{"editor", "the \"editor\"", utf8("C:\\src\\editor")},
                                           {"docs", "docs\tand more", PersistedPath{"/d", std::vector<std::uint8_t>{1, 2}, std::nullopt}}}};
    expect_round_trips(catalog, parse_workspace_catalog_toml, serialize_workspace_catalog_document);

    expect_round_trips(WorkspaceProfile{}, parse_workspace_profile_toml, serialize_workspace_profile_document);
    expect_round_trips(full_profile(), parse_workspace_profile_toml, serialize_workspace_profile_document);

    expect_round_trips(UiState{}, parse_ui_state_toml, serialize_ui_state);
    expect_round_trips(full_ui_state(), parse_ui_state_toml, serialize_ui_state);

    LastPositions positions;
    for (const auto& key : kAwkwardTexts) positions[key] = {key.size(), 7};
    // The number is 2^63 - 1, the largest signed 64-bit integer and so the largest the writer
    // accepts. The key has the same digits but must remain a string.
    positions["9223372036854775807"] = {9223372036854775807u, 0};
    expect_round_trips(LastPositions{}, parse_last_positions_toml, serialize_last_positions_document);
    expect_round_trips(positions, parse_last_positions_toml, serialize_last_positions_document);

    PersistedSyntaxOverrides overrides;
    // Uses each text as file name and as syntax name. The parser takes any string for the syntax;
    // whether it names a known language is decided later, when the override map is built.
    for (const auto& name : kAwkwardTexts) overrides.entries.push_back({utf8(name), name});
    expect_round_trips(PersistedSyntaxOverrides{}, parse_syntax_overrides_toml, serialize_syntax_overrides);
    expect_round_trips(overrides, parse_syntax_overrides_toml, serialize_syntax_overrides);
}

// Pins the exact bytes. Plain keys have to precede the nested `root` table, because in TOML a key
// belongs to the last header above it: `name` written after `[workspaces.root]` would become part
// of the root.
TEST(StateWriters, CatalogLayout) {
    WorkspaceCatalog catalog{1, "editor", {{"editor", "editor", utf8("C:\\src\\editor")}, {"docs", "docs", utf8("D:\\docs")}}};
    EXPECT_EQ(serialize_workspace_catalog_document(catalog).value(),
              "version = 1\n"
              "active_workspace_id = \"editor\"\n"
              "\n"
              "[[workspaces]]\n"
              "id = \"editor\"\n"
              "name = \"editor\"\n"
              "\n"
              "[workspaces.root]\n"
              "utf8 = 'C:\\src\\editor'\n"
              "\n"
              "[[workspaces]]\n"
              "id = \"docs\"\n"
              "name = \"docs\"\n"
              "\n"
              "[workspaces.root]\n"
              "utf8 = 'D:\\docs'\n");
    // With no workspaces there is no `[[workspaces]]` header to write, so an inline empty list
    // stands in. The unset active id leaves no line at all.
    EXPECT_EQ(serialize_workspace_catalog_document(WorkspaceCatalog{}).value(), "version = 1\nworkspaces = []\n");
}

// Pins the nesting of a session. Each `[session.root.state.children.state]` header refers to the
// latest `[[session.root.state.children]]` above it, so a leaf's tables must follow its own header
// before the next leaf begins. Unset values, such as `format_on_save` and the directories, leave
// no key. The one-item word list stays on one line, while the two weights take a line each.
TEST(StateWriters, ProfileSessionLayout) {
    WorkspaceProfile p;
    p.spell_words = {"one"};
    p.session = WorkspaceSession{1, {}, {WorkspaceSessionSplit{WorkspaceSplitDirection::Vertical, {1, 1},
                                                                {{WorkspaceSessionLeaf{utf8("C:\\src\\editor\\readme.md"), 0, 0, 0, 0, 0}},
                                                                 {WorkspaceSessionLeaf{utf8("/b"), 5, 6, 7, 8, 9}}}}}};
    EXPECT_EQ(serialize_workspace_profile_document(p).value(),
              "version = 1\n"
              "file_picker_scope = \"launch_directory\"\n"
              "recent_files = []\n"
              "markdown_rendered_files = []\n"
              "spell_words = [\"one\"]\n"
              "breakpoints = []\n"
              "\n[picker_queries]\nbuffer_picker = \"\"\ndiagnostics = \"\"\nfile_picker = \"\"\ngrep = \"\"\n"
              "\n[grep_options]\ncase_sensitive = false\nwhole_word = false\nshow_ignored = false\nrecursive = true\n"
              "\n[preview_splits]\ncommander = 500\ngrep = 400\ndiagnostics = 450\n"
              "\n[explorer]\npreview_enabled = false\nsurface = \"commander\"\n"
              "\n[commander]\nfocused = \"left\"\n"
              "\n[session]\nfocused_leaf_index = 1\nopen_files = []\n"
              "\n[session.root]\nkind = \"split\"\n"
              "\n[session.root.state]\ndirection = \"vertical\"\nweights = [\n    1,\n    1,\n]\n"
              "\n[[session.root.state.children]]\nkind = \"leaf\"\n"
              "\n[session.root.state.children.state]\ncursor_line = 0\ncursor_col = 0\nviewport_scroll_top = 0\n"
              "viewport_scroll_top_visual_row = 0\nviewport_scroll_left = 0\n"
              "\n[session.root.state.children.state.file_path]\nutf8 = 'C:\\src\\editor\\readme.md'\n"
              "\n[[session.root.state.children]]\nkind = \"leaf\"\n"
              "\n[session.root.state.children.state]\ncursor_line = 5\ncursor_col = 6\nviewport_scroll_top = 7\n"
              "viewport_scroll_top_visual_row = 8\nviewport_scroll_left = 9\n"
              "\n[session.root.state.children.state.file_path]\nutf8 = \"/b\"\n");
}

// Pins the order and the default values of the keys, then checks how a sparse document is filled
// in.
TEST(StateWriters, DefaultUiStateLayout) {
    EXPECT_EQ(serialize_ui_state(UiState{}).value(),
              "debug_attach_profile = \"\"\n"
              "debug_start_profile = \"\"\n"
              "file_picker_scope = \"launch_directory\"\n"
              "explorer_preview_enabled = false\n"
              "explorer_surface = \"commander\"\n"
              "commander_focused = \"left\"\n"
              "cursor_line_enabled = false\n"
              "log_filter = \"all\"\n"
              "recent_files = []\n"
              "markdown_rendered_files = []\n"
              "\n[picker_queries]\npalette = \"\"\nbuffer_picker = \"\"\ndiagnostics = \"\"\nfile_picker = \"\"\ngrep = \"\"\n"
              "\n[grep_options]\ncase_sensitive = false\nwhole_word = false\nshow_ignored = false\nrecursive = true\n"
              "\n[preview_splits]\ncommander = 500\ngrep = 400\ndiagnostics = 450\n");
    // The surface name "explorer" is accepted on reading but comes out as "commander". Keys
    // missing from the input are written with their defaults. An explicit `format_on_save = false`
    // is kept in its fixed place, whereas the unset value in the default layout above has no line.
    auto older = parse_ui_state_toml("explorer_surface = \"explorer\"\nformat_on_save = false\n");
    ASSERT_TRUE(older);
    std::string written = serialize_ui_state(*older).value();
    EXPECT_NE(written.find("explorer_surface = \"commander\"\n"), std::string::npos);
    EXPECT_NE(written.find("commander_focused = \"left\"\nformat_on_save = false\ncursor_line_enabled"), std::string::npos);
}

// Covers the edges of the short formats: empty documents, blank lines between tables but none at
// the start, and long number lists.
TEST(StateWriters, SmallDocumentLayouts) {
    EXPECT_EQ(serialize_syntax_overrides({}).value(), "entries = []\n");
    EXPECT_EQ(serialize_syntax_overrides({{{utf8("a.txt"), "rust"}, {utf8("b"), "text"}}}).value(),
              "[[entries]]\nsyntax = \"rust\"\n\n[entries.filename]\nutf8 = \"a.txt\"\n"
              "\n[[entries]]\nsyntax = \"text\"\n\n[entries.filename]\nutf8 = \"b\"\n");
    // Each position is a section of its own with no list around them, so an empty map gives an
    // empty text.
    EXPECT_EQ(serialize_last_positions_document({}).value(), "");
    EXPECT_EQ(serialize_last_positions_document({{"C:\\a.txt", {3, 0}}}).value(), "['C:\\a.txt']\nline = 3\ncol = 0\n");
    WorkspaceProfile wide;
    // The parentheses matter: they make twelve copies of 55296, where braces would make a list of
    // the two numbers 12 and 55296.
    wide.explorer.directory = PersistedPath{std::nullopt, std::nullopt, std::vector<std::uint16_t>(12, 55296)};
    std::string text = serialize_workspace_profile_document(wide).value();
    std::string expected_wide = "[explorer.directory]\nwindows_wide = [\n";
    // Each number gets its own line and a trailing comma; a long list is not packed into rows.
    for (int i = 0; i < 12; ++i) expected_wide += "    55296,\n";
    expected_wide += "]\n";
    EXPECT_NE(text.find(expected_wide), std::string::npos) << text;
}

TEST(StateWriters, QuotesStringsAndKeysInTheFirstFormThatFits) {
    struct Case {
        std::string text;
        std::string value;  // as written after "k = "
        std::string key;    // the text as a section key of last_positions.toml
    };
    // A plain string takes double quotes, and a tab alone is escaped there. A double quote or
    // backslash moves it to single quotes, if it has no single quote itself. Failing that, triple
    // quotes are used: `a\b 'c'` ends in four single quotes, one its own and three closing. Text
    // with a newline starts on the line after the opening quotes, as TOML drops that first
    // newline. The \x01 byte forces a form with escapes. Keys cannot use triple quotes, so they
    // fall back to escaped double quotes.
    const Case cases[] = {
        {"plain", "\"plain\"", "[plain]"},
        {"a-b_C9", "\"a-b_C9\"", "[a-b_C9]"},
        {"", "\"\"", "[\"\"]"},
        {"tab\tin", "\"tab\\tin\"", "[\"tab\\tin\"]"},
        {"say \"hi\"", "'say \"hi\"'", "['say \"hi\"']"},
        {"C:\\dir", "'C:\\dir'", "['C:\\dir']"},
        {"a\\b 'c'", "'''a\\b 'c''''", "\"a\\\\b 'c'\""},
        {"it's \"x\"", "\"\"\"it's \"x\"\"\"\"", "\"it's \\\"x\\\"\""},
        {"two\nlines", "\"\"\"\ntwo\nlines\"\"\"", "\"two\\nlines\""},
        {"b\\ 'q' \"\"\"", "'''b\\ 'q' \"\"\"'''", "\"b\\\\ 'q' \\\"\\\"\\\"\""},
        {"x\x01y", "\"x\\u0001y\"", "\"x\\u0001y\""},
        {"l1\n\"\"\"\\", "'''\nl1\n\"\"\"\\'''", "\"l1\\n\\\"\\\"\\\"\\\\\""},
        {"l1\n\"\"\"\x01", "\"\"\"\nl1\n\"\"\\\"\\u0001\"\"\"", "\"l1\\n\\\"\\\"\\\"\\u0001\""},
    };
    for (const auto& c : cases) {
        UiState s;
        s.debug_attach_profile = c.text;
        std::string doc = serialize_ui_state(s).value();
        // The attach profile is the first key of the document, so cutting at the next key's name
        // isolates the value even when it spans several lines.
        EXPECT_EQ(doc.substr(0, doc.find("debug_start_profile")), "debug_attach_profile = " + c.value + "\n") << c.text;
        std::string positions = serialize_last_positions_document({{c.text, {0, 0}}}).value();
        // Expected keys given without brackets get them here. Cutting at the first newline is
        // enough, because a newline inside a key is written as an escape.
        EXPECT_EQ(positions.substr(0, positions.find('\n')), c.key.starts_with('[') ? c.key : "[" + c.key + "]") << c.text;
    }
}

// 2^63 is one more than the largest signed 64-bit integer. The entry for "/a" is valid, yet the
// result is an error without any text, so a caller cannot store half a document.
TEST(StateWriters, RefusesNumbersTomlCannotHoldAndWritesNothing) {
    LastPositions positions{{"/a", {1, 2}}, {"/b", {std::uint64_t{1} << 63, 0}}};
    auto text = serialize_last_positions_document(positions);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "out-of-range value for u64 type");
    WorkspaceProfile p;
    p.breakpoints = {{utf8("/a"), UINT64_MAX}};
    EXPECT_EQ(serialize_workspace_profile_document(p).error(), "out-of-range value for u64 type");
}

}  // namespace
}  // namespace nembra::app::state
