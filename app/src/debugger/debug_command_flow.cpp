#include "app/src/debugger/debug_command_flow.hpp"

#include <fmt/format.h>

#include "app/src/config/config_file_commands.hpp"
#include "app/src/config/load.hpp"
#include "app/src/debugger/debug_commands.hpp"
#include "app/src/debug_ui/debug_panel_surface.hpp"

namespace nembra::app {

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

std::string& last_launch_profile(RunLoopState& state) { return state.remembered.ui_state.debug_start_profile; }
std::string& last_attach_profile(RunLoopState& state) { return state.remembered.ui_state.debug_attach_profile; }

DebugCommandOutcome run(RunLoopState& state, const DebugCommand& command) {
    const core::Window& window = focused_window(state);
    const core::Buffer* buffer = buffer_shown(state, window);
    std::optional<std::filesystem::path> path;
    std::uint64_t line = 0;
    if (buffer) {
        path = buffer->path;
        line = buffer->byte_to_line(window.cursor.byte);
    }
    return run_debug_command(*state.debugger, command, state.root, path, line);
}

void open_profile_picker(RunLoopState& state, std::vector<DebugProfileChoice> profiles, DebugRequest kind) {
    const std::string& remembered = kind == DebugRequest::Launch ? last_launch_profile(state) : last_attach_profile(state);
    state.surfaces.debug_profiles = open_debug_profile_picker(std::move(profiles), remembered, kind);
    state.mode = Mode::Profiles;
}

void open_process_picker_for(RunLoopState& state, const std::string& profile) {
    last_attach_profile(state) = profile;
    if (state.surfaces.processes) core::cancel_job(state.surfaces.processes->worker);
    state.surfaces.processes = open_process_picker(profile);
    state.mode = Mode::Processes;
}

void edit_debug_profiles(RunLoopState& state) {
    const auto path = debug_config_file_path();
    if (!path) {
        state.status_message = "E: platform does not provide a configuration directory";
        return;
    }
    if (auto opened = prepare_and_open_config_file(state, state, *path, kDebugProfilesTemplate); !opened) {
        state.status_message = "E: " + opened.error();
        return;
    }
    state.status_message = "Editing debug profiles in " + path->string();
}

// The outcomes every caller treats alike; false for Done and EditConfiguration, which differ.
bool carry_out_common(RunLoopState& state, DebugCommandOutcome& outcome) {
    if (std::holds_alternative<ShowPanel>(outcome)) {
        open_debug_panel(state.surfaces, state);
    } else if (auto* launch = std::get_if<LaunchProfiles>(&outcome)) {
        open_profile_picker(state, std::move(launch->profiles), DebugRequest::Launch);
    } else if (auto* attach = std::get_if<AttachProfiles>(&outcome)) {
        open_profile_picker(state, std::move(attach->profiles), DebugRequest::Attach);
    } else if (const auto* process = std::get_if<ChooseProcess>(&outcome)) {
        open_process_picker_for(state, process->profile);
    } else if (const auto* failed = std::get_if<Failed>(&outcome)) {
        state.mode = Mode::Normal;
        state.status_message = "E: " + failed->text;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void run_debug_command_line(RunLoopState& state, const DebugCommand& command) {
    if (!state.debugger) return;
    DebugCommandOutcome outcome = run(state, command);
    if (carry_out_common(state, outcome)) return;
    state.mode = Mode::Normal;
    if (std::holds_alternative<EditConfiguration>(outcome)) {
        edit_debug_profiles(state);
        return;
    }
    if (const auto* start = std::get_if<debug_command::StartProfile>(&command)) last_launch_profile(state) = start->profile;
    if (const auto* attach = std::get_if<debug_command::AttachProcess>(&command))
        last_attach_profile(state) = attach->profile;
    state.status_message = "Debug command started";
}

void run_debug_key_action(RunLoopState& state, const DebugCommand& command, std::string_view description) {
    if (!state.debugger) return;
    DebugCommandOutcome outcome = run(state, command);
    if (carry_out_common(state, outcome)) return;
    state.status_message = std::holds_alternative<EditConfiguration>(outcome)
                               ? "E: debug profile configuration can only be opened from command mode"
                               : std::string(description);
}

void carry_out_chosen_debug_profile(RunLoopState& state, const ChosenDebugProfile& chosen) {
    if (!state.debugger) return;
    const bool launch = chosen.kind == DebugRequest::Launch;
    const DebugCommand command = launch ? DebugCommand{debug_command::StartProfile{chosen.name}}
                                        : DebugCommand{debug_command::AttachProfile{chosen.name}};
    DebugCommandOutcome outcome = run(state, command);
    if (const auto* process = std::get_if<ChooseProcess>(&outcome)) {
        open_process_picker_for(state, process->profile);
        return;
    }
    state.mode = Mode::Normal;
    if (const auto* failed = std::get_if<Failed>(&outcome)) {
        state.status_message = "E: " + failed->text;
    } else if (launch && std::holds_alternative<Done>(outcome)) {
        last_launch_profile(state) = chosen.name;
        state.status_message = "Debug command started";
    } else {
        state.status_message = "E: could not open process picker";
    }
}

void carry_out_process_pick(RunLoopState& state, const ProcessPick& pick) {
    if (!state.debugger) return;
    last_attach_profile(state) = pick.profile_name;
    DebugCommandOutcome outcome = run(state, DebugCommand{debug_command::AttachProcess{pick.profile_name, pick.pid}});
    if (const auto* failed = std::get_if<Failed>(&outcome)) state.status_message = "E: " + failed->text;
    else state.status_message = fmt::format("Attaching to {} ({})", pick.name, pick.pid);
}

}  // namespace nembra::app
