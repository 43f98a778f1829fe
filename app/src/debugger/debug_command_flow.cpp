/*
 * Gives each debug command the focused file and cursor line, then applies its outcome to the
 * editor mode, the open picker and the status text. Starting a profile is one step, while
 * attaching takes two: the profile choice opens a process picker, and its answer runs a second
 * command with the process id. The entry points return at once when services.debugger is null.
 * Names of chosen profiles are written to the remembered UI state, which open_profile_picker reads
 * back.
 */
#include "app/src/debugger/debug_command_flow.hpp"

#include <fmt/format.h>

#include "app/src/config/load.hpp"
#include "app/src/debugger/debug_commands.hpp"
#include "app/src/debugger/debug_panel_surface.hpp"
#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// Each line starts with #, so a freshly written file defines no profile until one is uncommented.
const std::string_view kDebugProfilesTemplate =
    "# nembra debug profiles\n"
    "# This fragment is loaded after config.toml. Changes take effect after restart.\n"
    "#\n"
    "# [debug.profiles.example-launch]\n"
    "# adapter = \"lldb\"\n"
    "# request = \"launch\"\n"
    "# [debug.profiles.example-launch.arguments]\n"
    "# program = \"${workspace}/path/to/program\"\n"
    "#\n"
    "# [debug.profiles.example-attach]\n"
    "# adapter = \"lldb\"\n"
    "# request = \"attach\"\n";

namespace {

using namespace debug_outcome;

// Returns a reference into the remembered state, so assigning to the result updates it;
// services.remembered must be set.
std::string& last_launch_profile(ServiceState& services) { return services.remembered->ui_state.debug_start_profile; }
std::string& last_attach_profile(ServiceState& services) { return services.remembered->ui_state.debug_attach_profile; }

DebugCommandOutcome run(const EditorState& editor, ServiceState& services, const DebugCommand& command) {
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    std::optional<std::filesystem::path> path;
    std::uint64_t line = 0;
    if (buffer) {
        path = buffer->path;
        line = buffer->byte_to_line(window.cursor.byte).value();
    }
    return run_debug_command(*services.debugger, command, services.root, path, line);
}

void open_profile_picker(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                         std::vector<DebugProfileChoice> profiles, DebugRequest kind) {
    const std::string& remembered =
        kind == DebugRequest::Launch ? last_launch_profile(services) : last_attach_profile(services);
    surfaces.debug_profiles = open_debug_profile_picker(std::move(profiles), remembered, kind);
    editor.mode = Mode::Profiles;
}

void open_process_picker_for(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                             const std::string& profile) {
    // Remembered as soon as the process picker opens, so the name stays even if no process is
    // picked.
    last_attach_profile(services) = profile;
    // The old picker holds the handle of its worker, so the job is cancelled before the assignment
    // below drops that handle.
    if (surfaces.processes) core::cancel_job(surfaces.processes->worker);
    surfaces.processes = open_process_picker(profile);
    editor.mode = Mode::Processes;
}

void edit_debug_profiles(EditorState& editor, QuestionQueue& questions, const ServiceState& services) {
    const auto path = debug_config_file_path();
    if (!path) {
        questions.status_message = "E: platform does not provide a configuration directory";
        return;
    }
    if (auto opened = prepare_and_open_config_file(editor, services, *path, kDebugProfilesTemplate); !opened) {
        questions.status_message = "E: " + opened.error();
        return;
    }
    questions.status_message = "Editing debug profiles in " + path->string();
}

// The outcomes every caller treats alike; false for Done and EditConfiguration, which differ.
bool carry_out_common(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                      DebugCommandOutcome& outcome) {
    // The profile lists are moved out of the outcome, so a caller must not read them after true is
    // returned.
    if (std::holds_alternative<ShowPanel>(outcome)) {
        open_debug_panel(surfaces, editor);
    } else if (auto* launch = std::get_if<LaunchProfiles>(&outcome)) {
        open_profile_picker(surfaces, editor, services, std::move(launch->profiles), DebugRequest::Launch);
    } else if (auto* attach = std::get_if<AttachProfiles>(&outcome)) {
        open_profile_picker(surfaces, editor, services, std::move(attach->profiles), DebugRequest::Attach);
    } else if (const auto* process = std::get_if<ChooseProcess>(&outcome)) {
        open_process_picker_for(surfaces, editor, services, process->profile);
    } else if (const auto* failed = std::get_if<Failed>(&outcome)) {
        // Unlike the pickers and the panel, a failure falls back to Normal mode, whichever mode
        // the command came from.
        editor.mode = Mode::Normal;
        questions.status_message = "E: " + failed->text;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void run_debug_command_line(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                            ServiceState& services, const DebugCommand& command) {
    if (!services.debugger) return;
    DebugCommandOutcome outcome = run(editor, services, command);
    // Returning here keeps the mode that a picker or the panel has just set; the reset below is
    // for Done and EditConfiguration.
    if (carry_out_common(surfaces, editor, questions, services, outcome)) return;
    editor.mode = Mode::Normal;
    if (std::holds_alternative<EditConfiguration>(outcome)) {
        edit_debug_profiles(editor, questions, services);
        return;
    }
    // Done is the one outcome left at this point, so a start that failed does not replace the
    // remembered name.
    if (const auto* start = std::get_if<debug_command::StartProfile>(&command))
        last_launch_profile(services) = start->profile;
    if (const auto* attach = std::get_if<debug_command::AttachProcess>(&command))
        last_attach_profile(services) = attach->profile;
    questions.status_message = "Debug command started";
}

void run_debug_key_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                          ServiceState& services, const DebugCommand& command, std::string_view description) {
    if (!services.debugger) return;
    DebugCommandOutcome outcome = run(editor, services, command);
    if (carry_out_common(surfaces, editor, questions, services, outcome)) return;
    // The mode is left alone here, so a key action that succeeds does not pull the user out of the
    // current mode.
    questions.status_message = std::holds_alternative<EditConfiguration>(outcome)
                                   ? "E: debug profile configuration can only be opened from command mode"
                                   : std::string(description);
}

void carry_out_chosen_debug_profile(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                    ServiceState& services, const ChosenDebugProfile& chosen) {
    if (!services.debugger) return;
    const bool launch = chosen.kind == DebugRequest::Launch;
    // AttachProfile checks the profile and answers with ChooseProcess; the attach itself comes
    // later from carry_out_process_pick.
    const DebugCommand command = launch ? DebugCommand{debug_command::StartProfile{chosen.name}}
                                        : DebugCommand{debug_command::AttachProfile{chosen.name}};
    DebugCommandOutcome outcome = run(editor, services, command);
    // Returns before the reset to Normal, which would otherwise undo Mode::Processes.
    if (const auto* process = std::get_if<ChooseProcess>(&outcome)) {
        open_process_picker_for(surfaces, editor, services, process->profile);
        return;
    }
    editor.mode = Mode::Normal;
    if (const auto* failed = std::get_if<Failed>(&outcome)) {
        questions.status_message = "E: " + failed->text;
    } else if (launch && std::holds_alternative<Done>(outcome)) {
        last_launch_profile(services) = chosen.name;
        questions.status_message = "Debug command started";
    } else {
        // StartProfile ends in Done or Failed and AttachProfile in ChooseProcess or Failed, so
        // this is a fallback for an outcome that neither gives.
        questions.status_message = "E: could not open process picker";
    }
}

// The editor is const here, so no outcome changes the mode.
void carry_out_process_pick(const EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            const ProcessPick& pick) {
    if (!services.debugger) return;
    // Stored before the attempt, so the name is kept when the attach fails too, unlike a launch.
    last_attach_profile(services) = pick.profile_name;
    DebugCommandOutcome outcome =
        run(editor, services, DebugCommand{debug_command::AttachProcess{pick.profile_name, pick.pid}});
    if (const auto* failed = std::get_if<Failed>(&outcome)) questions.status_message = "E: " + failed->text;
    else questions.status_message = fmt::format("Attaching to {} ({})", pick.name, pick.pid);
}

}  // namespace nembra::app
