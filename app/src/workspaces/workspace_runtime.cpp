/*
 * Moves the running editor between workspaces and saves them at exit. A start function copies what
 * a worker needs into a request and keeps the returned receiver in the run state; the matching
 * take function polls that receiver without blocking and applies or reports the outcome. A filled
 * receiver slot is what marks an operation as pending. The workers and the exit save write to the
 * same state directory, so the wait for the workers belongs before that save. Problems met at exit
 * are collected as notices and printed together.
 */
#include "app/src/workspaces/workspace_runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/loop/scopes.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/workspace_store.hpp"
#include "app/src/workspaces/session_capture.hpp"
#include "app/src/workspaces/workspace_state.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::app {
namespace {

// For messages only: bytes that are not UTF-8 are replaced, so the result must not be used to open
// or compare a file.
std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(path.native()); }

// Compares component by component without touching the disk: "/a//b" equals "/a/b", but a symbolic
// link or a ".." is not resolved. Both ends are passed, so a path that is only a prefix of the
// other does not match.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// An absent path and one that cannot be decoded both give none, so a caller needs a single
// fallback for the two.
std::optional<std::filesystem::path> decoded(const std::optional<state::PersistedPath>& persisted) {
    if (!persisted) return std::nullopt;
    return state::persisted_path_to_path(*persisted);
}

// A worker's failure is the status; the view's notice ("Switching workspace: ...") would hide it.
void show_failure(RunLoopState& state, std::string text) {
    state.status_message = std::move(text);
    if (state.surfaces.explorer && state.surfaces.explorer->workspaces) state.surfaces.explorer->workspaces->notice.reset();
}

// One window on a new scratch buffer, for a workspace without windows to restore.
void show_scratch_window(RunLoopState& state) {
    // The buffer joins those already open, and the layout is replaced by a single leaf, which is
    // why the focused leaf has to go back to 0.
    const std::size_t index = core::push_buffer(state.buffers, core::new_empty_buffer());
    state.layout = core::Layout::leaf(core::make_window(index));
    state.focused_leaf = 0;
}

// Runs once the worker has written the profile and the catalog. The catalog, active id and root
// are replaced first because the later steps read them from the state. A session that cannot be
// restored does not stop the switch: it ends in a scratch window.
void apply_switch(RunLoopState& state, WorkspaceSwitchSuccess success) {
    state.remembered.catalog = std::move(success.catalog);
    state.remembered.active_workspace_id = success.target_id;
    state.root = success.target_root;
    const state::WorkspaceProfile& profile = success.profile;
    if (state.spell)
        replace_workspace_spell_words(*state.spell, SpellWordSet(profile.spell_words.begin(), profile.spell_words.end()));
    if (state.debugger) {
        // The left workspace's program is not debugged on in the new one.
        state.debugger->drop_debug_session();
        state.last_followed_stop.reset();
        restore_profile_breakpoints(*state.debugger, profile);
        // Notices of the left workspace's debugging would only mislead here.
        state.debugger->notices().clear();
    }

    // Only the global half of the live state is carried over. The left workspace's half was
    // already captured into the request when the switch started, so it is dropped here.
    auto [global, unused] = state::split_ui_state_for_workspace(live_ui_state(state));
    adopt_ui_state(state, state::merge_profile_into_ui_state(profile, global));
    ExplorerMemory& explorer = state.surfaces.explorer_memory;
    explorer.explorer_directory = state.root;
    // The left side tries the commander's directory, then the explorer's, then the root; the right
    // side has no middle step. With only an explorer directory of "/w/src" saved under root "/w",
    // the left opens on "/w/src" and the right on "/w".
    explorer.left_directory = decoded(profile.commander.left_directory);
    if (!explorer.left_directory) explorer.left_directory = decoded(profile.explorer.directory);
    if (!explorer.left_directory) explorer.left_directory = state.root;
    explorer.right_directory = decoded(profile.commander.right_directory);
    if (!explorer.right_directory) explorer.right_directory = state.root;
    // Their results and queries belong to the left workspace.
    cancel_live_grep(state.surfaces, state);
    cancel_file_picker(state.surfaces, state);

    const std::string activated = "Activated workspace: " + shown(state.root);
    RestoredSession restored = restore_workspace_session(profile, state.buffers);
    if (auto* done = std::get_if<restored_session::Restored>(&restored)) {
        state.layout = std::move(done->layout);
        state.focused_leaf = done->focused_leaf;
        state.status_message = format_restore_status("Activated workspace with warnings", done->warnings).value_or(activated);
    } else {
        show_scratch_window(state);
        // No session and a skipped one both end in the scratch window; only the skipped one has
        // warnings for the status.
        const auto* skipped = std::get_if<restored_session::Skipped>(&restored);
        state.status_message =
            skipped ? format_restore_status("Activated workspace session skipped", skipped->warnings).value_or(activated)
                    : activated;
    }
    // Taken after the root and the active id have changed, and before the visible buffers are
    // recorded under it.
    state.scope_key = current_scope_key(state);
    mark_session_buffers_in_scope(state, profile);
    record_visible_buffer_scopes(state.layout, state.buffers, state.buffer_scopes, state.scope_key);

    // The explorer opens again on the new root; a status set above survives the opening.
    std::optional<std::string> status = std::move(state.status_message);
    if (state.surfaces.explorer) close_explorer(state);
    open_explorer_on_root(state);
    state.status_message = std::move(status);
    state.mode = Mode::Explorer;
}

// Waits for one worker's message at exit; the text for standard error, if any.
template <class Outcome, class Failure>
void wait_at_exit(std::optional<platform::Receiver<Outcome>>& slot, std::chrono::milliseconds wait,
                  std::string_view what, Failure failure, std::vector<std::string>& notices) {
    // The slot is emptied whether or not a message came, so a second call does nothing. After a
    // timeout the worker's later outcome has no reader.
    if (!slot) return;
    auto received = slot->recv_for(wait);
    slot.reset();
    if (!received) {
        notices.push_back(
            fmt::format("workspace {} worker did not finish: {}", what, platform::recv_error_text(received.error())));
        return;
    }
    // The callback returns a pointer into the received outcome, or null on success, so the text is
    // copied while that outcome still lives. A successful switch is not applied here: the run
    // state keeps the workspace it had.
    if (const std::string* text = failure(*received)) notices.push_back(*text);
}

// The workspace whose profile is saved at exit: the active one, else the entry rooted here.
std::optional<std::string> workspace_to_save(const RunLoopState& state) {
    // With no active id, the first catalog entry whose root equals the current one is taken.
    // Entries with an undecodable root are passed over, and none means that there is no profile to
    // save.
    if (state.remembered.active_workspace_id) return state.remembered.active_workspace_id;
    for (const state::WorkspaceCatalogEntry& entry : state.remembered.catalog.workspaces) {
        auto root = state::persisted_path_to_path(entry.root);
        if (root && same_path(*root, state.root)) return entry.id;
    }
    return std::nullopt;
}

}  // namespace

// A finished switch replaces the live catalog with the copy it was given at its start, so the
// catalog should not be edited while this is true.
bool workspace_operation_pending(const RunLoopState& state) {
    return state.switch_worker.has_value() || state.catalog_worker.has_value();
}

void start_workspace_switch(RunLoopState& state, const std::string& id, const std::filesystem::path& root) {
    if (state.switch_worker) {
        state.status_message = "Workspace switch already in progress";
        return;
    }
    // Both id and root must match. The same id with another root is handled as a real switch.
    if (state.remembered.active_workspace_id == id && same_path(state.root, root)) {
        state.status_message = "Workspace already active: " + shown(root);
        // Back to the Commander, as after a switch.
        if (state.surfaces.explorer && state.surfaces.explorer->surface == ExplorerSurface::Workspaces &&
            !workspaces_prompt_pending(*state.surfaces.explorer->workspaces))
            state.surfaces.explorer->surface = ExplorerSurface::Commander;
        return;
    }
    if (!state.state_dir) {
        state.status_message = "E: workspace storage is unavailable";
        return;
    }
    // The request holds copies, so the run loop can go on changing its state while the worker
    // writes. What the user changes after this point is not in the leaving profile.
    WorkspaceSwitchRequest request{
        .state_dir = *state.state_dir,
        .target_id = id,
        .catalog = state.remembered.catalog,
        .target_root = root,
        // Without an active workspace, the entry rooted here is the one being left, as at exit.
        .leaving_id = workspace_to_save(state),
        .leaving_profile = capture_current_workspace_profile(state),
    };
    auto started = start_workspace_switch_worker(std::move(request), state.wakeup);
    if (!started) {
        // The slot is still empty here, so the user can simply try again.
        state.status_message = "E: could not start the workspace switch: " + started.error().text();
        return;
    }
    state.switch_worker = std::move(*started);
    state.status_message = "Switching workspace: " + shown(root);
}

// Expects the catalog in memory to be changed already and no catalog save to be running, because
// the new receiver replaces whatever the slot holds. A given removed id has its profile deleted
// after the save.
void start_workspace_catalog_save(RunLoopState& state, std::optional<std::string> removed_id) {
    if (!state.state_dir) {
        state.status_message = "E: workspace storage is unavailable";
        return;
    }
    WorkspaceCatalogRequest request{*state.state_dir, state.remembered.catalog, std::move(removed_id)};
    auto started = start_workspace_catalog_worker(std::move(request), state.wakeup);
    if (!started) {
        state.status_message = "E: could not start the workspace catalog save: " + started.error().text();
        return;
    }
    state.catalog_worker = std::move(*started);
}

void take_workspace_switch_result(RunLoopState& state) {
    if (!state.switch_worker) return;
    auto received = state.switch_worker->try_recv();
    // Empty means that the worker is still busy, so the slot stays for the next poll. Any other
    // error means that the sender went away without a message.
    if (!received && received.error() == platform::RecvError::Empty) return;
    // Emptied before the outcome is looked at, so a failed switch does not block the next one.
    state.switch_worker.reset();
    if (!received) {
        show_failure(state, "E: workspace switch worker stopped before reporting a result");
        return;
    }
    if (auto* failure = std::get_if<std::string>(&*received)) {
        show_failure(state, "E: " + *failure);
        return;
    }
    apply_switch(state, std::get<WorkspaceSwitchSuccess>(std::move(*received)));
}

// Polls like the switch, but success carries no value and leaves the status untouched; only a
// failure is shown.
void take_workspace_catalog_result(RunLoopState& state) {
    if (!state.catalog_worker) return;
    auto received = state.catalog_worker->try_recv();
    if (!received && received.error() == platform::RecvError::Empty) return;
    state.catalog_worker.reset();
    if (!received)
        show_failure(state, "E: workspace catalog worker stopped before reporting a result");
    else if (*received)
        show_failure(state, "E: " + **received);
}

// Each worker gets the full wait in turn, so with a wait of 2 seconds and both pending, exit can
// take about 4.
void wait_for_workspace_workers(RunLoopState& state, std::vector<std::string>& notices,
                                std::chrono::milliseconds wait) {
    wait_at_exit(
        state.catalog_worker, wait, "catalog",
        [](const WorkspaceCatalogOutcome& outcome) { return outcome ? &*outcome : nullptr; }, notices);
    wait_at_exit(
        state.switch_worker, wait, "switch",
        [](const WorkspaceSwitchOutcome& outcome) { return std::get_if<std::string>(&outcome); }, notices);
}

void save_workspaces_at_exit(RunLoopState& state, std::vector<std::string>& notices) {
    if (!state.state_dir) return;
    // Without a workspace to save, the profile is skipped but the catalog is still written; a
    // failed profile save does not hold the catalog back either.
    if (auto id = workspace_to_save(state)) {
        if (auto saved = state::save_workspace_profile(*state.state_dir, *id, capture_current_workspace_profile(state));
            !saved)
            notices.push_back("could not save workspace profile: " + saved.error().text());
    }
    if (auto saved = state::save_workspace_catalog(*state.state_dir, state.remembered.catalog); !saved)
        notices.push_back("could not save workspace catalog: " + saved.error().text());
}

void report_exit_notices(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices) {
        // Notices can contain file names and system error text, so they are escaped before they
        // reach the terminal.
        std::string line = core::escape_for_terminal(fmt::format("nembra: {}\n", notice));
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

}  // namespace nembra::app
