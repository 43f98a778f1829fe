#pragma once
// Normal-mode operators: the range a motion, a text object or a doubled operator covers, and
// yank, delete, change, reindent and put over it, plus 'x', 'X' and 's'. Each function works on
// one buffer and the cursor of the window that shows it, which it updates in place. Register
// writes take an optional register name and an append flag.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/indent.hpp"
#include "core/src/motion.hpp"
#include "core/src/registers.hpp"
#include "core/src/textobject.hpp"

namespace nembra::core {

namespace operator_target {
struct TextObject {
    core::TextObject object;
    bool around = false;  // false: inner
};
struct Motion {
    core::Motion motion;
};
// A doubled operator ('dd', 'cc', 'yy', '=='): whole lines from the cursor line.
struct Line {};
}  // namespace operator_target

using OperatorTarget = std::variant<operator_target::TextObject, operator_target::Motion, operator_target::Line>;

struct OperatorRange {
    ByteOffset start;
    ByteOffset end;
    bool linewise = false;  // the lines holding start through end
    friend bool operator==(const OperatorRange&, const OperatorRange&) = default;
};

using RegisterName = std::optional<char32_t>;

// What a yank stored, with the yanked byte ranges for the highlight.
struct YankResult {
    RegisterContent content;
    std::vector<ByteRange> ranges;
    friend bool operator==(const YankResult&, const YankResult&) = default;
};

// No put makes the text longer than this; a larger one is refused with kPutTooLarge.
inline constexpr uint64_t kMaxTextBytesAfterPut = uint64_t{1} << 30;
inline constexpr std::string_view kPutTooLarge = "put refused: the text would grow past 1 GiB";

enum class MotionClass : uint8_t { Exclusive, Inclusive, Linewise };
MotionClass motion_class(const Motion& motion);

OperatorRange operator_range(const Buffer& buffer, const Cursor& cursor, const OperatorTarget& target,
                             std::optional<uint64_t> count);
std::optional<ByteRange> operator_target_char_range(const Buffer& buffer, const Cursor& cursor,
                                                    const OperatorTarget& target, std::optional<uint64_t> count);
// The last line that a linewise edit of lines first to last acts on. The empty line after a
// final line break is where the cursor stands past the text, not text of its own: a range that
// also holds lines of text leaves it out, so deleting, changing or substituting through the end
// keeps the text ending in its line break. A range of that line alone keeps it.
uint64_t last_text_line(const Buffer& buffer, uint64_t first, uint64_t last);
// After a linewise delete, the first non-blank of `line`, or of the last line of text when the
// delete took the last lines and left `line` as the empty line after the final line break.
void place_after_line_delete(Cursor& cursor, const Buffer& buffer, uint64_t line);
// Each line's text followed by the buffer's line ending, the last line too (to last_text_line).
std::string lines_text_with_eol(const Buffer& buffer, uint64_t first, uint64_t last);
// The bytes to remove so that lines first to last (to last_text_line) disappear whole.
ByteRange line_range_bytes(const Buffer& buffer, uint64_t first, uint64_t last);

std::optional<YankResult> yank_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target,
                                      std::optional<uint64_t> count, Registers& registers, RegisterName name,
                                      bool append);
void delete_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target, std::optional<uint64_t> count,
                   Registers& registers, RegisterName name, bool append);
// Leaves the undo group open for the Insert-mode edits that follow.
void change_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target, std::optional<uint64_t> count,
                   Registers& registers, RegisterName name, bool append);
std::vector<IndentChange> reindent_motion(Buffer& buffer, Cursor& cursor, const OperatorTarget& target,
                                          std::optional<uint64_t> count, uint64_t tab_width, bool insert_spaces);

std::optional<YankResult> yank_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end,
                                     Registers& registers, RegisterName name, bool append);
void delete_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, Registers& registers,
                  RegisterName name, bool append);
// Expects the caller to have opened the undo group.
void change_range(Buffer& buffer, Cursor& cursor, ByteOffset start, ByteOffset end, Registers& registers,
                  RegisterName name, bool append);

void delete_chars_at_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, Registers& registers,
                            RegisterName name, bool append);
void delete_chars_before_cursor(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count,
                                Registers& registers, RegisterName name, bool append);
void substitute_chars(Buffer& buffer, Cursor& cursor, std::optional<uint64_t> count, Registers& registers,
                      RegisterName name, bool append);

// 'p' and 'P'. A count repeats the text; a result past kMaxTextBytesAfterPut is refused and
// changes nothing.
std::expected<void, std::string> put_register_after(Buffer& buffer, Cursor& cursor, const Registers& registers,
                                                    RegisterName name, std::optional<uint64_t> count);
std::expected<void, std::string> put_register_before(Buffer& buffer, Cursor& cursor, const Registers& registers,
                                                     RegisterName name, std::optional<uint64_t> count);
// Whole lines before `line`, or after the last line when `line` is not below the last index.
// What a put inserts: the register's content with its line breaks made the buffer's own, so a
// text yanked from a buffer of the other ending never mixes two endings in one file.
RegisterContent read_register_for_put(const Buffer& buffer, const Registers& registers, RegisterName name);
void put_lines_at(Buffer& buffer, Cursor& cursor, uint64_t line, std::string_view text);
void put_chars_at(Buffer& buffer, Cursor& cursor, ByteOffset byte, std::string_view text);
// Whether adding `extra` bytes keeps the text within kMaxTextBytesAfterPut.
std::expected<void, std::string> check_put_size(const Buffer& buffer, uint64_t extra);

}  // namespace nembra::core
