/*
 * Joins the Workspaces view to the explorer's tab table and to the services that switch workspaces
 * and save the catalog. A key first passes the guard for a running operation, then the view
 * handles it and answers with an action, which handle_action turns into a switch or a save. The
 * guard has to come first because the view changes its own catalog while it handles the key. That
 * catalog is copied into the remembered state before any switch or save starts. The Commander's
 * key takes the same way with an Add action of its own.
 */
#include "app/src/explorer/workspaces_explorer_tab.hpp"

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/frame_areas.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/editor/workspace_requests.hpp"
#include "app/src/editor/workspace_spelling.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/workspaces_view_render.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {
namespace {

namespace action = workspaces_action;

constexpr std::string_view kWait = "Wait for the current workspace operation to finish";

// Refuses any modifier bit, Shift included; an upper-case key such as J is told by its character
// alone.
bool plain_char(const tui::KeyEvent& key, char32_t c) {
    return key.code == tui::KeyCode::Char && key.character == c && key.modifiers == 0;
}

// The keys that can start a workspace worker from the view as it stands.
bool starts_operation(const WorkspacesViewState& view, const tui::KeyEvent& key) {
    // This list has to cover each key for which workspaces_view_handle_key can answer with an
    // action other than None. A key left out would change the view's catalog while an operation
    // still runs.
    const bool enter = key.code == tui::KeyCode::Enter && key.modifiers == 0;
    // Letters are text while a name is typed, so only Enter is held back; Esc still cancels either
    // prompt.
    if (std::holds_alternative<workspaces_prompt::Rename>(view.prompt)) return enter;
    if (std::holds_alternative<workspaces_prompt::Remove>(view.prompt)) return plain_char(key, U'd');
    // The keys d and r only open a prompt, but they are held back too. Moving the selection stays
    // possible.
    return enter || plain_char(key, U'J') || plain_char(key, U'K') || plain_char(key, U'a') || plain_char(key, U'd') ||
           plain_char(key, U'r');
}

void handle_action(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                   ServiceState& services, WorkspacesViewAction answer) {
    if (std::holds_alternative<action::None>(answer)) return;
    ExplorerState& explorer = *surfaces.explorer;
    // The calls below are handed the services and not the view, so the view's catalog has to be
    // stored there first.
    services.remembered->catalog = explorer.workspaces->catalog;
    if (auto* activate = std::get_if<action::Activate>(&answer)) {
        start_workspace_switch(surfaces, editor, questions, view, services, activate->id, activate->root);
    } else if (auto* add = std::get_if<action::Add>(&answer)) {
        // A root that was already listed changed nothing but the selection, so there is nothing to
        // save.
        if (add->root.added) start_workspace_catalog_save(questions, services, std::nullopt);
    } else if (auto* remove = std::get_if<action::Remove>(&answer)) {
        // Only the active workspace's removal touches the editor. The active id is cleared before
        // the scope key is computed, so that the key no longer belongs to the removed workspace.
        if (services.remembered->active_workspace_id == remove->id) {
            services.remembered->active_workspace_id.reset();
            forget_workspace_spell_words(services);
            // The windows stay, now under the root.
            editor.scope_key = current_scope_key(services);
            record_visible_buffer_scopes(editor.layout, editor.buffers, editor.buffer_scopes, editor.scope_key);
        }
        // The removed id goes along with the save; the other saves pass none.
        start_workspace_catalog_save(questions, services, remove->id);
    } else {
        // Rename and Move end here.
        start_workspace_catalog_save(questions, services, std::nullopt);
    }
}

// A screen 24 rows high gives 20. The result may be 0, which the view raises to 1.
std::size_t page_height(const EditorState& editor) {
    const Rect area = frame_areas(editor.screen_size).screen;
    return area.height > 4 ? area.height - 4u : 0;
}

}  // namespace

namespace {

bool workspaces_tab_idle(const ExplorerState& state) {
    return !state.workspaces || !workspaces_prompt_pending(*state.workspaces);
}

void draw_workspaces_tab(tui::Frame& frame, Rect area, const ExplorerState& explorer, const EditorState& editor,
                         const QuestionQueue& questions) {
    if (!explorer.workspaces) return;
    std::optional<std::string_view> status;
    if (questions.status_message) status = *questions.status_message;
    render_workspaces_view(*explorer.workspaces, frame, area, editor.theme, status);
    // Drawn after the view, so that the dialog lies on top of it.
    if (auto dialog = build_remove_workspace_dialog(*explorer.workspaces)) draw_dialog(frame, area, *dialog, editor.theme);
}

bool workspaces_tab_dialog_shown(const ExplorerState& state) {
    return state.workspaces && workspace_removal_pending(*state.workspaces);
}

tui::CursorRequest workspaces_tab_cursor(const ExplorerState&, Rect) { return std::nullopt; }

void workspaces_tab_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                        const ViewState& view, ServiceState& services, const tui::KeyEvent& key) {
    ExplorerState& explorer = *surfaces.explorer;
    if (!explorer.workspaces) return;
    // A refused key never reaches the view, so an open prompt and its input stay as they are.
    if (workspace_operation_pending(services) && starts_operation(*explorer.workspaces, key)) {
        questions.status_message.emplace(kWait);
        return;
    }
    handle_action(surfaces, editor, questions, view, services,
                  workspaces_view_handle_key(*explorer.workspaces, key, page_height(editor)));
}

}  // namespace

// The values are matched to the members of ExplorerTab by position, so a change of their order
// there has to be repeated here.
constexpr ExplorerTab kWorkspacesTab{
    ExplorerSurface::Workspaces,
    " Workspaces ",
    " Wsp ",
    "Wsp",
    "Workspaces",
    &Theme::mode_visual,
    &Theme::active_tab_foreground,
    workspaces_tab_idle,
    workspaces_tab_dialog_shown,
    draw_workspaces_tab,
    workspaces_tab_cursor,
    with_parts<workspaces_tab_key>,
    nullptr,
    nullptr,
    nullptr,
};

// False leaves the key to other handlers: outside the Commander, while it is busy, or without a
// workspaces view.
bool commander_workspace_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                             const ViewState& view, ServiceState& services, const tui::KeyEvent& key) {
    ExplorerState& explorer = *surfaces.explorer;
    if (explorer.surface != ExplorerSurface::Commander || !plain_char(key, U'w') || !commander_idle(explorer) ||
        !explorer.workspaces)
        return false;
    if (workspace_operation_pending(services)) {
        questions.status_message.emplace(kWait);
        // A refused w still counts as consumed, so nothing else acts on it.
        return true;
    }
    AddedWorkspaceRoot added = add_workspace_root(*explorer.workspaces, focused_pane(explorer).directory);
    // The commander shows no notice line of the view's, so the status says what happened.
    if (explorer.workspaces->notice) questions.status_message = explorer.workspaces->notice;
    // For a directory already in the catalog the answer carries added = false, and handle_action
    // starts no save.
    handle_action(surfaces, editor, questions, view, services, action::Add{std::move(added)});
    return true;
}

// The explorer must be open, as its state is dereferenced unchecked. The catalog is copied whether
// or not the root check had an answer.
void keep_workspaces_view_current(SurfaceStates& surfaces, ServiceState& services) {
    ExplorerState& explorer = *surfaces.explorer;
    if (!explorer.workspaces) return;
    (void)poll_workspace_root_checks(*explorer.workspaces);
    services.remembered->catalog = explorer.workspaces->catalog;
}

}  // namespace nembra::app
