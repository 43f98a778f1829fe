/*
 * Holds the behaviour of the workspace list: keys change the catalog kept in the view and come
 * back as actions for the caller to save or carry out. An open prompt takes the keys first;
 * without one they move the selection, reorder, add, activate or open a prompt. Labels run
 * parallel to the entries, so changes of name, order or membership rebuild them. Root statuses are
 * kept by id and filled by a detached worker, whose answer poll_workspace_root_checks picks up.
 * Adding or removing an entry restarts that check, which cancels the one before it.
 */
#include "app/src/explorer/workspaces_view.hpp"

#include <algorithm>
#include <system_error>

#include "app/src/questions/dialog.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/workspace_store.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

using state::WorkspaceCatalogEntry;
namespace prompt = workspaces_prompt;
namespace action = workspaces_action;

std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// Compares component by component without asking the file system. Two paths that reach one
// directory through a link count as different, while repeated separators make no difference.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The root directory counts as a component, so /home/work has 3.
std::size_t component_count(const std::filesystem::path& path) {
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

// False for an empty catalog too, where the selection is 0; code that indexes by the selection
// asks this first.
bool listed(const WorkspacesViewState& view) { return view.selection < view.catalog.workspaces.size(); }

// No page height is known here, so the row itself becomes the top. The next call of scroll brings
// it back into range.
void select_row(WorkspacesViewState& view, std::size_t row) {
    const std::size_t n = view.catalog.workspaces.size();
    view.selection = row;
    view.scroll_top = n < 2 ? 0 : std::min(row, n - 1);
}

void scroll(WorkspacesViewState& view, std::size_t page) {
    view.scroll_top = keep_selection_visible(view.catalog.workspaces.size(), page, view.selection, view.scroll_top);
}

// Prompts and statuses hold ids, because an index changes when entries are moved or removed.
std::optional<std::size_t> index_of(const WorkspacesViewState& view, const std::string& id) {
    const auto& entries = view.catalog.workspaces;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id == id) return i;
    return std::nullopt;
}

// Has to follow each change to the entries, since one entry's label may depend on the names and
// roots of the others.
void relabel(WorkspacesViewState& view) { view.labels = build_workspace_labels(view.catalog.workspaces); }

// Blanks inside the text stay. Text made only of blanks gives an empty string, which rename_key
// refuses.
std::string trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Removes continuation bytes up to and including the lead byte. For the two bytes C3 A9 it drops
// A9, goes on because that is a continuation byte, drops C3 and stops. Empty text stays empty.
void pop_code_point(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) break;
    }
}

// Encodes as UTF-8 with one to four bytes. U+20AC takes the three-byte branch and gives E2 82 AC.
void append_code_point(std::string& text, char32_t c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Does not look at modifiers; the callers have already turned away keys that carry any.
bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == tui::KeyCode::Char && key.character == c; }

// Edits the input in place and touches the catalog only on Enter. The rename argument lives inside
// view.prompt, so it is gone once the prompt is replaced.
WorkspacesViewAction rename_key(WorkspacesViewState& view, prompt::Rename& rename, const tui::KeyEvent& key) {
    using tui::KeyCode;
    // Shift is let through for characters, or capital letters could not be typed on terminals that
    // report it. Other keys must come without modifiers.
    const bool char_key = key.code == KeyCode::Char && (key.modifiers & ~tui::modifier::Shift) == 0;
    if (key.modifiers != 0 && !char_key) return action::None{};
    if (key.code == KeyCode::Backspace) {
        pop_code_point(rename.input);
    } else if (char_key) {
        append_code_point(rename.input, key.character);
    } else if (key.code == KeyCode::Esc) {
        view.prompt = prompt::None{};
        view.notice = "Workspace rename cancelled";
    } else if (key.code == KeyCode::Enter) {
        std::string name = trimmed(rename.input);
        // The prompt stays open here, so the user can go on typing.
        if (name.empty()) {
            view.notice = "Workspace name cannot be empty";
            return action::None{};
        }
        // Copied before the prompt is reset, which destroys the string it comes from.
        const std::string id = rename.id;
        view.prompt = prompt::None{};
        auto at = index_of(view, id);
        if (!at) {
            view.notice = "Selected workspace no longer exists";
            return action::None{};
        }
        // Another entry may already have this name; relabel then tells the two apart by their
        // roots.
        view.catalog.workspaces[*at].name = name;
        relabel(view);
        view.notice = "Renamed workspace to " + name;
        return action::Rename{id, std::move(name)};
    }
    return action::None{};
}

// Only d confirms and only Esc cancels; other keys leave the prompt open.
WorkspacesViewAction remove_key(WorkspacesViewState& view, const prompt::Remove& removal, const tui::KeyEvent& key) {
    if (key.modifiers != 0) return action::None{};
    if (key.code == tui::KeyCode::Esc) {
        view.prompt = prompt::None{};
        view.notice = "Workspace removal cancelled";
        return action::None{};
    }
    if (!is_char(key, U'd')) return action::None{};
    // Both strings are copied because resetting the prompt destroys the removal they belong to.
    const std::string id = removal.id;
    const std::string name = removal.name;
    view.prompt = prompt::None{};
    auto at = index_of(view, id);
    if (!at) {
        view.notice = "Selected workspace no longer exists";
        return action::None{};
    }
    auto& entries = view.catalog.workspaces;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*at));
    // An active id must not point to an entry that is gone.
    if (view.catalog.active_workspace_id == id) view.catalog.active_workspace_id.reset();
    relabel(view);
    // The entry after the removed one takes the selection. Removing row 2 of three leaves two
    // entries, so min(2, 1) selects row 1.
    select_row(view, entries.empty() ? 0 : std::min(*at, entries.size() - 1));
    start_workspace_root_check(view);
    // If the root check could not start, it has left its own notice, and that one is kept.
    if (!view.notice) view.notice = "Removed workspace: " + name;
    view.root_statuses.erase(id);
    return action::Remove{id};
}

// Only checks and answers: the switch itself is the caller's, and the active id is not changed
// here.
WorkspacesViewAction activate(WorkspacesViewState& view) {
    if (!listed(view)) {
        view.notice = "No workspace selected";
        return action::None{};
    }
    const WorkspaceCatalogEntry& entry = view.catalog.workspaces[view.selection];
    auto root = state::persisted_path_to_path(entry.root);
    // An entry without a status passes, which is the case when no check could be started. Its root
    // is then tried unchecked.
    if (auto status = view.root_statuses.find(entry.id); status != view.root_statuses.end()) {
        switch (status->second) {
            case WorkspaceRootStatus::Checking:
                view.notice = "Workspace root is still being validated";
                return action::None{};
            case WorkspaceRootStatus::Missing:
                view.notice = "Workspace root is missing: " + (root ? shown(*root) : std::string("(invalid path)"));
                return action::None{};
            case WorkspaceRootStatus::Error:
                view.notice = "Workspace root could not be read: " + entry.name;
                return action::None{};
            case WorkspaceRootStatus::Valid: break;
        }
    }
    // A finished check gives such a root the status Error, so this is reached when the entry has
    // no status.
    if (!root) {
        view.notice = "Workspace root is invalid";
        return action::None{};
    }
    view.notice = "Switching workspace: " + entry.name;
    return action::Activate{entry.id, *root};
}

WorkspacesViewAction move_selected(WorkspacesViewState& view, int step, std::size_t page) {
    if (!listed(view)) {
        view.notice = "No workspace selected";
        return action::None{};
    }
    auto& entries = view.catalog.workspaces;
    // There is no wrapping round: the first entry cannot go up, nor the last one down.
    if ((step < 0 && view.selection == 0) || (step > 0 && view.selection + 1 >= entries.size())) {
        view.notice = "Workspace is already at that edge";
        return action::None{};
    }
    const std::size_t target = step < 0 ? view.selection - 1 : view.selection + 1;
    WorkspaceCatalogEntry entry = std::move(entries[view.selection]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(view.selection));
    // The target is the index in the finished list. Moving A down in [A, B, C] erases it to [B, C]
    // and inserts at 1, giving [B, A, C]. The entry is copied in, as its name and id are still
    // needed below.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(target), entry);
    // Statuses are found by id, so a move needs no new root check.
    relabel(view);
    view.selection = target;
    scroll(view, page);
    view.notice = "Moved workspace: " + entry.name;
    return action::Move{entry.id, target};
}

}  // namespace

bool workspaces_prompt_pending(const WorkspacesViewState& view) {
    return !std::holds_alternative<prompt::None>(view.prompt);
}

// Selects the active workspace, or else the first entry whose root is the current one, or else row
// 0. The root check is already running when the view is returned.
WorkspacesViewState open_workspaces_view(state::WorkspaceCatalog catalog, std::filesystem::path current_root) {
    WorkspacesViewState view;
    view.catalog = std::move(catalog);
    view.current_root = std::move(current_root);
    const auto& entries = view.catalog.workspaces;
    std::optional<std::size_t> initial;
    if (view.catalog.active_workspace_id) initial = index_of(view, *view.catalog.active_workspace_id);
    // The loop is skipped when the active id was found, and ends at the first root that matches.
    for (std::size_t i = 0; !initial && i < entries.size(); ++i) {
        auto root = state::persisted_path_to_path(entries[i].root);
        if (root && same_path(*root, view.current_root)) initial = i;
    }
    view.selection = initial.value_or(0);
    relabel(view);
    start_workspace_root_check(view);
    return view;
}

// A name used once is its own label. Entries that share a name get the shortest tail of their root
// that no other root under that name ends in. With /a/x/src and /a/y/src both named src, the tail
// src counts 2 and x/src counts 1, so the labels are x/src and y/src.
std::vector<std::string> build_workspace_labels(const std::vector<WorkspaceCatalogEntry>& entries) {
    std::map<std::string, std::size_t> name_counts;
    for (const auto& entry : entries) ++name_counts[entry.name];
    // Per duplicated name: how many of its roots end in each trailing path.
    std::map<std::string, std::map<std::filesystem::path, std::size_t>> tallies;
    for (const auto& entry : entries) {
        if (name_counts[entry.name] < 2) continue;
        auto root = state::persisted_path_to_path(entry.root);
        if (!root) continue;
        const std::size_t k = component_count(*root);
        // Each tail from the last component up to the whole path is counted, so the search below
        // only has to look for a count of 1.
        for (std::size_t l = 1; l <= k; ++l) ++tallies[entry.name][path_tail_components(*root, l)];
    }
    std::vector<std::string> labels;
    for (const auto& entry : entries) {
        if (name_counts[entry.name] < 2) {
            labels.push_back(entry.name);
            continue;
        }
        std::optional<std::string> label;
        if (auto root = state::persisted_path_to_path(entry.root)) {
            const std::size_t k = component_count(*root);
            for (std::size_t l = 1; l <= k && !label; ++l) {
                std::filesystem::path tail = path_tail_components(*root, l);
                if (tallies[entry.name][tail] == 1) label = shown(tail);
            }
        }
        // Left for a root that cannot be read as a path and for roots without a tail of their own,
        // such as two equal ones. The id tells them apart.
        labels.push_back(label.value_or(entry.name + " (" + entry.id + ")"));
    }
    return labels;
}

// The tail of /a/b/c with a count of 2 is b/c. A count at or above the number of components
// returns the whole path.
std::filesystem::path path_tail_components(const std::filesystem::path& path, std::size_t count) {
    std::vector<std::filesystem::path> parts(path.begin(), path.end());
    const std::size_t from = count >= parts.size() ? 0 : parts.size() - count;
    std::filesystem::path out;
    for (std::size_t i = from; i < parts.size(); ++i) out /= parts[i];
    return out;
}

// Returns the top row for n rows in a window h high, with the selection s and the old top t, and
// moves it no further than needed. With n = 20, h = 5, s = 12 and t = 3, the last visible row is
// 7, so the top becomes 12 + 1 - 5 = 8. A list that fits has top 0.
std::size_t keep_selection_visible(std::size_t n, std::size_t h, std::size_t s, std::size_t t) {
    h = std::max<std::size_t>(h, 1);
    if (n <= h) return 0;
    const std::size_t m = n - h;
    std::size_t top = std::min(t, m);
    if (s < top)
        top = s;
    else if (s >= top + h)
        top = s + 1 - h;
    // Holds the top in range even for a selection past the last row.
    return std::min(top, m);
}

// Replaces a running check by a new one over the present catalog. To be called after an entry is
// added or removed, so that the ids in the answer match the entries.
void start_workspace_root_check(WorkspacesViewState& view) {
    // Stops at the maximum instead of wrapping to a number already used.
    if (view.check_generation != UINT64_MAX) ++view.check_generation;
    if (view.root_check) {
        // The old worker is only told to stop, not waited for, so the UI thread does not block on
        // a slow disk.
        view.root_check->cancel->store(true);
        view.root_check.reset();
    }
    // Done before the return for an empty catalog, so that no statuses are left behind there.
    std::erase_if(view.root_statuses, [&](const auto& status) { return !index_of(view, status.first); });
    if (view.catalog.workspaces.empty()) return;
    // Shared with the worker, which is detached and may outlive the view.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto [sender, receiver] = platform::make_bounded_channel<WorkspaceRootCheckResult>(1);
    std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> items;
    for (const auto& entry : view.catalog.workspaces) {
        items.emplace_back(entry.id, state::persisted_path_to_path(entry.root));
        // Entries that were found valid before go back to Checking too, and activate refuses them
        // until the answer comes.
        view.root_statuses[entry.id] = WorkspaceRootStatus::Checking;
    }
    // The worker gets its own copies of the ids and roots and never touches the view. Behind a
    // shared pointer, copying the lambda does not copy the list.
    auto job = std::make_shared<std::pair<decltype(items), platform::Sender<WorkspaceRootCheckResult>>>(
        std::move(items), std::move(sender));
    auto started = platform::spawn_detached_thread(
        [job, cancel] { run_workspace_root_check(std::move(job->first), *cancel, std::move(job->second)); });
    if (!started) {
        // Without a worker the roots stay unchecked, and Enter tries them as they are.
        view.root_statuses.clear();
        view.notice = "Could not check workspace roots: " + started.error().text();
        return;
    }
    view.root_check = WorkspaceRootCheck{std::move(receiver), std::move(cancel), view.check_generation};
}

// Runs on the worker and sends one result for all roots together. A cancelled run sends nothing.
// The flag is read between roots, so a status call in progress is still waited out.
void run_workspace_root_check(std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> items,
                              const std::atomic<bool>& cancel, platform::Sender<WorkspaceRootCheckResult> sender) {
    WorkspaceRootCheckResult result;
    for (auto& [id, root] : items) {
        if (cancel.load()) return;
        // Stays Error for a root that is no valid path, cannot be read, or exists without being a
        // directory.
        WorkspaceRootStatus status = WorkspaceRootStatus::Error;
        if (root) {
            std::error_code ec;
            // Follows links: a link to a directory is valid, and one whose target is gone is
            // missing.
            const auto file = std::filesystem::status(*root, ec);
            if (!ec && std::filesystem::is_directory(file))
                status = WorkspaceRootStatus::Valid;
            else if (ec == std::errc::no_such_file_or_directory || file.type() == std::filesystem::file_type::not_found)
                status = WorkspaceRootStatus::Missing;
        }
        result.emplace_back(std::move(id), status);
    }
    (void)sender.try_send(std::move(result));
}

// Never waits. True means that new statuses were stored and the view should be drawn again.
bool poll_workspace_root_checks(WorkspacesViewState& view) {
    if (!view.root_check) return false;
    auto received = view.root_check->receiver.try_recv();
    if (!received) {
        // Empty means the worker is still busy, so the check is kept for the next poll; other
        // errors end it.
        if (received.error() != platform::RecvError::Empty) view.root_check.reset();
        return false;
    }
    // Read before the reset, which destroys the check that holds it.
    const std::uint64_t generation = view.root_check->generation;
    view.root_check.reset();
    // An answer from an earlier start is dropped, as it may describe another list of entries.
    if (generation != view.check_generation) return false;
    std::erase_if(view.root_statuses, [&](const auto& status) { return !index_of(view, status.first); });
    for (auto& [id, status] : *received) view.root_statuses[id] = status;
    return true;
}

// A root already listed is selected instead of added twice, and its id comes back with added =
// false, so the caller knows there is nothing to save.
AddedWorkspaceRoot add_workspace_root(WorkspacesViewState& view, std::filesystem::path root) {
    view.notice.reset();
    auto& entries = view.catalog.workspaces;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto listed_root = state::persisted_path_to_path(entries[i].root);
        if (!listed_root || !same_path(*listed_root, root)) continue;
        select_row(view, i);
        view.notice = "Workspace already exists: " + entries[i].name;
        return {entries[i].id, std::move(root), false};
    }
    auto [name, id] = state::allocate_workspace_id(entries, root);
    // Name and id are copied, since the notice and the result still need them.
    entries.push_back({id, name, state::persisted_path_from_path(root)});
    relabel(view);
    select_row(view, entries.size() - 1);
    view.notice = "Added workspace: " + name;
    // Comes after the entry is in the catalog, so that it is checked too. If the check cannot
    // start, its notice replaces the one just set.
    start_workspace_root_check(view);
    return {std::move(id), std::move(root), true};
}

WorkspacesViewAction workspaces_view_handle_key(WorkspacesViewState& view, const tui::KeyEvent& key,
                                                std::size_t page_height) {
    // At least 1, so that the page keys still move when there is no room for rows.
    const std::size_t page = std::max<std::size_t>(page_height, 1);
    // An open prompt takes each key, so letters typed into a name do not act as commands.
    if (auto* rename = std::get_if<prompt::Rename>(&view.prompt)) return rename_key(view, *rename, key);
    if (auto* removal = std::get_if<prompt::Remove>(&view.prompt)) return remove_key(view, *removal, key);
    if (key.modifiers != 0) return action::None{};
    // A key without modifiers clears the last notice, even if it does nothing else.
    view.notice.reset();
    using tui::KeyCode;
    const std::size_t n = view.catalog.workspaces.size();
    auto move_to = [&](std::size_t row) {
        if (n == 0) return;
        view.selection = row;
        scroll(view, page);
    };
    if (is_char(key, U'j') || key.code == KeyCode::Down) {
        move_to(std::min(view.selection + 1, n == 0 ? 0 : n - 1));
    } else if (is_char(key, U'k') || key.code == KeyCode::Up) {
        move_to(view.selection == 0 ? 0 : view.selection - 1);
    } else if (key.code == KeyCode::Home) {
        view.selection = 0;
        view.scroll_top = 0;
    } else if (key.code == KeyCode::End) {
        if (n == 0) {
            view.selection = 0;
            view.scroll_top = 0;
        } else {
            move_to(n - 1);
        }
    } else if (key.code == KeyCode::PageDown) {
        // From row 3 with a page of 10 and 8 entries this gives min(13, 7) = 7.
        move_to(std::min(view.selection + page, n == 0 ? 0 : n - 1));
    } else if (key.code == KeyCode::PageUp) {
        // The comparison keeps the unsigned subtraction from wrapping: row 4 with a page of 10
        // goes to 0.
        move_to(view.selection > page ? view.selection - page : 0);
    } else if (key.code == KeyCode::Enter) {
        return activate(view);
    } else if (is_char(key, U'a')) {
        return action::Add{add_workspace_root(view, view.current_root)};
    } else if (is_char(key, U'r')) {
        if (!listed(view)) {
            view.notice = "No workspace selected";
        } else {
            const auto& entry = view.catalog.workspaces[view.selection];
            // The name is passed twice, so the input starts out as the present name.
            view.prompt = prompt::Rename{entry.id, entry.name, entry.name};
        }
    } else if (is_char(key, U'J')) {
        return move_selected(view, 1, page);
    } else if (is_char(key, U'K')) {
        return move_selected(view, -1, page);
    } else if (is_char(key, U'd')) {
        if (!listed(view)) {
            view.notice = "No workspace selected";
        } else {
            const auto& entry = view.catalog.workspaces[view.selection];
            // The prompt holds copies and not a reference into the catalog, whose entries may
            // move.
            view.prompt = prompt::Remove{entry.id, entry.name};
        }
    }
    return action::None{};
}

bool workspace_removal_pending(const WorkspacesViewState& view) {
    return std::holds_alternative<prompt::Remove>(view.prompt);
}

// Built anew from the prompt on each call, so the dialog disappears as soon as remove_key resets
// the prompt.
std::optional<Dialog> build_remove_workspace_dialog(const WorkspacesViewState& view) {
    const auto* removal = std::get_if<prompt::Remove>(&view.prompt);
    if (!removal) return std::nullopt;
    Dialog dialog;
    dialog.title = "Remove workspace";
    dialog.body = {"Remove workspace \"" + removal->name + "\" from the catalog?",
                   "Its saved profile will also be deleted if present."};
    dialog.hints = {new_key_hint("Esc", "Cancel"), new_key_hint("d", "Remove")};
    return dialog;
}

}  // namespace nembra::app
