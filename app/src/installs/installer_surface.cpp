/*
 * Ties the install dialog to the worker that runs managed installs and uninstalls. A key press
 * goes to the dialog, and the command it returns submits, cancels, hides or closes. A submitted
 * job's handle sits in the single slot `services.managed_installs->job`; draining it applies the
 * waiting events to the dialog and empties the slot once the job has ended, after which a
 * completed install can be activated. Servers of the affected recipe are released before a job is
 * queued and started again when submission fails. A hidden dialog keeps its job, and its progress
 * goes to the status line instead.
 */
#include "app/src/installs/installer_surface.hpp"

#include <algorithm>

#include "app/src/config/formatters.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/config/managed.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/installs/install_activation.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/install_dialog_render.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/picker/picker_job.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

using namespace install_dialog_command;

constexpr std::string_view kNoManagedDirectories = "platform managed-data directories are unavailable";

// The manager the installer works on; the editor always has one, but a missing one acts as a
// manager that runs nothing.
core::LspManager& manager_of(ServiceState& services) {
    // Static because a reference to it is returned and must outlive the call; every caller without
    // a manager shares this one.
    static core::LspManager none;
    return services.lsp ? services.lsp->manager() : none;
}

// The released servers of the dialog's recipe started again from what the manifest describes;
// what goes wrong with that is not shown.
void restore_released_servers(ServiceState& services, const InstallDialog& dialog) {
    // Both are needed: the recipe says what to start and the paths where to look. With either
    // absent, nothing is started.
    if (dialog.recipe && services.managed_installs->paths)
        (void)activate_installed_recipe(manager_of(services), *services.managed_installs->paths, *dialog.recipe);
}

// Puts the handle into the only job slot, replacing whatever was there. The waker has to be
// attached first, because after the move `handle` no longer owns the channel.
template <typename Event>
void keep_job(ServiceState& services, InstallJobHandle<Event> handle) {
    if (services.wakeup) handle.events.set_waker(services.wakeup);
    services.managed_installs->job = std::move(handle);
}

// `error` doubles as the progress marker: each later step runs only while it is empty, so the
// first failure is the one shown. Success returns from the middle, so everything after the last
// block is failure handling.
void submit_install(ServiceState& services, InstallDialog& dialog, InstallPlan plan) {
    core::LspManager& manager = manager_of(services);
    std::string error;
    // A null recipe means there is nothing to release, and the job is submitted directly.
    if (const ManagedInstallRecipe* recipe = recipe_needing_release(manager, dialog)) {
        auto released = release_recipe_servers(manager, recipe->id, ReleasedTo::Nothing);
        // Set only after a successful release. The flag outlives this call:
        // drain_install_job_events reads it to decide whether a failed install must start servers
        // again.
        if (released) dialog.servers_released = true;
        else error = released.error();
    }
    if (error.empty() && !services.managed_installs->worker) error = "managed install worker is unavailable";
    if (error.empty()) {
        auto handle = submit_install_job(services.managed_installs->worker.get(), std::move(plan));
        if (!handle) {
            error = install_worker_error_text(handle.error());
        } else {
            keep_job(services, std::move(*handle));
            return mark_install_submitted(dialog);
        }
    }
    // Servers go back before the failure is shown; if none were released, there is nothing to
    // undo.
    if (dialog.servers_released) restore_released_servers(services, dialog);
    fail_install_dialog(dialog, std::move(error));
}

// The conditions run in order, and each failing one fills `error` and skips the rest: release the
// servers, check for a worker, queue the job. Unlike an install, the servers are released to
// `BuiltIn`, and no flag records it, so every failure below attempts the restore.
void submit_uninstall(ServiceState& services, InstallDialog& dialog, const std::string& recipe_id) {
    std::string error;
    if (auto released = release_recipe_servers(manager_of(services), recipe_id, ReleasedTo::BuiltIn); !released) {
        error = released.error();
    } else if (!services.managed_installs->worker) {
        error = "managed LSP uninstall worker is unavailable";
    } else if (auto handle = submit_uninstall_job(services.managed_installs->worker.get(), recipe_id); !handle) {
        error = install_worker_error_text(handle.error());
    } else {
        keep_job(services, std::move(*handle));
        return mark_install_submitted(dialog);
    }
    restore_released_servers(services, dialog);
    fail_install_dialog(dialog, std::move(error));
}

// Destroys the dialog, so a reference to it is dangling once this returns. It drops the job handle
// without raising the cancel flag; a caller that wants the job stopped must call cancel_job first,
// while the slot still holds the flag.
void close_installer(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, Mode mode) {
    services.managed_installs->job = std::monostate{};
    surfaces.install_dialog.reset();
    editor.mode = mode;
}

// Raises the flag shared with the worker and leaves the handle in the slot, so the job's remaining
// events can still be drained. With an empty slot it does nothing.
void cancel_job(ServiceState& services) {
    std::visit(core::Overloaded{[](std::monostate&) {}, [](auto& job) { job.cancel->store(true); }},
               services.managed_installs->job);
}

// Stays true after a cancel request, until the slot is emptied.
bool job_held(const ServiceState& services) {
    return !std::holds_alternative<std::monostate>(services.managed_installs->job);
}

// The hidden job's line on the status line: what it does now, and how to stop it.
std::string hidden_install_status(const InstallDialog& dialog) {
    // With a recipe displayed as "Foo" and no message yet, the line reads "Foo: Preparing
    // install... (:lsp cancel cancels)". Without a recipe, the dialog's kind stands in for the
    // name.
    const std::string subject = dialog.recipe ? dialog.recipe->display_name : std::string(install_dialog_kind(dialog));
    const std::string doing = dialog.message.value_or("Preparing install...");
    if (dialog.cancel_requested) return subject + ": " + doing + " (cancelling)";
    return subject + ": " + doing + " (:lsp cancel cancels)";
}

// The status line follows every count, but the log keeps one line per phase: a download of
// many megabytes would otherwise log thousands.
void show_hidden_install_status(InstallDialog& dialog, QuestionQueue& questions) {
    const std::optional<InstallPhase> phase =
        dialog.progress ? std::optional<InstallPhase>(dialog.progress->phase) : std::nullopt;
    // Must be worked out before the two fields below are overwritten. A dialog without progress
    // has no phase and so never counts as repeating one. The first count of a phase gives false,
    // the following ones true.
    const bool same_phase = phase && phase == dialog.status_phase && dialog.status_shown;
    dialog.status_shown = dialog.message;
    dialog.status_phase = phase;
    questions.status_message = hidden_install_status(dialog);
    // Marking the text as already logged is what keeps repeated counts of one phase out of the
    // log.
    if (same_phase) questions.logged_status = questions.status_message;
}

// Only the visibility and the mode change; the dialog and its job stay in place, so
// cancel_hidden_install and a later reopening can find them.
void hide_installer(InstallDialog& dialog, EditorState& editor, QuestionQueue& questions, Mode mode) {
    dialog.hidden = true;
    editor.mode = mode;
    show_hidden_install_status(dialog, questions);
}

// `Running` means the channel is merely empty for now. `Closed` means it ended without a final
// event, while `Failed` and `Completed` each follow a final event. All but `Running` free the job
// slot.
enum class JobEnd { Running, Closed, Failed, Completed };

// Applies what the job's channel holds, up to its final event.
template <typename Event, typename Completed, typename Apply>
JobEnd take_job_events(InstallJobHandle<Event>& job, InstallDialog& dialog, Apply apply, std::string_view stopped) {
    for (;;) {
        auto event = job.events.try_recv();
        if (!event) {
            // Only an empty channel is normal here. Any other receive error means no final event
            // can follow, so the dialog is failed with `stopped` rather than left waiting.
            if (event.error() == platform::RecvError::Empty) return JobEnd::Running;
            fail_install_dialog(dialog, std::string(stopped));
            return JobEnd::Closed;
        }
        // Applied before the tests below, so the final event reaches the dialog too.
        apply(dialog, *event);
        if (std::holds_alternative<InstallError>(*event)) return JobEnd::Failed;
        if (std::holds_alternative<Completed>(*event)) return JobEnd::Completed;
    }
}

// Paths may hold bytes that are not valid UTF-8; these are replaced so the result can go into a
// message.
std::string plain(const std::filesystem::path& path) { return core::valid_utf8_or_replaced(platform::path_text(path)); }

// Points the Copilot client at the managed service, unless the user configured a launcher of
// their own.
std::expected<std::string, std::string> activate_managed_copilot(ServiceState& services) {
    const std::optional<ManagedLspPaths>& paths = services.managed_installs->paths;
    if (!paths) return std::unexpected(std::string(kNoManagedDirectories));
    // The result has two layers: an error means the lookup itself failed, while an empty value
    // means the manifest has no such entry. Each gets its own message.
    auto launch = managed_service_launch(*paths, kCopilotRecipeId);
    if (!launch) return std::unexpected(launch.error().text());
    if (!*launch) return std::unexpected("managed manifest " + plain(paths->manifest) + " does not contain Copilot");
    CopilotLaunch& configured = services.copilot_launch;
    const CopilotLaunch builtin = default_copilot_command();
    const std::string installed = "Installed GitHub Copilot Language Server v" + (*launch)->version;
    // A difference in either part counts as the user's own launcher: the built-in command with one
    // extra argument is left alone. This is still a success, since the files are installed.
    if (!configured.managed && (configured.command != builtin.command || configured.args != builtin.args))
        return installed + "; explicit [copilot] launcher remains active";
    configured.command = (*launch)->command;
    configured.args = (*launch)->args;
    // Lets a later activation pass the test above, although the command may by then differ from
    // the built-in one.
    configured.managed = true;
    // Started whether or not the configuration enables Copilot: the user asked for the service.
    // The new client replaces (and so stops) the running one.
    services.copilot = start_copilot_server(configured, services.launch_directory, {services.wakeup, {}});
    // Catches only a client that has already stopped at this moment; a failure that comes later is
    // not reported here.
    const CopilotStatus status = copilot_status_snapshot(*services.copilot);
    if (const auto* stopped = std::get_if<copilot_status::Stopped>(&status.connection))
        return std::unexpected(stopped->message);
    return installed + "; service started";
}

}  // namespace

// Succeeds only with both the directories and a worker. The pointer refers into `installs`, so it
// must not outlive it. On failure, an empty reason becomes "unknown error" after the prefix.
std::expected<const ManagedLspPaths*, std::string> managed_installer_paths(const ManagedInstalls& installs,
                                                                           std::string_view prefix) {
    if (installs.paths && installs.worker) return &*installs.paths;
    const std::string& reason = installs.install_unavailable_reason;
    return std::unexpected(std::string(prefix) + (reason.empty() ? std::string("unknown error") : reason));
}

void show_install_dialog_outcome(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                 ServiceState& services, InstallDialogOutcome outcome, Mode return_mode) {
    // A job running out of sight is never dropped by another command: its dialog comes back.
    if (surfaces.install_dialog && surfaces.install_dialog->hidden && job_held(services)) {
        // A failed command reports its error and leaves the hidden dialog, its job and the current
        // mode untouched.
        if (!outcome) {
            questions.status_message = std::move(outcome.error());
            return;
        }
        surfaces.install_dialog->hidden = false;
        surfaces.install_dialog->return_mode = return_mode;
        editor.mode = Mode::Install;
        return;
    }
    if (outcome) {
        // The old handle goes before the new dialog arrives, so events of an earlier job cannot be
        // applied to it.
        services.managed_installs->job = std::monostate{};
        surfaces.install_dialog = std::move(*outcome);
        editor.mode = Mode::Install;
        return;
    }
    questions.status_message = std::move(outcome.error());
    // With any other return mode, the existing dialog, its job and the mode stay as they are.
    if (return_mode == Mode::Normal) close_installer(surfaces, editor, services, Mode::Normal);
}

namespace {

// A hidden dialog still exists but does not count as open.
bool install_dialog_open(const SurfaceStates& surfaces) {
    return surfaces.install_dialog.has_value() && !surfaces.install_dialog->hidden;
}

// Needs an existing dialog: the optional is dereferenced without a check.
void draw_install_dialog_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                 const FrameAreas& areas) {
    render_install_dialog(frame, areas.editor, *surfaces.install_dialog, editor.theme);
}

// The picker's query shows in its prompt row; the surface has no text cursor.
tui::CursorRequest install_dialog_cursor(const FrameAreas&) { return std::nullopt; }

void install_dialog_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                        const tui::KeyEvent& key) {
    // Install mode without a dialog would have nothing to handle keys, so the key leads back to
    // Normal mode.
    if (!surfaces.install_dialog) return close_installer(surfaces, editor, services, Mode::Normal);
    InstallDialog& dialog = *surfaces.install_dialog;
    const std::size_t rows = editor.screen_size.rows;
    // The size is unsigned, so both subtractions are guarded against wrapping. 24 rows give a page
    // of 13 and pass 10; 10 rows give 8 and pass 5; 4 rows give 2 and pass 0.
    const std::size_t page = std::min<std::size_t>(rows < 2 ? 0 : rows - 2, 13);
    InstallDialogCommand command = handle_install_dialog_key(dialog, key, page < 3 ? 0 : page - 3);
    // `Close` destroys the object behind `dialog`, so nothing after this visit may use it. The
    // command is a local of its own and stays valid throughout.
    std::visit(core::Overloaded{
                   [](Nothing&) {},
                   [&](SubmitInstall& submit) { submit_install(services, dialog, std::move(submit.plan)); },
                   [&](SubmitUninstall& submit) { submit_uninstall(services, dialog, submit.recipe_id); },
                   [&](Cancel&) { cancel_job(services); },
                   [&](Close& close) { close_installer(surfaces, editor, services, close.mode); },
                   [&](Hide& hide) { hide_installer(dialog, editor, questions, hide.mode); },
               },
               command);
}

// At exit: the job is asked to stop, then the dialog and its job are dropped.
void cancel_install_dialog(SurfaceStates& surfaces, EditorState& editor, ServiceState& services) {
    // Has to come first, because closing empties the slot that holds the flag.
    cancel_job(services);
    close_installer(surfaces, editor, services, editor.mode == Mode::Install ? Mode::Normal : editor.mode);
}

}  // namespace

constexpr SurfaceRow kInstallerSurface{
    SurfaceId::Installer,
    "installer",
    Mode::Install,
    SurfaceLayer::StatusView,
    0,
    true,
    with_parts<install_dialog_open>,
    with_parts<draw_install_dialog_surface>,
    with_parts<install_dialog_cursor>,
    with_parts<install_dialog_key>,
    nullptr,
    nullptr,
    with_parts<cancel_install_dialog>,
};

// Needs an existing dialog. An empty slot leaves `end` at `Running`, so the call then changes
// nothing.
void drain_install_job_events(SurfaceStates& surfaces, ServiceState& services) {
    InstallDialog& dialog = *surfaces.install_dialog;
    InstallJobSlot& slot = services.managed_installs->job;
    JobEnd end = JobEnd::Running;
    bool restore = false;
    if (auto* job = std::get_if<InstallJobHandle<InstallEvent>>(&slot)) {
        end = take_job_events<InstallEvent, install_event::Completed>(
            *job, dialog, apply_install_event, "managed install worker stopped before reporting a result");
        // An install may have had no servers to release, hence the flag; an uninstall is queued
        // only after a release, so failure alone is enough there.
        restore = end == JobEnd::Failed && dialog.servers_released;
    } else if (auto* job = std::get_if<InstallJobHandle<UninstallEvent>>(&slot)) {
        end = take_job_events<UninstallEvent, uninstall_event::Completed>(
            *job, dialog, apply_uninstall_event, "managed LSP uninstall worker stopped before reporting a result");
        restore = end == JobEnd::Failed;
    }
    if (end == JobEnd::Running) return;
    // `job` points into the slot, so the slot is emptied only after its events have been taken.
    slot = std::monostate{};
    if (restore) restore_released_servers(services, dialog);
}

// Needs an existing dialog. A finished one hands its last message to the status line and is
// destroyed; activate_completed_install uses the same dialog, so it must run before that.
void report_hidden_install(SurfaceStates& surfaces, QuestionQueue& questions) {
    InstallDialog& dialog = *surfaces.install_dialog;
    if (dialog.state == InstallDialogState::Finished) {
        questions.status_message = dialog.message.value_or("");
        surfaces.install_dialog.reset();
        return;
    }
    // An unchanged message is not written again, so other text placed on the status line since
    // then survives.
    if (dialog.status_shown == dialog.message) return;
    show_hidden_install_status(dialog, questions);
}

// Returns false, changing nothing, unless a hidden dialog has a job. Repeating the request is
// harmless: the flag is raised once, and the status line is shown again. `cancel_requested` is set
// before the text is built, so it ends in "(cancelling)".
bool cancel_hidden_install(SurfaceStates& surfaces, QuestionQueue& questions, ServiceState& services) {
    if (!surfaces.install_dialog || !surfaces.install_dialog->hidden || !job_held(services)) return false;
    InstallDialog& dialog = *surfaces.install_dialog;
    if (!dialog.cancel_requested) {
        dialog.cancel_requested = true;
        cancel_job(services);
    }
    questions.status_message = hidden_install_status(dialog);
    return true;
}

void cancel_install_job(ServiceState& services) { cancel_job(services); }

// Needs an existing dialog. The completed result is consumed on the first call, so calling again
// does not activate the same install twice.
void activate_completed_install(SurfaceStates& surfaces, ServiceState& services) {
    InstallDialog& dialog = *surfaces.install_dialog;
    dialog.uninstall_outcome.reset();  // its servers were released before the job
    if (!dialog.completed) return;
    const std::string id = std::move(dialog.completed->recipe_id);
    dialog.completed.reset();
    // The global service has a client of its own rather than language servers in the manager, so
    // it takes a separate path.
    if (id == managed_global_service_recipe().id) return finish_activation(dialog, activate_managed_copilot(services));
    const ManagedInstallRecipe* recipe = find_managed_recipe(id);
    if (!recipe || recipe->global_service)
        return managed_install_status_text(dialog, std::unexpected("installed unknown managed recipe " + core::quoted(id)));
    if (!services.managed_installs->paths)
        return managed_install_status_text(dialog, std::unexpected(std::string(kNoManagedDirectories)));
    // Success and failure both end up as the dialog's status text.
    managed_install_status_text(dialog, activate_installed_recipe(manager_of(services),
                                                                  *services.managed_installs->paths, *recipe));
}

}  // namespace nembra::app
