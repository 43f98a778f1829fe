/*
 * Joins the typed pieces of a Normal-mode command and runs the result on the buffer. An operator
 * key parks itself and the count typed so far in the pending state; the next motion, text object
 * or repeat of the same operator key takes them out again and goes through apply_with_register to
 * apply_operator, which picks the core call. The slots a command uses are emptied before its edit
 * runs, so they cannot reach the next command. The doubled-operator and text-object paths merge
 * the two counts themselves, while apply_motion_or_operator expects its caller to have done so.
 */
#include "app/src/modes/normal_pending.hpp"

#include "app/src/keys/text_object_keys.hpp"
#include "core/src/edit_placement.hpp"
#include "core/src/indent.hpp"

namespace nembra::app {

// Assigning a fresh value resets the whole struct, so a slot added to it later is cleared here
// without further work.
void clear_normal_pending(NormalPendingState& state) { state = NormalPendingState{}; }

std::optional<RegisterChoice> register_from_key(const KeyStroke& key) {
    if (key.kind != KeyCode::Char) return std::nullopt;
    char32_t c = key.character;
    if (c >= U'a' && c <= U'z') return RegisterChoice{c, false};
    // Upper case folds onto the lower-case name: C gives 'C' - 'A' + 'a' = 'c' with append set, so
    // both cases address one register.
    if (c >= U'A' && c <= U'Z') return RegisterChoice{c - U'A' + U'a', true};
    return std::nullopt;
}

// Operator count 2 with count 3 gives 6, and operator count 2 alone gives 2 × 1 = 2. With neither
// typed the result stays empty rather than 1, so later code can still tell that no count was
// given.
std::optional<uint64_t> combine_counts(std::optional<uint64_t> operator_count, std::optional<uint64_t> count) {
    if (!operator_count) return count;
    return core::sat_mul(*operator_count, count.value_or(1));
}

// Call this once per command: it empties both slots even when they hold nothing useful, and a
// second call would return none.
std::optional<uint64_t> take_effective_count(NormalPendingState& state) {
    auto effective = combine_counts(state.operator_count, state.count);
    state.operator_count.reset();
    state.count.reset();
    return effective;
}

// Translates the key layer's motion into the core's variant. The word motions alone read `big`,
// and FindChar alone reads `target`, `forward` and `till`, so those fields are ignored for the
// other kinds.
core::Motion core_motion(const Motion& m) {
    namespace cm = core::motion;
    switch (m.kind) {
        case MotionKind::Left: return cm::Left{};
        case MotionKind::Right: return cm::Right{};
        case MotionKind::Down: return cm::Down{};
        case MotionKind::Up: return cm::Up{};
        case MotionKind::WordForward: return cm::WordForward{m.big};
        case MotionKind::WordEnd: return cm::WordEnd{m.big};
        case MotionKind::WordBackward: return cm::WordBackward{m.big};
        case MotionKind::LineStart: return cm::LineStart{};
        case MotionKind::FirstNonBlank: return cm::FirstNonBlank{};
        case MotionKind::LineEnd: return cm::LineEnd{};
        case MotionKind::FirstLine: return cm::FirstLine{};
        case MotionKind::LastLine: return cm::LastLine{};
        case MotionKind::ParagraphForward: return cm::ParagraphForward{};
        case MotionKind::ParagraphBackward: return cm::ParagraphBackward{};
        case MotionKind::FindChar: return cm::FindChar{m.target, m.forward, m.till};
        case MotionKind::MatchingBracket: return cm::MatchingBracket{};
    }
    // Reached only when `kind` matches no case above. The switch has no default, so a compiler
    // that checks enum switches can point out a kind added later.
    return cm::Left{};
}

IndentSettings indent_settings(uint64_t configured_tab_width, bool insert_spaces) {
    return {core::clamp_tab_width(configured_tab_width), insert_spaces};
}

std::optional<core::YankResult> apply_operator(Operator op, core::Buffer& buffer, core::Cursor& cursor,
                                               const core::OperatorTarget& target, std::optional<uint64_t> count,
                                               core::Registers& registers, core::RegisterName name, bool append,
                                               Mode& mode, IndentSettings indent) {
    switch (op) {
        case Operator::Delete: core::delete_motion(buffer, cursor, target, count, registers, name, append); break;
        case Operator::Change:
            core::change_motion(buffer, cursor, target, count, registers, name, append);
            // Set without looking at what change_motion did, so Insert mode follows even when the
            // target covered no text.
            mode = Mode::Insert;
            break;
        case Operator::Yank: return core::yank_motion(buffer, cursor, target, count, registers, name, append);
        case Operator::Reindent:
            // IndentSettings is a plain struct that a caller can fill without going through
            // indent_settings, so the width is clamped again before the core uses it.
            core::reindent_motion(buffer, cursor, target, count, core::clamp_tab_width(indent.tab_width),
                                  indent.insert_spaces);
            break;
    }
    return std::nullopt;
}

namespace {

// Takes the chosen register out of the state before the edit, so one choice serves one command.
// With no choice the name is none and append is false, which means the unnamed register.
std::optional<core::YankResult> apply_with_register(Operator op, NormalPendingState& state, core::Buffer& buffer,
                                                    core::Cursor& cursor, const core::OperatorTarget& target,
                                                    std::optional<uint64_t> count, core::Registers& registers,
                                                    Mode& mode, IndentSettings indent) {
    std::optional<RegisterChoice> choice = state.selected_register;
    state.selected_register.reset();
    core::RegisterName name = choice ? core::RegisterName{choice->name} : std::nullopt;
    return apply_operator(op, buffer, cursor, target, count, registers, name, choice && choice->append, mode,
                          indent);
}

}  // namespace

std::optional<core::YankResult> press_operator_key(Operator op, NormalPendingState& state, core::Buffer& buffer,
                                                   core::Cursor& cursor, core::Registers& registers, Mode& mode,
                                                   IndentSettings indent) {
    if (!state.pending_operator) {
        state.pending_operator = op;
        // The count typed so far moves aside, which frees `count` for digits typed after the
        // operator. Typing 2, the operator, 3 and the operator again therefore reaches the Line
        // target below with a count of 6.
        state.operator_count = state.count;
        state.count.reset();
        return std::nullopt;
    }
    // The new operator does not take the place of the pending one. Neither runs, and the new one
    // has to be pressed again to be armed.
    if (*state.pending_operator != op) {
        // The digits typed after the first operator stay for the next command.
        state.pending_operator.reset();
        state.operator_count.reset();
        state.selected_register.reset();
        return std::nullopt;
    }
    state.pending_operator.reset();
    auto count = take_effective_count(state);
    return apply_with_register(op, state, buffer, cursor, core::operator_target::Line{}, count, registers, mode,
                               indent);
}

// Only the operator and, when one was pending, the register are taken from `state` here. Counts
// still in their slots would be ignored now and carry over into the next command.
std::optional<core::YankResult> apply_motion_or_operator(const Motion& motion, std::optional<uint64_t> count,
                                                         core::Buffer& buffer, core::Cursor& cursor,
                                                         NormalPendingState& state, core::Registers& registers,
                                                         Mode& mode, IndentSettings indent) {
    std::optional<Operator> op = state.pending_operator;
    state.pending_operator.reset();
    if (!op) {
        // A register chosen before a plain motion stays chosen for the next operator or paste.
        core::apply_motion(cursor, buffer, core_motion(motion), count);
        return std::nullopt;
    }
    return apply_with_register(*op, state, buffer, cursor, core::operator_target::Motion{core_motion(motion)}, count,
                               registers, mode, indent);
}

std::optional<core::YankResult> apply_operator_text_object(const KeyStroke& key, bool around,
                                                           NormalPendingState& state, core::Buffer& buffer,
                                                           core::Cursor& cursor, core::Registers& registers,
                                                           Mode& mode, IndentSettings indent) {
    // Counts and operator are taken before the key is judged, so a key that names no object cannot
    // leave half a command behind.
    auto count = take_effective_count(state);
    std::optional<Operator> op = state.pending_operator;
    state.pending_operator.reset();
    auto object = text_object_for_key(key);
    if (!op || !object) {
        // This path never reaches apply_with_register, which otherwise takes the register, so it
        // has to be cleared by hand.
        state.selected_register.reset();
        return std::nullopt;
    }
    return apply_with_register(*op, state, buffer, cursor, core::operator_target::TextObject{*object, around}, count,
                               registers, mode, indent);
}

RegisterKeyOutcome register_name_key(const KeyStroke& key, NormalPendingState& state) {
    if (key.kind == KeyCode::Char && key.character == U'+') {
        // '+' is not stored as a register name. An earlier choice is dropped, and the returned
        // outcome is what tells the caller to wait for the paste key.
        state.selected_register.reset();
        return RegisterKeyOutcome::ClipboardPending;
    }
    // A key that names no register stores none over any earlier choice, so the next command falls
    // back to the unnamed register.
    state.selected_register = register_from_key(key);
    return RegisterKeyOutcome::Selected;
}

std::optional<ClipboardPasteRequest> clipboard_register_key(const KeyStroke& key, NormalPendingState& state) {
    state.pending_operator.reset();
    state.operator_count.reset();
    state.selected_register.reset();
    // Only the later count is used: with operator count 2 and count 3 the request carries 3, not
    // 6, because the operator was abandoned along with its count.
    std::optional<uint64_t> count = state.count;
    state.count.reset();
    if (key.kind != KeyCode::Char || (key.character != U'p' && key.character != U'P')) return std::nullopt;
    return ClipboardPasteRequest{key.character == U'P', count};
}

}  // namespace nembra::app
