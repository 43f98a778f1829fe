#include "app/src/loop/input_dispatch.hpp"

#include <algorithm>
#include <limits>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/completion/completion_loop.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/completion_state.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/unavailable.hpp"
#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/explorer_tabs.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/keys/key_from_event.hpp"
#include "app/src/keys/keymap_position.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/loop/actions.hpp"
#include "app/src/loop/ex_executor.hpp"
#include "app/src/loop/normal_actions.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/surfaces.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/modes/visual.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/windows/status_path_click.hpp"
#include "app/src/windows/window_actions.hpp"
#include "app/src/windows/window_mouse.hpp"
#include "core/src/buffer.hpp"
#include "core/src/insert_edit.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/outline_cache.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::app {
namespace {

// Only the upper bound of a wait: workers wake the loop as soon as they report.
constexpr std::chrono::milliseconds kPollTimeout{100};
constexpr std::chrono::milliseconds kStandingPollTimeout{1000};
// With nothing on the loop's clock, only a key or a worker's wake has anything for a turn.
constexpr std::chrono::milliseconds kQuietPollTimeout{60'000};

// Whether a later turn has work due by the clock alone, which no worker wakes the loop for:
// language servers (retried outline and hint requests), Copilot, a debug session, an open
// surface, a background outline or parse (taken by a turn, not announced), the Git gutter's
// pause after an edit and its HEAD recheck, an inspection the watcher could not send yet, a
// spell check waiting for the text to settle.
bool runs_on_the_loop_clock(const RunLoopState& state) {
    if (state.lsp && std::ranges::any_of(state.lsp->manager().connections, [](const auto& connection) {
            return !std::holds_alternative<core::LspFailed>(connection.second);
        }))
        return true;
    if (state.copilot || (state.debugger && state.debugger->has_session())) return true;
    if (state.surfaces.install_dialog || !ai_action_idle(state.ai_text_action)) return true;
    if (any_surface_open(state)) return true;
    if (state.outline_cache->extracting() || state.git_gutter->awaits_turns(state.buffers)) return true;
    if (state.external_changes && state.external_changes->inspections_waiting()) return true;
    if (state.spell && !state.spell->version_seen.empty()) return true;
    return std::ranges::any_of(state.buffers, [](const core::Buffer& buffer) {
        return buffer.syntax_parse_pending() || buffer.syntax_parse_waiting();
    });
}

std::chrono::milliseconds poll_timeout(const RunLoopState& state) {
    const std::chrono::milliseconds wait = state.frame_keep.standing < kTurnsBeforeLongWait ? kPollTimeout
                                           : runs_on_the_loop_clock(state)                   ? kStandingPollTimeout
                                                                                             : kQuietPollTimeout;
    // Edits held for a pause in typing reach their server when the hold ends, key or not.
    const auto held = state.lsp ? state.lsp->held_changes_wait() : std::nullopt;
    if (!held) return wait;
    return std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*held), std::chrono::milliseconds(1), wait);
}

// An entry without a surface is for any mode; Normal stands for the editor (Normal or Command).
bool surface_fits(const std::optional<Mode>& surface, Mode mode) {
    if (!surface) return true;
    if (*surface == Mode::Normal) return mode == Mode::Normal || mode == Mode::Command;
    return *surface == mode;
}

std::optional<tui::InputEvent> take_synthetic_input(RunLoopState& state) {
    if (state.synthetic_input.empty()) return std::nullopt;
    const SyntheticInput& front = state.synthetic_input.front();
    if (!surface_fits(front.surface, state.mode)) {
        // A batch meant for another surface is stale as a whole.
        std::uint64_t batch = front.sequence;
        while (!state.synthetic_input.empty() && state.synthetic_input.front().sequence == batch) {
            state.synthetic_input.pop_front();
        }
        return std::nullopt;
    }
    SyntheticInput entry = std::move(state.synthetic_input.front());
    state.synthetic_input.pop_front();
    if (const auto* stroke = std::get_if<KeyStroke>(&entry.input)) return tui::InputEvent{key_event_from_stroke(*stroke)};
    if (const auto* key = std::get_if<tui::KeyEvent>(&entry.input)) {
        tui::KeyEvent press = *key;
        press.kind = tui::KeyEventKind::Press;
        return tui::InputEvent{press};
    }
    return tui::InputEvent{tui::PasteEvent{std::move(std::get<std::string>(entry.input))}};
}

std::optional<tui::InputEvent> take_pending_character(RunLoopState& state) {
    if (!state.pending_text) return std::nullopt;
    std::u32string& text = *state.pending_text;
    if (text.empty()) {
        state.pending_text.reset();
        return std::nullopt;
    }
    char32_t c = text.front();
    std::size_t consumed = 1;
    tui::KeyEvent key;
    if (c == U'\t') {
        key.code = tui::KeyCode::Tab;
    } else if (c == U'\n' || c == U'\r') {
        // A pasted line break would run the open command line unseen (a pasted ":q!" would
        // quit); the paste stops there and the user's own Enter runs it.
        if (state.mode == Mode::Command) {
            state.pending_text.reset();
            state.status_message = "Paste stopped at the command line";
            return std::nullopt;
        }
        key.code = tui::KeyCode::Enter;
        if (c == U'\r' && text.size() > 1 && text[1] == U'\n') consumed = 2;
    } else {
        key = tui::KeyEvent::chr(c);
    }
    text.erase(0, consumed);
    if (text.empty()) state.pending_text.reset();
    return tui::InputEvent{key};
}

std::u32string decode_to_u32(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        core::DecodedCodePoint d = core::decode_utf8(text, i);
        out.push_back(d.code_point);
        i += d.length;
    }
    return out;
}

struct Focus {
    core::Window* window = nullptr;
    core::Buffer* buffer = nullptr;
};

Focus focus_of(RunLoopState& state) {
    core::Window& window = focused_window(state);
    core::Buffer* buffer = buffer_shown(state, window);
    if (!buffer) return {};
    return {&window, buffer};
}

void handle_paste(RunLoopState& state, std::string text, ModalQuestion front) {
    if (modal_input_pending(state, front)) return;  // dropped while a question or dialog waits
    end_mouse_drags(state);
    state.view_detached_by_mouse = false;
    state.status_message.reset();
    close_tooltip_for_key(state, state, false);
    if (state.mode == Mode::Insert) {
        Focus focus = focus_of(state);
        if (!focus.window) return;
        if (auto inserted = insert_pasted_text(*focus.buffer, focus.window->cursor, text))
            change_record_text(state.change_recorder, std::move(*inserted), state.replaying_change);
        return;
    }
    if (text.empty()) {
        state.pending_text.reset();
        return;
    }
    state.pending_text = decode_to_u32(text);
}

// A left press on a key hint of the front dialog stands for that key.
void convert_dialog_click(RunLoopState& state, tui::InputEvent& event, ModalQuestion front) {
    const auto* mouse = std::get_if<tui::MouseEvent>(&event);
    if (front == ModalQuestion::None || !mouse || mouse->kind != tui::MouseEventKind::Down ||
        mouse->button != tui::MouseButton::Left)
        return;
    core::Rect area{0, 0, state.screen_size.columns, state.screen_size.rows};
    if (auto key = front_dialog_hint_key_at(state, area, mouse->column, mouse->row)) event = *key;
}

// A terminal reads Esc and a key typed right after it (a fast typist, tmux) as that key with Alt.
// No mode or surface binds an Alt key, so it is the two keys the user typed: Esc now, and the key
// as the next turn's input, after the frame that Esc brought.
void split_alt_key(PendingInput& pending, tui::InputEvent& event) {
    auto* key = std::get_if<tui::KeyEvent>(&event);
    if (!key || key->kind == tui::KeyEventKind::Release || !(key->modifiers & tui::modifier::Alt)) return;
    tui::KeyEvent second = *key;
    second.modifiers &= static_cast<std::uint8_t>(~tui::modifier::Alt);
    pending.held_key = second;
    *key = tui::KeyEvent::key(tui::KeyCode::Esc);
}

IndentSettings indent_of(const RunLoopState& state) {
    return indent_settings(state.settings.tab_width, state.settings.insert_spaces);
}

LoopControl carry_out_action(RunLoopState& state, const Action& action, bool& skip_change_record);

// Every yank is highlighted for a moment and copied to the system clipboard.
void follow_yank(RunLoopState& state, const std::optional<core::YankResult>& yank, const core::Buffer& buffer) {
    if (!yank) return;
    finish_yank(run_loop_clipboard(state), yank, buffer.id(), buffer.version(), state.settings.yank_highlight_duration,
                state.turn_time, state.yank_highlight, state.status_message);
}

LoopControl normal_mode_key(RunLoopState& state, const KeyStroke& stroke, Focus focus, bool& skip_change_record) {
    NormalKeyDispatch dispatch =
        normal_mode_handle_key(stroke, state.normal_keys, state.key_trie, state.key_node, state.last_find,
                               *focus.buffer, focus.window->cursor, state.registers, state.mode, indent_of(state));
    if (dispatch.restart_change_record) change_record_restart_with(state.change_recorder, stroke);
    if (dispatch.clipboard_paste) {
        Action paste = Action::plain(dispatch.clipboard_paste->before ? ActionKind::ClipboardPasteBefore
                                                                       : ActionKind::ClipboardPasteAfter);
        state.normal_keys->pending.count = dispatch.clipboard_paste->count;
        run_paste_action(paste, state.normal_keys, run_loop_clipboard(state), state.replaying_change,
                         state.last_clipboard_paste, *focus.buffer, focus.window->cursor, state.registers,
                         state.status_message);
    }
    follow_yank(state, dispatch.yank, *focus.buffer);
    if (dispatch.action) return carry_out_action(state, *dispatch.action, skip_change_record);
    return LoopControl::Continue;
}

LoopControl visual_mode_key(RunLoopState& state, const KeyStroke& stroke, Focus focus, Mode mode_before) {
    VisualLoopSlots slots{state.visual, state.last_visual_selection, state.visual_format_prefix,
                          state.visual_command_origin};
    VisualLoopOutcome outcome = visual_loop_key(stroke, state.mode, *focus.buffer, focus.window->cursor, slots,
                                                state.registers, state.block_insert, state.settings.tab_width,
                                                state.settings.insert_spaces);
    if (outcome.open_command_line) {
        // The selection stays drawn while the line is open; Esc goes back to it.
        state.mode = mode_before;
        open_command_line(state, ':');
        return LoopControl::Continue;
    }
    if (outcome.format_selection || outcome.format_line) {
        run_visual_format_command(state, state, state, *focus.buffer, outcome.format_selection, outcome.format_line);
    }
    if (outcome.last_change) state.change_recorder->last_change = std::move(outcome.last_change);
    if (outcome.visual.error) state.status_message = *outcome.visual.error;
    follow_yank(state, outcome.visual.yank, *focus.buffer);
    return LoopControl::Continue;
}

}  // namespace

bool modal_input_pending(const RunLoopState& state, ModalQuestion front) {
    // A dialog of the explorer answers to single letters too: pasted text would answer it.
    return front != ModalQuestion::None || (state.surfaces.explorer && explorer_dialog_shown(*state.surfaces.explorer));
}

std::expected<std::optional<tui::InputEvent>, platform::IoError> read_turn_input(RunLoopState& state,
                                                                                 RunLoopTerminal& terminal,
                                                                                 ModalQuestion front) {
    if (state.held_key) return tui::InputEvent{*std::exchange(state.held_key, std::nullopt)};
    if (modal_input_pending(state, front)) {
        state.pending_text.reset();
        return terminal.poll(poll_timeout(state), state.wakeup.get());
    }
    if (auto synthetic = take_synthetic_input(state)) return synthetic;
    if (auto typed = take_pending_character(state)) return typed;
    return terminal.poll(poll_timeout(state), state.wakeup.get());
}

LoopControl handle_ctrl_c(RunLoopState& state) {
    end_mouse_drags(state);
    state.view_detached_by_mouse = false;
    reset_normal_key_state(state.normal_keys, state.key_node);
    if (cancel_modal_question(state)) return LoopControl::Continue;
    // A file operation is stopped and rolled back before anything quits.
    if (state.surfaces.explorer && interrupt_commander_operation(*state.surfaces.explorer))
        return LoopControl::Continue;
    if (!state.unsaved_quit_question) {
        const core::Window& window = focused_window(state);
        const core::Buffer* buffer = buffer_shown(state, window);
        if (buffer && buffer->modified && !state.quit_discarded_buffers.contains(buffer->id())) {
            state.unsaved_quit_question = UnsavedQuitPrompt{buffer->id(), window.id};
            return LoopControl::Continue;
        }
    }
    // With the question already shown this asks again rather than dropping the changes.
    return request_quit(state, state);
}

LoopControl request_quit(EditorState& editor, QuestionQueue& questions) {
    const core::Window& window = focused_window(editor);
    auto needs_answer = [&](const core::Buffer* buffer) {
        return buffer && buffer->modified && !questions.quit_discarded_buffers.contains(buffer->id());
    };
    // The focused window's buffer is asked about first, then the others in list order.
    const core::Buffer* ask = buffer_shown(editor, window);
    if (!needs_answer(ask)) {
        auto other = std::ranges::find_if(editor.buffers, [&](const core::Buffer& b) { return needs_answer(&b); });
        ask = other == editor.buffers.end() ? nullptr : &*other;
    }
    if (!ask) return LoopControl::Quit;
    questions.unsaved_quit_question = UnsavedQuitPrompt{ask->id(), window.id, true};
    return LoopControl::Continue;
}

LoopControl dispatch_input(RunLoopState& state, tui::InputEvent event, ModalQuestion front) {
    convert_dialog_click(state, event, front);
    // Ctrl-C included: it too answers some questions.
    if (drop_early_input(state, event)) return LoopControl::Continue;
    if (tui::is_ctrl_c_press(event)) return handle_ctrl_c(state);
    split_alt_key(state, event);
    return std::visit(
        [&](auto& e) -> LoopControl {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, tui::ResizeEvent>) {
                handle_terminal_resize(state, state, e);
            } else if constexpr (std::is_same_v<E, tui::MouseEvent>) {
                const bool question = front != ModalQuestion::None;
                if (const SurfaceRow* surface = surface_for_mode(state.mode);
                    !question && surface && surface->mouse && surface->mouse(state, e))
                    return LoopControl::Continue;
                if (!question && !surface_covers_panes(state, SurfaceId::Outline) &&
                    outline_popup_click(state.surfaces, state, state, e))
                    return LoopControl::Continue;
                const bool overlay = question || surface_covers_panes(state);
                if (!overlay && breadcrumb_click(state.surfaces, state, state, state, state, e))
                    return LoopControl::Continue;
                if (!overlay && status_line_click(state, state, state, state, e)) return LoopControl::Continue;
                handle_pane_mouse(state, state, state, e, overlay);
            } else if constexpr (std::is_same_v<E, tui::PasteEvent>) {
                handle_paste(state, std::move(e.text), front);
            } else if constexpr (std::is_same_v<E, tui::KeyEvent>) {
                if (e.kind == tui::KeyEventKind::Release) return LoopControl::Continue;
                end_mouse_drags(state);
                state.view_detached_by_mouse = false;
                state.status_message.reset();
                close_tooltip_for_key(state, state, e.code == tui::KeyCode::Esc);
                if (front != ModalQuestion::None) {
                    return handle_modal_key(state, front, e) == PromptKeyResult::Quit ? LoopControl::Quit
                                                                                       : LoopControl::Continue;
                }
                LoopControl control = dispatch_key(state, e);
                // The end of the key: a save it asked for starts now.
                run_save_request(state, state, state, state);
                return control;
            }
            // Focus changes are ignored.
            return LoopControl::Continue;
        },
        event);
}

LoopControl dispatch_key(RunLoopState& state, const tui::KeyEvent& key) {
    const SurfaceRow* surface = surface_for_mode(state.mode);
    KeymapPosition resize(state.resize_trie, state.resize_node);
    // Only a surface with a preview split carries a resize sequence across keys.
    if (!surface || !surface->resize_preview) resize.reset();
    if (state.mode == Mode::Command) return command_line_key(state, key);
    if (surface) {
        const bool ctrl_w = key.code == tui::KeyCode::Char && key.character == U'w' &&
                            (key.modifiers & tui::modifier::Control);
        if (surface->resize_preview && !(surface->owns_ctrl_w && ctrl_w)) {
            const SurfaceKeyResult step = resize.step_surface(key_stroke_from_event(key));
            if (step.outcome == SurfaceKeyOutcome::Resize) (void)surface->resize_preview(state, step.direction);
            if (step.outcome != SurfaceKeyOutcome::PassThrough) return LoopControl::Continue;
        }
        surface->key(state, key);
        return LoopControl::Continue;
    }
    Focus focus = focus_of(state);
    std::optional<KeyStroke> stroke = key_stroke_from_event(key);
    if (!focus.window || !stroke) return LoopControl::Continue;
    // A menu with no room on screen is not there for the user: the key acts as without it.
    if (state.mode == Mode::Insert && state.completion->menu) {
        const Rect pane = focused_pane_rect(state, state, frame_areas(state.screen_size).editor);
        if (!completion_popup_shown(state, state, state, pane)) close_completion_menu(state.completion->menu);
    }
    // A chord Insert mode does not bind does nothing, so it is not part of the change either.
    // With the completion menu open such a chord still closes it (or moves it: Ctrl-n, Ctrl-p).
    if (state.mode == Mode::Insert && insert_mode_ignores_key(key) && !state.completion->menu)
        return LoopControl::Continue;
    Mode mode_before = state.mode;
    bool idle_before = normal_key_state_idle(state.normal_keys);
    change_record_start(state.change_recorder, mode_before, idle_before, focus.buffer->version());
    change_record_key(state.change_recorder, mode_before, stroke);
    bool skip_change_record = false;
    LoopControl control = LoopControl::Continue;
    if (mode_before == Mode::Insert) {
        InsertKeyOutcome outcome = insert_mode_handle_key_with_menu(key, state.mode, *focus.buffer, focus.window->cursor,
                                                                    state.block_insert, state.completion->menu,
                                                                    insert_settings_of(state));
        if (outcome.kind == InsertKeyOutcome::Kind::RequestCompletion)
            open_completion_menu(state, state, state, *focus.window);
        if (outcome.kind == InsertKeyOutcome::Kind::RunCommand && state.copilot)
            execute_copilot_command(*state.copilot, std::move(outcome.command));
    } else if (is_visual_mode(mode_before)) {
        control = visual_mode_key(state, *stroke, focus, mode_before);
    } else {
        control = normal_mode_key(state, *stroke, focus, skip_change_record);
    }
    // The key may have closed windows or switched buffers: settle against what is focused now.
    Focus after = focus_of(state);
    change_record_settle(state.change_recorder, mode_before, state.mode, normal_key_state_idle(state.normal_keys),
                         after.buffer ? after.buffer->version() : 0, skip_change_record);
    if (state.replaying_change && state.synthetic_input.empty() && normal_key_state_idle(state.normal_keys)) {
        state.replaying_change = false;
    }
    return control;
}

namespace {

LoopControl carry_out_action(RunLoopState& state, const Action& action, bool& skip_change_record) {
    Focus focus = focus_of(state);
    if (!focus.window) return LoopControl::Continue;
    std::optional<core::YankResult> yank;
    LoopControl control = LoopControl::Continue;
    // A plain motion in Normal mode moves the cursor and nothing else the screen shows.
    const bool plain_motion = action.kind == ActionKind::Motion && state.mode == Mode::Normal &&
                              !state.normal_keys->pending.pending_operator;
    const std::uint64_t version = focus.buffer->version();
    if (run_normal_state_action(action, state.normal_keys, state.last_find, *focus.buffer, focus.window->cursor,
                                state.registers, state.mode, indent_of(state), yank)) {
        follow_yank(state, yank, *focus.buffer);
        state.frame_keep.key_moved_cursor_only =
            plain_motion && !yank && state.mode == Mode::Normal && focus.buffer->version() == version;
    } else if (run_paste_action(action, state.normal_keys, run_loop_clipboard(state), state.replaying_change,
                                state.last_clipboard_paste, *focus.buffer, focus.window->cursor, state.registers,
                                state.status_message)) {
    } else {
        if (apply_window_action(state, state, state, action)) {
            clear_normal_pending(state.normal_keys->pending);
            end_normal_action(state.normal_keys, action);
            return control;
        }
        NormalActionResult result = apply_normal_action(state, action, state.normal_keys->pending);
        skip_change_record = result.skip_change_record;
        if (!result.handled) state.status_message = unavailable_action_message(action, state.aliases);
        follow_yank(state, result.yank, *focus.buffer);
        // Closing the last window is a quit, which still asks about unsaved text.
        if (result.quit) control = request_quit(state, state);
    }
    end_normal_action(state.normal_keys, action);
    return control;
}

}  // namespace

}  // namespace nembra::app
