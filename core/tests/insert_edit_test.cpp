/*
 * Runs the plain Insert-mode edits, typing, line breaks, opened lines and backspace, on a Buffer
 * and its Cursor. Each table row gives the text before, the edit and the text after, with '|'
 * marking the cursor. The line-break rows show that a new break takes the ending the buffer
 * already uses, LF or CRLF. A second test looks at the undo nodes directly, for edits that change
 * nothing.
 */
#include "core/src/insert_edit.hpp"

#include <gtest/gtest.h>

#include "core/tests/edit_table.hpp"

namespace nembra::core {
namespace {

using testing::Command;
using testing::EditCase;

TEST(InsertEdits, Table) {
    // Backspace takes a whole unit, not a byte: e with U+0301 is three bytes but one cluster, and
    // CR LF goes as a pair.
    const EditCase cases[] = {
        {"type a text", "a|b", [](Buffer& b, Cursor& c, Registers&) { insert_text_at_cursor(c, b, "xé"); },
         "axé|b"},
        {"type a character", "|b", [](Buffer& b, Cursor& c, Registers&) { insert_char_at_cursor(c, b, U'€'); },
         "€|b"},
        {"empty text records nothing", "a|b", [](Buffer& b, Cursor& c, Registers&) { insert_text_at_cursor(c, b, ""); },
         "a|b"},
        {"line break LF", "a|b", [](Buffer& b, Cursor& c, Registers&) { insert_line_break_at_cursor(c, b); },
         "a\n|b"},
        {"line break CRLF", "x\r\na|b", [](Buffer& b, Cursor& c, Registers&) { insert_line_break_at_cursor(c, b); },
         "x\r\na\r\n|b"},
        {"O on line 0", "a|b\nc", [](Buffer& b, Cursor& c, Registers&) { insert_line_above(c, b); }, "|\nab\nc"},
        {"O CRLF", "a\r\nb|c", [](Buffer& b, Cursor& c, Registers&) { insert_line_above(c, b); }, "a\r\n|\r\nbc"},
        {"o on the last line without eol", "a\nb|c", [](Buffer& b, Cursor& c, Registers&) { insert_line_below(c, b); },
         "a\nbc\n|"},
        {"o CRLF", "ä|b\r\nc", [](Buffer& b, Cursor& c, Registers&) { insert_line_below(c, b); }, "äb\r\n|\r\nc"},
        {"backspace a cluster", "e\xCC\x81|x", [](Buffer& b, Cursor& c, Registers&) { backspace_at_cursor(c, b); },
         "|x"},
        {"backspace joins CRLF", "ab\r\n|c", [](Buffer& b, Cursor& c, Registers&) { backspace_at_cursor(c, b); },
         "ab|c"},
        {"backspace joins LF", "日本\n|c", [](Buffer& b, Cursor& c, Registers&) { backspace_at_cursor(c, b); },
         "日本|c"},
        {"backspace at the start", "|ab", [](Buffer& b, Cursor& c, Registers&) { backspace_at_cursor(c, b); },
         "|ab"},
        {"backspace after a lone CR", "a\r|b", [](Buffer& b, Cursor& c, Registers&) { backspace_at_cursor(c, b); },
         "a\r|b"},
    };
    for (const EditCase& c : cases) testing::run_edit_case(c);
}

TEST(InsertEdits, NothingRecordedWhenNothingChanges) {
    Buffer b("ab");
    Cursor c{};
    backspace_at_cursor(c, b);
    insert_text_at_cursor(c, b, "");
    // The undo tree of an untouched buffer already holds one node, so a size of 1 means neither
    // call recorded an edit.
    EXPECT_EQ(b.undo().nodes().size(), 1u);
    EXPECT_FALSE(b.modified);
}

}  // namespace
}  // namespace nembra::core
