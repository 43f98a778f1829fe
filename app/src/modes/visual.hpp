#pragma once
// Visual mode: a selection between a fixed anchor and the moving cursor, in three kinds (each
// its own Mode: characterwise, whole lines, a block of grapheme columns), and the one command
// that then applies to it. Every delete, change, yank and put over a selection uses the unnamed
// register only. Each text-changing command is one undo step, except change and the block
// insert, whose group stays open for the Insert visit that follows.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/src/modes/insert.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/keys/text_object_keys.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/operator.hpp"
#include "core/src/registers.hpp"

namespace nembra::app {

// What a Visual key leaves for the run loop: a yank for the yank follow-up, or a refused put.
struct VisualOutcome {
    std::optional<core::YankResult> yank;
    std::optional<std::string> error;
    friend bool operator==(const VisualOutcome&, const VisualOutcome&) = default;
};

bool is_visual_mode(Mode mode);

// Starts a selection of `kind` at the cursor, with no count, prefix or surround left over.
void enter_visual(Mode kind, Mode& mode, const core::Cursor& cursor, VisualState& state);

// Restores a remembered selection when the window still shows the buffer it was made in.
bool reselect_visual(const std::optional<LastVisualSelection>& last, const core::Buffer& buffer, core::Cursor& cursor, VisualState& state, Mode& mode);

// The Visual handler for every key the run loop does not take first.
VisualOutcome visual_mode_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     VisualState& state, std::optional<LastVisualSelection>& last,
                                     core::Registers& registers, BlockInsertState& block, uint64_t tab_width,
                                     bool insert_spaces);

// The command tables of the three kinds; the count is already taken out of the state.
VisualOutcome visual_char_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                     std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces);
VisualOutcome visual_line_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                     std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                     std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces);
VisualOutcome visual_block_handle_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                      std::optional<core::ByteOffset>& anchor, core::Registers& registers,
                                      BlockInsertState& block, std::optional<uint64_t> count, uint64_t tab_width,
                                      bool insert_spaces);

// '>' or '<' over lines first..last by one level, one undo step; the cursor to the first
// non-blank of the first line.
void shift_line_range(core::Buffer& buffer, core::Cursor& cursor, core::LineIndex first_line, core::LineIndex last_line,
                      bool right, uint64_t tab_width, bool insert_spaces);

// Visual Block I and A: opens the undo group, pads the first line to the column, puts the
// cursor there in Insert mode and records the block for Esc to finish.
void begin_block_insert(core::Buffer& buffer, core::Cursor& cursor, Mode& mode, BlockInsertState& block,
                        core::LineIndex first_line, core::LineIndex last_line, uint64_t column, bool append);

// Makes [start, end) the selection (for text objects).
void select_visual_range(Mode mode, const core::Buffer& buffer, core::Cursor& cursor,
                         std::optional<core::ByteOffset>& anchor, core::ByteOffset start, core::ByteOffset end);

}  // namespace nembra::app
