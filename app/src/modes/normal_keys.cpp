/*
 * Takes Normal-mode keys one at a time and turns them into edits, cursor moves or a finished
 * action. A key goes first to whichever wait an earlier key left open, and walks the key trie only
 * when no wait claims it. A completed action comes back to the caller, to be offered to the two
 * `run_` functions, which return false for kinds they do not handle, and closed with
 * `end_normal_action`. Operator, counts and register sit in the shared `pending` state between
 * keys until a step consumes or clears them.
 */
#include "app/src/modes/normal_keys.hpp"

#include "app/src/keys/key_count.hpp"
#include "app/src/keys/keymap_position.hpp"
#include "app/src/modes/register_paste.hpp"
#include "core/src/line_edit.hpp"

namespace nembra::app {

namespace {

bool is_char(const KeyStroke& key, char32_t c) { return key.kind == KeyCode::Char && key.character == c; }

// Leaves the operator, counts, surround state and text-object prefix alone; callers that abandon
// those too must clear them separately.
void clear_single_key_waits(NormalKeyState& state) {
    state.pending_find.reset();
    state.pending_replace = false;
    state.awaiting_register_name = false;
    state.clipboard_register_pending = false;
}

// Shared by a fresh find and its repeats, so both use the typed counts and a waiting operator in
// the same way. It does not record the find; that is left to the caller.
std::optional<core::YankResult> find_motion(char32_t target, bool forward, bool till, NormalKeyState& state,
                                            core::Buffer& buffer, core::Cursor& cursor,
                                            core::Registers& registers, Mode& mode, IndentSettings indent) {
    auto count = take_effective_count(state.pending);
    return apply_motion_or_operator(Motion::find_char(forward, till, target), count, buffer, cursor, state.pending,
                                    registers, mode, indent);
}

}  // namespace

// A half-typed key sequence counts as busy even when nothing else is waiting. A selected register
// or an operator count is not looked at, so neither makes the state busy by itself.
bool normal_key_state_idle(const NormalKeyState& s) {
    return !s.pending.pending_operator && !s.pending.count && !s.awaiting_register_name &&
           !s.clipboard_register_pending && !s.pending_find && !s.pending_replace && surround_idle(s.surround_state) &&
           s.pending_text_object == TextObjectPrefix::None && !s.pending_sequence;
}

// The trie position lives outside the state, so both must be reset together or the next key would
// continue an abandoned sequence. The last find is not touched and can still be repeated.
void reset_normal_key_state(NormalKeyState& state, const KeymapNode*& key_node) {
    state = NormalKeyState{};
    key_node = nullptr;
}

// The order of the checks is the precedence of the waits: each branch that consumes the key
// returns before the trie is consulted. `out.action` is set only when a trie sequence completes;
// the other paths finish their work here or leave a wait for the next key.
NormalKeyDispatch normal_mode_handle_key(const KeyStroke& key, NormalKeyState& state, const KeymapNode& root,
                                         const KeymapNode*& key_node, std::optional<LastFind>& last_find,
                                         core::Buffer& buffer, core::Cursor& cursor, core::Registers& registers,
                                         Mode& mode, IndentSettings indent) {
    NormalKeyDispatch out;
    NormalPendingState& p = state.pending;

    if (state.awaiting_register_name) {
        // Cleared before the key is interpreted, so the wait lasts one key whatever that key is. A
        // clipboard register needs one more key, which the next branch takes.
        state.awaiting_register_name = false;
        state.clipboard_register_pending = register_name_key(key, p) == RegisterKeyOutcome::ClipboardPending;
        return out;
    }
    if (state.clipboard_register_pending) {
        state.clipboard_register_pending = false;
        out.clipboard_paste = clipboard_register_key(key, p);
        return out;
    }
    if (state.pending_find) {
        PendingFind find = *state.pending_find;
        // A key without a character cancels the whole command, operator and counts included, and
        // leaves the last find as it was.
        if (key.kind != KeyCode::Char) {
            clear_normal_pending(p);
            clear_single_key_waits(state);
            return out;
        }
        out.yank = find_motion(key.character, find.forward, find.till, state, buffer, cursor, registers, mode, indent);
        last_find = LastFind{key.character, find.forward, find.till};
        state.pending_find.reset();
        state.awaiting_register_name = false;
        state.clipboard_register_pending = false;
        return out;
    }
    if (state.pending_replace) {
        state.pending_replace = false;
        // The count is taken out even when the key is not a character, so a cancelled replace with
        // a count of 3 does not pass that 3 to the next command.
        std::optional<uint64_t> count = std::exchange(p.count, std::nullopt);
        if (key.kind == KeyCode::Char) core::replace_chars_at_cursor(buffer, cursor, count, key.character);
        return out;
    }
    if (!surround_idle(state.surround_state)) {
        if (surround_handle_key(key, state.surround_state, p, buffer, cursor) != SurroundKeyOutcome::Continue)
            clear_single_key_waits(state);
        return out;
    }
    if (state.pending_text_object != TextObjectPrefix::None) {
        bool around = state.pending_text_object == TextObjectPrefix::Around;
        state.pending_text_object = TextObjectPrefix::None;
        out.yank = apply_operator_text_object(key, around, p, buffer, cursor, registers, mode, indent);
        return out;
    }
    // These keys have a special meaning only after an operator; otherwise they reach the trie as
    // ordinary keys. Taking one here also drops any half-typed sequence.
    if (p.pending_operator) {
        if (is_char(key, U'i') || is_char(key, U'a')) {
            state.pending_text_object = is_char(key, U'a') ? TextObjectPrefix::Around : TextObjectPrefix::Inner;
            key_node = nullptr;
            state.pending_sequence = false;
            return out;
        }
        // When `start_surround` declines, the key falls through to the trie like any other.
        if (is_char(key, U's') && start_surround(p, state.surround_state)) {
            key_node = nullptr;
            state.pending_sequence = false;
            clear_single_key_waits(state);
            state.pending_text_object = TextObjectPrefix::None;
            return out;
        }
    }

    // A digit is never i, a or s, so the operator keys above may come before the count.
    const NormalKeyResult step = KeymapPosition(root, key_node).step_normal(key, p.count);
    switch (step.outcome) {
        case NormalKeyOutcome::CountExtended:
            // Read before the flag is cleared: a digit that cuts off a half-typed sequence asks
            // for a restart of the change record, while a digit with no sequence open does not.
            out.restart_change_record = state.pending_sequence;
            state.pending_sequence = false;
            state.pending_text_object = TextObjectPrefix::None;
            return out;
        case NormalKeyOutcome::Dropped: {
            // The key is dropped, not tried again from the root; the count survives.
            std::optional<uint64_t> count = p.count;
            // The count was copied first because this clears the typed state. With an operator and
            // a count of 12 pending, an unmatched key loses the operator but leaves 12 for the
            // next command.
            clear_normal_pending(p);
            p.count = count;
            clear_single_key_waits(state);
            state.pending_sequence = false;
            state.surround_state = surround::Idle{};
            state.pending_text_object = TextObjectPrefix::None;
            return out;
        }
        case NormalKeyOutcome::Pending:
            // The operator and count stay in `p`, so they still apply to the action the longer
            // sequence ends in.
            state.pending_sequence = true;
            state.pending_find.reset();
            state.pending_replace = false;
            state.awaiting_register_name = false;
            state.surround_state = surround::Idle{};
            state.pending_text_object = TextObjectPrefix::None;
            return out;
        case NormalKeyOutcome::Complete:
            state.pending_replace = false;
            // `pending_sequence` is still set after a multi-key sequence; `end_normal_action`
            // clears it. Without that call the state would not read as idle, and the next digit
            // would ask for a record restart.
            out.action = step.action;
            return out;
    }
    return out;
}

// Closes an action while sparing the one wait that action itself opens. After a find start, for
// example, `pending_find` survives but a replace or register wait does not. Operator, counts and
// register are not touched here.
void end_normal_action(NormalKeyState& state, const Action& action) {
    bool keep_register_wait = action.kind == ActionKind::SelectRegister;
    bool keep_find = action.kind == ActionKind::StartFindChar;
    // Replace waits for its character just as find does.
    bool keep_replace = action.kind == ActionKind::ReplaceChar;
    if (!keep_find) state.pending_find.reset();
    if (!keep_replace) state.pending_replace = false;
    if (!keep_register_wait) state.awaiting_register_name = false;
    state.pending_sequence = false;
    state.surround_state = surround::Idle{};
    state.pending_text_object = TextObjectPrefix::None;
}

// Returns false, with nothing changed, for kinds it does not handle. `yank` is assigned only where
// a motion, operator or find runs; the other actions leave the caller's value in place.
bool run_normal_state_action(const Action& action, NormalKeyState& state, std::optional<LastFind>& last_find,
                             core::Buffer& buffer, core::Cursor& cursor, core::Registers& registers, Mode& mode,
                             IndentSettings indent, std::optional<core::YankResult>& yank) {
    NormalPendingState& p = state.pending;
    switch (action.kind) {
        case ActionKind::Motion: {
            auto count = take_effective_count(p);
            yank = apply_motion_or_operator(action.motion, count, buffer, cursor, p, registers, mode, indent);
            return true;
        }
        case ActionKind::Operator:
            yank = press_operator_key(action.op, p, buffer, cursor, registers, mode, indent);
            return true;
        case ActionKind::SelectRegister: state.awaiting_register_name = true; return true;
        case ActionKind::StartFindChar:
            // The operator and counts wait with it for the target character.
            state.pending_find = PendingFind{action.forward, action.till};
            return true;
        case ActionKind::RepeatFindChar:
        case ActionKind::RepeatFindCharReverse: {
            // With no find to repeat, a waiting operator is dropped rather than left for the next
            // motion, and the action still counts as handled.
            if (!last_find || last_find->target == 0) {
                p.pending_operator.reset();
                p.operator_count.reset();
                p.selected_register.reset();
                return true;
            }
            // The stored find is not rewritten, so reversing is always relative to the original
            // direction: after a forward find, two reverse repeats in a row both search backward.
            bool forward = action.kind == ActionKind::RepeatFindChar ? last_find->forward : !last_find->forward;
            yank = find_motion(last_find->target, forward, last_find->till, state, buffer, cursor, registers, mode,
                               indent);
            return true;
        }
        case ActionKind::ReplaceChar:
            // The count stays for the replacement.
            p.pending_operator.reset();
            p.operator_count.reset();
            p.selected_register.reset();
            state.pending_replace = true;
            return true;
        default: return false;
    }
}

// Returns false for anything but the four paste kinds. The register pastes hand over the whole
// pending state, while the clipboard pastes take only the count from it.
bool run_paste_action(const Action& action, NormalKeyState& state, ClipboardAccess& clipboard, bool replaying,
                      std::optional<std::string>& last_clipboard_paste, core::Buffer& buffer, core::Cursor& cursor,
                      core::Registers& registers, std::optional<std::string>& status_message) {
    NormalPendingState& p = state.pending;
    switch (action.kind) {
        case ActionKind::PasteAfter:
        case ActionKind::PasteBefore:
            paste_from_register(clipboard, replaying, last_clipboard_paste, buffer, cursor, registers, p,
                                action.kind == ActionKind::PasteBefore, status_message);
            return true;
        case ActionKind::ClipboardPasteAfter:
        case ActionKind::ClipboardPasteBefore: {
            p.pending_operator.reset();
            p.operator_count.reset();
            // The text comes from the clipboard whatever register was chosen, so the choice is
            // discarded here instead of carrying over to a later command.
            p.selected_register.reset();
            std::optional<uint64_t> count = std::exchange(p.count, std::nullopt);
            paste_from_clipboard(clipboard, replaying, last_clipboard_paste, buffer, cursor,
                                 action.kind == ActionKind::ClipboardPasteBefore, count, status_message);
            return true;
        }
        default: return false;
    }
}

}  // namespace nembra::app
