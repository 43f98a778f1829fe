#pragma once
// Yank, delete, change and put over a Visual selection in its three shapes: charwise (anchor to
// cursor, the later grapheme included), linewise (whole lines) and blockwise (the same grapheme
// columns on every line), with the block insert and append that Insert mode finishes.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/operator.hpp"
#include "core/src/registers.hpp"
#include "core/src/textobject.hpp"
#include "core/src/visual_selection.hpp"

namespace nembra::core {

// From the first non-blank of the first line to after the last non-blank of the last line when
// linewise; `visual_char_range` otherwise.
ByteRange visual_selection_range(const Buffer& buffer, ByteOffset anchor, ByteOffset cursor, bool linewise);
std::optional<ByteRange> select_text_object(const Buffer& buffer, LineIndex line, GraphemeColumn column,
                                            const TextObject& object, bool around, std::optional<uint64_t> count);

std::optional<YankResult> yank_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                            RegisterName name, bool append);
void delete_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append);
// Leaves the undo group open for Insert mode.
void change_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append);
std::expected<void, std::string> put_register_over_visual_range(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name);

std::optional<YankResult> yank_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                            RegisterName name, bool append);
void delete_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append);
// Leaves the undo group open for Insert mode.
void change_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append);
std::expected<void, std::string> put_register_over_visual_lines(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name);

YankResult yank_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                             RegisterName name, bool append);
// The shared core of block delete, change and put; opens no undo group.
void delete_visual_block_text(Buffer& buffer, uint64_t first_line, uint64_t last_line, uint64_t first_col,
                              uint64_t last_col, Registers& registers, RegisterName name, bool append);
void delete_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers, RegisterName name,
                         bool append);
struct BlockChange {
    LineIndex first_line{0};
    LineIndex last_line{0};
    uint64_t first_col = 0;
    friend bool operator==(const BlockChange&, const BlockChange&) = default;
};
// Leaves the undo group open; Insert mode ends with `replicate_block_insert`.
BlockChange change_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor, Registers& registers,
                                RegisterName name, bool append);
std::expected<void, std::string> put_register_over_visual_block(Buffer& buffer, Cursor& cursor, ByteOffset anchor,
                                                                Registers& registers, RegisterName name);
// Spaces at the end of a line that is shorter than `column` graphemes.
void pad_line_to_col(Buffer& buffer, LineIndex line, uint64_t column);
// Copies the text typed on `typed_line` to the other lines of the block; joins the open group.
void replicate_block_insert(Buffer& buffer, LineIndex first_line, LineIndex last_line, LineIndex typed_line,
                            uint64_t column, std::string_view text, bool append);

}  // namespace nembra::core
