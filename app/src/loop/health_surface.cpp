/*
 * Ties the Health screen to the run loop: it takes status snapshots from the services, builds the
 * screen from them and carries out what its rows ask for. The screen lives in an optional in the
 * surface states; the functions that draw it, place its cursor and refresh it read that optional
 * unchecked, so they need an open screen. A key is first turned into a row action, which then goes
 * either to the Copilot client or to an install dialog that returns here. A service that is absent
 * gives an empty value, not an error.
 */
#include "app/src/loop/health_surface.hpp"

#include <algorithm>

#include "app/src/ai/claude_provider.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/health/health_screen.hpp"
#include "app/src/installs/install_commands.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"

namespace nembra::app {
namespace {

std::vector<core::LspServerStatus> language_statuses(const ServiceState& services) {
    if (!services.lsp) return {};
    return core::collect_lsp_server_statuses(services.lsp->manager());
}

// No client gives nullopt, which stays distinct from a status that a client reports.
std::optional<CopilotStatus> copilot_snapshot(const ServiceState& services) {
    if (!services.copilot) return std::nullopt;
    return copilot_status_snapshot(*services.copilot);
}

// Read by the refresh alone: the calls that open the screen take no AI status, so it first arrives
// with a refresh.
std::optional<claude::ClaudeKeyReport> ai_status(const ServiceState& services) {
    if (!services.claude) return std::nullopt;
    return claude::claude_key_status(*services.claude);
}

// Read when the screen opens and not passed again by the refresh.
DebugConfig debug_configuration(const ServiceState& services) {
    if (!services.debugger) return {};
    return DebugConfig{services.debugger->adapters(), services.debugger->profiles()};
}

bool run_copilot_action(CopilotClient& client, HealthAction action) {
    switch (action) {
        case HealthAction::CopilotSignIn: return start_copilot_sign_in(client);
        case HealthAction::CopilotContinueSignIn: return finish_copilot_sign_in(client);
        case HealthAction::CopilotSignOut: return sign_out_copilot(client);
        case HealthAction::CopilotRunStatusCommand: return run_copilot_status_command(client);
        // The caller sends only the four cases above; another action counts as not started.
        default: return false;
    }
}

// The installer for the row's language, returning to this screen when it closes; a text it
// answers with goes to the status line and the screen stays.
void run_install_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                        ServiceState& services, HealthRowAction action) {
    // Holds either the paths, behind a pointer (hence the double dereference below), or the text
    // to show.
    auto paths = managed_installer_paths(services.managed_installs, kLspInstallerUnavailable);
    if (!paths) {
        questions.status_message = std::move(paths.error());
        return;
    }
    const InstallTarget target = host_install_target();
    constexpr Mode back = Mode::Health;
    // Installing has its own entry point, while update and uninstall share one. Only Update is
    // tested there, so whatever else reached this point would be planned as an uninstall; the
    // switch in run_health_action lets just the three through.
    InstallDialogOutcome outcome =
        action.action == HealthAction::InstallLanguageServer
            ? open_language_install_dialog(**paths, target, back, action.language)
            : plan_update_or_uninstall(**paths, target, back,
                                       action.action == HealthAction::UpdateLanguageServer ? InstallAction::Update
                                                                                            : InstallAction::Uninstall,
                                       action.language);
    show_install_dialog_outcome(surfaces, editor, questions, services, std::move(outcome), back);
}

}  // namespace

void open_health_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                         HealthOpening at) {
    const platform::ConsoleSize size = editor.screen_size;
    // Both openings take the same snapshots and differ only in the function that builds the
    // screen.
    if (at == HealthOpening::LspSection)
        surfaces.health = open_health_at_lsp(size.columns, size.rows, language_statuses(services),
                                             copilot_snapshot(services), debug_configuration(services));
    else
        surfaces.health = open_health_screen(size.columns, size.rows, language_statuses(services),
                                             copilot_snapshot(services), debug_configuration(services));
    // Keys are routed by mode, so the screen is in place before the mode names it.
    editor.mode = Mode::Health;
}

void run_health_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                       ServiceState& services, HealthRowAction action) {
    // No default, so a compiler can warn when a new action is not handled here.
    switch (action.action) {
        case HealthAction::None: return;
        case HealthAction::CopilotSignIn:
        case HealthAction::CopilotContinueSignIn:
        case HealthAction::CopilotSignOut:
        case HealthAction::CopilotRunStatusCommand:
            // Without a client the action is not tried, and the message is the same as when the
            // client's call returns false.
            questions.status_message = services.copilot && run_copilot_action(*services.copilot, action.action)
                                           ? "Copilot action started"
                                           : "Copilot action is not currently available";
            return;
        case HealthAction::InstallLanguageServer:
        case HealthAction::UpdateLanguageServer:
        case HealthAction::UninstallLanguageServer:
            return run_install_action(surfaces, editor, questions, services, action);
    }
}

namespace {

// Openness is the presence of the state, not the editor's mode.
bool health_open(const SurfaceStates& surfaces) { return surfaces.health.has_value(); }

void draw_health_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                         const FrameAreas& areas) {
    render_health_screen(frame, areas.editor, *surfaces.health, editor.theme);
}

// Uses the same area as the drawing, so that the cursor and the drawn filter agree.
tui::CursorRequest health_cursor(const SurfaceStates& surfaces, const FrameAreas& areas) {
    return health_filter_cursor_position(*surfaces.health, areas.editor);
}

void health_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                const tui::KeyEvent& key) {
    // The guard keeps the unsigned subtraction from wrapping: 24 rows give a page of 19, while 5
    // rows or fewer give 0.
    const std::size_t page = editor.screen_size.rows < 5 ? 0 : editor.screen_size.rows - 5u;
    run_health_action(surfaces, editor, questions, services,
                      handle_health_key(key, editor.mode, surfaces.health, page));
}

void refresh_health_surface(SurfaceStates& surfaces, const EditorState& editor, const ServiceState& services) {
    HealthScreen& screen = *surfaces.health;
    // After a resize the size row and the wrapping follow the new terminal.
    HealthEnvironment& environment = screen.inputs.environment;
    // The rows are rebuilt only when the size differs, and after both fields are stored, since the
    // rebuild is handed nothing but the screen.
    if (environment.width != editor.screen_size.columns || environment.height != editor.screen_size.rows) {
        environment.width = editor.screen_size.columns;
        environment.height = editor.screen_size.rows;
        rebuild_health_rows(screen);
    }
    update_health_language_status(screen, language_statuses(services));
    update_health_copilot_status(screen, copilot_snapshot(services));
    // The provider is read from the settings each time, so a changed setting reaches an open
    // screen.
    update_health_ai_status(screen, editor.settings.ai_provider, ai_status(services));
}

void cancel_health(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.health, editor, Mode::Health);
}

}  // namespace

// The entries are positional and must keep the order of SurfaceRow's fields. The loop calls them
// with its whole state, and with_parts fits that to functions that take only some parts of it. The
// extern declaration in the header gives this constant external linkage, which a constexpr at
// namespace scope would otherwise lack.
constexpr SurfaceRow kHealthSurface{
    SurfaceId::Health,
    "health",
    Mode::Health,
    SurfaceLayer::StatusView,
    1,
    true,
    with_parts<health_open>,
    with_parts<draw_health_surface>,
    with_parts<health_cursor>,
    with_parts<health_key>,
    with_parts<refresh_health_surface>,
    nullptr,
    with_parts<cancel_health>,
};

}  // namespace nembra::app
