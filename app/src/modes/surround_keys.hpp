#pragma once
// The Normal-mode surround sequences that start after an operator and s: add a delimiter pair
// around a motion, a text object or the trimmed line (ys…), delete the pair around the cursor
// (ds…) or change it to another pair (cs……). The run loop keeps the state between keys; each
// finished sequence is one undo step.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/textobject.hpp"

namespace nembra::app {

namespace surround {
struct Idle {};
struct AddAwaitingTarget {};
struct AddAwaitingTextObject {
    bool around = false;
};
struct AddAwaitingChar {
    core::ByteOffset start;
    core::ByteOffset end;
};
struct DeleteAwaitingObject {};
struct ChangeAwaitingObject {};
struct ChangeAwaitingChar {
    core::TextObject object;
};
}  // namespace surround

using SurroundState =
    std::variant<surround::Idle, surround::AddAwaitingTarget, surround::AddAwaitingTextObject,
                 surround::AddAwaitingChar, surround::DeleteAwaitingObject, surround::ChangeAwaitingObject,
                 surround::ChangeAwaitingChar>;

inline bool surround_idle(const SurroundState& state) { return std::holds_alternative<surround::Idle>(state); }

// The charwise range an operator would cover over a motion or a text object, with the
// effective count taken from the pending state; none for a linewise motion or no object.
std::optional<core::ByteRange> motion_char_range(NormalPendingState& pending,
                                                               const core::Buffer& buffer,
                                                               const core::Cursor& cursor, const Motion& motion);
std::optional<core::ByteRange> text_object_char_range(NormalPendingState& pending,
                                                                    const core::Buffer& buffer,
                                                                    const core::Cursor& cursor,
                                                                    const core::TextObject& object, bool around);

// s after an operator: Yank starts an add (its operator count stays for the target), Change and
// Delete start a change or a delete (both counts dropped). False for Reindent, which has no
// surround form: the key then goes on to the keymap.
bool start_surround(NormalPendingState& pending, SurroundState& state);

enum class SurroundKeyOutcome : uint8_t {
    Continue,   // waiting for another key
    Finished,   // the sequence ended (with or without an edit)
    Cancelled,  // abandoned: both counts were dropped
};
// One key while the state is not Idle. On Finished and Cancelled the caller also clears its
// pending find, pending replace and register-naming states.
SurroundKeyOutcome surround_handle_key(const KeyStroke& key, SurroundState& state, NormalPendingState& pending,
                                       core::Buffer& buffer, core::Cursor& cursor);

}  // namespace nembra::app
