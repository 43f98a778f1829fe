// Random texts and commands: whatever an editing command does, the buffer stays consistent and
// one undo gives back the text it started from.

#include <gtest/gtest.h>

#include <random>

#include "core/src/indent.hpp"
#include "core/src/insert_edit.hpp"
#include "core/src/line_edit.hpp"
#include "core/src/motion.hpp"
#include "core/src/operator.hpp"
#include "core/src/visual_ops.hpp"

namespace nembra::core {
namespace {

namespace ot = operator_target;

// Each round runs one random command on a short random text, closes the undo group, checks the
// buffer and the cursor, then undoes once and compares the text with the start.
TEST(EditUndoProperty, EveryCommandUndoesToTheStartingText) {
    // Mixes characters of one to three bytes, an e with a combining accent, brackets, quotes and
    // all three line endings. Neighbours can join: "\r" followed by "\n" forms a CR LF.
    const char* pieces[] = {"a", "b", " ", "\t", "\n", "\r\n", "\r", "ä", "日", "e\xCC\x81", "(", ")", "{", "}", "\"", "x"};
    // The fixed seed makes runs repeat, so the round number in a failure is enough to find it
    // again. Adding or removing a draw changes the rounds after it.
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const std::vector<OperatorTarget> targets = {
        ot::Line{}, ot::Motion{motion::WordForward{}}, ot::Motion{motion::WordEnd{}}, ot::Motion{motion::Down{}},
        ot::Motion{motion::LineEnd{}}, ot::Motion{motion::FindChar{U'a', false, false}},
        ot::TextObject{WordObject{}, true}, ot::TextObject{BracketObject{}, false}, ot::TextObject{QuoteObject{}, false}};
    // Besides no count there are 0 and the largest 64-bit number, which overflows if a command
    // multiplies or adds to it carelessly.
    const std::optional<uint64_t> counts[] = {std::nullopt, 0, 2, 3, UINT64_MAX};
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        // Draws 0 to 13 pieces, so the empty text occurs too.
        for (size_t n = pick(14); n > 0; --n) text += pieces[pick(std::size(pieces))];
        Buffer buffer(text);
        if (round % 3 == 0) buffer.set_buffer_language(Language::Rust);
        Cursor cursor;
        // The extra 1 lets the position be the end of the text. An offset inside a character, such
        // as the second byte of 日, is moved back to its start.
        place_cursor_normal(cursor, buffer, buffer.floor_char_boundary(ByteOffset{pick(text.size() + 1)}));
        // Drawn independently of the cursor, so a selection may run in either direction.
        ByteOffset anchor = buffer.floor_char_boundary(ByteOffset{pick(text.size() + 1)});
        Registers registers;
        // Text and linewise flag are drawn separately, which also gives a linewise register
        // without a line feed and a characterwise one with it.
        registers.unnamed = RegisterContent{pick(2) ? "z\n" : "ö", pick(2) == 1};
        const OperatorTarget& target = targets[pick(targets.size())];
        std::optional<uint64_t> count = counts[pick(std::size(counts))];
        // Numbers 0 to 18 have their own case and 19 falls to the default; a new case needs a
        // larger range here.
        int command = static_cast<int>(pick(20));
        SCOPED_TRACE(testing::Message() << "round " << round << " command " << command);
        switch (command) {
            case 0: delete_motion(buffer, cursor, target, count, registers, std::nullopt, false); break;
            case 1: change_motion(buffer, cursor, target, count, registers, U'a', true); break;
            case 2: yank_motion(buffer, cursor, target, count, registers, std::nullopt, false); break;
            case 3: reindent_motion(buffer, cursor, target, count, 4, false); break;
            case 4: (void)put_register_after(buffer, cursor, registers, std::nullopt, count); break;
            case 5: (void)put_register_before(buffer, cursor, registers, std::nullopt, count); break;
            case 6: join_lines(buffer, cursor, count); break;
            case 7: toggle_case_at_cursor(buffer, cursor, count); break;
            case 8: replace_chars_at_cursor(buffer, cursor, count, U'ж'); break;
            case 9: delete_visual_block(buffer, cursor, anchor, registers, std::nullopt, false); break;
            case 10: (void)put_register_over_visual_block(buffer, cursor, anchor, registers, std::nullopt); break;
            case 11: (void)put_register_over_visual_lines(buffer, cursor, anchor, registers, std::nullopt); break;
            case 12: (void)put_register_over_visual_range(buffer, cursor, anchor, registers, std::nullopt); break;
            case 13: change_visual_lines(buffer, cursor, anchor, registers, std::nullopt, false); break;
            case 14: change_visual_block(buffer, cursor, anchor, registers, std::nullopt, false); break;
            case 15: delete_surround(buffer, cursor, BracketObject{U'{', U'}'}); break;
            case 16: change_surround(buffer, cursor, QuoteObject{}, U'('); break;
            // The last line index lies far beyond the text, so the range has to be cut to the
            // lines that exist.
            case 17: shift_lines(buffer, LineIndex{0}, LineIndex{UINT64_MAX}, count.value_or(1), 4, true, pick(2) == 1); break;
            case 18: backspace_at_cursor(cursor, buffer); break;
            default: insert_line_break_indented(cursor, buffer, 4, false, true); break;
        }
        // Commands that go on into Insert mode can leave their group open; closing it makes the
        // edit a finished step that can be undone.
        if (buffer.undo().group_open()) buffer.end_undo_group();
        buffer.check_invariants();
        if (command != 17) {  // shifting lines leaves the cursor to its caller
            ASSERT_LE(cursor.byte.value(), buffer.len_bytes());
        }
        // The starting state and at most one step: a command that recorded two would need two
        // undos.
        ASSERT_LE(buffer.undo().nodes().size(), 2u);
        // A yank or a command that found nothing to do may have no step to undo, so the result is
        // not checked; the text must match either way.
        buffer.undo_to_parent();
        ASSERT_EQ(fmt_buffer_text(buffer), text);
    }
}

}  // namespace
}  // namespace nembra::core
