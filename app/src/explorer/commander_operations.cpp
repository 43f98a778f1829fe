/*
 * Carries out copy, rename, create and delete for the explorer, from the checks and prompts before
 * the start to the repair of both panes afterwards. Every start ends in commander_start_operation,
 * which numbers the operation, spawns the worker and keeps its handle in the Running modal state.
 * poll_fs_operation_events then has to be called repeatedly: it takes in progress and collision
 * questions, and passes the final summary to complete_operation. An operation whose number no
 * longer equals operation_counter is stale, and its events are thrown away. No operation starts
 * while either pane is busy.
 */
#include "app/src/explorer/commander_operations.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "app/src/state/logging.hpp"
#include "core/src/fs_ops/fs_op_worker.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

constexpr std::string_view kBusy = "Filesystem operation not started: wait for directory loading to finish";

void show_message(ExplorerState& state, std::string text, bool failure = false) {
    state.modal = modal::Message{std::move(text), failure};
}

// A pending mutation_reload counts as busy too, so that the next operation does not pick its paths
// from a listing that the last one made out of date.
bool pane_busy(const DirectoryPane& pane) { return pane_loading_other_directory(pane) || pane.mutation_reload; }

// For display only: the text may differ from the bytes of the path, so no path may be built from
// it.
std::string lossy(const fs::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// Besides messages, this text prefills the copy prompt and is what the typed name is compared with
// to see whether it changed.
std::string final_name(const fs::path& path) { return core::utf8_lossy(platform::path_text(path.filename())); }

// The deleted directory holding `directory` with the most components, or none.
std::optional<fs::path> deepest_deleted_holder(const DeleteDescription& d, const std::set<fs::path>& completed,
                                               const fs::path& directory) {
    std::optional<fs::path> best;
    std::size_t best_depth = 0;
    for (const fs::path& p : completed) {
        // Deleted files are passed over, as no pane can stand inside one. A pane standing in the
        // deleted directory itself counts as well as one further below.
        if (!d.directories.contains(p) || !path_at_or_under(directory, p)) continue;
        // Depth is the number of path components: /a/b counts as 3, the root included.
        const auto depth = static_cast<std::size_t>(std::distance(p.begin(), p.end()));
        if (!best || depth > best_depth) {
            best = p;
            best_depth = depth;
        }
    }
    return best;
}

// Tells where a pane should stand after the operation. When /a/old becomes /a/new, a pane in
// /a/old/x moves to /a/new/x; when /a/b is deleted, a pane in /a/b/c moves to /a. In all other
// cases, a rename that did not complete among them, the pane stays.
fs::path pane_directory_after(const FsOpDescription& description, bool rename_completed,
                              const std::set<fs::path>& completed, const fs::path& directory) {
    if (const auto* r = std::get_if<RenameDescription>(&description)) {
        if (r->source_is_dir && rename_completed && path_at_or_under(directory, r->source))
            return rebase_path(directory, r->source, r->new_path);
    } else if (const auto* d = std::get_if<DeleteDescription>(&description)) {
        if (auto holder = deepest_deleted_holder(*d, completed, directory)) {
            const fs::path parent = holder->parent_path();
            // The root is its own parent, and a bare relative name has an empty one; neither gives
            // a place to go, so the directory is kept.
            if (!parent.empty() && parent != *holder) return parent;
        }
    }
    return directory;
}

// Lets the cursor follow a renamed entry, provided it stood on that entry and the rename stayed
// within the pane's directory. It compares with the old path, so it has to run before the pane is
// reloaded.
std::optional<fs::path> reselect_after(const FsOpDescription& description, bool rename_completed,
                                       const DirectoryPane& pane) {
    const auto* r = std::get_if<RenameDescription>(&description);
    if (!r || !rename_completed || r->source.parent_path() != r->new_path.parent_path()) return std::nullopt;
    if (r->source.parent_path() != pane.directory) return std::nullopt;
    const DirectoryEntry* entry = pane_cursor_entry(pane);
    if (!entry || entry->path != r->source) return std::nullopt;
    return r->new_path;
}

std::string message_head(const FsOpDescription& description) {
    return std::visit(
        core::Overloaded{
            [](const CopyDescription& c) {
                // A copy under a new name is described by its first source. The emptiness test
                // guards front(), which is undefined on an empty vector.
                if (c.custom_name)
                    return fmt::format("Copy {} to {}", c.sources.empty() ? std::string() : lossy(c.sources.front()),
                                       lossy(c.destination_directory / *c.custom_name));
                return fmt::format("Copy {} item(s) to {}", c.sources.size(), lossy(c.destination_directory));
            },
            [](const RenameDescription& r) { return fmt::format("Rename {} -> {}", lossy(r.source), lossy(r.new_path)); },
            [](const CreateDescription& c) {
                return fmt::format("Create {} {}", c.entry_kind == 1 ? "directory" : "file", lossy(c.path));
            },
            [](const DeleteDescription& d) { return fmt::format("Delete {} item(s)", d.paths.size()); },
        },
        description);
}

// Works in a fixed order: correct what the panes remember, work out their new directories and
// cursor targets, reload both, then log and show the result. The message replaces the modal state
// at the very end.
void complete_operation(ExplorerState& state, const FsOpDescription& description, const core::FsOpSummary& summary) {
    std::set<fs::path> completed;
    // Only items that completed in full are gathered, so skipped, failed and partly done ones keep
    // their selection marks.
    for (const core::FsOpItemOutcome& item : summary.items)
        if (item.status == core::FsOpItemStatus::Completed && item.source) completed.insert(*item.source);
    bool rename_completed = false;
    if (const auto* r = std::get_if<RenameDescription>(&description)) rename_completed = completed.contains(r->source);
    if (!completed.empty()) {
        std::visit(core::Overloaded{
                       [&](const CopyDescription& c) {
                           // The side and directory noted at the start decide whose selection
                           // shrinks, not the focus or the directory the pane has now.
                           auto& sets = pane_on(state, c.source_side).selection;
                           if (auto it = sets.find(c.source_directory); it != sets.end())
                               for (const fs::path& p : completed) it->second.erase(p);
                       },
                       [&](const RenameDescription& r) {
                           if (!rename_completed) return;
                           rebase_pane_after_rename(state.left, r.source, r.new_path, r.source_is_dir);
                           rebase_pane_after_rename(state.right, r.source, r.new_path, r.source_is_dir);
                       },
                       [&](const DeleteDescription&) {
                           // Both panes are cleaned in every directory they hold a selection for,
                           // because either one may have marked a path that is now gone.
                           for (DirectoryPane* pane : {&state.left, &state.right})
                               for (auto& [directory, set] : pane->selection)
                                   for (const fs::path& p : completed) set.erase(p);
                       },
                       [](const CreateDescription&) {},
                   },
                   description);
    }
    // All four values are computed before the first reload, since they are derived from the
    // directories and listings that the reloads replace.
    const fs::path left_dir = pane_directory_after(description, rename_completed, completed, state.left.directory);
    const fs::path right_dir = pane_directory_after(description, rename_completed, completed, state.right.directory);
    std::optional<fs::path> left_select = reselect_after(description, rename_completed, state.left);
    std::optional<fs::path> right_select = reselect_after(description, rename_completed, state.right);
    if (const auto* d = std::get_if<DeleteDescription>(&description)) {
        // Only a deleted directory can have remembered paths beneath it; the marks of deleted
        // files were already erased above.
        for (const fs::path& p : completed) {
            if (!d->directories.contains(p)) continue;
            forget_pane_paths_under(state.left, p);
            forget_pane_paths_under(state.right, p);
        }
    }
    reload_pane_after_mutation(state.left, left_dir, std::move(left_select));
    reload_pane_after_mutation(state.right, right_dir, std::move(right_select));

    std::string text = message_head(description) + "; " + fs_op_summary_line(summary);
    for (const std::string& notice : summary.notices) {
        log_message(LogLevel::Warn, "explorer", notice);
        text += "; " + notice;
    }
    LogLevel level = LogLevel::Info;
    // Failures outrank cancelling: a cancelled operation with one failed item is an Error, one
    // without failed or partial items a Warn, and one that completed everything an Info.
    if (summary.failed != 0 || summary.partial != 0)
        level = LogLevel::Error;
    else if (summary.status == core::FsOpOverallStatus::Cancelled || summary.unstarted != 0)
        level = LogLevel::Warn;
    log_message(level, "explorer", text);
    show_message(state, text, level == LogLevel::Error);
}

// Ends an operation that produced no summary. Both panes are reloaded first, because the worker
// may have changed the disk before it stopped.
void fail_operation(ExplorerState& state, std::string_view word, std::string_view reason) {
    reload_panes_in_place(state);
    std::string text = fmt::format("{} failed: {}", word, reason);
    log_message(LogLevel::Error, "explorer", text);
    show_message(state, std::move(text), true);
}

}  // namespace

// On refusal the message is already in place of the modal state, so callers simply return. Both
// panes are tested even for an operation that touches one, as both are reloaded when it ends.
bool ensure_commander_can_mutate(ExplorerState& state) {
    if (!pane_busy(state.left) && !pane_busy(state.right)) return true;
    show_message(state, std::string(kBusy));
    return false;
}

// The marks made in the pane's current directory win over the cursor; marks remembered for other
// directories are ignored. The result is empty only when there is neither a mark nor a cursor
// entry.
std::vector<fs::path> commander_selected_paths(const ExplorerState& state) {
    const DirectoryPane& pane = focused_pane(state);
    if (auto it = pane.selection.find(pane.directory); it != pane.selection.end() && !it->second.empty()) {
        std::vector<fs::path> paths(it->second.begin(), it->second.end());
        // Sorting gives a stable order by path, whatever order the set iterates in.
        std::stable_sort(paths.begin(), paths.end());
        return paths;
    }
    if (const DirectoryEntry* entry = pane_cursor_entry(pane)) return {entry->path};
    return {};
}

// With different directories in the two panes the copy starts at once. With the same directory in
// both, the copy needs another name, so a prompt opens instead.
void commander_start_copy(ExplorerState& state) {
    if (!ensure_commander_can_mutate(state)) return;
    std::vector<fs::path> sources = commander_selected_paths(state);
    if (sources.empty()) return show_message(state, "Copy not started: no item is selected");
    const DirectoryPane& from = focused_pane(state);
    const fs::path destination = other_pane(state).directory;
    if (from.directory != destination) {
        // The request takes its own copy of the sources here, before the list is moved into the
        // description below.
        core::FsOpCopy request{sources, destination, std::nullopt};
        commander_start_operation(
            state, CopyDescription{from.directory, std::move(sources), destination, std::nullopt, state.focused},
            std::move(request));
        return;
    }
    // The prompt asks for a single name, which could not serve several sources.
    if (sources.size() > 1)
        return show_message(state, "Copy not started: select one item when copying within the same directory");
    // A path such as the root has no final component, so there would be nothing to prefill or
    // edit.
    if (sources.front().filename().empty()) return show_message(state, "Copy not started: source has no file name");
    state.modal = modal::CopyAs{state.focused, from.directory, sources.front(), destination, final_name(sources.front())};
}

void commander_confirm_copy_as(ExplorerState& state, const modal::CopyAs& prompt) {
    // An empty or unchanged name starts nothing and leaves the modal state as it is.
    if (prompt.name.empty() || prompt.name == final_name(prompt.source)) return;
    std::string name = core::edit_keeping_original_bytes(platform::path_text(prompt.source.filename()), prompt.name);
    // Everything needed from `prompt` is copied into the request and the description before
    // commander_start_operation replaces the modal state, where `prompt` may live.
    core::FsOpCopy request{{prompt.source}, prompt.destination_directory, name};
    commander_start_operation(state,
                              CopyDescription{prompt.source_directory, {prompt.source}, prompt.destination_directory,
                                              std::move(name), prompt.side},
                              std::move(request));
}

void commander_open_rename_prompt(ExplorerState& state) {
    if (!ensure_commander_can_mutate(state)) return;
    if (const DirectoryEntry* entry = pane_cursor_entry(focused_pane(state)))
        state.modal = modal::Rename{*entry, entry->name};
}

void commander_start_rename(ExplorerState& state, const DirectoryEntry& entry, const std::string& typed) {
    if (typed.empty() || typed == entry.name) return;
    // The prompt shows the name as text; the bytes it cannot show stay as they were.
    const std::string name = core::edit_keeping_original_bytes(platform::path_text(entry.path.filename()), typed);
    const fs::path parent = entry.path.parent_path();
    // The new path is built beside the old one, which the root and a bare relative name do not
    // allow.
    if (parent.empty() || parent == entry.path) return show_message(state, "Rename not started: source has no parent directory");
    // The description holds the full new path, for moving the panes later; the request holds only
    // the new name.
    commander_start_operation(state, RenameDescription{entry.path, parent / name, entry.is_dir},
                              core::FsOpRename{entry.path, name});
}

void commander_open_create_kind(ExplorerState& state) {
    if (!ensure_commander_can_mutate(state)) return;
    state.modal = modal::CreateKind{};
}

// An entry_kind of 1 is reported as a directory and other values as a file. The parent is the
// focused pane's directory at the moment of starting.
void commander_start_create(ExplorerState& state, std::uint8_t entry_kind, const std::string& name) {
    if (name.empty()) return;
    const fs::path directory = focused_pane(state).directory;
    commander_start_operation(state, CreateDescription{directory / name, entry_kind},
                              core::FsOpCreate{directory, name, entry_kind});
}

void commander_open_delete_confirm(ExplorerState& state) {
    if (!ensure_commander_can_mutate(state)) return;
    // The paths are fixed when the dialog opens, so the confirmation applies to exactly this list.
    // With nothing to delete, no dialog opens.
    std::vector<fs::path> paths = commander_selected_paths(state);
    if (!paths.empty()) state.modal = modal::DeleteConfirm{std::move(paths)};
}

void commander_start_delete(ExplorerState& state, std::vector<fs::path> paths) {
    DeleteDescription description{paths, {}};
    // Which paths are directories has to be noted now, from the listing, because after the
    // deletion the disk can no longer tell. complete_operation relies on it to move panes out of
    // deleted directories and to forget the paths below them.
    for (const DirectoryEntry& e : focused_pane(state).entries)
        if (e.is_dir && std::find(paths.begin(), paths.end(), e.path) != paths.end()) description.directories.insert(e.path);
    commander_start_operation(state, std::move(description), core::FsOpDelete{std::move(paths)});
}

// Brings the other pane to the focused pane's directory; the focused pane itself stays as it is.
void commander_match_panes(ExplorerState& state) {
    if (state.preview_enabled) return;
    reset_commander_modal(state);
    const fs::path target = focused_pane(state).directory;
    DirectoryPane& other = other_pane(state);
    clear_pane_for_navigation(other);
    navigate_pane(other, target);
}

void commander_start_operation(ExplorerState& state, FsOpDescription description, core::FsOpRequest request) {
    // Checked again although the prompts checked on opening, since a pane may have become busy
    // while the user was typing or deciding.
    if (!ensure_commander_can_mutate(state)) return;
    // Raising the counter makes any earlier operation stale. The number is used up even if the
    // worker cannot be spawned.
    const std::uint64_t id = ++state.operation_counter;
    state.modal = modal::Idle{};
    state.pending_prefix.reset();
    const std::string_view word = fs_op_description_word(description);
    auto handle = core::spawn_fs_operation_worker(std::move(request), core::fs_op_event_capacity);
    if (!handle) {
        // Nothing on disk changed: the request was dropped with the thread.
        show_message(state, fmt::format("{} not started: {}", word, handle.error().text()));
        return;
    }
    auto running = std::make_unique<RunningFsOperation>(RunningFsOperation{std::move(*handle), {}, {}, id, false});
    // The description stays with the running operation because the final summary is interpreted
    // through it.
    state.modal = modal::Running{std::move(description), std::move(running)};
}

void poll_fs_operation_events(ExplorerState& state) {
    auto* running = std::get_if<modal::Running>(&state.modal);
    if (!running) return;
    // The running state is moved out so that complete_operation and fail_operation can put their
    // message into state.modal without destroying what they are reading. It is put back only if
    // the operation goes on.
    modal::Running taken = std::move(*running);
    state.modal = modal::Idle{};
    RunningFsOperation& op = *taken.operation;
    const bool current = op.operation_id == state.operation_counter;
    while (true) {
        auto event = op.handle.events.try_recv();
        if (!event) {
            // A channel that closes before a finish event means the worker died, which is reported
            // as a failure; for a stale operation it passes silently. An empty channel just ends
            // this round.
            if (event.error() == platform::RecvError::Disconnected) {
                if (current)
                    fail_operation(state, fs_op_description_word(taken.description),
                                   "filesystem operation worker disconnected unexpectedly");
                return;
            }
            break;
        }
        // Events of a stale operation are still taken out but have no effect.
        if (!current) continue;
        if (auto* progress = std::get_if<core::FsOpProgress>(&*event)) {
            // Each progress event overwrites the one before, so after a burst only the newest is
            // shown.
            op.progress = std::move(*progress);
        } else if (auto* question = std::get_if<core::FsOpCollisionQuestion>(&*event)) {
            op.question = std::move(*question);
            // Draining stops at a question so that it can be shown and answered; whatever follows
            // waits for the next poll.
            break;
        } else if (auto* finished = std::get_if<core::FsOpFinished>(&*event)) {
            complete_operation(state, taken.description, finished->summary);
            // Returns without restoring the running state, which would overwrite the result
            // message just set.
            return;
        }
    }
    // A stale operation is dropped here: the worker finds its channel gone and cancels itself.
    if (current) state.modal = std::move(taken);
}

// Only asks the worker to stop. The modal state stays Running until a later poll sees the finish
// event or the closed channel.
void cancel_commander_operation(ExplorerState& state) {
    auto* running = std::get_if<modal::Running>(&state.modal);
    if (!running) return;
    running->operation->cancelling = true;
    core::cancel_fs_operation(running->operation->handle);
}

bool interrupt_commander_operation(ExplorerState& state) {
    auto* running = std::get_if<modal::Running>(&state.modal);
    if (!running) return false;
    // A worker with an open question is waiting for a decision, so the cancellation is sent as the
    // answer to it. The return value tells whether there was an operation to interrupt.
    if (running->operation->question) {
        answer_commander_question(state, core::CollisionDecision::Cancel);
    } else {
        cancel_commander_operation(state);
    }
    return true;
}

// Gives a cancelled worker until the deadline to finish its clean-up. Events are read only to keep
// the channel moving and to refuse questions; the panes and the modal state are not updated.
void finish_commander_operation_at_exit(ExplorerState& state, std::chrono::steady_clock::time_point deadline) {
    auto* running = std::get_if<modal::Running>(&state.modal);
    if (!running) return;
    core::FsOpHandle& handle = running->operation->handle;
    core::cancel_fs_operation(handle);
    const auto refuse = [&](std::uint64_t question_id) {
        (void)core::send_fs_operation_decision(handle, question_id, core::CollisionDecision::Cancel);
    };
    // This question was taken from the channel by an earlier poll, so the loop below will not meet
    // it again and it has to be refused here.
    if (running->operation->question) refuse(running->operation->question->question_id);
    // The worker ends its channel after its last event, rollback done.
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        auto event = handle.events.recv_for(deadline - now);
        // Covers both the closed channel and the wait that ran out; either way there is nothing
        // more to wait for.
        if (!event) return;
        // The worker may have asked before it noticed the cancellation, and would otherwise go on
        // waiting for a decision.
        if (const auto* question = std::get_if<core::FsOpCollisionQuestion>(&*event)) refuse(question->question_id);
    }
}

void answer_commander_question(ExplorerState& state, core::CollisionDecision decision) {
    auto* running = std::get_if<modal::Running>(&state.modal);
    if (!running || !running->operation->question) return;
    RunningFsOperation& op = *running->operation;
    // Once the decision is delivered the question is cleared and the operation goes on as Running,
    // even after Cancel, until its finish event arrives.
    if (core::send_fs_operation_decision(op.handle, op.question->question_id, decision)) {
        op.question.reset();
        if (decision == core::CollisionDecision::Cancel) op.cancelling = true;
        return;
    }
    op.cancelling = true;
    core::cancel_fs_operation(op.handle);
    // The word is copied while the description is still alive: fail_operation replaces the modal
    // state that holds it, and `op` and `running` must not be used afterwards.
    const std::string word(fs_op_description_word(running->description));
    fail_operation(state, word, "filesystem operation stopped before receiving the decision");
}

// Reloads both panes without moving them. The directory is copied first so that the argument does
// not alias the field of the pane being reloaded.
void reload_panes_in_place(ExplorerState& state) {
    const fs::path left = state.left.directory;
    reload_pane_after_mutation(state.left, left, std::nullopt);
    const fs::path right = state.right.directory;
    reload_pane_after_mutation(state.right, right, std::nullopt);
}

std::string fs_op_summary_line(const core::FsOpSummary& summary) {
    std::string line = fmt::format("{} {}: {} completed, {} skipped, {} failed, {} partial, {} unstarted",
                                   core::fs_op_kind_name(summary.kind), core::fs_op_overall_word(summary.status),
                                   summary.completed, summary.skipped, summary.failed, summary.partial,
                                   summary.unstarted);
    if (summary.kind == core::FsOpKind::Copy) line += fmt::format(", {} bytes copied", summary.bytes);
    for (const core::FsOpItemOutcome& item : summary.items)
        for (const core::FsOpEntryOutcome& entry : item.entries)
            if (entry.error) return line + "; " + core::fmt_fs_op_error(*entry.error);
    return line;
}

}  // namespace nembra::app
