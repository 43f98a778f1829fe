/*
 * Drives the completion menu from the run loop. The shared state is editor.completion:
 * open_completion_menu fills its menu, drain_completion_menu polls or closes it, and the popup
 * functions read it to place and draw it. Texts from the sources wait in pending_status until the
 * status line is free.
 */
#include "app/src/completion/completion_loop.hpp"

#include <algorithm>
#include <string>

#include "app/src/completion/completion_menu.hpp"
#include "app/src/editor/copilot_completion.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/view/popup_placement.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// Without a shown buffer this returns before touching a menu that is already open.
void open_completion_menu(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                          const core::Window& window) {
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return;
    const CompletionContext context{services.launch_directory,
                                    services.lsp ? &services.lsp->manager() : nullptr,
                                    editor.settings.completion_lsp,
                                    editor.settings.completion_paths,
                                    editor.settings.completion_buffer_tokens,
                                    services.copilot ? &*services.copilot : nullptr,
                                    editor.settings.completion_copilot,
                                    tab_width_of(editor),
                                    editor.settings.insert_spaces};
    // Closing first cancels the old menu's running requests; assigning over it would only drop
    // them.
    close_completion_menu(editor.completion->menu);
    editor.completion->menu = start_completion(editor.buffers, *buffer, window.cursor.byte.value(), context);
    // A menu may be returned with no candidates yet, while its sources are still working. None
    // means there is nothing to wait for either.
    if (editor.completion->menu) return;
    const bool starting = services.lsp && services.lsp->language_server_is_starting(*buffer);
    questions.status_message = std::string(no_completion_status(editor.settings.completion_lsp, starting));
}

// A menu that no longer fits the mode, buffer, version or cursor is closed before polling, so late
// answers are never merged into it. It is closed without a message, unlike one whose sources all
// came back empty.
void drain_completion_menu(EditorState& editor, QuestionQueue& questions) {
    bool closed_empty = false;
    if (std::optional<CompletionMenu>& menu = editor.completion->menu) {
        const core::Window& window = focused_window(editor);
        const core::Buffer* buffer = buffer_shown(editor, window);
        // What the sources answer now is about text or a place the user has left.
        if (editor.mode != Mode::Insert || !buffer || buffer->id() != menu->buffer_id ||
            buffer->version() != menu->buffer_version || window.cursor.byte != core::ByteOffset{menu->cursor}) {
            close_completion_menu(menu);
        } else {
            poll_completion_sources(*menu, *buffer);
            // The note moves out of the menu so that it survives the close just below.
            if (menu->note) editor.completion->pending_status = std::move(*std::exchange(menu->note, std::nullopt));
            if (menu->candidates.empty() && !completion_sources_pending(*menu)) {
                close_completion_menu(menu);
                closed_empty = true;
            }
        }
    }
    // A message already present is not overwritten. The pending text stays for a later turn, while
    // closed_empty lasts for this turn only.
    if (questions.status_message) return;
    if (editor.completion->pending_status)
        questions.status_message = std::move(*std::exchange(editor.completion->pending_status, std::nullopt));
    else if (closed_empty)
        questions.status_message = "No completion candidates";
}

// Uses the cursor cell and pane that drawing uses, so the answer matches what the user sees. No
// rows beside the cursor counts as not shown.
bool completion_popup_shown(EditorState& editor, ViewState& view, ServiceState& services, Rect focused_pane) {
    const CompletionMenu* menu = editor.completion->menu ? &*editor.completion->menu : nullptr;
    if (!menu) return false;
    const std::optional<ScreenCell> cell = focused_cursor_position(editor, view, services, focused_pane);
    // Without candidates the popup is the one line of the waiting indicator.
    return cell && cursor_popup_rows(focused_pane, cell->y, std::max<std::size_t>(menu->candidates.size(), 1)).rows > 0;
}

void draw_completion_popup(tui::Frame& frame, EditorState& editor, ViewState& view, ServiceState& services,
                           Rect focused_pane) {
    CompletionMenu* menu = editor.completion->menu ? &*editor.completion->menu : nullptr;
    if (!menu) return;
    const std::optional<ScreenCell> cell = focused_cursor_position(editor, view, services, focused_pane);
    if (!cell) return;
    if (!menu->candidates.empty()) {
        const bool drawn = draw_completion_menu(frame, focused_pane, cell->x, cell->y, completion_menu_rows(*menu),
                                                menu->selected, editor.theme);
        // A popup that found no room was not seen, so Copilot is not told about it.
        if (!drawn) return;
        // Gives an item only the first time it is selected, so redrawing every frame does not
        // repeat the notice.
        if (auto shown = selected_completion_needing_detail(*menu); shown && services.copilot)
            notify_copilot_completion_shown(*services.copilot, *shown);
        return;
    }
    const std::string waiting[] = {std::string(spinner_frame(view.spinner_tick)) + " completing"};
    draw_cursor_popup_list(frame, focused_pane, cell->x, cell->y, waiting, false, 0, editor.theme);
}

}  // namespace nembra::app
