// The readers of every state file: defaults and lenient forms, and the errors of each reader
// with their exact message, the text their span covers and their key path.

#include <functional>
#include <gtest/gtest.h>

#include "app/src/state/last_positions_file.hpp"
#include "app/src/state/syntax_overrides_file.hpp"
#include "app/src/state/ui_state_file.hpp"
#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"

namespace nembra::app::state {
namespace {

// A reader's error flattened so that one comparison covers message, place and key path. The keys
// run from the outermost inwards, and a position in an array adds none: a bad utf8 in a workspace
// gives workspaces, root, utf8.
struct Failure {
    std::string message;
    std::string spanned;  // the text under the span, "<none>" without one
    std::vector<std::string> keys;
    friend bool operator==(const Failure&, const Failure&) = default;
};

// Lets gtest print a mismatch as readable text; without it the two sides would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Failure& f) {
    os << "{" << f.message << " | " << f.spanned << " |";
    for (const auto& k : f.keys) os << " " << k;
    return os << "}";
}

// A read that succeeds becomes "<read>", so a case that was meant to fail shows up as a plain
// mismatch. The span is half open: in version = "1" it runs from 10 to 13, and substr(10, 3) gives
// the value with its quotes.
template <typename T>
Failure failure_of(std::string_view text, const Read<T>& r) {
    if (r) return {"<read>", "", {}};
    const auto& e = r.error();
    EXPECT_EQ(e.text, std::string(text)) << "the document text travels with the error";
    std::string spanned = e.span ? std::string(text.substr(e.span->start, e.span->end - e.span->start)) : "<none>";
    return {e.message, spanned, e.keys};
}

using Reader = std::function<Failure(std::string_view)>;

// Hides the type each parser returns, so one table runner serves all of them. The parser is
// captured by copy because the returned function outlives this call.
template <typename Parse>
Reader reader(Parse parse) {
    return [parse](std::string_view text) { return failure_of(text, parse(text)); };
}

struct Case {
    std::string text;
    Failure expected;
};

// Uses EXPECT, so one wrong case does not hide the ones after it; the document is printed because
// many messages look alike.
void expect_failures(const Reader& read, const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(read(c.text), c.expected) << "document:\n" << c.text;
}

// The number cases sit just outside their types: 4294967296 for u32, 256 for u8 and 65536 for u16.
// A bad value is spanned by itself, a missing field by the record that lacks it, which for a table
// block is its header. A bare date counts as a table without the wanted keys, hence the missing
// id.
TEST(StateReaders, CatalogErrors) {
    expect_failures(reader(parse_workspace_catalog_toml), {
        {"version = \"1\"\n", {"invalid type: string \"1\", expected u32", "\"1\"", {"version"}}},
        {"version = -1\n", {"invalid value: integer `-1`, expected u32", "-1", {"version"}}},
        {"version = 4294967296\n", {"invalid value: integer `4294967296`, expected u32", "4294967296", {"version"}}},
        {"active_workspace_id = 5\n", {"invalid type: integer `5`, expected a string", "5", {"active_workspace_id"}}},
        {"workspaces = \"x\"\n", {"invalid type: string \"x\", expected a sequence", "\"x\"", {"workspaces"}}},
        {"[[workspaces]]\nid = \"a\"\nname = \"a\"\n", {"missing field `root`", "[[workspaces]]", {"workspaces"}}},
        {"[[workspaces]]\nroot = {}\n", {"missing field `id`", "[[workspaces]]", {"workspaces"}}},
        {"workspaces = [[\"a\", \"b\"]]\n",
         {"invalid length 2, expected struct WorkspaceCatalogEntry with 3 elements", "[\"a\", \"b\"]", {"workspaces"}}},
        {"workspaces = [1979-05-27]\n", {"missing field `id`", "1979-05-27", {"workspaces"}}},
        {"workspaces = [\"x\"]\n", {"invalid type: string \"x\", expected struct WorkspaceCatalogEntry", "\"x\"", {"workspaces"}}},
        {"[[workspaces]]\nid = \"a\"\nname = \"n\"\nroot = { utf8 = 1 }\n",
         {"invalid type: integer `1`, expected a string", "1", {"workspaces", "root", "utf8"}}},
        {"[[workspaces]]\nid = \"a\"\nname = \"n\"\n[workspaces.root]\nunix_bytes = [1, 256]\n",
         {"invalid value: integer `256`, expected u8", "256", {"workspaces", "root", "unix_bytes"}}},
        {"[[workspaces]]\nid = \"a\"\nname = \"n\"\n[workspaces.root]\nwindows_wide = [65536]\n",
         {"invalid value: integer `65536`, expected u16", "65536", {"workspaces", "root", "windows_wide"}}},
        // Syntax errors come from the document parser, with no keys.
        {"version = 1\nversion = 2\n", {"duplicate key `version` in document root", "version", {}}},
    });
}

// Columns count from one: the value starts at offset 10, so it is reported at column 11, and its
// three characters get three carets. The error alone is enough to render this, since it carries
// the document text.
TEST(StateReaders, ErrorsRenderWithTheOffendingLine) {
    auto catalog = parse_workspace_catalog_toml("version = \"1\"\n");
    ASSERT_FALSE(catalog);
    EXPECT_EQ(render_toml_document_error(catalog.error()),
              "TOML parse error at line 1, column 11\n"
              "  |\n"
              "1 | version = \"1\"\n"
              "  |           ^^^\n"
              "invalid type: string \"1\", expected u32\n");
}

// An empty document is valid and equals a default-built catalog, which is why a caller can treat
// an empty file like a new one.
TEST(StateReaders, CatalogDefaultsAndLenientForms) {
    auto empty = parse_workspace_catalog_toml("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, WorkspaceCatalog{});

    // The first workspace is positional, id, name and root in that order, with a surplus fourth
    // element; the second is keyed in another order, with its root as a one-element array. Both
    // roots end up as utf8, and the unknown keys are skipped however deep they nest.
    auto read = parse_workspace_catalog_toml(
        "Version = 3\n"  // another key, not `version`
        "active_workspace_id = \"\"\n"
        "workspaces = [\n"
        "  [\"a\", \"A\", { utf8 = \"/src/a\", extra = [[1]] }, \"ignored\"],\n"
        "  { name = \"B\", id = \"b\", root = [\"/src/b\"], note = { deep = { x = 1 } } },\n"
        "]\n");
    ASSERT_TRUE(read) << read.error().message;
    // Keys are case-sensitive, so Version = 3 sets nothing and the default of 1 stays. An empty
    // active id is kept as an empty string, not turned into a missing one.
    EXPECT_EQ(read->version, 1u);
    EXPECT_EQ(read->active_workspace_id, "");
    ASSERT_EQ(read->workspaces.size(), 2u);
    EXPECT_EQ(read->workspaces[0], (WorkspaceCatalogEntry{"a", "A", {"/src/a", {}, {}}}));
    EXPECT_EQ(read->workspaces[1], (WorkspaceCatalogEntry{"b", "B", {"/src/b", {}, {}}}));
}

// A complete, valid leaf, so that the cases built around it can fail by their tag alone.
const std::string kLeaf = "{ file_path = { utf8 = \"/f\" }, cursor_line = 1, cursor_col = 2, viewport_scroll_top = 3, "
                          "viewport_scroll_top_visual_row = 4, viewport_scroll_left = 5 }";

// The length in a message is the position of the first required element that is missing, not the
// size of the array. For session = [0], element 0 is read, element 1 has a default, and the root
// at position 2 is missing, so it says length 2. Giving {} for element 1 shows that this middle
// field wants a sequence.
TEST(StateReaders, ProfileErrors) {
    expect_failures(reader(parse_workspace_profile_toml), {
        {"[explorer]\nsurface = \"Git\"\n",
         {"unknown variant `Git`, expected one of `commander`, `explorer`, `git`, `workspaces`", "\"Git\"",
          {"explorer", "surface"}}},
        {"session = \"x\"\n", {"invalid type: string \"x\", expected struct WorkspaceSession", "\"x\"", {"session"}}},
        {"session = 1979-05-27T07:32:00\n", {"missing field `focused_leaf_index`", "1979-05-27T07:32:00", {"session"}}},
        {"[session]\nfocused_leaf_index = 0\n", {"missing field `root`", "[session]", {"session"}}},
        {"session = [0]\n", {"invalid length 2, expected struct WorkspaceSession with 3 elements", "[0]", {"session"}}},
        {"session = [0, {}]\n", {"invalid type: map, expected a sequence", "{}", {"session"}}},
        {"grep_options = true\n",
         {"invalid type: boolean `true`, expected struct PersistedGrepOptions", "true", {"grep_options"}}},
        {"breakpoints = 1979-05-27\n", {"invalid type: map, expected a sequence", "1979-05-27", {"breakpoints"}}},
        {"breakpoints = [[{ utf8 = \"p\" }]]\n",
         {"invalid length 1, expected struct WorkspaceBreakpoint with 2 elements", "[{ utf8 = \"p\" }]", {"breakpoints"}}},
        {"breakpoints = [1979-05-27]\n", {"missing field `path`", "1979-05-27", {"breakpoints"}}},
        {"[[breakpoints]]\npath = { utf8 = \"p\" }\n", {"missing field `line`", "[[breakpoints]]", {"breakpoints"}}},
        {"[[breakpoints]]\npath = { utf8 = \"p\" }\nline = -3\n",
         {"invalid value: integer `-3`, expected usize", "-3", {"breakpoints", "line"}}},
        // A record given as array-of-tables blocks is read positionally.
        {"[[explorer]]\npreview_enabled = true\n", {"invalid type: map, expected a boolean", "[[explorer]]", {"explorer"}}},
        {"explorer = \"x\"\n", {"invalid type: string \"x\", expected struct WorkspaceExplorerState", "\"x\"", {"explorer"}}},
        {"spell_words = [\"a\", 1]\n", {"invalid type: integer `1`, expected a string", "1", {"spell_words"}}},
        {"version = -1\n", {"invalid value: integer `-1`, expected u32", "-1", {"version"}}},
        {"preview_splits = { grep = 70000 }\n",
         {"invalid value: integer `70000`, expected u16", "70000", {"preview_splits", "grep"}}},
        {"recent_files = [{ utf8 = \"a\" }, 5]\n",
         {"invalid type: integer `5`, expected struct PersistedPath", "5", {"recent_files"}}},
    });
}

// An enumeration is a string, or a table with exactly one key whose value is an empty table or
// array. A wrong name is spanned by itself, as a value or as the key in the table; a wrong payload
// or a wrong number of keys is spanned by the whole table or its header.
TEST(StateReaders, EnumerationForms) {
    Reader read = reader(parse_workspace_profile_toml);
    expect_failures(read, {
        {"file_picker_scope = \"Recent_Files\"\n",
         {"unknown variant `Recent_Files`, expected one of `launch_directory`, `repository_root`, "
          "`current_file_directory`, `recent_files`, `open_buffers`",
          "\"Recent_Files\"", {"file_picker_scope"}}},
        {"file_picker_scope = {}\n", {"wanted exactly 1 element, found 0 elements", "{}", {"file_picker_scope"}}},
        {"file_picker_scope = { recent_files = {}, open_buffers = {} }\n",
         {"wanted exactly 1 element, more than 1 element", "{ recent_files = {}, open_buffers = {} }", {"file_picker_scope"}}},
        {"[file_picker_scope]\nrecent_files = {}\nopen_buffers = {}\n",
         {"wanted exactly 1 element, more than 1 element", "[file_picker_scope]", {"file_picker_scope"}}},
        {"file_picker_scope = { recent = {} }\n",
         {"unknown variant `recent`, expected one of `launch_directory`, `repository_root`, `current_file_directory`, "
          "`recent_files`, `open_buffers`",
          "recent", {"file_picker_scope"}}},
        {"file_picker_scope = { recent_files = 1 }\n",
         {"expected table, found integer", "{ recent_files = 1 }", {"file_picker_scope"}}},
        {"file_picker_scope = { recent_files = [1] }\n",
         {"expected empty table", "{ recent_files = [1] }", {"file_picker_scope"}}},
        {"[file_picker_scope]\n[[file_picker_scope.recent_files]]\n",
         {"expected empty array", "[file_picker_scope]", {"file_picker_scope"}}},
        {"file_picker_scope = 5\n", {"wanted string or table", "5", {"file_picker_scope"}}},
        {"[commander]\nfocused = \"Right\"\n",
         {"unknown variant `Right`, expected `left` or `right`", "\"Right\"", {"commander", "focused"}}},
    });
    // All three spellings mean the same variant. The payload carries nothing, so an empty table
    // and an empty array are equally good.
    for (std::string form : {"\"recent_files\"", "{ recent_files = {} }", "{ recent_files = [] }"}) {
        auto profile = parse_workspace_profile_toml("file_picker_scope = " + form + "\n");
        ASSERT_TRUE(profile) << form;
        EXPECT_EQ(profile->file_picker_scope, FilePickerScope::RecentFiles) << form;
    }
    // The same one-key table written as a block under its own header.
    auto table_form = parse_workspace_profile_toml("[file_picker_scope]\nrecent_files = []\n");
    ASSERT_TRUE(table_form);
    EXPECT_EQ(table_form->file_picker_scope, FilePickerScope::RecentFiles);
}

// What a document leaves out takes the record's default, at the top level and inside a record that
// is given in part.
TEST(StateReaders, ProfileDefaultsAndLenientForms) {
    auto empty = parse_workspace_profile_toml("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, WorkspaceProfile{});
    // The defaults are not all zero or false. These are the values that the partly filled records
    // below must keep for the fields they leave out.
    EXPECT_EQ(empty->preview_splits, (PreviewSplitRatios{500, 400, 450}));
    EXPECT_TRUE(empty->grep_options.recursive);

    // A short array fills a record's fields from the front and leaves the others at their
    // defaults: [600] gives 600, 400, 450, and two picker queries leave the last two empty.
    // Unknown keys of any shape are ignored, among them one that belongs to the UI state.
    auto read = parse_workspace_profile_toml(
        "log_filter = \"warn\"\n"            // a UI-state key: not the profile's
        "extra = { t = [[1]], u = 2 }\n"
        "picker_queries = [\"b\", \"d\"]\n"
        "preview_splits = [600]\n"
        "grep_options = [true]\n"
        "explorer = [true, \"explorer\"]\n"
        "commander = { focused = \"right\" }\n"
        "format_on_save = false\n"
        "[[extra2]]\n");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->picker_queries, (WorkspacePickerQueries{"b", "d", "", ""}));
    EXPECT_EQ(read->preview_splits, (PreviewSplitRatios{600, 400, 450}));
    EXPECT_EQ(read->grep_options, (PersistedGrepOptions{true, false, false, true}));
    // The surface name "explorer" reads as Commander, so it stays a legal spelling without a
    // variant of its own in the result.
    EXPECT_EQ(read->explorer, (WorkspaceExplorerState{true, ExplorerSurface::Commander, std::nullopt}));
    EXPECT_EQ(read->commander, (WorkspaceCommanderState{std::nullopt, std::nullopt, CommanderSide::Right}));
    EXPECT_EQ(read->format_on_save, false);

    // A date or time counts as a table with none of the record's keys. Where each field has a
    // default this reads as the default record; where one is required, as in a session, it is an
    // error.
    auto dated = parse_workspace_profile_toml("explorer = 1979-05-27\npicker_queries = 07:32:00\n");
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->explorer, WorkspaceExplorerState{});
}

// Places the node under test in an otherwise valid session, so the key paths of its errors start
// with session and root.
std::string session_with_root(const std::string& root) { return "[session]\nfocused_leaf_index = 0\nroot = " + root + "\n"; }

// A node is a tag, kind, and its content, state, whose type depends on the tag. When the tag comes
// first the content is read straight from the document, with exact spans and keys. When the
// content comes first it has to be held until the tag is known, and its errors are then placed on
// the node.
TEST(StateReaders, SessionNodeErrors) {
    Reader read = reader(parse_workspace_profile_toml);
    // The content stands before the tag, so whatever replaces DIR is read as held content.
    const std::string split_state_first = "{ state = { direction = DIR, weights = [1, 1], children = [] }, kind = \"split\" }";
    // Works on a copy, so the pattern can be filled again; 3 is the length of DIR.
    auto with_direction = [&](const std::string& dir) {
        std::string s = split_state_first;
        return s.replace(s.find("DIR"), 3, dir);
    };
    // A node in array form is a pair of tag and content, so [] and ["leaf"] stop at lengths 0 and
    // 1. When both kind and state are missing, kind is the one named. In the leaf without
    // cursor_col and viewport_scroll_left, the first of the two is reported. Elements of a
    // positional record add no key: the 1.5 among the weights is reported at state, while a
    // direction given by key is reported at state, direction.
    std::vector<Case> cases = {
        {session_with_root("{ kind = \"Leaf\", state = " + kLeaf + " }"),
         {"unknown variant `Leaf`, expected `leaf` or `split`", "\"Leaf\"", {"session", "root", "kind"}}},
        // The tag is read before the held content, however malformed that is.
        {session_with_root("{ state = 5, kind = \"tree\" }"),
         {"unknown variant `tree`, expected `leaf` or `split`", "\"tree\"", {"session", "root", "kind"}}},
        {session_with_root("{ kind = \"leaf\" }"), {"missing field `state`", "{ kind = \"leaf\" }", {"session", "root"}}},
        {session_with_root("{ state = " + kLeaf + " }"), {"missing field `kind`", "{ state = " + kLeaf + " }", {"session", "root"}}},
        {session_with_root("{ other = 1 }"), {"missing field `kind`", "{ other = 1 }", {"session", "root"}}},
        {session_with_root("\"leaf\""),
         {"invalid type: string \"leaf\", expected adjacently tagged enum WorkspaceSessionNode", "\"leaf\"", {"session", "root"}}},
        {session_with_root("[]"), {"invalid length 0, expected adjacently tagged enum WorkspaceSessionNode", "[]", {"session", "root"}}},
        {session_with_root("[\"leaf\"]"),
         {"invalid length 1, expected adjacently tagged enum WorkspaceSessionNode", "[\"leaf\"]", {"session", "root"}}},
        {session_with_root("[{}, {}]"), {"invalid type: map, expected variant identifier", "{}", {"session", "root"}}},
        {session_with_root("1979-05-27"), {"missing field `kind`", "1979-05-27", {"session", "root"}}},
        {session_with_root("{ kind = \"leaf\", state = { file_path = {}, cursor_line = -1 } }"),
         {"invalid value: integer `-1`, expected usize", "-1", {"session", "root", "state", "cursor_line"}}},
        {session_with_root("{ kind = \"leaf\", state = { file_path = {}, cursor_line = 0, viewport_scroll_top = 0, "
                           "viewport_scroll_top_visual_row = 0 } }"),
         {"missing field `cursor_col`", "{ file_path = {}, cursor_line = 0, viewport_scroll_top = 0, viewport_scroll_top_visual_row = 0 }",
          {"session", "root", "state"}}},
        {session_with_root("{ kind = \"leaf\", state = { direction = \"vertical\", weights = [], children = [] } }"),
         {"missing field `file_path`", "{ direction = \"vertical\", weights = [], children = [] }", {"session", "root", "state"}}},
        {session_with_root("{ kind = \"split\", state = [\"vertical\", [1.5], []] }"),
         {"invalid type: floating point `1.5`, expected u32", "1.5", {"session", "root", "state"}}},
        {session_with_root("{ kind = \"split\", state = { direction = \"Horizontal\", weights = [], children = [] } }"),
         {"unknown variant `Horizontal`, expected `horizontal` or `vertical`", "\"Horizontal\"",
          {"session", "root", "state", "direction"}}},
        // Held content (state before kind): its errors have no span of their own and take the
        // node's; they add no keys below the node.
        {session_with_root(with_direction("1")),
         {"invalid type: integer `1`, expected string or map", with_direction("1"), {"session", "root"}}},
        {session_with_root(with_direction("{ vertical = [] }")),
         {"invalid type: sequence, expected unit", with_direction("{ vertical = [] }"), {"session", "root"}}},
        {session_with_root(with_direction("{}")),
         {"invalid value: map, expected map with a single key", with_direction("{}"), {"session", "root"}}},
        {session_with_root("{ state = [{ utf8 = \"/f\" }, 1, 2, 3, 4, 5, 6], kind = \"leaf\" }"),
         {"invalid length 7, expected 6 elements in sequence", "{ state = [{ utf8 = \"/f\" }, 1, 2, 3, 4, 5, 6], kind = \"leaf\" }",
          {"session", "root"}}},
        {session_with_root("{ state = [{ utf8 = \"/f\" }, 1, 2, 3, 4], kind = \"leaf\" }"),
         {"invalid length 5, expected struct WorkspaceSessionLeaf with 6 elements",
          "{ state = [{ utf8 = \"/f\" }, 1, 2, 3, 4], kind = \"leaf\" }", {"session", "root"}}},
        {session_with_root("{ state = { direction = \"vertical\", weights = [-1], children = [] }, kind = \"split\" }"),
         {"invalid value: integer `-1`, expected u32",
          "{ state = { direction = \"vertical\", weights = [-1], children = [] }, kind = \"split\" }", {"session", "root"}}},
        {session_with_root("{ state = { direction = \"vertical\", weights = [], children = [5] }, kind = \"split\" }"),
         {"invalid type: integer `5`, expected adjacently tagged enum WorkspaceSessionNode",
          "{ state = { direction = \"vertical\", weights = [], children = [5] }, kind = \"split\" }", {"session", "root"}}},
        {session_with_root("{ state = { direction = \"vertical\", weights = [], children = [[\"leaf\", {}, 1]] }, kind = \"split\" }"),
         {"missing field `file_path`",
          "{ state = { direction = \"vertical\", weights = [], children = [[\"leaf\", {}, 1]] }, kind = \"split\" }",
          {"session", "root"}}},
        {session_with_root("{ state = { direction = \"vertical\", weights = [], children = [[0, {}]] }, kind = \"split\" }"),
         {"invalid type: integer `0`, expected variant identifier",
          "{ state = { direction = \"vertical\", weights = [], children = [[0, {}]] }, kind = \"split\" }", {"session", "root"}}},
        {session_with_root("{ state = { file_path = 3 }, kind = \"leaf\" }"),
         {"invalid type: integer `3`, expected struct PersistedPath", "{ state = { file_path = 3 }, kind = \"leaf\" }",
          {"session", "root"}}},
    };
    expect_failures(read, cases);
}

// Fills the remaining fields with 2, 3, 4 and 5, the same numbers the leaf texts use, so that a
// reader which swapped two fields would give a different leaf.
WorkspaceSessionNode leaf(std::string path, std::uint64_t line) {
    return {WorkspaceSessionLeaf{{std::move(path), {}, {}}, line, 2, 3, 4, 5}};
}

// One tree is written in two very different ways and must read as the same value, which checks the
// direct and the held way of reading against each other. It is a vertical split with /a on one
// side and a horizontal split of /b and /c on the other.
TEST(StateReaders, SessionNodesReadTheSameInEveryForm) {
    WorkspaceSession expected{1, {}, {WorkspaceSessionSplit{WorkspaceSplitDirection::Vertical, {1, 2},
                                                             {leaf("/a", 1), {WorkspaceSessionSplit{WorkspaceSplitDirection::Horizontal,
                                                                                                      {3, 4},
                                                                                                      {leaf("/b", 1), leaf("/c", 1)}}}}}}};
    const std::string b_leaf = "{ file_path = { utf8 = \"/b\" }, cursor_line = 1, cursor_col = 2, viewport_scroll_top = 3, "
                               "viewport_scroll_top_visual_row = 4, viewport_scroll_left = 5 }";
    // Replaces the two characters of the first "/b", which is the file path; the numbers stay the
    // same for each leaf.
    auto leaf_of = [&](std::string p) {
        std::string s = b_leaf;
        return s.replace(s.find("/b"), 2, p);
    };
    // Each keyed node names its kind before its state here, so no content waits for its tag. The
    // last leaf is a pair instead, to mix both forms in one list.
    const std::string tag_first =
        "{ kind = \"split\", state = { direction = \"vertical\", weights = [1, 2], children = [ { kind = \"leaf\", state = " +
        leaf_of("/a") + " }, { kind = \"split\", state = { direction = \"horizontal\", weights = [3, 4], children = [ "
        "{ kind = \"leaf\", state = " + leaf_of("/b") + " }, [\"leaf\", " + leaf_of("/c") + "] ] } } ] } }";
    // Content first at every level, extra keys, enumerations as one-entry tables, arrays.
    const std::string state_first =
        "{ note = 1, state = { children = [ { state = " + leaf_of("/a") + ", x = [], kind = \"leaf\" }, "
        "{ state = [{ horizontal = {} }, [3, 4], [ { state = [{ utf8 = \"/b\" }, 1, 2, 3, 4, 5], kind = { leaf = {} } }, "
        "[\"leaf\", [[\"/c\"], 1, 2, 3, 4, 5]] ]], kind = \"split\" } ], weights = [1, 2], direction = { vertical = {} } }, "
        "kind = \"split\", after = { y = 2 } }";
    // The second text puts the state first in each keyed node, so held content sits inside held
    // content, and it adds unknown keys and array forms at several depths.
    for (const auto& root : {tag_first, state_first}) {
        auto profile = parse_workspace_profile_toml("[session]\nfocused_leaf_index = 1\nroot = " + root + "\n");
        ASSERT_TRUE(profile) << render_toml_document_error(profile.error());
        ASSERT_TRUE(profile->session);
        EXPECT_EQ(*profile->session, expected) << root;
    }
    // In the document, surplus elements of a positional record are ignored.
    auto surplus = parse_workspace_profile_toml(
        session_with_root("{ kind = \"leaf\", state = [{ utf8 = \"/a\" }, 1, 2, 3, 4, 5, \"seventh\"] }"));
    // A seventh element is dropped here because the tag came first. In held content the same
    // surplus is an error, length 7 where 6 are expected.
    ASSERT_TRUE(surplus);
    EXPECT_EQ(surplus->session->root, leaf("/a", 1));
}

// Grep options, preview splits and enumerations give the same kinds of message as in the profile.
// Recent files differ: here they are plain strings, in the profile they are path records. Numbers
// are never turned into text, so 1.0 is refused as a query.
TEST(StateReaders, UiStateErrorsAndDefaults) {
    expect_failures(reader(parse_ui_state_toml), {
        {"log_filter = \"Info\"\n",
         {"unknown variant `Info`, expected one of `all`, `info`, `warn`, `error`", "\"Info\"", {"log_filter"}}},
        {"log_filter = { warn = [1] }\n", {"expected empty table", "{ warn = [1] }", {"log_filter"}}},
        {"recent_files = [\"a\", 2]\n", {"invalid type: integer `2`, expected a string", "2", {"recent_files"}}},
        {"cursor_line_enabled = \"true\"\n",
         {"invalid type: string \"true\", expected a boolean", "\"true\"", {"cursor_line_enabled"}}},
        {"[preview_splits]\ncommander = 65536\n",
         {"invalid value: integer `65536`, expected u16", "65536", {"preview_splits", "commander"}}},
        {"[picker_queries]\npalette = 1.0\n",
         {"invalid type: floating point `1.0`, expected a string", "1.0", {"picker_queries", "palette"}}},
        {"grep_options = \"x\"\n", {"invalid type: string \"x\", expected struct PersistedGrepOptions", "\"x\"", {"grep_options"}}},
    });
    auto empty = parse_ui_state_toml("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, UiState{});
    // Three lenient forms in one document: a surface name that reads as Commander, a date in place
    // of a record whose fields all have defaults, and an enumeration written as a one-key table.
    auto read = parse_ui_state_toml(
        "explorer_surface = \"explorer\"\n"
        "picker_queries = 1979-05-27T07:32:00Z\n"
        "log_filter = { warn = [] }\n"
        "[grep_options]\nwhole_word = true\n");
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->explorer_surface, ExplorerSurface::Commander);
    EXPECT_EQ(read->picker_queries, PickerQueries{});
    EXPECT_EQ(read->log_filter, LogFilter::Warn);
    // A record given in part keeps its other defaults, so the last option stays true although the
    // document does not name it.
    EXPECT_EQ(read->grep_options, (PersistedGrepOptions{false, true, false, true}));
}

// This document has no fixed keys: each top-level key is a file's path, and so the key path of an
// error names the file. Both line and col are required, in the keyed and in the array form.
TEST(StateReaders, LastPositionsErrorsAndKeys) {
    expect_failures(reader(parse_last_positions_toml), {
        {"\"/a\" = \"x\"\n", {"invalid type: string \"x\", expected struct LastPosition", "\"x\"", {"/a"}}},
        {"\"/a\" = { line = 1 }\n", {"missing field `col`", "{ line = 1 }", {"/a"}}},
        {"\"/a\" = { col = 1 }\n", {"missing field `line`", "{ col = 1 }", {"/a"}}},
        {"'C:\\x' = []\n", {"invalid length 0, expected struct LastPosition with 2 elements", "[]", {"C:\\x"}}},
        {"\"/a\" = [10, -1]\n", {"invalid value: integer `-1`, expected usize", "-1", {"/a"}}},
        {"\"/a\" = 1979-05-27\n", {"missing field `line`", "1979-05-27", {"/a"}}},
        {"\"/a\" = 7\n", {"invalid type: integer `7`, expected struct LastPosition", "7", {"/a"}}},
    });
    // An array gives line and col and nothing else, whatever follows them; the time the editor
    // keeps beside a position is read by its key only.
    auto read = parse_last_positions_toml(
        "\"/h\u00e9 llo/a b.txt\" = { line = 3, col = 0, extra = true }\n"
        "'C:\\dir\\f' = [10, 4, \"x\"]\n"
        "\"/n\" = [10, 4, 5, \"ignored\"]\n"
        "\"/t\" = { line = 2, col = 1, seen = 1700000000 }\n"
        "1234 = [0, 0]\n");
    ASSERT_TRUE(read) << read.error().message;
    // The 5 in the array for /n is dropped and not taken as a time, while /t gets 1700000000
    // through its key. The single quotes keep the backslashes of C:\dir\f as they are, and the
    // bare key 1234 is a name like the others, not a number.
    EXPECT_EQ(*read, (LastPositions{{"/h\u00e9 llo/a b.txt", {3, 0}},
                                    {"C:\\dir\\f", {10, 4}},
                                    {"/n", {10, 4}},
                                    {"/t", {2, 1, 1700000000}},
                                    {"1234", {0, 0}}}));
}

// Each entry needs both a file name and a syntax. The file name is a path record, so it can hold
// raw bytes as well as text.
TEST(StateReaders, SyntaxOverridesErrorsAndForms) {
    expect_failures(reader(parse_syntax_overrides_toml), {
        {"entries = { a = 1 }\n", {"invalid type: map, expected a sequence", "{ a = 1 }", {"entries"}}},
        {"[[entries]]\nsyntax = \"rust\"\n", {"missing field `filename`", "[[entries]]", {"entries"}}},
        {"[[entries]]\nfilename = { utf8 = \"a\" }\n", {"missing field `syntax`", "[[entries]]", {"entries"}}},
        {"entries = [[{ utf8 = \"a\" }]]\n",
         {"invalid length 1, expected struct PersistedSyntaxOverride with 2 elements", "[{ utf8 = \"a\" }]", {"entries"}}},
        {"entries = [1979-05-27]\n", {"missing field `filename`", "1979-05-27", {"entries"}}},
    });
    // The second entry has its keys the other way round and a raw name of the single byte 255, the
    // largest a u8 holds. Reading it does not depend on the system the test runs on, since the
    // bytes are only stored here and not turned into a path.
    auto inline_form = parse_syntax_overrides_toml(
        "entries = [{ filename = { utf8 = \"a.txt\" }, syntax = \"rust\" }, { syntax = \"text\", filename = { unix_bytes = [255] } }]\n");
    auto table_form = parse_syntax_overrides_toml(
        "[[entries]]\nsyntax = \"rust\"\n[entries.filename]\nutf8 = \"a.txt\"\n"
        "[[entries]]\nfilename.unix_bytes = [255]\nsyntax = \"text\"\n");
    ASSERT_TRUE(inline_form);
    ASSERT_TRUE(table_form);
    // Inline tables, table blocks and dotted keys are spellings of the same data, so the two
    // documents must give equal records.
    EXPECT_EQ(*inline_form, *table_form);
    EXPECT_EQ(inline_form->entries.size(), 2u);
    // An unknown key is ignored and entries has a default, so a document without entries reads as
    // an empty list.
    auto none = parse_syntax_overrides_toml("other = 1\n");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->entries.empty());
}

// A record that refuses unknown keys, as the managed-install manifest's records do.
struct StrictRecord {
    // The 0 is just a starting value. The key is required, so a document without it is refused and
    // never read as version 0.
    std::uint32_t schema_version = 0;
    std::vector<std::string> servers;
};

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again after it. It also has to come before the first
// use of the reader for this type.
template <>
struct RecordSpec<StrictRecord> {
    static constexpr std::string_view name = "StrictRecord";
    // Without this flag unknown keys are skipped, as the other records in these tests do.
    static constexpr bool refuses_unknown_keys = true;
    // Says which member each key fills and whether it may be left out. The names are also what the
    // message for an unknown key offers, in this order.
    static constexpr auto fields = std::make_tuple(required("schema_version", &StrictRecord::schema_version),
                                                   defaulted("servers", &StrictRecord::servers));
};

namespace {

// Puts the strict record one level down, inside a record that does not refuse unknown keys itself,
// to show where errors of a nested strict record are placed.
struct StrictHolder {
    StrictRecord inner;
};

}  // namespace

template <>
struct RecordSpec<StrictHolder> {
    static constexpr std::string_view name = "StrictHolder";
    // The default covers a missing inner as a whole; once inner is given, its own required field
    // must be there.
    static constexpr auto fields = std::make_tuple(defaulted("inner", &StrictHolder::inner));
};

namespace {

// An unknown key is spanned by its name, and its own name is not added to the key path. A field
// missing from the document itself has no span, since there is no header or value to point at,
// unlike one missing from a nested record.
TEST(StateReaders, RecordsThatRefuseUnknownKeys) {
    expect_failures(reader(parse_record_document<StrictRecord>), {
        {"schema_version = 1\nextra = { deep = 1 }\n",
         {"unknown field `extra`, expected `schema_version` or `servers`", "extra", {}}},
        {"servers = []\n", {"missing field `schema_version`", "<none>", {}}},
    });
    // A date reaches the record as a table with one private key. Lenient records skip that key,
    // which is why dates elsewhere fail by a missing field or read as defaults; a strict record
    // stops at the key itself and reports it over the date's text.
    expect_failures(reader(parse_record_document<StrictHolder>), {
        {"[inner]\nschema_version = 1\nother = 2\n",
         {"unknown field `other`, expected `schema_version` or `servers`", "other", {"inner"}}},
        {"inner = 1979-05-27\n",
         {"unknown field `$__toml_private_datetime`, expected `schema_version` or `servers`", "1979-05-27", {"inner"}}},
    });
}

}  // namespace
}  // namespace nembra::app::state
