/*
 * Chooses the input for a turn of the run loop and carries out what it asks. `read_turn_input`
 * takes an event from the synthetic queue, from pasted text waiting to be replayed, or from the
 * terminal, and `dispatch_input` routes it: to the Ctrl+C handler, to the open question, or by
 * mode through `dispatch_key`. Normal mode keys walk the key trie, with `key_node` and
 * `pending_count` holding a half-typed command between turns, until `apply_action` runs the result
 * on the focused window. `request_quit` ends the run only when no modified buffer still needs an
 * answer.
 */
#include "app/src/main/input_dispatch.hpp"

#include <algorithm>
#include <limits>

#include "app/src/key_from_event.hpp"
#include "app/src/main/command_line_keys.hpp"
#include "app/src/main/external_change_keys.hpp"
#include "app/src/main/insert_keys.hpp"
#include "app/src/main/saving.hpp"
#include "core/src/insert_edit.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::app {
namespace {

constexpr std::chrono::milliseconds kPollTimeout{100};

tui::KeyCode key_code_of(KeyKind kind) {
    using tui::KeyCode;
    switch (kind) {
        case KeyKind::Char: return KeyCode::Char;
        case KeyKind::Enter: return KeyCode::Enter;
        case KeyKind::Esc: return KeyCode::Esc;
        case KeyKind::Backspace: return KeyCode::Backspace;
        case KeyKind::Tab: return KeyCode::Tab;
        case KeyKind::BackTab: return KeyCode::BackTab;
        case KeyKind::Left: return KeyCode::Left;
        case KeyKind::Right: return KeyCode::Right;
        case KeyKind::Up: return KeyCode::Up;
        case KeyKind::Down: return KeyCode::Down;
        case KeyKind::Home: return KeyCode::Home;
        case KeyKind::End: return KeyCode::End;
        case KeyKind::PageUp: return KeyCode::PageUp;
        case KeyKind::PageDown: return KeyCode::PageDown;
        case KeyKind::F: return KeyCode::F;
    }
    return KeyCode::Null;
}

// The character and function number are copied only for the kinds that use them and are zero
// otherwise, so a stale value in the stroke does not leak into the event.
tui::KeyEvent key_event_of(const KeyStroke& stroke) {
    tui::KeyEvent event;
    event.code = key_code_of(stroke.kind);
    event.character = stroke.kind == KeyKind::Char ? stroke.character : 0;
    event.function = stroke.kind == KeyKind::F ? stroke.function : 0;
    event.modifiers = static_cast<uint8_t>((stroke.ctrl ? tui::modifier::Control : 0) |
                                           (stroke.shift ? tui::modifier::Shift : 0));
    return event;
}

// An entry without a surface is for any mode; Normal stands for the editor (Normal or Command).
bool surface_fits(const std::optional<Mode>& surface, Mode mode) {
    if (!surface) return true;
    if (*surface == Mode::Normal) return mode == Mode::Normal || mode == Mode::Command;
    return *surface == mode;
}

// Takes at most one entry per call. An empty result can also mean that a stale batch was just
// dropped, in which case the caller goes on to the other sources and a following batch is looked
// at on a later turn.
std::optional<tui::InputEvent> take_synthetic_input(RunLoopState& state) {
    if (state.synthetic_input.empty()) return std::nullopt;
    const SyntheticInput& front = state.synthetic_input.front();
    if (!surface_fits(front.surface, state.mode)) {
        // A batch meant for another surface is stale as a whole.
        std::uint64_t batch = front.sequence;
        // Entries of one batch share a sequence number and sit next to each other. With 4, 4, 5
        // queued and the first unfit, both 4s go and 5 stays.
        while (!state.synthetic_input.empty() && state.synthetic_input.front().sequence == batch) {
            state.synthetic_input.pop_front();
        }
        return std::nullopt;
    }
    // The entry is moved out before the pop, which destroys the queue's front element.
    SyntheticInput entry = std::move(state.synthetic_input.front());
    state.synthetic_input.pop_front();
    if (const auto* stroke = std::get_if<KeyStroke>(&entry.input)) return tui::InputEvent{key_event_of(*stroke)};
    if (const auto* key = std::get_if<tui::KeyEvent>(&entry.input)) {
        tui::KeyEvent press = *key;
        // `dispatch_input` ignores key releases, so a queued key is made a press whatever kind it
        // was recorded with.
        press.kind = tui::KeyEventKind::Press;
        return tui::InputEvent{press};
    }
    return tui::InputEvent{tui::PasteEvent{std::move(std::get<std::string>(entry.input))}};
}

// Replays pasted text as one key per call, so the mode is looked up afresh for each character: a
// pasted `i` can enter insert mode and the rest is then typed there.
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
        key.code = tui::KeyCode::Enter;
        // A carriage return followed by a line feed counts as one Enter. `a\r\nb` gives `a`,
        // Enter, `b`, while two line feeds give two Enters.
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
    // The index moves by the decoded length, not by one, so a multi-byte character becomes a
    // single element.
    for (std::size_t i = 0; i < text.size();) {
        core::DecodedCodePoint d = core::decode_utf8(text, i);
        out.push_back(d.code_point);
        i += d.length;
    }
    return out;
}

// Returns null when the layout has no leaves. Otherwise a focus index past the end is pulled back
// to the last leaf and stored, so with two leaves an index of 5 becomes 1 for later readers as
// well.
core::Window* focused_window(RunLoopState& state) {
    auto leaves = core::layout_leaves(state.layout);
    if (leaves.empty()) return nullptr;
    state.focused_leaf = std::min(state.focused_leaf, leaves.size() - 1);
    return leaves[state.focused_leaf];
}

void end_mouse_drags(RunLoopState&) {}

void handle_paste(RunLoopState& state, std::string text, ModalQuestion front) {
    if (front != ModalQuestion::None) return;  // dropped while a question waits
    end_mouse_drags(state);
    state.status_message.reset();
    // Insert mode takes the paste whole. Other modes keep it in `pending_text` and receive it as
    // typed keys on the coming turns.
    if (state.mode == Mode::Insert) {
        insert_pasted_text(state, text);
        return;
    }
    // An empty paste still cancels what is left of an earlier one, just as a non-empty paste
    // replaces it.
    if (text.empty()) {
        state.pending_text.reset();
        return;
    }
    state.pending_text = decode_to_u32(text);
}

// A left press on a key hint of the front dialog stands for that key.
void convert_dialog_click(RunLoopState& state, tui::InputEvent& event, ModalQuestion front) {
    const auto* mouse = std::get_if<tui::MouseEvent>(&event);
    if (!mouse || mouse->kind != tui::MouseEventKind::Down || mouse->button != tui::MouseButton::Left) return;
    std::optional<Dialog> dialog = modal_question_dialog(state, front);
    if (!dialog) return;
    core::Rect area{0, 0, state.screen_size.columns, state.screen_size.rows};
    // `mouse` points into `event`, so its column and row must be read before the assignment
    // replaces the event with a key. A click that hits no hint leaves the event as it was.
    if (auto key = dialog_hint_key_at(area, *dialog, mouse->column, mouse->row)) event = *key;
}

LoopControl normal_mode_key(RunLoopState& state, const tui::KeyEvent& key) {
    std::optional<KeyStroke> stroke = key_stroke_from_event(key);
    // A key with no stroke form abandons a half-typed sequence together with its count.
    if (!stroke) {
        state.key_node = nullptr;
        state.pending_count.reset();
        return LoopControl::Continue;
    }
    // Digits form a count only at the start of a sequence; inside one they are looked up as keys.
    // A leading 0 is also a key, but after another digit it extends the count, so `1` then `0`
    // gives 10.
    bool at_root = state.key_node == nullptr;
    if (at_root && stroke->kind == KeyKind::Char && !stroke->ctrl && stroke->character >= U'0' &&
        stroke->character <= U'9' && (stroke->character != U'0' || state.pending_count)) {
        std::uint64_t digit = stroke->character - U'0';
        std::uint64_t count = state.pending_count.value_or(0);
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        // The limit is tested before multiplying, since the unsigned product would wrap. Count 12
        // with digit 3 gives 123; a count that would pass the maximum stays at the maximum.
        state.pending_count = count > (kMax - digit) / 10 ? kMax : count * 10 + digit;
        return LoopControl::Continue;
    }
    const KeymapNode& node = at_root ? state.key_trie : *state.key_node;
    KeymapStep step = keymap_step(node, *stroke);
    switch (step.kind) {
        case KeymapStepKind::NotFound:
            state.key_node = nullptr;
            state.pending_count.reset();
            return LoopControl::Continue;
        // The count is kept while the sequence is incomplete, so one typed before a two-key
        // command reaches its action.
        case KeymapStepKind::Pending: state.key_node = step.node; return LoopControl::Continue;
        case KeymapStepKind::Complete: {
            // The key state is cleared before the action runs, so the next key starts at the root
            // whatever the action does. The count is copied out first for the same reason.
            state.key_node = nullptr;
            std::optional<std::uint64_t> count = state.pending_count;
            state.pending_count.reset();
            return apply_action(state, *step.node->action, count);
        }
    }
    return LoopControl::Continue;
}

std::optional<core::Motion> core_motion(const Motion& motion) {
    namespace m = core::motion;
    switch (motion.kind) {
        case MotionKind::Left: return m::Left{};
        case MotionKind::Right: return m::Right{};
        case MotionKind::Down: return m::Down{};
        case MotionKind::Up: return m::Up{};
        case MotionKind::WordForward: return m::WordForward{motion.big};
        case MotionKind::WordEnd: return m::WordEnd{motion.big};
        case MotionKind::WordBackward: return m::WordBackward{motion.big};
        case MotionKind::LineStart: return m::LineStart{};
        case MotionKind::FirstNonBlank: return m::FirstNonBlank{};
        case MotionKind::LineEnd: return m::LineEnd{};
        case MotionKind::FirstLine: return m::FirstLine{};
        case MotionKind::LastLine: return m::LastLine{};
        case MotionKind::ParagraphForward: return m::ParagraphForward{};
        case MotionKind::ParagraphBackward: return m::ParagraphBackward{};
        case MotionKind::FindChar: return m::FindChar{motion.target, motion.forward, motion.till};
        case MotionKind::MatchingBracket: return m::MatchingBracket{};
    }
    return std::nullopt;
}

// The undo group is opened before insert mode starts, so it is in place for the edits typed there.
// It is not closed here.
void enter_insert(RunLoopState& state, core::Buffer& buffer) {
    buffer.begin_undo_group();
    state.mode = Mode::Insert;
}

}  // namespace

bool modal_input_pending(const RunLoopState&, ModalQuestion front) { return front != ModalQuestion::None; }

// While a question is open only the terminal is read, so queued or pasted input cannot answer it.
// Otherwise synthetic input comes first, then pasted characters, and the terminal is polled only
// when neither has an event.
std::expected<std::optional<tui::InputEvent>, platform::IoError> read_turn_input(RunLoopState& state,
                                                                                 RunLoopTerminal& terminal,
                                                                                 ModalQuestion front) {
    if (modal_input_pending(state, front)) {
        // Pasted text still waiting is discarded, or it would resume as keys once the question is
        // answered. Synthetic entries stay queued.
        state.pending_text.reset();
        return terminal.poll(kPollTimeout);
    }
    if (auto synthetic = take_synthetic_input(state)) return synthetic;
    if (auto typed = take_pending_character(state)) return typed;
    return terminal.poll(kPollTimeout);
}

// One press cancels one thing: the checks run from top to bottom and the first that applies
// returns. Only when nothing is left to cancel does it turn to unsaved changes and quitting.
LoopControl handle_ctrl_c(RunLoopState& state) {
    end_mouse_drags(state);
    state.key_node = nullptr;
    state.pending_count.reset();
    if (cancel_external_change_prompt(state)) return LoopControl::Continue;
    if (state.overwrite_config_prompt) {
        state.overwrite_config_prompt.reset();
        state.status_message = "Configuration dump cancelled";
        return LoopControl::Continue;
    }
    if (!ai_slot_empty(state.ai_text_action)) {
        state.ai_text_action = std::monostate{};
        state.status_message = "AI text action cancelled";
        return LoopControl::Continue;
    }
    if (state.discard_hunk_prompt) {
        state.discard_hunk_prompt.reset();
        state.status_message = "Git hunk discard cancelled";
        return LoopControl::Continue;
    }
    // The Copilot prompt is passed over while the unsaved changes question is shown, so the press
    // reaches the quit handling below.
    if (state.copilot_prompt && !state.unsaved_quit_question) {
        // The prompt is cleared only if the empty answer was accepted. Without a Copilot object,
        // or when the answer fails, it stays open and the status message says so.
        if (state.copilot && state.copilot->answer_copilot_message_request(std::nullopt)) {
            state.copilot_prompt.reset();
            state.status_message = "Copilot prompt dismissed";
        } else {
            state.status_message = "Could not dismiss Copilot prompt";
        }
        return LoopControl::Continue;
    }
    if (!state.unsaved_quit_question) {
        core::Window* window = focused_window(state);
        // The index is checked before use, as a window can refer to a buffer outside the list.
        // Buffers whose changes were already given up are not asked about again.
        if (window && window->buffer_index < state.buffers.size() && state.buffers[window->buffer_index].modified &&
            !state.quit_discarded_buffers.contains(state.buffers[window->buffer_index].id())) {
            state.unsaved_quit_question = UnsavedQuitQuestion{window->buffer_index, window->id};
            return LoopControl::Continue;
        }
    }
    // With the question already shown this asks again rather than dropping the changes.
    return request_quit(state);
}

// Asks about one buffer at a time, the focused one first and then in list order. With buffers 0
// and 2 modified and 2 focused, it asks about 2; once 2 is in `quit_discarded_buffers`, the next
// call asks about 0. It returns Quit when none is left.
LoopControl request_quit(RunLoopState& state) {
    core::Window* window = focused_window(state);
    auto needs_answer = [&](std::size_t index) {
        const core::Buffer& buffer = state.buffers[index];
        return buffer.modified && !state.quit_discarded_buffers.contains(buffer.id());
    };
    std::optional<std::size_t> ask;
    if (window && window->buffer_index < state.buffers.size() && needs_answer(window->buffer_index)) {
        ask = window->buffer_index;
    }
    for (std::size_t i = 0; !ask && i < state.buffers.size(); ++i) {
        if (needs_answer(i)) ask = i;
    }
    if (!ask) return LoopControl::Quit;
    // Without a focused window the question carries window id 0.
    state.unsaved_quit_question = UnsavedQuitQuestion{*ask, window ? window->id : 0};
    return LoopControl::Continue;
}

LoopControl dispatch_input(RunLoopState& state, tui::InputEvent event, ModalQuestion front) {
    // Clicks are converted first, so a click on a hint continues below as the key it stands for.
    // Ctrl+C is tested next, ahead of the question handling, so it works while a question is open.
    convert_dialog_click(state, event, front);
    if (tui::is_ctrl_c_press(event)) return handle_ctrl_c(state);
    return std::visit(
        [&](auto& e) -> LoopControl {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, tui::ResizeEvent>) {
                state.screen_size = platform::ConsoleSize{e.columns, e.rows};
            } else if constexpr (std::is_same_v<E, tui::PasteEvent>) {
                handle_paste(state, std::move(e.text), front);
            } else if constexpr (std::is_same_v<E, tui::KeyEvent>) {
                // Releases are dropped before the status message is cleared; otherwise letting go
                // of a key would wipe the message its press had just produced.
                if (e.kind == tui::KeyEventKind::Release) return LoopControl::Continue;
                end_mouse_drags(state);
                // The old message goes before the key is handled, so one set by this key stays
                // until a later key or paste.
                state.status_message.reset();
                // An open question takes the key and returns, so neither the mode handlers nor the
                // save step below runs for it.
                if (front != ModalQuestion::None) {
                    return handle_modal_key(state, front, e) == PromptKeyResult::Quit ? LoopControl::Quit
                                                                                       : LoopControl::Continue;
                }
                LoopControl control = dispatch_key(state, e);
                // The end of the key: a save it asked for starts now.
                run_save_request(state);
                return control;
            }
            // Focus changes are ignored; mouse actions in panes come with mouse handling.
            return LoopControl::Continue;
        },
        event);
}

LoopControl dispatch_key(RunLoopState& state, const tui::KeyEvent& key) {
    switch (state.mode) {
        case Mode::Insert: return insert_mode_key(state, key);
        case Mode::Command: return command_line_key(state, key);
        default: return normal_mode_key(state, key);
    }
}

// Does nothing when no window is focused or its buffer index is out of range. Past that check, the
// cursor and buffer references point into the editor's own state, so changes through them take
// effect directly.
LoopControl apply_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count) {
    core::Window* window = focused_window(state);
    if (!window || window->buffer_index >= state.buffers.size()) return LoopControl::Continue;
    core::Buffer& buffer = state.buffers[window->buffer_index];
    core::Cursor& cursor = window->cursor;
    switch (action.kind) {
        case ActionKind::Motion:
            // The count is passed on as an optional, so a motion can tell no count from a count of
            // 1.
            if (auto motion = core_motion(action.motion)) core::apply_motion(cursor, buffer, *motion, count);
            return LoopControl::Continue;
        case ActionKind::EnterInsert: enter_insert(state, buffer); return LoopControl::Continue;
        case ActionKind::EnterInsertAtFirstNonBlank:
            core::move_cursor_to_first_non_blank(cursor, buffer);
            enter_insert(state, buffer);
            return LoopControl::Continue;
        case ActionKind::AppendAfterCursor:
            core::move_cursor_right_one(cursor, buffer);
            enter_insert(state, buffer);
            return LoopControl::Continue;
        case ActionKind::AppendAtLineEnd:
            core::move_cursor_past_line_end(cursor, buffer);
            enter_insert(state, buffer);
            return LoopControl::Continue;
        case ActionKind::OpenLineBelow:
        case ActionKind::OpenLineAbove:
            // The undo group must be open before the line is inserted, so that the new line and
            // the text typed on it belong together. The other insert actions only move the cursor
            // first, so their order does not matter in this way.
            enter_insert(state, buffer);
            if (action.kind == ActionKind::OpenLineBelow) {
                core::insert_line_below(cursor, buffer);
            } else {
                core::insert_line_above(cursor, buffer);
            }
            return LoopControl::Continue;
        case ActionKind::OpenExCommand: open_command_line(state, ':'); return LoopControl::Continue;
        case ActionKind::QuitWindow: return quit_focused_window(state, false);
        case ActionKind::CloseWindow:
            // Unlike QuitWindow, which on the last window goes on to `request_quit`, this action
            // refuses with a message. `close_focused_window` would return silently in that case.
            if (core::leaf_count(state.layout) <= 1) {
                state.status_message = "E444: cannot close last window";
            } else {
                close_focused_window(state);
            }
            return LoopControl::Continue;
        case ActionKind::Undo:
        case ActionKind::Redo: {
            auto [done, byte] = action.kind == ActionKind::Undo ? buffer.undo_to_parent() : buffer.redo_to_newest_child();
            if (done) {
                // The offset is limited to the buffer's length after the change: offset 50 in a
                // buffer now 40 bytes long places the cursor at 40. When nothing was undone or
                // redone, the cursor stays put and only a message is set.
                core::place_cursor_normal(cursor, buffer, std::min<std::uint64_t>(byte, buffer.len_bytes()));
            } else {
                state.status_message = action.kind == ActionKind::Undo ? "Already at oldest change"
                                                                       : "Already at newest change";
            }
            return LoopControl::Continue;
        }
        default:
            state.status_message = action_description(action, state.aliases) + ": not available yet";
            return LoopControl::Continue;
    }
}

}  // namespace nembra::app
