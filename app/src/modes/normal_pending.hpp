#pragma once
// Normal-mode commands composed from pieces typed in order: a register choice, a count, an
// operator and its target (a motion with its own count, a text object, or the operator key
// again for whole lines). These functions hold the rules that join the pieces; the edits
// themselves are the core operators. The run loop owns the pending state and calls them.

#include <cstdint>
#include <optional>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/motion.hpp"
#include "core/src/operator.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

// The register named for the next operator or paste: 'a'..'z'; append for an upper-case key.
struct RegisterChoice {
    char32_t name = U'a';
    bool append = false;
    friend bool operator==(const RegisterChoice&, const RegisterChoice&) = default;
};

// What has been typed of a Normal-mode command so far.
struct NormalPendingState {
    std::optional<Operator> pending_operator;
    std::optional<uint64_t> operator_count;  // typed before the operator key
    std::optional<uint64_t> count;           // typed since the last operator or command
    std::optional<RegisterChoice> selected_register;
    friend bool operator==(const NormalPendingState&, const NormalPendingState&) = default;
};

// Operator, both counts and register cleared: an abandoned command.
void clear_normal_pending(NormalPendingState& state);

// a..z name that register, A..Z the same register in append mode; nothing else names one.
std::optional<RegisterChoice> register_from_key(const KeyStroke& key);

// The one rule for joining the two counts: operator_count × (count or 1) when an operator count
// was typed (saturating), else count as it is.
std::optional<uint64_t> combine_counts(std::optional<uint64_t> operator_count, std::optional<uint64_t> count);
// combine_counts of the two slots, which are emptied.
std::optional<uint64_t> take_effective_count(NormalPendingState& state);

core::Motion core_motion(const Motion& motion);

// The tab width and indent style the reindent operator needs; the tab width is never 0.
struct IndentSettings {
    uint64_t tab_width = 4;
    bool insert_spaces = true;
};
IndentSettings indent_settings(uint64_t configured_tab_width, bool insert_spaces);

// The single place where an operator reaches the buffer. Change switches `mode` to Insert and
// leaves the undo group open for the Insert visit; only Yank returns a result.
std::optional<core::YankResult> apply_operator(Operator op, core::Buffer& buffer, core::Cursor& cursor,
                                               const core::OperatorTarget& target, std::optional<uint64_t> count,
                                               core::Registers& registers, core::RegisterName name, bool append,
                                               Mode& mode, IndentSettings indent);

// An operator key: arms the operator, applies it to whole lines when doubled, or abandons the
// command when another operator is pending.
std::optional<core::YankResult> press_operator_key(Operator op, NormalPendingState& state, core::Buffer& buffer,
                                                   core::Cursor& cursor, core::Registers& registers, Mode& mode,
                                                   IndentSettings indent);

// A motion key, the effective count already taken: moves the cursor, or applies the pending
// operator over the motion with the selected register.
std::optional<core::YankResult> apply_motion_or_operator(const Motion& motion, std::optional<uint64_t> count,
                                                         core::Buffer& buffer, core::Cursor& cursor,
                                                         NormalPendingState& state, core::Registers& registers,
                                                         Mode& mode, IndentSettings indent);

// The key after an operator and i or a: the pending operator, both counts and the register are
// taken; a key that names no object (or no pending operator) abandons them.
std::optional<core::YankResult> apply_operator_text_object(const KeyStroke& key, bool around,
                                                           NormalPendingState& state, core::Buffer& buffer,
                                                           core::Cursor& cursor, core::Registers& registers,
                                                           Mode& mode, IndentSettings indent);

// The key after the select-register key.
enum class RegisterKeyOutcome : uint8_t {
    Selected,          // selected_register set (none when the key names no register)
    ClipboardPending,  // '+': the next key must be p or P
};
RegisterKeyOutcome register_name_key(const KeyStroke& key, NormalPendingState& state);

// The key after '+': the command is abandoned either way and the count taken; p pastes the
// clipboard after the cursor and P before it. Returns the before flag with the count, or none
// for any other key.
struct ClipboardPasteRequest {
    bool before = false;
    std::optional<uint64_t> count;
    friend bool operator==(const ClipboardPasteRequest&, const ClipboardPasteRequest&) = default;
};
std::optional<ClipboardPasteRequest> clipboard_register_key(const KeyStroke& key, NormalPendingState& state);

}  // namespace nembra::app
