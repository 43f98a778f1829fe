/*
 * Moves the editor from one workspace to another and keeps the workspace data on disk up to date.
 * A start function snapshots the live state into a request, hands it to a worker and keeps the
 * receiver in `services.workspace_workers`; the matching take function polls that receiver without
 * blocking and clears it once a message or a broken channel is seen. Live state changes only when
 * a successful switch is applied, so a failed switch leaves the old workspace as it was. At exit
 * the receivers are waited on instead, and the profile and catalog are saved directly.
 */
#include "app/src/loop/workspace_runtime.hpp"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>

#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/session_capture.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/loop/workspace_state.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/state/persisted_path.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/state/workspace_store.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "core/src/buffer.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

// For messages only: the conversion to UTF-8 is lossy, so the result must not be turned back into
// a path.
std::string shown(const std::filesystem::path& path) { return core::utf8_lossy(platform::path_text(path)); }

// Compares element by element without touching the disk, so symbolic links are not resolved.
// "/a//b" equals "/a/b", but "/a/b/" does not, because its trailing slash adds an empty last
// element.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Empty both when nothing was persisted and when the persisted form gives no path, so callers need
// a single fallback for the two cases.
std::optional<std::filesystem::path> decoded(const std::optional<state::PersistedPath>& persisted) {
    if (!persisted) return std::nullopt;
    return state::persisted_path_to_path(*persisted);
}

// A worker's failure is the status; the view's notice ("Switching workspace: ...") would hide it.
void show_failure(SurfaceStates& surfaces, QuestionQueue& questions, std::string text) {
    questions.status_message = std::move(text);
    if (surfaces.explorer && surfaces.explorer->workspaces) surfaces.explorer->workspaces->notice.reset();
}

// One window on a new scratch buffer, for a workspace without windows to restore.
void show_scratch_window(EditorState& editor) {
    // The id is read from the buffer in the list by the returned index, since the window refers to
    // its buffer by id. The new layout has a single leaf, hence focused leaf 0.
    const std::size_t index = core::push_buffer(editor.buffers, core::new_empty_buffer());
    editor.layout = core::Layout::leaf(core::make_window(editor.buffers[index].id()));
    editor.focused_leaf = 0;
}

// Makes a finished switch the live state. The order matters: catalog, active id and root come
// first because later steps read them from `services`, the explorer is closed before its memory is
// overwritten, and the session is restored before the scope bookkeeping walks the new layout.
void apply_switch(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                  ServiceState& services, WorkspaceSwitchSuccess success) {
    services.remembered->catalog = std::move(success.catalog);
    services.remembered->active_workspace_id = success.target_id;
    services.root = success.target_root;
    // Stays valid although the catalog was moved out above: the reference is to another member of
    // `success`, which lives until the function returns.
    const state::WorkspaceProfile& profile = success.profile;
    if (services.spell)
        replace_workspace_spell_words(*services.spell,
                                      SpellWordSet(profile.spell_words.begin(), profile.spell_words.end()));
    if (services.debugger) {
        // The left workspace's program is not debugged on in the new one.
        services.debugger->drop_debug_session();
        // A stop remembered from the dropped session must not be taken for one of the new
        // workspace.
        services.last_followed_stop.reset();
        restore_profile_breakpoints(*services.debugger, profile);
        // Notices of the left workspace's debugging would only mislead here.
        services.debugger->notices().clear();
    }

    // Closed first: closing keeps the leaving panes' directories, tab and focused side, which the
    // new workspace's must replace, not follow.
    close_explorer(surfaces);
    // Only the global half of the live UI state is carried over; the half belonging to the left
    // workspace is discarded and the new profile's values take its place.
    auto [global, unused] = state::split_ui_state_for_workspace(live_ui_state(surfaces, editor, view, services));
    adopt_ui_state(surfaces, editor, view, services, state::merge_profile_into_ui_state(profile, global));
    ExplorerMemory& explorer = surfaces.explorer_memory;
    explorer.explorer_directory = services.root;
    // The left side falls back from the commander's directory to the explorer's and then to the
    // root, the right side straight to the root. With root /w and a profile holding only the
    // explorer directory /w/src, left becomes /w/src and right /w.
    explorer.left_directory = decoded(profile.commander.left_directory);
    if (!explorer.left_directory) explorer.left_directory = decoded(profile.explorer.directory);
    if (!explorer.left_directory) explorer.left_directory = services.root;
    explorer.right_directory = decoded(profile.commander.right_directory);
    if (!explorer.right_directory) explorer.right_directory = services.root;
    // Their results and queries belong to the left workspace.
    cancel_live_grep(surfaces, editor);
    cancel_file_picker(surfaces, editor);

    const std::string activated = "Activated workspace: " + shown(services.root);
    // Three outcomes are possible: restored, skipped with warnings, or neither. The last two both
    // end in a scratch window, so the editor has a window to show whatever the profile held.
    RestoredSession restored = restore_workspace_session(profile, editor.buffers);
    if (auto* done = std::get_if<restored_session::Restored>(&restored)) {
        editor.layout = std::move(done->layout);
        editor.focused_leaf = done->focused_leaf;
        questions.status_message =
            format_restore_status("Activated workspace with warnings", done->warnings).value_or(activated);
    } else {
        show_scratch_window(editor);
        const auto* skipped = std::get_if<restored_session::Skipped>(&restored);
        questions.status_message =
            skipped ? format_restore_status("Activated workspace session skipped", skipped->warnings).value_or(activated)
                    : activated;
    }
    // Must follow the new root and active id, and precede the calls below, which file the visible
    // buffers under this key.
    editor.scope_key = current_scope_key(services);
    mark_session_buffers_in_scope(editor, profile);
    record_visible_buffer_scopes(editor.layout, editor.buffers, editor.buffer_scopes, editor.scope_key);

    // The explorer opens again on the new root; a status set above survives the opening.
    std::optional<std::string> status = std::move(questions.status_message);
    open_explorer_on_root(surfaces, editor, services);
    questions.status_message = std::move(status);
    editor.mode = Mode::Explorer;
}

// Waits for one worker's message at exit; the text for standard error, if any.
template <class Outcome, class Failure>
void wait_at_exit(std::optional<platform::Receiver<Outcome>>& slot, std::chrono::milliseconds wait,
                  std::string_view what, Failure failure, std::vector<std::string>& notices) {
    // An empty slot means no worker was started or its message was already taken, so there is
    // nothing to wait for.
    if (!slot) return;
    auto received = slot->recv_for(wait);
    slot.reset();
    // Covers a wait that ran out as well as a worker that ended without a message; the error text
    // tells them apart.
    if (!received) {
        notices.push_back(
            fmt::format("workspace {} worker did not finish: {}", what, platform::recv_error_text(received.error())));
        return;
    }
    // `failure` returns null on success, otherwise a pointer into `received`; the text is copied
    // into `notices` before `received` goes away.
    if (const std::string* text = failure(*received)) notices.push_back(*text);
}

// The workspace whose profile is saved at exit or when switching away: the active one, else the
// entry rooted here, but then only as its first profile (`first_only`). A run without an active
// workspace (a file opened directly in a workspace's root) never loaded that profile's words,
// breakpoints or session, so it must not write over them; a root added in this run still gets
// the windows it has.
struct WorkspaceToSave {
    std::string id;
    bool first_only = false;
};
// The active id wins without a look at the root. Otherwise the first catalog entry whose root
// decodes and equals the current root is taken, marked `first_only`; with no such entry the result
// is empty and no profile is saved.
std::optional<WorkspaceToSave> workspace_to_save(const ServiceState& services) {
    if (services.remembered->active_workspace_id) return WorkspaceToSave{*services.remembered->active_workspace_id};
    for (const state::WorkspaceCatalogEntry& entry : services.remembered->catalog.workspaces) {
        auto root = state::persisted_path_to_path(entry.root);
        if (root && same_path(*root, services.root)) return WorkspaceToSave{entry.id, true};
    }
    return std::nullopt;
}

}  // namespace

// Stays true after a worker has finished until its message is taken, because it looks at the
// receivers and not at the threads.
bool workspace_operation_pending(const ServiceState& services) {
    return services.workspace_workers->switch_worker.has_value() || services.workspace_workers->catalog_worker.has_value();
}

void start_workspace_switch(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions,
                            const ViewState& view, ServiceState& services, const std::string& id,
                            const std::filesystem::path& root) {
    // Storing a second receiver would drop the first one, and the running switch's result would
    // never be applied.
    if (services.workspace_workers->switch_worker) {
        questions.status_message = "Workspace switch already in progress";
        return;
    }
    // Both must match: the same id with a different root goes on to a real switch.
    if (services.remembered->active_workspace_id == id && same_path(services.root, root)) {
        // Nothing starts, and the explorer stays where it is: keys typed next still go to the
        // Workspaces view, not to the commander's prompts.
        questions.status_message = "Workspace already active: " + shown(root);
        return;
    }
    if (!services.state_dir) {
        questions.status_message = "E: workspace storage is unavailable";
        return;
    }
    // The leaving workspace and its profile are captured here, before the worker starts, so window
    // changes made while it runs are not part of this snapshot. The current workspace stays usable
    // until the result is taken.
    const std::optional<WorkspaceToSave> leaving = workspace_to_save(services);
    // The worker tells a leaving workspace that was not active by the catalog's active id.
    WorkspaceSwitchRequest request{
        .state_dir = *services.state_dir,
        .target_id = id,
        .catalog = services.remembered->catalog,
        .target_root = root,
        .leaving_id = leaving ? std::optional<std::string>(leaving->id) : std::nullopt,
        .leaving_profile = capture_current_workspace_profile(surfaces, editor, view, services),
    };
    auto started = start_workspace_switch_worker(std::move(request), services.wakeup);
    if (!started) {
        questions.status_message = "E: could not start the workspace switch: " + started.error().text();
        return;
    }
    services.workspace_workers->switch_worker = std::move(*started);
    questions.status_message = "Switching workspace: " + shown(root);
}

// Reports only a failure to start; a successful start leaves the status message alone. The new
// receiver replaces whatever the slot held, so an earlier save's message should have been taken
// before this is called.
void start_workspace_catalog_save(QuestionQueue& questions, ServiceState& services,
                                  std::optional<std::string> removed_id) {
    if (!services.state_dir) {
        questions.status_message = "E: workspace storage is unavailable";
        return;
    }
    WorkspaceCatalogRequest request{*services.state_dir, services.remembered->catalog, std::move(removed_id)};
    auto started = start_workspace_catalog_worker(std::move(request), services.wakeup);
    if (!started) {
        questions.status_message = "E: could not start the workspace catalog save: " + started.error().text();
        return;
    }
    services.workspace_workers->catalog_worker = std::move(*started);
}

// Called repeatedly: an empty channel leaves the slot for the next turn, while any other receive
// error means no result can come, so the slot is freed and a new switch can start.
void take_workspace_switch_result(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                  ViewState& view, ServiceState& services) {
    if (!services.workspace_workers->switch_worker) return;
    auto received = services.workspace_workers->switch_worker->try_recv();
    if (!received && received.error() == platform::RecvError::Empty) return;
    // Cleared before the result is handled, so every path below leaves no switch pending;
    // `received` already owns the message.
    services.workspace_workers->switch_worker.reset();
    if (!received) {
        show_failure(surfaces, questions, "E: workspace switch worker stopped before reporting a result");
        return;
    }
    if (auto* failure = std::get_if<std::string>(&*received)) {
        show_failure(surfaces, questions, "E: " + *failure);
        return;
    }
    apply_switch(surfaces, editor, questions, view, services, std::get<WorkspaceSwitchSuccess>(std::move(*received)));
}

// The message is an optional error text: a value means the save failed, and an empty one is
// success, which passes silently.
void take_workspace_catalog_result(SurfaceStates& surfaces, QuestionQueue& questions, ServiceState& services) {
    if (!services.workspace_workers->catalog_worker) return;
    auto received = services.workspace_workers->catalog_worker->try_recv();
    if (!received && received.error() == platform::RecvError::Empty) return;
    services.workspace_workers->catalog_worker.reset();
    if (!received)
        show_failure(surfaces, questions, "E: workspace catalog worker stopped before reporting a result");
    else if (*received)
        show_failure(surfaces, questions, "E: " + **received);
}

// The waits run one after the other, each with its own limit, so the default of 5 seconds can hold
// the exit up for 10 in all.
void wait_for_workspace_workers(ServiceState& services, std::vector<std::string>& notices,
                                std::chrono::milliseconds wait) {
    wait_at_exit(
        services.workspace_workers->catalog_worker, wait, "catalog",
        [](const WorkspaceCatalogOutcome& outcome) { return outcome ? &*outcome : nullptr; }, notices);
    wait_at_exit(
        services.workspace_workers->switch_worker, wait, "switch",
        [](const WorkspaceSwitchOutcome& outcome) { return std::get_if<std::string>(&outcome); }, notices);
}

// Without a state directory nothing is saved and no notice is given. A profile that fails to save
// does not stop the catalog from being saved; each failure adds its own notice.
void save_workspaces_at_exit(SurfaceStates& surfaces, const EditorState& editor, const ViewState& view,
                             ServiceState& services, std::vector<std::string>& notices) {
    if (!services.state_dir) return;
    if (auto leaving = workspace_to_save(services)) {
        const state::WorkspaceProfile profile = capture_current_workspace_profile(surfaces, editor, view, services);
        // An entry found only by its root goes through the first-profile save, so that a profile
        // never loaded in this run is not overwritten.
        auto saved = leaving->first_only ? state::save_first_workspace_profile(*services.state_dir, leaving->id, profile)
                                         : state::save_workspace_profile(*services.state_dir, leaving->id, profile);
        if (!saved)
            notices.push_back("could not save workspace profile: " + saved.error().text());
    }
    if (auto saved = state::save_workspace_catalog(*services.state_dir, services.remembered->catalog); !saved)
        notices.push_back("could not save workspace catalog: " + saved.error().text());
}

// The prefix is added before escaping, so the whole line goes through the escape, including paths
// and error texts inside the notice. "disk full" is shown as "nembra: disk full".
std::string exit_notice_line(std::string_view notice) {
    return core::escape_for_terminal(fmt::format("nembra: {}\n", notice));
}

void report_exit_notices(const std::vector<std::string>& notices) {
    for (const std::string& notice : notices) {
        std::string line = exit_notice_line(notice);
        // Written by length and not as a format string, so a percent sign in a path is printed as
        // it stands.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

}  // namespace nembra::app
