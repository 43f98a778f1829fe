#pragma once
// Insert mode: the key handler that types into the focused buffer at its cursor, with the
// automatic indentation of new lines and closing brackets, the open-line commands, and the end
// of a Visual Block insert or append. Every way into Insert mode opens the buffer's undo group
// and Esc closes it, so one Insert visit (with the change that began it) is one undo step.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/src/editor/completion_state.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

enum class BlockInsertKind : uint8_t { None, BlockInsert, BlockAppend };

// A Visual Block insert or append in progress, finished by Esc.
struct BlockInsertState {
    core::LineIndex first_line{0};
    core::LineIndex last_line{0};
    uint64_t column = 0;  // grapheme column where the typed text starts
    uint64_t start = 0;   // byte offset where typing began
    BlockInsertKind kind = BlockInsertKind::None;
    friend bool operator==(const BlockInsertState&, const BlockInsertState&) = default;
};

struct EditorState;

// The settings every Insert-mode edit reads; tab_width is never 0.
struct InsertSettings {
    uint64_t tab_width = 4;
    bool insert_spaces = true;
    bool auto_indent = true;
};
// The editor settings' Insert-mode part.
InsertSettings insert_settings_of(const EditorState& editor);

// Modifiers play no part: a Char key types its character whatever is held.
void insert_mode_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                            BlockInsertState& block, InsertSettings settings);

// What the run loop does after an Insert-mode key: nothing, open the completion menu, or send
// the accepted candidate's command back to the Copilot server.
struct InsertKeyOutcome {
    enum class Kind : uint8_t { Nothing, RequestCompletion, RunCommand };
    Kind kind = Kind::Nothing;
    std::optional<core::Command> command;  // for RunCommand
    friend bool operator==(const InsertKeyOutcome&, const InsertKeyOutcome&) = default;
};

// A character typed with Ctrl, Alt or another modifier other than Shift is a chord that Insert
// mode does not bind (<C-w>, <C-u>, <A-x>, ...): it inserts nothing. Ctrl-Space is the one
// chord the mode knows, the completion request.
bool insert_mode_ignores_key(const tui::KeyEvent& key);

// Every Insert-mode key of the run loop. With the completion menu closed, Ctrl-Space asks for
// completion, an ignored chord does nothing and every other key goes to insert_mode_handle_key.
// With it open, Up/Down and Ctrl-p/Ctrl-n move the selection, Enter or Tab accept it, Esc only
// closes the menu, and any other key closes it and then goes on as with the menu closed.
InsertKeyOutcome insert_mode_handle_key_with_menu(const tui::KeyEvent& key, Mode& mode, core::Buffer& buffer,
                                                  core::Cursor& cursor, BlockInsertState& block,
                                                  std::optional<CompletionMenu>& menu, InsertSettings settings);

// 'o' (below) and 'O': opens the undo group and an indented line; the caller sets the mode.
void open_line(core::Buffer& buffer, core::Cursor& cursor, bool below, InsertSettings settings);

// Gives the cursor's line an indentation of `width` columns; the cursor, and the block start
// when it lies on that line, stay on the same text.
void set_cursor_line_indent(core::Buffer& buffer, core::Cursor& cursor, BlockInsertState& block, uint64_t width,
                            uint64_t tab_width, bool insert_spaces);

// The four plain ways into Insert mode: i, I, a and A.
enum class InsertEntry : uint8_t { AtCursor, AtFirstNonBlank, AfterCursor, AtLineEnd };
// Moves the cursor, opens the undo group and sets the mode.
void enter_insert(InsertEntry entry, core::Buffer& buffer, core::Cursor& cursor, Mode& mode);

// A bracketed paste in Insert mode: the text in the buffer's line ending, inserted at the cursor
// as one edit. Returns the inserted text (for the change record), or none when it was empty.
std::optional<std::string> insert_pasted_text(core::Buffer& buffer, core::Cursor& cursor, std::string_view text);

}  // namespace nembra::app
