/*
 * Turns one key event into a change of the explorer state or a request handed back to the caller.
 * commander_handle_key offers the key to its possible owners in a fixed order: an open modal
 * state, then the focused pane's name search, then the idle commands. An idle key passes the early
 * stage, the modifier rule and a waiting prefix before it reaches the two command switches. Only
 * opening a file and moving focus past the outer side give a result other than Nothing. File
 * operations started here live on in the state's modal.
 */
#include "app/src/explorer/commander_keys.hpp"

#include "app/src/explorer/commander_dialogs.hpp"
#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/commander_preview.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

using tui::KeyCode;
namespace mod = tui::modifier;
using Nothing = commander_result::Nothing;

bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == KeyCode::Char && key.character == c; }

// Checks for itself that the pane is settled and that the cursor is on a file, so callers need no
// checks of their own; a directory or an empty pane gives Nothing.
CommanderKeyResult open_cursor_file(ExplorerState& state, OpenPlacement placement) {
    const DirectoryPane& pane = focused_pane(state);
    if (pane_loading_other_directory(pane)) return Nothing{};
    const DirectoryEntry* entry = pane_cursor_entry(pane);
    if (!entry || entry->is_dir) return Nothing{};
    return commander_result::Open{entry->path, placement};
}

// Requires pane.search to be set, as it is dereferenced unchecked; commander_handle_key tests it
// first.
void search_key(DirectoryPane& pane, const tui::KeyEvent& key) {
    PaneSearch& search = *pane.search;
    // A search is tied to the directory it was started in. Once the pane shows another one, the
    // key is spent on dropping the search, and the cursor stays, since the anchor belongs to the
    // old listing.
    if (search.directory != pane.directory) {
        pane.search.reset();
        return;
    }
    // The anchor is read while the search still exists. The reset comes last because it destroys
    // the object that `search` refers to.
    auto back_to_anchor = [&] {
        set_pane_cursor(pane, pane_search_anchor(pane));
        pane.search.reset();
    };
    switch (key.code) {
        case KeyCode::Backspace:
            // With the query "a", the first Backspace empties it and searches again; the second
            // finds it empty and leaves the search as Esc does.
            if (search.query.empty()) return back_to_anchor();
            core::pop_grapheme(search.query);
            rerun_pane_search(pane);
            return;
        case KeyCode::Enter:
            // Enter keeps the cursor on the match. An empty query does not overwrite last_search,
            // so `n` and `N` keep the earlier one.
            if (!search.query.empty()) pane.last_search = search.query;
            pane.search.reset();
            return;
        case KeyCode::Esc: return back_to_anchor();
        case KeyCode::Char:
            core::append_utf8(search.query, key.character);
            rerun_pane_search(pane);
            return;
        default: return;
    }
}

// Keys taken before the modifier rule: Esc, the size keys and the Ctrl characters.
std::optional<CommanderKeyResult> first_stage(ExplorerState& state, const tui::KeyEvent& key) {
    if (key.code == KeyCode::Esc) {
        // Plain Esc stops the size jobs of both panes, whichever has the focus.
        if (key.modifiers == 0) {
            state.pending_prefix.reset();
            stop_pane_size_job(state.left);
            stop_pane_size_job(state.right);
            return Nothing{};
        }
        // Ctrl-Esc is consumed and leaves a waiting prefix alone; with other modifiers Esc goes on
        // to the modifier rule, which drops the prefix.
        if (key.modifiers == mod::Control) return Nothing{};
        return std::nullopt;
    }
    // Both tests compare the whole modifier set, so a further modifier held down makes neither
    // true.
    const bool ctrl = key.modifiers == mod::Control;
    const bool ctrl_shift = key.modifiers == (mod::Control | mod::Shift);
    if ((ctrl || ctrl_shift) && (is_char(key, U'd') || is_char(key, U'D'))) {
        // Ctrl-Shift-d may arrive as Ctrl with a capital D.
        const bool all = ctrl_shift || is_char(key, U'D');
        // start_directory_sizes gives back a text only when it refuses, and that text becomes the
        // message.
        if (auto refused = start_directory_sizes(focused_pane(state), all)) state.modal = modal::Message{*refused};
        return Nothing{};
    }
    if (!ctrl) return std::nullopt;
    if (is_char(key, U'h')) {
        // From the right pane the first Ctrl-h focuses the left one; a second finds the left
        // already focused and asks the caller to move on. Ctrl-l mirrors this.
        if (state.focused == CommanderSide::Left) return commander_result::NavigateTerminalPane{false};
        state.focused = CommanderSide::Left;
    } else if (is_char(key, U'l')) {
        if (state.focused == CommanderSide::Right) return commander_result::NavigateTerminalPane{true};
        state.focused = CommanderSide::Right;
    }
    // Ctrl keys without a command end here too, so they never reach the modifier rule and do not
    // clear a waiting prefix.
    return Nothing{};
}

// The second key has to repeat the prefix: `dd` opens the delete dialog, while `dc` does nothing
// and does not begin a new prefix.
void finish_prefix(ExplorerState& state, char prefix, const tui::KeyEvent& key) {
    if (key.modifiers != 0 || key.code != KeyCode::Char) return;
    if (prefix == 'y' && key.character == U'y' && !state.preview_enabled) {
        commander_start_copy(state);
    } else if (prefix == 'd' && key.character == U'd') {
        state.preview_enabled = false;
        commander_open_delete_confirm(state);
    } else if (prefix == 'c' && key.character == U'c') {
        state.preview_enabled = false;
        commander_open_rename_prompt(state);
    }
}

CommanderKeyResult idle_key(ExplorerState& state, tui::KeyEvent key) {
    if (auto done = first_stage(state, key)) return *done;
    // A shifted character arrives as its own character (N, J, K, { and }), Shift or not.
    if (key.code == KeyCode::Char && key.modifiers == mod::Shift) key.modifiers = 0;
    // What still carries a modifier here, such as Shift-Enter, runs no command but does end a
    // waiting prefix.
    if (key.modifiers != 0) {
        state.pending_prefix.reset();
        return Nothing{};
    }
    // The prefix is cleared before its second key is judged, so it lasts for one key only. That
    // key is used up even when it does not fit: `d` then `j` does not move the cursor.
    if (state.pending_prefix) {
        const char prefix = *state.pending_prefix;
        state.pending_prefix.reset();
        finish_prefix(state, prefix, key);
        return Nothing{};
    }
    DirectoryPane& pane = focused_pane(state);
    const bool loading = pane_loading_other_directory(pane);
    switch (key.code) {
        case KeyCode::Enter: {
            reset_commander_modal(state);
            if (loading) return Nothing{};
            const DirectoryEntry* entry = pane_cursor_entry(pane);
            if (entry && entry->is_dir) {
                enter_cursor_directory(pane);
                return Nothing{};
            }
            // Also reached without a cursor entry, which open_cursor_file turns into Nothing.
            return open_cursor_file(state, OpenPlacement::Replace);
        }
        case KeyCode::Right: reset_commander_modal(state); enter_cursor_directory(pane); return Nothing{};
        case KeyCode::Left: reset_commander_modal(state); go_to_parent_directory(pane); return Nothing{};
        case KeyCode::Down: move_pane_cursor(pane, 1); return Nothing{};
        case KeyCode::Up: move_pane_cursor(pane, -1); return Nothing{};
        // F5 to F8 are single-key forms of `yy`, `cc`, `o` and `dd`, with the same treatment of
        // the preview.
        case KeyCode::F:
            switch (key.function) {
                case 4: return open_cursor_file(state, OpenPlacement::Replace);
                case 5:
                    if (!state.preview_enabled) commander_start_copy(state);
                    return Nothing{};
                case 6: state.preview_enabled = false; commander_open_rename_prompt(state); return Nothing{};
                case 7: state.preview_enabled = false; commander_open_create_kind(state); return Nothing{};
                case 8: state.preview_enabled = false; commander_open_delete_confirm(state); return Nothing{};
                default: return Nothing{};
            }
        case KeyCode::Char: break;
        default: return Nothing{};
    }
    switch (key.character) {
        case U'l': reset_commander_modal(state); enter_cursor_directory(pane); break;
        case U'h':
        case U'-': reset_commander_modal(state); go_to_parent_directory(pane); break;
        case U'j': move_pane_cursor(pane, 1); break;
        case U'k': move_pane_cursor(pane, -1); break;
        case U's': return open_cursor_file(state, OpenPlacement::HorizontalSplit);
        case U'v': return open_cursor_file(state, OpenPlacement::VerticalSplit);
        case U'y':
            // With the preview on, `y` sets no prefix, so the next key acts as a command of its
            // own.
            if (!state.preview_enabled) state.pending_prefix = 'y';
            break;
        case U'd': state.pending_prefix = 'd'; break;
        case U'c': state.pending_prefix = 'c'; break;
        case U'o': state.preview_enabled = false; commander_open_create_kind(state); break;
        case U' ': toggle_pane_selection(pane); break;
        case U'/': start_pane_search(pane); break;
        case U'n': repeat_pane_search(pane, true); break;
        case U'N': repeat_pane_search(pane, false); break;
        case U'=': commander_match_panes(state); break;
        case U'p': state.preview_enabled = !state.preview_enabled; break;
        case U'J':
            if (state.preview_enabled) scroll_preview(state, PreviewScroll::LineDown);
            break;
        case U'K':
            if (state.preview_enabled) scroll_preview(state, PreviewScroll::LineUp);
            break;
        case U'}':
            if (state.preview_enabled) scroll_preview(state, PreviewScroll::NextParagraph);
            break;
        case U'{':
            if (state.preview_enabled) scroll_preview(state, PreviewScroll::PreviousParagraph);
            break;
        default: break;
    }
    return Nothing{};
}

}  // namespace

CommanderKeyResult commander_handle_key(ExplorerState& state, const tui::KeyEvent& key) {
    if (!std::holds_alternative<modal::Idle>(state.modal)) {
        commander_modal_key(state, key);
        return Nothing{};
    }
    // An open search takes every key, so focus changes and commands have to wait until it ends.
    DirectoryPane& pane = focused_pane(state);
    if (pane.search) {
        search_key(pane, key);
        return Nothing{};
    }
    return idle_key(state, key);
}

}  // namespace nembra::app
