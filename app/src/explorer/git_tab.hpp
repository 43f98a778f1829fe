#pragma once
// The explorer's Git tab: the status of the repository that holds a directory as a foldable
// tree of changed paths with their two status letters (staged side, unstaged side), folders
// that sum up what lies below them, a mark on files with unsaved edits, a find prompt, and
// opening a file from it. The scan runs on a short worker (core/src/git/status_worker.hpp);
// everything here lives on the UI thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/src/git/status_scan.hpp"
#include "core/src/git/status_worker.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

using core::GitStatusKind;

// What a row is on disk, as the scan found it; the folders the tab makes for its tree have
// their own kind. Only `File` opens.
enum class GitEntryKind : std::uint8_t {
    File = 0,
    Directory = 1,  // a directory the scan reported as one entry (an untracked folder)
    Symlink = 2,
    Deleted = 3,
    Other = 4,  // reached through a link, another special file, or unreadable
    TreeDirectory = 5,
};

struct GitTreeNode {
    std::filesystem::path path;  // relative to the repository root
    std::string name;
    std::optional<std::filesystem::path> index_source, worktree_source;
    GitStatusKind index_kind = GitStatusKind::Unchanged;
    GitStatusKind worktree_kind = GitStatusKind::Unchanged;
    GitEntryKind kind = GitEntryKind::File;
    bool unsaved = false;
    std::map<std::string, GitTreeNode> children;  // by the bytes of the name
};

struct GitTabRow {
    std::filesystem::path path;
    std::string name;
    std::optional<std::filesystem::path> index_source, worktree_source;
    GitStatusKind index_kind = GitStatusKind::Unchanged;
    GitStatusKind worktree_kind = GitStatusKind::Unchanged;
    std::uint64_t depth = 0;
    bool unsaved = false;
    GitEntryKind kind = GitEntryKind::File;
};

struct GitStatusWorkerHandle {
    core::GitStatusWorker worker;
    std::uint64_t generation = 0;
};

// What survives the explorer being closed.
struct GitTabSnapshot {
    std::filesystem::path directory;
    std::optional<std::filesystem::path> repository_root;
    std::optional<core::GitStatusScanned> status;
    std::optional<std::filesystem::path> selected_path;
    std::optional<std::string> last_query;
    std::set<std::filesystem::path> folded;
};

enum class GitOpenSplit : std::uint8_t { CurrentWindow, Horizontal, Vertical };
struct GitTabOpen {
    std::filesystem::path path;  // absolute
    GitOpenSplit split = GitOpenSplit::CurrentWindow;
    friend bool operator==(const GitTabOpen&, const GitTabOpen&) = default;
};
// A key's outcome: nothing for the caller to do, a status text, or a file to open.
using GitTabAction = std::variant<std::monostate, std::string, GitTabOpen>;

struct GitTab {
    std::optional<GitStatusWorkerHandle> worker;  // while a scan runs
    std::filesystem::path directory;              // where the scan's discovery starts
    std::vector<GitTabRow> rows;                  // the visible part of the tree, in order
    std::optional<std::filesystem::path> repository_root;
    std::optional<core::GitStatusScanned> status;  // of the last scan that found a repository
    std::optional<std::string> error;
    bool find_open = false;
    std::string find_query;
    std::optional<std::filesystem::path> find_anchor;
    std::set<std::filesystem::path> saved_folds;
    std::optional<std::string> last_query;
    std::set<std::filesystem::path> folded;
    std::set<std::filesystem::path> unsaved_paths;
    std::map<std::string, GitTreeNode> tree;
    std::uint64_t selection = 0;
    std::uint64_t scroll_top = 0;
    std::uint64_t generation = 0;
    bool loaded = false;  // a result, an error or the worker's loss arrived for `directory`

    GitTab() = default;
    GitTab(GitTab&&) = default;
    GitTab& operator=(GitTab&&) = default;
    ~GitTab();  // cancels a running scan
};

// A tab for the directory, from the snapshot when the directory is the snapshot's or lies in
// its repository; no scan is started.
GitTab restore_git_tab(const std::filesystem::path& directory, std::optional<GitTabSnapshot> snapshot);
// The tab's snapshot when it is loaded without an error; a running scan is cancelled.
std::optional<GitTabSnapshot> take_git_tab_snapshot(GitTab tab);

// Points the tab at a directory: a directory outside the known repository forgets everything;
// a scan starts when the tab is not loaded and none runs.
void set_git_tab_root(GitTab& tab, const std::filesystem::path& directory);
// Cancels the running scan and starts a new one.
void start_git_status_scan(GitTab& tab);
// Takes the scan's result when it has come; true when the tab changed.
bool poll_git_status_worker(GitTab& tab);
// The paths of buffers with unsaved changes; the tree is rebuilt when they changed.
void set_git_tab_unsaved_paths(GitTab& tab, std::set<std::filesystem::path> paths);

// One key; `page` is the number of body rows. Keys with Control, Alt or other modifiers are
// not the tab's; a character's Shift is part of the character.
GitTabAction handle_git_tab_key(GitTab& tab, const tui::KeyEvent& key, std::uint64_t page);

// The tree and rows again from the last status (after a scan or a change of unsaved paths).
void rebuild_git_tree(GitTab& tab);

}  // namespace nembra::app
