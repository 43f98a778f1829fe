/*
 * Runs the surround sequences as a state machine fed one key at a time. start_surround turns a
 * pending operator into the first waiting state, and surround_handle_key then moves from state to
 * state until it can call the core edit. The add path works out its byte range when the target is
 * named and holds it until the delimiter key arrives, so the buffer must not change between those
 * two keys.
 */
#include "app/src/modes/surround_keys.hpp"

#include "app/src/keys/motion_keys.hpp"
#include "app/src/keys/text_object_keys.hpp"
#include "core/src/line_edit.hpp"
#include "core/src/operator.hpp"

namespace nembra::app {

// The count slots are emptied even when the motion yields no range. Operator count 2 and count 3
// measure the motion with 6.
std::optional<core::ByteRange> motion_char_range(NormalPendingState& pending,
                                                               const core::Buffer& buffer,
                                                               const core::Cursor& cursor, const Motion& motion) {
    auto count = take_effective_count(pending);
    return core::operator_target_char_range(buffer, cursor, core::operator_target::Motion{core_motion(motion)},
                                            count);
}

std::optional<core::ByteRange> text_object_char_range(NormalPendingState& pending,
                                                                    const core::Buffer& buffer,
                                                                    const core::Cursor& cursor,
                                                                    const core::TextObject& object, bool around) {
    auto count = take_effective_count(pending);
    return core::operator_target_char_range(buffer, cursor, core::operator_target::TextObject{object, around},
                                            count);
}

bool start_surround(NormalPendingState& pending, SurroundState& state) {
    if (!pending.pending_operator) return false;
    switch (*pending.pending_operator) {
        case Operator::Yank: state = surround::AddAwaitingTarget{}; break;
        case Operator::Change: state = surround::ChangeAwaitingObject{}; break;
        case Operator::Delete: state = surround::DeleteAwaitingObject{}; break;
        // Returning before the resets below leaves the operator and its counts in place for the
        // keymap.
        case Operator::Reindent: return false;
    }
    // Must be tested before the next line empties the operator. Yank keeps its count because the
    // range helpers multiply it into the target's own count.
    if (*pending.pending_operator != Operator::Yank) pending.operator_count.reset();
    pending.pending_operator.reset();
    return true;
}

namespace {

bool is_char(const KeyStroke& key, char32_t c) { return key.kind == KeyCode::Char && key.character == c; }

// The operator needs no reset here, since start_surround cleared it when the sequence began.
SurroundKeyOutcome cancel(SurroundState& state, NormalPendingState& pending) {
    state = surround::Idle{};
    pending.operator_count.reset();
    pending.count.reset();
    return SurroundKeyOutcome::Cancelled;
}

SurroundKeyOutcome await_char(SurroundState& state, std::optional<core::ByteRange> range,
                              NormalPendingState& pending) {
    if (!range) return cancel(state, pending);
    state = surround::AddAwaitingChar{range->first, range->second};
    return SurroundKeyOutcome::Continue;
}

}  // namespace

SurroundKeyOutcome surround_handle_key(const KeyStroke& key, SurroundState& state, NormalPendingState& pending,
                                       core::Buffer& buffer, core::Cursor& cursor) {
    // A copy, because `state` is reassigned below while the get_if pointers are still being read;
    // pointers into `state` itself would be left dangling.
    const SurroundState current = state;
    if (std::holds_alternative<surround::AddAwaitingTarget>(current)) {
        // a, i and s are tested before motion_for_key, so they are read as targets even if a
        // motion shares the key.
        if (is_char(key, U'a') || is_char(key, U'i')) {
            state = surround::AddAwaitingTextObject{is_char(key, U'a')};
            return SurroundKeyOutcome::Continue;
        }
        if (is_char(key, U's')) return await_char(state, core::line_trimmed_range(buffer, cursor), pending);
        if (auto motion = motion_for_key(key)) return await_char(state, motion_char_range(pending, buffer, cursor, *motion), pending);
        return cancel(state, pending);
    }
    if (const auto* t = std::get_if<surround::AddAwaitingTextObject>(&current)) {
        auto object = text_object_for_key(key);
        if (!object) return cancel(state, pending);
        return await_char(state, text_object_char_range(pending, buffer, cursor, *object, t->around), pending);
    }
    // The remaining states take exactly one more key.
    state = surround::Idle{};
    if (const auto* c = std::get_if<surround::AddAwaitingChar>(&current)) {
        // A key that is not a character makes no edit but still ends the sequence.
        if (key.kind == KeyCode::Char) core::surround_range(buffer, cursor, c->start, c->end, key.character);
    } else if (std::holds_alternative<surround::DeleteAwaitingObject>(current)) {
        if (auto object = text_object_for_key(key)) core::delete_surround(buffer, cursor, *object);
    } else if (std::holds_alternative<surround::ChangeAwaitingObject>(current)) {
        if (auto object = text_object_for_key(key)) {
            // Replaces the Idle set above: the object is known, but the new delimiter is still to
            // come.
            state = surround::ChangeAwaitingChar{*object};
            return SurroundKeyOutcome::Continue;
        }
    } else if (const auto* ch = std::get_if<surround::ChangeAwaitingChar>(&current)) {
        // The object kept from the previous key picks the pair to replace, and this key names the
        // new one.
        if (key.kind == KeyCode::Char) core::change_surround(buffer, cursor, ch->object, key.character);
    }
    return SurroundKeyOutcome::Finished;
}

}  // namespace nembra::app
