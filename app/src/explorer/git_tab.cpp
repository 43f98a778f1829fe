/*
 * Turns a repository scan into the rows of the Git tab and handles the keys pressed on them. A
 * worker scans, polling takes its answer, and the entries are merged with the unsaved paths into a
 * tree, which is flattened into rows according to the folded set. Selection and scroll are indices
 * into those rows, so a rebuild finds the selection again by path. Keys change this state
 * directly, start a new scan, or return an action for the caller to carry out. Each scan has a
 * generation number, so an outdated answer is dropped.
 */
#include "app/src/explorer/git_tab.hpp"

#include <algorithm>

#include "core/src/pop_grapheme.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

using Path = std::filesystem::path;

void cancel_worker(GitTab& tab) {
    // A moved-from tab still holds an engaged handle, without its flag.
    if (tab.worker && tab.worker->worker.cancel) tab.worker->worker.cancel->store(true);
    // Once the handle is gone, no later poll can take an answer from the cancelled scan.
    tab.worker.reset();
}

bool inside_repository(const GitTab& tab, const Path& directory) {
    // While no root is known, no directory counts as inside.
    return tab.repository_root && core::path_starts_with(directory, *tab.repository_root);
}

// A path relative to the root made only of plain names; none otherwise.
std::optional<Path> plain_relative(const Path& path, const Path& root) {
    if (!core::path_starts_with(path, root)) return std::nullopt;
    Path relative = path.lexically_relative(root);
    if (relative.empty()) return std::nullopt;
    // The root itself gives "." as its relative path and is refused here, while /r/a/b under /r
    // passes as a/b.
    for (const Path& part : relative)
        if (part.empty() || part == "." || part == ".." || part.has_root_path()) return std::nullopt;
    return relative;
}

// A folder's letter for one side from what lies below it: a conflict anywhere wins, an equal
// or unchanged entry leaves it, anything else different sums up as modified.
GitStatusKind merge_kind(GitStatusKind folder, GitStatusKind entry) {
    // Unchanged gives way to the other side and Unmerged stays once reached, so the order of
    // entries does not matter: Modified, Unchanged, Unmerged sum up as Modified, Modified,
    // Unmerged.
    if (folder == GitStatusKind::Unmerged) return folder;
    if (folder == GitStatusKind::Unchanged) return entry;
    if (entry == GitStatusKind::Unmerged) return entry;
    if (entry == GitStatusKind::Unchanged || entry == folder) return folder;
    return GitStatusKind::Modified;
}

GitEntryKind entry_kind(core::GitStatusPathKind kind) {
    switch (kind) {
        case core::GitStatusPathKind::File: return GitEntryKind::File;
        case core::GitStatusPathKind::Directory: return GitEntryKind::Directory;
        case core::GitStatusPathKind::Symlink: return GitEntryKind::Symlink;
        // Deleted here and Other below are kinds that open_git_tab_selection answers with a
        // message instead of opening.
        case core::GitStatusPathKind::Missing: return GitEntryKind::Deleted;
        case core::GitStatusPathKind::Unsafe: return GitEntryKind::Other;
    }
    return GitEntryKind::Other;
}

// Walks down the entry's path, making the folders it lacks and adding the entry's letters and
// unsaved mark to each one passed. For a/b/c.txt, both a and a/b take part in the merge.
void insert_entry(std::map<std::string, GitTreeNode>& tree, const GitTreeNode& entry) {
    std::map<std::string, GitTreeNode>* level = &tree;
    Path at;
    std::vector<std::string> parts;
    for (const Path& part : entry.path) parts.push_back(part.string());
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        at /= parts[i];
        // A node already under this name is reused, and its path, name and kind are left alone.
        auto [it, inserted] = level->try_emplace(parts[i]);
        GitTreeNode& folder = it->second;
        if (inserted) {
            folder.path = at;
            folder.name = parts[i];
            folder.kind = GitEntryKind::TreeDirectory;
        }
        folder.index_kind = merge_kind(folder.index_kind, entry.index_kind);
        folder.worktree_kind = merge_kind(folder.worktree_kind, entry.worktree_kind);
        folder.unsaved = folder.unsaved || entry.unsaved;
        level = &folder.children;
    }
    if (parts.empty()) return;
    GitTreeNode& node = (*level)[parts.back()];
    // The assignment below replaces the whole node, so children already hanging from it are set
    // aside and put back.
    std::map<std::string, GitTreeNode> children = std::move(node.children);
    node = entry;
    node.name = parts.back();
    node.children = std::move(children);
}

// Only folders made by insert_entry count. A directory reported by the scan itself has another
// kind, so it does not fold and is listed among the files.
bool is_folder(const GitTreeNode& node) { return node.kind == GitEntryKind::TreeDirectory; }

void flatten(const std::map<std::string, GitTreeNode>& level, std::uint64_t depth, const std::set<Path>& folded,
             std::vector<GitTabRow>& rows) {
    // Two passes over each level put folders before everything else, each group in the map's name
    // order. A folded folder still gets its row, but nothing below it does.
    for (bool folders : {true, false}) {
        for (const auto& [name, node] : level) {
            if (is_folder(node) != folders) continue;
            rows.push_back({node.path, node.name, node.index_source, node.worktree_source, node.index_kind,
                            node.worktree_kind, depth, node.unsaved, node.kind});
            if (folders && !folded.contains(node.path)) flatten(node.children, depth + 1, folded, rows);
        }
    }
}

void collect_candidates(const std::map<std::string, GitTreeNode>& level, std::vector<Path>& out) {
    for (const auto& [name, node] : level) {
        if (!is_folder(node)) out.push_back(node.path);
        // Folds are ignored here, so find also reaches entries hidden in folded folders.
        collect_candidates(node.children, out);
    }
}

// What find looks through: every node but the folders, in the byte order of their paths.
std::vector<Path> find_candidates(const GitTab& tab) {
    std::vector<Path> candidates;
    collect_candidates(tab.tree, candidates);
    // The tree walk does not follow full path order. Sorting gives candidate_index and
    // find_git_tab_path the same numbering, which the start positions depend on.
    std::ranges::sort(candidates, [](const Path& a, const Path& b) { return a.native() < b.native(); });
    return candidates;
}

std::optional<Path> selected_path(const GitTab& tab) {
    if (tab.selection >= tab.rows.size()) return std::nullopt;
    return tab.rows[tab.selection].path;
}

void apply_scroll(GitTab& tab, std::uint64_t page) {
    page = std::max<std::uint64_t>(page, 1);
    // Scrolls only as far as needed: with a page of 10, top 0 and selection 12, the top becomes 3
    // and rows 3 to 12 show.
    if (tab.selection < tab.scroll_top) tab.scroll_top = tab.selection;
    else if (tab.selection >= tab.scroll_top + page) tab.scroll_top = tab.selection + 1 - page;
}

// The rows from the tree again, selecting `wanted` when it is still a row.
void refresh_git_tab_rows(GitTab& tab, const std::optional<Path>& wanted) {
    tab.rows.clear();
    flatten(tab.tree, 0, tab.folded, tab.rows);
    if (tab.rows.empty()) {
        tab.selection = tab.scroll_top = 0;
        return;
    }
    auto found = wanted ? std::ranges::find(tab.rows, *wanted, &GitTabRow::path) : tab.rows.end();
    // When the wanted path has no row, the index stays near where it was: selection 7 with five
    // rows left becomes 4. The scroll position is left to the caller.
    if (found != tab.rows.end()) tab.selection = static_cast<std::uint64_t>(found - tab.rows.begin());
    else tab.selection = std::min<std::uint64_t>(tab.selection, tab.rows.size() - 1);
}

void select_path(GitTab& tab, const std::optional<Path>& path, std::uint64_t page) {
    refresh_git_tab_rows(tab, path);
    apply_scroll(tab, page);
}

void move_selection(GitTab& tab, std::int64_t by, std::uint64_t page) {
    if (tab.rows.empty()) return;
    const std::int64_t last = static_cast<std::int64_t>(tab.rows.size()) - 1;
    // Signed arithmetic lets a step past the top go negative and be clamped: row 2 moved by -10
    // ends on row 0.
    tab.selection = static_cast<std::uint64_t>(std::clamp(static_cast<std::int64_t>(tab.selection) + by, std::int64_t{0}, last));
    apply_scroll(tab, page);
}

// The first candidate from `start` on (or back), wrapping, whose lower-cased path holds the
// query; on a match its folders open and it is selected.
bool find_git_tab_path(GitTab& tab, const std::string& query, std::size_t start, bool forward, std::uint64_t page) {
    const std::vector<Path> candidates = find_candidates(tab);
    if (candidates.empty()) return false;
    const std::string needle = core::to_lower(query);
    const std::size_t n = candidates.size();
    for (std::size_t step = 0; step < n; ++step) {
        // Adding n keeps the backward index from going below zero: with n 5 and start 1, it visits
        // 1, 0, 4, 3, 2.
        const std::size_t i = forward ? (start + step) % n : (start + n - step % n) % n;
        const Path& path = candidates[i];
        // The whole path is searched, folder names included, in the same escaped form that the
        // tab's messages use.
        if (core::to_lower(core::utf8_escaped(platform::path_text(path))).find(needle) == std::string::npos) continue;
        // The folders must be open before select_path, since a path inside a folded one has no
        // row. The loop ends at the empty parent of a one-name relative path; a rooted path would
        // never get there.
        for (Path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) tab.folded.erase(folder);
        select_path(tab, path, page);
        return true;
    }
    return false;
}

std::optional<std::size_t> candidate_index(const GitTab& tab, const std::optional<Path>& path) {
    if (!path) return std::nullopt;
    const std::vector<Path> candidates = find_candidates(tab);
    auto it = std::ranges::find(candidates, *path);
    // A selected folder is not a candidate, so it has no index and the callers choose a start of
    // their own.
    if (it == candidates.end()) return std::nullopt;
    return static_cast<std::size_t>(it - candidates.begin());
}

// Each edit searches from the row where find was opened, not from the last match, so a longer
// query can still settle on the same entry. Without a match the selection stays put.
void incremental_find(GitTab& tab, std::uint64_t page) {
    if (tab.find_query.empty()) {
        // An emptied query undoes the folders that matches opened and goes back to the starting
        // row.
        tab.folded = tab.saved_folds;
        select_path(tab, tab.find_anchor, page);
        return;
    }
    (void)find_git_tab_path(tab, tab.find_query, candidate_index(tab, tab.find_anchor).value_or(0), true, page);
}

void cancel_find(GitTab& tab, std::uint64_t page) {
    tab.find_open = false;
    tab.find_query.clear();
    // Folds and selection return to what they were when find opened. The last confirmed query is
    // kept, so n and N still repeat it.
    tab.folded = tab.saved_folds;
    select_path(tab, tab.find_anchor, page);
}

void find_again(GitTab& tab, bool forward, std::uint64_t page) {
    if (!tab.last_query) return;
    const std::size_t n = find_candidates(tab).size();
    if (n == 0) return;
    std::size_t start;
    // Starts one past the selection, so the current entry is tried last: of 5, forward from 4
    // starts at 0 and back from 0 starts at 4. With no candidate selected, it goes on as if from
    // candidate 0.
    if (auto at = candidate_index(tab, selected_path(tab))) start = forward ? (*at + 1) % n : (*at + n - 1) % n;
    else start = forward ? 1 % n : n - 1;
    (void)find_git_tab_path(tab, *tab.last_query, start, forward, page);
}

GitTabAction find_prompt_key(GitTab& tab, const tui::KeyEvent& key, std::uint64_t page) {
    switch (key.code) {
        case tui::KeyCode::Char:
            core::append_utf8(tab.find_query, key.character);
            incremental_find(tab, page);
            break;
        case tui::KeyCode::Backspace:
            // Backspace with nothing left to delete closes the prompt just as Esc does.
            if (tab.find_query.empty()) {
                cancel_find(tab, page);
                break;
            }
            // Removes a whole grapheme, so a letter with combining marks goes in one press.
            core::pop_grapheme(tab.find_query);
            incremental_find(tab, page);
            break;
        case tui::KeyCode::Enter:
            // Enter keeps the match and the folders opened for it, but does not open the file;
            // that takes a key outside the prompt. An empty query leaves the previous one for n
            // and N.
            tab.find_open = false;
            if (!tab.find_query.empty()) tab.last_query = tab.find_query;
            break;
        case tui::KeyCode::Esc: cancel_find(tab, page); break;
        default: break;
    }
    return std::monostate{};
}

GitTabAction open_git_tab_selection(GitTab& tab, GitOpenSplit split, std::uint64_t page) {
    if (tab.selection >= tab.rows.size()) return std::monostate{};
    const GitTabRow& row = tab.rows[tab.selection];
    const std::string shown = core::utf8_escaped(platform::path_text(row.path));
    switch (row.kind) {
        case GitEntryKind::File:
            if (!tab.repository_root) return std::monostate{};
            return GitTabOpen{*tab.repository_root / row.path, split};
        case GitEntryKind::TreeDirectory: {
            // A copy, because select_path rebuilds the rows and `row` must not be used after that.
            const Path path = row.path;
            tab.folded.erase(path);
            select_path(tab, path, page);
            return std::monostate{};
        }
        case GitEntryKind::Symlink: return "Cannot open symlink " + shown;
        case GitEntryKind::Deleted: return "Cannot open deleted path " + shown;
        default: return "Cannot open unsupported path " + shown;
    }
}

void fold_or_go_up(GitTab& tab, std::uint64_t page) {
    if (tab.selection >= tab.rows.size()) return;
    const GitTabRow& row = tab.rows[tab.selection];
    // An open folder is folded and stays selected. A file or a folder already folded moves the
    // selection to its parent instead, and a top-level row has none, so nothing happens.
    if (row.kind == GitEntryKind::TreeDirectory && !tab.folded.contains(row.path)) {
        const Path path = row.path;
        tab.folded.insert(path);
        select_path(tab, path, page);
        return;
    }
    const Path parent = row.path.parent_path();
    if (parent.empty()) return;
    select_path(tab, parent, page);
}

}  // namespace

GitTab::~GitTab() { cancel_worker(*this); }

void rebuild_git_tree(GitTab& tab) {
    // Read before the rows are replaced, as the selection is only an index into them.
    const std::optional<Path> wanted = selected_path(tab);
    tab.tree.clear();
    // Without a status there is nothing to list, but the folded set stays and applies again if a
    // later scan succeeds.
    if (!tab.status) {
        tab.rows.clear();
        tab.selection = tab.scroll_top = 0;
        return;
    }
    // Keyed by path, so a file that is both in the scan and unsaved ends up as one node.
    std::map<Path, GitTreeNode> entries;
    for (const core::GitStatusEntry& e : tab.status->entries) {
        GitTreeNode node;
        node.path = e.path;
        node.index_kind = e.index_kind;
        node.worktree_kind = e.worktree_kind;
        node.index_source = e.index_source;
        node.worktree_source = e.worktree_source;
        node.kind = entry_kind(e.path_kind);
        entries[e.path] = std::move(node);
    }
    for (const Path& unsaved : tab.unsaved_paths) {
        auto relative = plain_relative(unsaved, tab.status->root);
        // Unsaved files outside the repository are passed over.
        if (!relative) continue;
        GitTreeNode& node = entries[*relative];
        // An empty path means the scan had no entry here, so the unsaved file gets a node of its
        // own.
        if (node.path.empty()) node.path = *relative;
        node.unsaved = true;
    }
    for (const auto& [path, node] : entries) insert_entry(tab.tree, node);
    refresh_git_tab_rows(tab, wanted);
}

GitTab restore_git_tab(const std::filesystem::path& directory, std::optional<GitTabSnapshot> snapshot) {
    GitTab tab;
    tab.directory = directory;
    if (!snapshot) return tab;
    // A snapshot is used for its own directory or for one inside its repository. Otherwise the tab
    // is returned unloaded, and set_git_tab_root will start a scan.
    const bool fits = directory == snapshot->directory ||
                      (snapshot->repository_root && core::path_starts_with(directory, *snapshot->repository_root));
    if (!fits) return tab;
    tab.repository_root = std::move(snapshot->repository_root);
    tab.status = std::move(snapshot->status);
    tab.last_query = std::move(snapshot->last_query);
    tab.folded = std::move(snapshot->folded);
    // Marks the saved status as usable, so set_git_tab_root does not scan again for the same
    // repository.
    tab.loaded = true;
    rebuild_git_tree(tab);
    // The rebuild above had no rows to read a selection from, so the saved path is applied
    // afterwards.
    refresh_git_tab_rows(tab, snapshot->selected_path);
    return tab;
}

std::optional<GitTabSnapshot> take_git_tab_snapshot(GitTab tab) {
    cancel_worker(tab);
    // A first scan that has not finished, or one that failed, leaves nothing worth restoring.
    if (!tab.loaded || tab.error) return std::nullopt;
    GitTabSnapshot snapshot;
    snapshot.selected_path = selected_path(tab);
    snapshot.directory = std::move(tab.directory);
    snapshot.repository_root = std::move(tab.repository_root);
    snapshot.status = std::move(tab.status);
    snapshot.last_query = std::move(tab.last_query);
    snapshot.folded = std::move(tab.folded);
    return snapshot;
}

void set_git_tab_root(GitTab& tab, const std::filesystem::path& directory) {
    // Moving from /r/a to /r/b inside repository /r keeps the status, folds and find state. Moving
    // to /x drops them along with any running scan, whose answer would be for the old place.
    if (directory != tab.directory && !inside_repository(tab, directory)) {
        cancel_worker(tab);
        tab.repository_root.reset();
        tab.status.reset();
        tab.tree.clear();
        tab.rows.clear();
        tab.folded.clear();
        tab.loaded = false;
        tab.selection = tab.scroll_top = 0;
        tab.find_open = false;
        tab.find_query.clear();
        tab.last_query.reset();
    }
    tab.directory = directory;
    // A failed scan also counts as loaded, so returning to the same directory does not retry it;
    // the r key does.
    if (!tab.loaded && !tab.worker) start_git_status_scan(tab);
}

void start_git_status_scan(GitTab& tab) {
    cancel_worker(tab);
    // Raised for each scan, so that poll_git_status_worker can tell this scan's answer from an
    // earlier one.
    ++tab.generation;
    tab.error.reset();
    tab.worker = GitStatusWorkerHandle{core::spawn_git_status_worker(tab.directory, tab.generation), tab.generation};
}

bool poll_git_status_worker(GitTab& tab) {
    if (!tab.worker) return false;
    auto message = tab.worker->worker.results.try_recv();
    if (!message) {
        // A closed channel with no message means the worker ended without answering. Other errors
        // mean there is no answer yet, and the handle is kept for the next poll.
        if (message.error() != platform::RecvError::Disconnected) return false;
        tab.error = "Git status worker stopped unexpectedly";
        tab.loaded = true;
        tab.worker.reset();
        return true;
    }
    const bool current = message->generation == tab.generation && message->generation == tab.worker->generation;
    // The answer is already held in `message`, so the handle can go before it is examined.
    // Clearing it also lets a later scan start.
    tab.worker.reset();
    if (!current) return false;
    tab.loaded = true;
    if (auto* failed = std::get_if<core::GitStatusFailed>(&message->scan)) {
        tab.repository_root.reset();
        tab.status.reset();
        tab.error = std::move(failed->message);
    } else if (auto* scanned = std::get_if<core::GitStatusScanned>(&message->scan)) {
        // The root is copied out first, because the next line moves the whole result into the
        // status.
        tab.repository_root = scanned->root;
        tab.status = std::move(*scanned);
    } else {
        // Any other answer leaves neither a repository nor an error, and the rebuild below empties
        // the rows.
        tab.repository_root.reset();
        tab.status.reset();
    }
    rebuild_git_tree(tab);
    return true;
}

void set_git_tab_unsaved_paths(GitTab& tab, std::set<std::filesystem::path> paths) {
    // An equal set returns early, sparing the rebuild.
    if (paths == tab.unsaved_paths) return;
    tab.unsaved_paths = std::move(paths);
    rebuild_git_tree(tab);
}

GitTabAction handle_git_tab_key(GitTab& tab, const tui::KeyEvent& key, std::uint64_t page) {
    // Shift is dropped for characters because the character already shows it, as in G or N. On
    // other keys it counts, so Shift with Down does nothing.
    const std::uint8_t modifiers =
        key.code == tui::KeyCode::Char ? key.modifiers & ~tui::modifier::Shift : key.modifiers;
    if (modifiers != 0) return std::monostate{};
    if (tab.find_open) return find_prompt_key(tab, key, page);
    using tui::KeyCode;
    const auto page_step = static_cast<std::int64_t>(std::max<std::uint64_t>(page, 1));
    const char32_t c = key.code == KeyCode::Char ? key.character : 0;
    if (c == U'j' || key.code == KeyCode::Down) move_selection(tab, 1, page);
    else if (c == U'k' || key.code == KeyCode::Up) move_selection(tab, -1, page);
    else if (key.code == KeyCode::PageDown) move_selection(tab, page_step, page);
    else if (key.code == KeyCode::PageUp) move_selection(tab, -page_step, page);
    else if (c == U'g' || key.code == KeyCode::Home) tab.selection = tab.scroll_top = 0;
    else if (c == U'G' || key.code == KeyCode::End) move_selection(tab, static_cast<std::int64_t>(tab.rows.size()), page);
    else if (c == U'l' || key.code == KeyCode::Right || key.code == KeyCode::Enter)
        return open_git_tab_selection(tab, GitOpenSplit::CurrentWindow, page);
    else if (c == U's') return open_git_tab_selection(tab, GitOpenSplit::Horizontal, page);
    else if (c == U'v') return open_git_tab_selection(tab, GitOpenSplit::Vertical, page);
    else if (c == U'h' || key.code == KeyCode::Left) fold_or_go_up(tab, page);
    else if (c == U'/') {
        tab.find_open = true;
        // The row and folds are recorded before typing can change them; incremental_find and
        // cancel_find go back to them.
        tab.find_anchor = selected_path(tab);
        tab.saved_folds = tab.folded;
        tab.find_query.clear();
    } else if (c == U'n') find_again(tab, true, page);
    else if (c == U'N') find_again(tab, false, page);
    else if (c == U'r') start_git_status_scan(tab);
    // Reached by keys that only changed the tab, and by keys it does not know; the caller has
    // nothing to carry out.
    return std::monostate{};
}

}  // namespace nembra::app
