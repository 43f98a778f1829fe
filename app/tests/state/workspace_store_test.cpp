// The workspace store: safe ids, loads that validate before returning, saves that validate
// before writing, deletion, the active entry and new ids for roots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/src/state/workspace_store.hpp"
#include "app/tests/state/raw_path_forms.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app::state {
namespace {

namespace fs = std::filesystem;
using nembra::testing::read_file;
using nembra::testing::TempDir;

// Sets only the text form and leaves the other fields of the path at their defaults.
PersistedPath at(std::string text) {
    PersistedPath path;
    path.utf8 = std::move(text);
    return path;
}

// Checks which alternative the error holds, not its contents. The type is given explicitly and the
// signature stays fixed, so an instantiation can be stored as the plain function pointer in the
// case table below.
template <class Variant>
bool fails_with(const WorkspaceStateError& error) {
    return std::holds_alternative<Variant>(error.value);
}

WorkspaceSessionNode leaf(std::string file) {
    WorkspaceSessionLeaf leaf;
    leaf.file_path = at(std::move(file));
    return {leaf};
}
// Passes weights and children through unchecked, so the tests can build splits that the validator
// has to refuse.
WorkspaceSessionNode split(std::vector<WorkspaceSessionNode> children, std::vector<std::uint32_t> weights) {
    return {WorkspaceSessionSplit{WorkspaceSplitDirection::Vertical, std::move(weights), std::move(children)}};
}

TEST(WorkspaceStore, IdsAreSafeFileNames) {
    // 64 characters is the longest id accepted, and hyphens may repeat inside an id.
    for (std::string id : std::vector<std::string>{"a", "a-b", "a--b", std::string(64, 'z'), "x1"})
        EXPECT_TRUE(validate_workspace_id(id)) << id;
    // One character over the limit, a hyphen at either end, an upper-case letter, an underscore, a
    // dot or a slash is enough for refusal. The dot and slash cases matter because the id becomes
    // a file name.
    for (std::string id : std::vector<std::string>{"", "-a", "a-", "Ab", "a_b", "a.b", "..", "a/b", std::string(65, 'z')}) {
        auto refused = validate_workspace_id(id);
        ASSERT_FALSE(refused) << id;
        EXPECT_EQ(refused.error().text(), "\"" + id + "\" is not a safe workspace id");
    }
    TempDir dir;
    EXPECT_EQ(workspace_profile_path(dir.path(), "x1").value(), dir.path() / "workspaces" / "x1.toml");
    // A path outside the folder is refused before any file is touched.
    EXPECT_FALSE(load_workspace_profile(dir.path(), "../workspaces"));
    // Joined to the workspaces folder, this id would lead to x.toml directly in the temporary
    // directory, which is why the next check looks there.
    EXPECT_FALSE(save_workspace_profile(dir.path(), "../x", WorkspaceProfile{}));
    EXPECT_FALSE(fs::exists(dir.path() / "x.toml"));
}

TEST(WorkspaceStore, CatalogRoundTripsAndBadCatalogsAreRefused) {
    TempDir dir;
    // A catalog that was never saved is a successful load holding nothing, not an error.
    EXPECT_EQ(load_workspace_catalog(dir.path()).value(), std::nullopt);
    WorkspaceCatalog catalog{1, "b", {{"a", "A", at("/src/a")}, {"b", "B", at("/src/b")}}};
    ASSERT_TRUE(save_workspace_catalog(dir.path(), catalog));
    EXPECT_EQ(load_workspace_catalog(dir.path()).value(), catalog);

    // Except for the first case the texts give no version, yet each must reach its own error, so a
    // missing version is not what gets them refused. In the last text the hex escape ends only
    // because g is not a hex digit; a word starting with a to f would change the byte.
    struct Case {
        std::string text;
        bool (*check)(const WorkspaceStateError&);
    } cases[] = {
        {"version = 2\n", fails_with<state_error::UnsupportedCatalogVersion>},
        {"[[workspaces]]\nid = \"a\"\nname = \"A\"\nroot = { utf8 = \"/a\" }\n"
         "[[workspaces]]\nid = \"a\"\nname = \"B\"\nroot = { utf8 = \"/b\" }\n",
         fails_with<state_error::DuplicateWorkspaceId>},
        {"active_workspace_id = \"z\"\n", fails_with<state_error::UnknownActiveWorkspace>},
        {"[[workspaces]]\nid = \"A\"\nname = \"A\"\nroot = { utf8 = \"/a\" }\n", fails_with<state_error::InvalidWorkspaceId>},
        {"[[workspaces]]\nid = \"a\"\nname = \"A\"\nroot = { " + std::string(testing::foreign_raw_key) + " = [65] }\n",
         fails_with<state_error::InvalidPersistedPath>},
        {"\x01garbage = = \n", fails_with<state_error::Parse>},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file, so every load has to read the text just written.
        dir.write("workspaces.toml", c.text);
        auto loaded = load_workspace_catalog(dir.path());
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_TRUE(c.check(loaded.error())) << loaded.error().debug();
    }
    // A save that does not validate writes nothing.
    const std::string before = read_file(dir / "workspaces.toml");
    // The entries differ in name and root, so the repeated id alone must cause the refusal.
    WorkspaceCatalog duplicate{1, std::nullopt, {{"a", "A", at("/a")}, {"a", "B", at("/b")}}};
    EXPECT_TRUE(fails_with<state_error::DuplicateWorkspaceId>(save_workspace_catalog(dir.path(), duplicate).error()));
    // The file still holds the last malformed text from the loop, so equality shows that the
    // refused save neither replaced nor repaired it.
    EXPECT_EQ(read_file(dir / "workspaces.toml"), before);
}

TEST(WorkspaceStore, OversizedCatalogLeavesTheOldFile) {
    TempDir dir;
    WorkspaceCatalog small{1, std::nullopt, {{"a", "A", at("/a")}}};
    ASSERT_TRUE(save_workspace_catalog(dir.path(), small));
    // The name alone is as long as the limit, so the keys and quotes around it push the written
    // text over.
    WorkspaceCatalog big{1, std::nullopt, {{"a", std::string(kWorkspaceStateLimit, 'n'), at("/a")}}};
    auto refused = save_workspace_catalog(dir.path(), big);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(fails_with<state_error::Oversized>(refused.error()));
    EXPECT_EQ(load_workspace_catalog(dir.path()).value(), small);
}

TEST(WorkspaceStore, ProfilesValidateTheirSession) {
    TempDir dir;
    WorkspaceProfile profile;
    // Three leaves spread over two levels make 0 to 2 the valid focus indices; 2 is the highest
    // one that may be saved.
    profile.session = WorkspaceSession{2, {at("/a")}, split({leaf("/a"), split({leaf("/b"), leaf("/c")}, {1, 1})}, {1, 2})};
    ASSERT_TRUE(save_workspace_profile(dir.path(), "w", profile));
    EXPECT_EQ(load_workspace_profile(dir.path(), "w").value(), profile);
    // As with the catalog, a profile that does not exist loads as an empty success.
    EXPECT_EQ(load_workspace_profile(dir.path(), "other").value(), std::nullopt);

    // One past the last leaf. The count in the message is 3, one leaf beside a nested split of
    // two, so leaves are counted through the whole tree and not as the root's two children.
    profile.session->focused_leaf_index = 3;
    auto focus = validate_workspace_profile(profile, "p");
    ASSERT_FALSE(focus);
    EXPECT_EQ(focus.error().text(), "focused leaf index 3 is outside the 3 persisted session leaves");

    // The single weight matches the single child, so only the number of children is wrong.
    profile.session = WorkspaceSession{0, {}, split({leaf("/a")}, {1})};
    EXPECT_EQ(validate_workspace_profile(profile, "p").error().text(),
              "session.root is not a valid persisted split: splits must contain at least two children");
    // The outer split is sound and the inner one has three children but two weights. The message
    // names session.root.children, so validation descends and reports where the bad split sits.
    profile.session = WorkspaceSession{0, {}, split({leaf("/a"), split({leaf("/b"), leaf("/c"), leaf("/d")}, {1, 1})}, {1, 1})};
    EXPECT_EQ(validate_workspace_profile(profile, "p").error().text(),
              "session.root.children is not a valid persisted split: weights must match the number of children");

    WorkspaceProfile bad_recent;
    bad_recent.recent_files = {testing::foreign_path()};
    EXPECT_EQ(validate_workspace_profile(bad_recent, "p").error().text(),
              "recent_files does not contain a valid persisted path");
}

TEST(WorkspaceStore, DeletingAProfile) {
    TempDir dir;
    // Deleting a profile that is not there succeeds with false; true means a file was removed.
    EXPECT_EQ(delete_workspace_profile(dir.path(), "never").value(), false);
    ASSERT_TRUE(save_workspace_profile(dir.path(), "w", WorkspaceProfile{}));
    EXPECT_EQ(delete_workspace_profile(dir.path(), "w").value(), true);
    EXPECT_FALSE(fs::exists(dir / "workspaces" / "w.toml"));
}

TEST(WorkspaceStore, ActiveWorkspace) {
    WorkspaceCatalog catalog{1, std::nullopt, {{"a", "A", at("/a")}}};
    // Without an active id the lookup gives null, so a caller has to test the pointer before using
    // it.
    EXPECT_EQ(active_workspace_entry(catalog), nullptr);
    ASSERT_TRUE(set_active_workspace(catalog, "a"));
    EXPECT_EQ(active_workspace_entry(catalog)->name, "A");
    EXPECT_TRUE(fails_with<state_error::UnknownActiveWorkspace>(set_active_workspace(catalog, "b").error()));
    // The refused change must leave the earlier choice in place.
    EXPECT_EQ(catalog.active_workspace_id, "a");
    // Clearing the choice needs no matching entry.
    EXPECT_TRUE(set_active_workspace(catalog, std::nullopt));
    EXPECT_EQ(catalog.active_workspace_id, std::nullopt);
}

TEST(WorkspaceStore, IdsFromNamesAndRoots) {
    // The space and opening bracket together become one hyphen, and the closing bracket leaves
    // none at the end.
    EXPECT_EQ(workspace_id_from_name("My Project (2024)"), "my-project-2024");
    // The non-ASCII first letter is dropped without leaving a leading hyphen, which an id may not
    // have.
    EXPECT_EQ(workspace_id_from_name("Über"), "ber");
    EXPECT_EQ(workspace_id_from_name("!!!"), "workspace");
    EXPECT_EQ(workspace_id_from_name(std::string(70, 'a')), std::string(64, 'a'));
    // Cutting after three characters would leave "ab-", so the trailing hyphen goes too.
    EXPECT_EQ(truncate_workspace_id("ab-cd", 3), "ab");
    EXPECT_EQ(truncate_workspace_id("abc", 0), "");

    std::vector<WorkspaceCatalogEntry> entries;
    auto first = allocate_workspace_id(entries, "/work/one/My Project");
    EXPECT_EQ(first.name, "My Project");
    EXPECT_EQ(first.id, "my-project");
    // Allocation only proposes an id. The caller adds the entry, and without this step the next
    // call would see no clash.
    entries.push_back({first.id, first.name, at("/work/one/My Project")});
    EXPECT_EQ(allocate_workspace_id(entries, "/work/two/My Project").id, "my-project-2");
    entries.push_back({"my-project-2", "My Project", at("/work/two/My Project")});
    // The plain id and the one ending in 2 are both taken, so the number moves on to 3.
    EXPECT_EQ(allocate_workspace_id(entries, "/work/three/My Project").id, "my-project-3");
    // No letters in the last folder: the whole root names it.
    EXPECT_EQ(allocate_workspace_id({}, "/src/###").id, "src");
    // A 64-character base keeps room for the suffix.
    const std::string base(64, 'q');
    // The suffix takes two characters, so the base is cut to 62 and the result is again 64 long.
    std::vector<WorkspaceCatalogEntry> taken{{base, base, at("/x/" + base)}};
    EXPECT_EQ(allocate_workspace_id(taken, "/y/" + base).id, std::string(62, 'q') + "-2");
}

}  // namespace
}  // namespace nembra::app::state
