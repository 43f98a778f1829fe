#pragma once
// The Normal-mode key path before and around the keymap: a key may complete a register name,
// a clipboard paste, a find or replace target, a surround sequence or an operator's text
// object, extend the count, or step the keymap trie. What the trie completes comes back as an
// action for the run loop to carry out; the actions that only work on this state (motions,
// operators, register and find keys, pastes) are carried out here too.

#include <cstdint>
#include <optional>
#include <string>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/mode_keys.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/keys/text_object_keys.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/modes/surround_keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/operator.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

struct PendingFind {
    bool forward = true;
    bool till = false;
    friend bool operator==(const PendingFind&, const PendingFind&) = default;
};

struct LastFind {
    char32_t target = 0;
    bool forward = true;
    bool till = false;
    friend bool operator==(const LastFind&, const LastFind&) = default;
};

// What has been typed of a Normal-mode command, beyond the operator, counts and register.
struct NormalKeyState {
    NormalPendingState pending;
    bool awaiting_register_name = false;
    bool clipboard_register_pending = false;  // after "+: the next key must be p or P
    std::optional<PendingFind> pending_find;
    bool pending_replace = false;
    SurroundState surround_state;
    TextObjectPrefix pending_text_object = TextObjectPrefix::None;
    bool pending_sequence = false;  // inside a multi-key binding
};

struct NormalKeyDispatch {
    std::optional<Action> action;                          // completed binding, for the run loop
    std::optional<core::YankResult> yank;                  // for the yank follow-up
    std::optional<ClipboardPasteRequest> clipboard_paste;  // "+ then p or P
    bool restart_change_record = false;                    // a digit ended a pending sequence
};

// `key_node` is the trie position (null: the root); `root` the trie it points into.
NormalKeyDispatch normal_mode_handle_key(const KeyStroke& key, NormalKeyState& state, const KeymapNode& root,
                                         const KeymapNode*& key_node, std::optional<LastFind>& last_find,
                                         core::Buffer& buffer, core::Cursor& cursor, core::Registers& registers,
                                         Mode& mode, IndentSettings indent);

// After the run loop has carried out an action from the trie: the single-key waits end, except
// the one that the register, find or replace key has just begun.
void end_normal_action(NormalKeyState& state, const Action& action);

// Motions, operators, the register key, the find keys and replace. False for other actions,
// which the run loop carries out itself.
bool run_normal_state_action(const Action& action, NormalKeyState& state, std::optional<LastFind>& last_find,
                             core::Buffer& buffer, core::Cursor& cursor, core::Registers& registers, Mode& mode,
                             IndentSettings indent, std::optional<core::YankResult>& yank);

// p, P and the two clipboard-paste actions. False for other actions.
bool run_paste_action(const Action& action, NormalKeyState& state, ClipboardAccess& clipboard, bool replaying,
                      std::optional<std::string>& last_clipboard_paste, core::Buffer& buffer, core::Cursor& cursor,
                      core::Registers& registers, std::optional<std::string>& status_message);

}  // namespace nembra::app
