#pragma once
// The installer as a surface of the run loop: the dialog drawn instead of the windows in Install
// mode, its keys carried out (submitting the job after releasing the servers it would replace,
// cancelling, closing), the job's events fed into it each turn, and a finished install activated
// in the same turn: the recipe's language servers restarted on the new files, or the Copilot
// client pointed at the managed service.

#include <expected>
#include <string>
#include <string_view>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"
#include "app/src/installs/install_commands.hpp"
#include "app/src/installs/managed_installs.hpp"

namespace nembra::app {

inline constexpr std::string_view kLspInstallerUnavailable = "Managed LSP installer unavailable: ";
inline constexpr std::string_view kServiceInstallerUnavailable = "Managed installer unavailable: ";

// The managed tree when paths and worker are both there; otherwise `prefix` and the reason
// recorded at start-up ("unknown error" when none was).
std::expected<const ManagedLspPaths*, std::string> managed_installer_paths(const ManagedInstalls& installs,
                                                                           std::string_view prefix);

// What an install command or a Health action opened: a dialog replaces any open one (and its
// job) and the mode becomes Install; a text goes to the status line, and from an Ex command
// (return mode Normal) closes any dialog too.
void show_install_dialog_outcome(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                 ServiceState& services, InstallDialogOutcome outcome, Mode return_mode);

// The drain steps: the job's events into the dialog (restoring released servers after a
// failure), then the activation of a completed install.
void drain_install_job_events(SurfaceStates& surfaces, ServiceState& services);
void activate_completed_install(SurfaceStates& surfaces, ServiceState& services);
// A hidden dialog's progress to the status line when it changed; once it finished, its final
// message, and the dialog is dropped.
void report_hidden_install(SurfaceStates& surfaces, QuestionQueue& questions);
// Esc in Normal mode and `:lsp cancel`: asks the hidden dialog's job to stop; false when no
// hidden job runs.
bool cancel_hidden_install(SurfaceStates& surfaces, QuestionQueue& questions, ServiceState& services);
// At exit: a job still running, shown or not, is asked to stop, so the worker is not waited on.
void cancel_install_job(ServiceState& services);

extern const SurfaceRow kInstallerSurface;

}  // namespace nembra::app
