/*
 * Carries out a managed-install command typed in the editor. Cancelling is dealt with at once; the
 * other commands first obtain the installer's paths and then build a dialog or a refusal. Both
 * results leave through the same display call, so the branches only decide what to show and start
 * no job themselves.
 */
#include "app/src/installs/install_command_flow.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "core/src/buffer.hpp"
#include "core/src/overloaded.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// The language of the focused buffer's file; none for a buffer without a path or a known one.
std::optional<core::Language> focused_buffer_language(const EditorState& editor) {
    // There may be no buffer to show, or one never given a path; either way the caller gets no
    // language and opens the picker without a preselected recipe.
    const core::Buffer* buffer = buffer_shown(editor, focused_window(editor));
    if (!buffer || !buffer->path) return std::nullopt;
    const core::Language language = detect_language_from_path(std::string_view(platform::path_text(*buffer->path)));
    if (language == core::Language::PlainText) return std::nullopt;
    return language;
}

// The view borrows the command's string, which outlives it because the command is held by
// reference for the whole call.
std::optional<std::string_view> key_of(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return std::string_view(*key);
}

}  // namespace

void run_managed_install_command(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                 ServiceState& services, const ExCommand& command) {
    // Comes before the path lookup, so cancelling does not depend on the installer being
    // available.
    if (std::holds_alternative<ex::LspCancel>(command)) {
        if (!cancel_hidden_install(surfaces, questions, services)) questions.status_message = "No managed install is running";
        return;
    }
    // Decides only which refusal is worded when the paths cannot be had.
    const bool service = std::holds_alternative<ex::CopilotInstall>(command);
    auto paths = managed_installer_paths(services.managed_installs,
                                         service ? kServiceInstallerUnavailable : kLspInstallerUnavailable);
    if (!paths)
        return show_install_dialog_outcome(surfaces, editor, questions, services,
                                           std::unexpected(std::move(paths.error())), Mode::Normal);
    const ManagedLspPaths& tree = **paths;
    const InstallTarget target = host_install_target();
    constexpr Mode back = Mode::Normal;
    InstallDialogOutcome outcome = std::visit(
        core::Overloaded{
            [&](const ex::LspInstall& c) -> InstallDialogOutcome {
                // A key that is given must resolve, or the command is refused; without one the
                // focused buffer's language is a mere hint, and the picker opens if it leads to no
                // recipe.
                if (c.server) return install_by_language_key(tree, target, back, *c.server);
                return open_install_picker_for_language(tree, target, back, focused_buffer_language(editor));
            },
            [&](const ex::LspUpdate& c) -> InstallDialogOutcome {
                // Without a key the focused buffer is not consulted: the plan then covers the
                // installed servers as a whole, and the same holds for uninstalling.
                return update_or_uninstall_by_language_key(tree, target, back, InstallAction::Update, key_of(c.server));
            },
            [&](const ex::LspUninstall& c) -> InstallDialogOutcome {
                return update_or_uninstall_by_language_key(tree, target, back, InstallAction::Uninstall,
                                                           key_of(c.server));
            },
            [&](const auto&) -> InstallDialogOutcome {
                // Takes each alternative not named above, so callers must pass only install
                // commands; any other would open the service dialog as well.
                return open_service_install_dialog(tree, target, back, managed_global_service_recipe());
            },
        },
        command);
    show_install_dialog_outcome(surfaces, editor, questions, services, std::move(outcome), back);
}

}  // namespace nembra::app
