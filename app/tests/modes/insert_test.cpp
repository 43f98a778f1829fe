/*
 * Types key sequences into a set-up editor and compares the text and cursor that Insert mode
 * leaves behind. Table rows go through run_insert_case, which replays the keys with ModeDriver,
 * then leaves Insert mode and undoes, so a row tests the undo grouping as well as its visible
 * result. Chords without a key notation are handed straight to the handler together with the
 * driver's own state. The last test needs no editor: it calls set_cursor_line_indent on a bare
 * buffer and follows the cursor and the block positions through the change.
 */
#include "app/src/modes/insert.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tests/modes/mode_driver.hpp"
#include "core/src/markdown/projection.hpp"

namespace nembra::app {
namespace {

using testing::ModeDriver;

// The first '|' in before is the cursor and is cut out of the text; after is compared with the
// text that has '|' put back at the cursor's byte.
struct InsertCase {
    const char* name;
    const char* before;
    const char* keys;
    const char* after;
    core::Language language = core::Language::PlainText;
    // In order: a tab width of 4, blanks in place of tabs, auto indent. Rows that leave this out
    // run with these values.
    InsertSettings settings{4, true, true};
};

// Each row ends in Insert mode unless its keys end with Esc; every row then leaves Insert mode
// and must undo in one step to the text it began with.
void run_insert_case(const InsertCase& c) {
    SCOPED_TRACE(c.name);
    ModeDriver d(c.before, c.language);
    d.set_settings(c.settings);
    // Counted before the first key, so that the limit below covers just what the row itself adds.
    size_t steps = d.buffer.undo().nodes().size();
    d.keys(c.keys);
    EXPECT_EQ(d.marked(), c.after);
    d.buffer.check_invariants();
    // A row whose keys end with Esc was compared after the cursor's step left, the others while
    // still in Insert mode, where the cursor may stand past the last character. Without this Esc
    // the u below would be typed as text.
    if (d.mode == Mode::Insert) d.keys("<Esc>");
    EXPECT_EQ(d.mode, Mode::Normal);
    EXPECT_FALSE(d.buffer.undo().group_open());
    // At most one more, not exactly one, because rows such as the page keys change nothing.
    EXPECT_LE(d.buffer.undo().nodes().size(), steps + 1);
    d.keys("u");
    // Compares the text alone; where undo puts the cursor is not checked here.
    EXPECT_EQ(core::fmt_buffer_text(d.buffer), testing::split_cursor(c.before).first);
}

constexpr InsertSettings kNoAutoIndent{4, true, false};
// With blanks turned off, Tab at column 5 inserts one tab character where the default puts three
// blanks.
constexpr InsertSettings kTabs{4, false, true};
constexpr auto kRust = core::Language::Rust;

// The closing brace goes to its block's indentation when it is the first text on its line, the
// language is Rust and auto indent is on. The neighbouring rows take away one of these conditions
// each, and the brace then stays where it was typed.
TEST(InsertMode, KeyTable) {
    // Stops lie every 4 columns: at column 5 Tab adds 3 blanks, at column 8 it adds 4, and after a
    // tab and two letters the column is 6, so it adds 2. Shift-Tab turns 8 blanks into 4 and moves
    // a cursor at 6 to 2, still two blanks before the text. In the row with End and two Downs the
    // short line holds the cursor at column 2, x takes it to 3, and the next Down keeps 3 instead
    // of returning to 4.
    const InsertCase cases[] = {
        {"typing", "a|b", "ixy", "axy|b"},
        {"Esc moves one left", "a|b", "ixy<Esc>", "ax|yb"},
        {"Esc at column 0 stays", "|ab", "i<Esc>", "|ab"},
        {"append at the line end", "a|b\nc", "Axy", "abxy|\nc"},
        {"append after the cursor", "|ab", "ax", "ax|b"},
        {"insert at first non-blank", "  a|b", "Ix", "  x|ab"},
        {"backspace joins lines", "a\n|b", "i<BS>", "a|b"},
        {"backspace at buffer start", "|ab", "i<BS>", "|ab"},
        {"arrows stay on the line", "ab\n|cd", "i<Left><Up><Right><Right><Right><Down><Home>x<End>y", "ab\nxcdy|"},
        {"End reaches past the last grapheme", "|abc", "i<End>X", "abcX|"},
        {"Right reaches past the last grapheme", "|xyz", "i<Right><Right><Right><Right>Z", "xyzZ|"},
        {"Right past wide characters", "|日本\n", "i<Right><Right>x", "日本x|\n"},
        {"down to a shorter line after End", "|abcd\nab\nabcdef", "i<End><Down>x<Down>y",
         "abcd\nabx\nabcy|def"},
        {"up and down stop at the buffer's ends", "a|b\ncd", "i<Up>x<Down><Down>y", "axb\ncdy|"},
        {"page keys do nothing", "a|b", "i<PageUp><PageDown><F5>", "a|b"},
        {"a Ctrl chord inserts nothing", "a|b", "i<C-w><C-u><C-r>\"<C-H>", "a\"|b"},
        {"Ctrl with a named key is that key", "a|b", "i<C-Left>x", "x|ab"},
        {"Enter copies the line's indentation", "    a|b", "i<Enter>", "    a\n    |b"},
        {"Enter without auto indent", "    a|b", "i<Enter>", "    a\n|b", core::Language::PlainText, kNoAutoIndent},
        {"Enter between braces", "fn f() {|}", "i<Enter>", "fn f() {\n    |\n}", kRust},
        {"Enter between nested braces", "fn f() {\n    if x {|}\n}", "i<Enter>",
         "fn f() {\n    if x {\n        |\n    }\n}", kRust},
        {"Enter inside a block", "fn f() {|\n}", "a<Enter>", "fn f() {\n    |\n}", kRust},
        {"Tab to the next stop at column 5", "abcde|x", "i<Tab>", "abcde   |x"},
        {"Tab at column 8 inserts a full stop", "abcdefgh|x", "i<Tab>", "abcdefgh    |x"},
        {"Tab counts tabs as stops", "\tab|x", "i<Tab>", "\tab  |x"},
        {"Tab with tabs", "abcde|x", "i<Tab>", "abcde\t|x", core::Language::PlainText, kTabs},
        {"Shift-Tab without indentation", "a|b", "i<S-Tab>", "a|b"},
        {"Shift-Tab outdents and keeps the text", "        a|b", "i<S-Tab>", "    a|b"},
        {"Shift-Tab inside the indentation", "      |  ab", "i<S-Tab>", "  |  ab"},
        {"closing brace reindents", "fn f() {\n    x();\n        |", "a}", "fn f() {\n    x();\n}|", kRust},
        {"closing brace after text stays", "fn f() {\n  x|", "a}", "fn f() {\n  x}|", kRust},
        {"closing brace without auto indent", "fn f() {\n        |", "a}", "fn f() {\n        }|", kRust,
         kNoAutoIndent},
        {"closing brace in plain text", "x {\n        |", "a}", "x {\n        }|"},
        {"open below with indentation", "    a|b\nc", "o", "    ab\n    |\nc"},
        {"open above with indentation", "x\n    a|b", "O", "x\n    |\n    ab"},
        {"open below inside braces", "fn f() {|\n}", "o", "fn f() {\n    |\n}", kRust},
        {"open below without auto indent", "    a|b", "o", "    ab\n|", core::Language::PlainText,
         kNoAutoIndent},
        {"open and type undo together", "a|b", "oxy<Enter>z<Esc>", "ab\nxy\n|z"},
        {"CR LF buffer", "a|b\r\nc", "i<Enter>", "a\r\n|b\r\nc"},
    };
    for (const InsertCase& c : cases) run_insert_case(c);
}

TEST(InsertMode, ChordsTheModeDoesNotBind) {
    namespace mod = tui::modifier;
    ModeDriver d("a|b");
    d.keys("i");
    // Alt has no key notation: its chords come straight from the terminal.
    std::optional<CompletionMenu> menu;
    // The list needs one element type, and joining two uint8_t values with | gives an int, hence
    // the cast.
    for (uint8_t m : {mod::Alt, uint8_t(mod::Alt | mod::Shift), mod::Super, mod::Meta}) {
        EXPECT_TRUE(insert_mode_ignores_key(tui::KeyEvent::chr(U'x', m)));
        // The handler has to agree with insert_mode_ignores_key: a default outcome here and
        // unchanged text after the loop.
        EXPECT_EQ(insert_mode_handle_key_with_menu(tui::KeyEvent::chr(U'x', m), d.mode, d.buffer, d.cursor, d.block,
                                                   menu, d.settings()),
                  InsertKeyOutcome{});
    }
    EXPECT_EQ(d.marked(), "a|b");
    // Ctrl-Space asks for completion and types no blank.
    d.key(KeyStroke::ch(U' ', true));  // key notation has no form for it
    EXPECT_EQ(d.marked(), "a|b");
    EXPECT_FALSE(d.take_status());  // the buffer's word "ab" is offered: no "No completion candidates"
    // Typing nothing is not the same as being ignored: this chord has a job, so the test must
    // answer differently than for Alt.
    EXPECT_FALSE(insert_mode_ignores_key(tui::KeyEvent::chr(U' ', mod::Control)));
    d.keys("X");
    EXPECT_EQ(d.marked(), "aX|b");
    // take_status empties the slot, so this sees just what X has set since the check above.
    EXPECT_FALSE(d.take_status());
}

TEST(InsertMode, BlockInsertAndAppend) {
    const InsertCase cases[] = {
        {"I puts the text on every line", "a|bc\nabc\nabc", "<C-v>jjIxy<Esc>", "ax|ybc\naxybc\naxybc"},
        {"I skips lines shorter than the column", "ab|c\na\nabc", "<C-v>jjIx<Esc>", "ab|xc\na\nabxc"},
        {"A pads short lines", "a|b\nabcd\nx", "<C-v>jjAxyz<Esc>", "abxy|z\nabxyzcd\nx xyz"},
        {"A pads the first line too", "|ab\nabcd", "<C-v>j$Ax<Esc>", "ab  |x\nabcdx"},
        {"c replaces the block", "|abc\nabc", "<C-v>jlcX<Esc>", "|Xc\nXc"},
        {"a line break is not copied", "|ab\nab", "<C-v>jIx<Enter>y<Esc>", "x\n|yab\nab"},
        {"moving before the start copies nothing", "a|b\nab", "<C-v>jIx<Left><Left><Esc>", "|axb\nab"},
        {"Shift-Tab moves the block start along", "    |ab\n    cd", "<C-v>jIx<S-Tab><Esc>", "|xab\nx    cd"},
    };
    // The same runner is used, so the copies on the other lines must undo in one step with the
    // typed text.
    for (const InsertCase& c : cases) run_insert_case(c);
}

TEST(InsertMode, BlockStateEndsWithEsc) {
    ModeDriver d("|ab\nab");
    d.keys("<C-v>jA");
    EXPECT_EQ(d.mode, Mode::Insert);
    EXPECT_EQ(d.block, (BlockInsertState{core::LineIndex{0}, core::LineIndex{1}, 1, 1, BlockInsertKind::BlockAppend}));
    EXPECT_FALSE(d.visual.anchor);
    d.keys("<Esc>");
    // Back to the default, so that the next Insert does not start with this block's lines.
    EXPECT_EQ(d.block, BlockInsertState{});
}

TEST(InsertMode, SetCursorLineIndentKeepsTheCursorOnItsText) {
    core::Buffer buffer("\tab\n");
    core::Cursor cursor;
    core::set_cursor_byte(cursor, buffer, core::ByteOffset{2});  // on b
    BlockInsertState block{core::LineIndex{0}, core::LineIndex{0}, 1, 1, BlockInsertKind::BlockInsert};
    // One tab byte becomes eight blanks, so text behind the indentation moves by 7 bytes: the
    // cursor goes from 2 to 9 and the block's start from 1 to 8.
    set_cursor_line_indent(buffer, cursor, block, 8, 4, true);
    EXPECT_EQ(core::fmt_buffer_text(buffer), "        ab\n");
    EXPECT_EQ(cursor.byte.value(), 9u);
    EXPECT_EQ(block.start, 8u);
    EXPECT_EQ(block.column, 8u);
    set_cursor_line_indent(buffer, cursor, block, 8, 4, true);  // already so: nothing
    EXPECT_EQ(cursor.byte.value(), 9u);
}

}  // namespace
}  // namespace nembra::app
