/*
 * Pins down what Buffer promises about positions, its change log, undo, whole-text operations and
 * the syntax tree it keeps. One edit through replace_text_range reaches the text, the log, the
 * undo tree and the syntax tree, and the groups of tests look at these in turn. Random tests use
 * fixed seeds and compare with a result reached another way: a replayed copy, the original text or
 * a fresh parse. In the syntax tests, syntax_parse_budget steers whether a parse happens in place,
 * goes to a worker or waits, and finish_syntax settles it before trees are compared.
 */
#include "core/src/buffer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/src/background_waker.hpp"
#include "platform/src/wakeup.hpp"
#include "platform/src/line_break.hpp"

namespace nembra::core {
namespace {

TEST(BufferGeometry, LinesAndContent) {
    // The content, range and grapheme count belong to the given line, while lines counts the whole
    // text. The range is in bytes and leaves out the line's LF or CR LF.
    struct Case {
        std::string text;
        uint64_t line;
        std::string content;
        std::pair<uint64_t, uint64_t> range;
        uint64_t lines;
        uint64_t graphemes;
    };
    const Case cases[] = {
        {"", 0, "", {0, 0}, 1, 0},
        {"abc\n", 1, "", {4, 4}, 2, 0},
        {"a\r\nb", 0, "a", {0, 1}, 2, 1},
        {"a\rb", 0, "a\r", {0, 2}, 2, 2},  // a lone CR stays in the content
        {"x\vy\n", 0, "x\v", {0, 2}, 3, 2},
        {"e\xCC\x81" "f\r\n", 0, "e\xCC\x81" "f", {0, 4}, 2, 2},  // e + combining acute is one cluster
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        EXPECT_EQ(b.len_lines(), c.lines) << c.text;
        EXPECT_EQ(b.line_text(LineIndex{c.line}), c.content) << c.text;
        EXPECT_EQ(b.line_content_range(LineIndex{c.line}), std::pair(ByteOffset{c.range.first}, ByteOffset{c.range.second})) << c.text;
        EXPECT_EQ(b.line_len_graphemes(LineIndex{c.line}).value(), c.graphemes) << c.text;
        // end_line() lies one past the last line and stands for the end of the text. In "a\r\nb"
        // the last line, 1, starts at byte 3, but end_line() maps to 4 with an empty range.
        EXPECT_EQ(b.line_content_range(b.end_line()), std::pair(b.end_byte(), b.end_byte()));
        EXPECT_EQ(b.line_to_byte(b.end_line()), b.end_byte());
    }
}

TEST(BufferGeometry, GraphemeColumns) {
    // The é takes two bytes, so the first line's content is bytes 0 to 6, CR LF is 6 to 8 and "x"
    // is at 8. Column 2 comes after "h" and "é", at byte 3, and column 99 is held at the end of
    // the content, 6.
    Buffer b("h\xC3\xA9llo\r\nx");
    EXPECT_EQ(b.line_col_to_byte(LineIndex{0}, GraphemeColumn{99}).value(), 6u);
    EXPECT_EQ(b.line_col_to_byte(LineIndex{0}, GraphemeColumn{2}).value(), 3u);
    EXPECT_EQ(b.byte_to_line_col(ByteOffset{3}), std::pair(LineIndex{0}, GraphemeColumn{2}));
    EXPECT_EQ(b.byte_to_line_col(ByteOffset{8}), std::pair(LineIndex{1}, GraphemeColumn{0}));
    Buffer flag("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!");  // a regional-indicator pair is one cluster
    EXPECT_EQ(flag.line_len_graphemes(LineIndex{0}).value(), 2u);
    EXPECT_EQ(flag.line_col_to_byte(LineIndex{0}, GraphemeColumn{1}).value(), 8u);
    Buffer e("\xC3\xA9");
    EXPECT_EQ(e.floor_char_boundary(ByteOffset{2}).value(), 2u);
    // Offset 1 lies inside the two-byte é and goes back to 0, while offset 50 is first held at the
    // length, 2.
    EXPECT_EQ(e.floor_char_boundary(ByteOffset{1}).value(), 0u);
    EXPECT_EQ(e.floor_char_boundary(ByteOffset{50}).value(), 2u);
    // A range that starts inside a character is widened to the start of it, so bytes 1 to 2 give
    // the whole é.
    EXPECT_EQ(e.text_range(ByteOffset{1}, ByteOffset{2}), "\xC3\xA9");
}

TEST(BufferGeometry, LanguageServerPositions) {
    // The emoji is four bytes and two UTF-16 units. The line starts are bytes 0, 6 and 10, and the
    // text ends at 11.
    Buffer b("\xF0\x9F\x98\x80x\nab\r\nc");
    EXPECT_EQ(b.byte_to_lsp_position(ByteOffset{4}), (LspPosition{0, Utf16Column{2}}));
    EXPECT_EQ(b.lsp_position_to_byte(0, Utf16Column{1}).value(), 4u);  // inside the surrogate pair: after the character
    EXPECT_EQ(b.lsp_position_to_byte_exact(0, Utf16Column{1}), std::nullopt);
    EXPECT_EQ(b.lsp_position_to_byte_exact(0, Utf16Column{3}), ByteOffset{5});
    EXPECT_EQ(b.lsp_position_to_byte_exact(0, Utf16Column{4}), std::nullopt);
    EXPECT_EQ(b.lsp_position_to_byte(99, Utf16Column{0}).value(), 10u);  // clamped to the last line
    EXPECT_EQ(b.lsp_position_to_byte(1, Utf16Column{99}).value(), 8u);   // end of content, before CR LF
    EXPECT_EQ(b.lsp_position_to_byte_exact(1, Utf16Column{2}), ByteOffset{8});
    EXPECT_EQ(b.lsp_position_to_byte_exact(3, Utf16Column{0}), std::nullopt);
    EXPECT_EQ(b.byte_to_lsp_position(ByteOffset{11}), (LspPosition{2, Utf16Column{1}}));
}

TEST(BufferGeometry, LineEndingDetection) {
    struct Case {
        std::string text;
        LineEnding expected;
    };
    // Texts without any LF take the system's line break: CR LF on Windows, LF elsewhere.
    const LineEnding own = platform::system_line_break_is_crlf ? LineEnding::Crlf : LineEnding::Lf;
    // The first LF decides, together with the byte before it: "a\nb\r\n" is LF although a CR LF
    // follows. A lone CR does not count as a line ending, so "a\rb" takes the system's.
    const Case cases[] = {{"ab", own},   {"", own},         {"\nab", LineEnding::Lf},
                          {"a\r\nb\n", LineEnding::Crlf}, {"a\nb\r\n", LineEnding::Lf}, {"a\rb", own}};
    for (const Case& c : cases) EXPECT_EQ(Buffer(c.text).line_ending, c.expected) << c.text;
    EXPECT_EQ(new_empty_buffer().line_ending, own);
    // The CR and the LF in different chunks.
    std::string seam = std::string(1023, 'a') + "\r\n";
    // The CR is byte 1023 and the LF byte 1024, so a look at the byte before the LF may have to go
    // back into the previous chunk.
    EXPECT_EQ(Buffer(seam).line_ending, LineEnding::Crlf);
}

TEST(BufferGeometry, IdsRiseAndAreNeverReused) {
    BufferId first;
    {
        Buffer a;
        first = a.id();
    }
    Buffer b;
    EXPECT_EQ(b.id().value(), first.value() + 1);
    std::vector<Buffer> list;
    EXPECT_EQ(push_buffer(list, std::move(b)), 0u);
    EXPECT_EQ(push_buffer(list, Buffer("x")), 1u);
    // Neither the move into the list nor the vector growing on the second push uses up an id. The
    // buffer "x" therefore gets the third id in a row, although the first buffer is long gone.
    EXPECT_EQ(list[1].id().value(), first.value() + 2);
    EXPECT_EQ(fmt_buffer_text(list[1]), "x");
}

TEST(BufferDeathTest, InvalidPositionsAbort) {
    Buffer b("a\xC3\xA9\n");
    // The text is four bytes long, with the é at bytes 1 and 2. Offset 5 is past the end, and
    // offset 2 is inside the é.
    EXPECT_DEATH(b.byte_to_line(ByteOffset{5}), "byte offset beyond the end of the buffer");
    EXPECT_DEATH(b.text_range(ByteOffset{2}, ByteOffset{1}), "range ends before it starts");
    EXPECT_DEATH(b.line_text(LineIndex{2}), "line beyond the end of the buffer");
    EXPECT_DEATH(b.line_to_byte(LineIndex{3}), "line beyond the end of the buffer");
    EXPECT_DEATH(b.byte_to_line_col(ByteOffset{2}), "byte offset inside a character");
    EXPECT_DEATH(b.replace_text_range(ByteOffset{2}, ByteOffset{2}, "x"), "byte offset inside a character");
}

// ---- Change log ----

TEST(ChangeLog, RawEditsLogWithConsecutiveVersions) {
    Buffer b("0123456789");
    b.replace_text_range(ByteOffset{3}, ByteOffset{7}, "");
    b.replace_text_range(ByteOffset{3}, ByteOffset{3}, "xy");
    ASSERT_EQ(b.changes().size(), 2u);
    const TextChange& del = b.changes()[0];
    const TextChange& ins = b.changes()[1];
    EXPECT_EQ(std::tie(del.text, del.start, del.old_end, del.new_len, del.version),
              std::make_tuple(std::string(), 3ull, 7ull, 0ull, 1ull));
    EXPECT_EQ(std::tie(ins.text, ins.start, ins.old_end, ins.new_len, ins.version),
              std::make_tuple(std::string("xy"), 3ull, 3ull, 2ull, 2ull));
    // The range is given in positions of the text before the edit, where the removed "3456" ran
    // from column 3 to 7.
    EXPECT_EQ(del.range, (LspRange{{0, Utf16Column{3}}, {0, Utf16Column{7}}}));
    EXPECT_TRUE(b.modified);
    // Only inserted text is counted: nothing for the deletion and 2 for "xy".
    EXPECT_EQ(b.change_bytes(), 2u);
    // An empty result means that the reader is up to date. No result means that the log cannot
    // tell, as for version 3, which the buffer has not reached.
    ASSERT_TRUE(b.changes_since(2));
    EXPECT_TRUE(b.changes_since(2)->empty());
    EXPECT_FALSE(b.changes_since(3));
}

TEST(ChangeLog, Limits) {
    Buffer b;
    for (int i = 0; i < 1025; ++i) b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    EXPECT_EQ(b.changes().size(), 1024u);
    // The log holds 1024 entries, so the 1025th edit pushed out version 1. A reader at version 0
    // would miss that change and gets nothing, while a reader at version 1 still gets versions 2
    // to 1025.
    EXPECT_FALSE(b.changes_since(0));
    ASSERT_TRUE(b.changes_since(1));
    EXPECT_EQ(std::ranges::distance(*b.changes_since(1)), 1024);

    ChangeLog log;
    // A text of exactly 4,194,304 bytes just fits. One byte more can't fit even alone, so the log
    // ends up empty and a reader at version 1 has to take the whole text.
    log.log(1, 0, 0, {}, std::string(4'194'304, 'a'));
    EXPECT_EQ(log.entries().size(), 1u);
    log.log(2, 0, 0, {}, std::string(4'194'305, 'a'));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.bytes(), 0u);
    EXPECT_FALSE(log.since(1, 2));

    ChangeLog full;
    for (int i = 0; i < 40; ++i) full.log(i + 1, 0, 0, {}, std::string(100'000, 'a'));
    // The 40 entries make 4,000,000 bytes, and 300,000 more exceed the limit by 105,696. Dropping
    // one entry of 100,000 is not enough, so the two oldest go, which leaves 38 + 1 = 39 entries.
    full.log(41, 0, 0, {}, std::string(300'000, 'a'));
    EXPECT_LE(full.bytes(), 4'194'304u);
    EXPECT_EQ(full.bytes(), 300'000u + 100'000u * (full.entries().size() - 1));
    EXPECT_EQ(full.entries().size(), 39u);
}

// A consumer that catches up from the log reproduces the text.
TEST(ChangeLog, ReplayingChangesReproducesTheText) {
    std::mt19937 rng(5);
    Buffer b("seed text\nwith lines\r\n");
    std::string copy = fmt_buffer_text(b);
    uint64_t seen = b.version();
    const std::vector<std::string> pieces = {"a", "\n", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "word "};
    for (int step = 0; step < 400; ++step) {
        ByteOffset a = b.floor_char_boundary(ByteOffset{rng() % (b.len_bytes() + 1)});
        // As a is a character boundary and the offset rounded here is at least a, rounding down
        // cannot put e before a. That keeps the range valid for replace_text_range, which aborts
        // on offsets inside a character.
        ByteOffset e = b.floor_char_boundary(std::min(b.end_byte(), a + rng() % 5));
        b.replace_text_range(a, e, rng() % 3 ? pieces[rng() % pieces.size()] : "");
        // Catching up only on each seventh step leaves several changes to apply in one go.
        if (step % 7 == 0) {
            auto changes = b.changes_since(seen);
            ASSERT_TRUE(changes);
            // The order matters: each change's offsets refer to the text as the changes before it
            // left it.
            for (const TextChange& c : *changes) copy.replace(c.start, c.old_end - c.start, c.text);
            ASSERT_EQ(copy, fmt_buffer_text(b));
            seen = b.version();
        }
    }
}

// ---- Undo ----

TEST(Undo, BranchesAndGroups) {
    Buffer b;
    // At the root there is nothing to undo or redo and no edit to attach cursors to, so all three
    // calls report false.
    EXPECT_EQ(b.undo_to_parent(), std::pair(false, ByteOffset{0}));
    EXPECT_EQ(b.redo_to_newest_child(), std::pair(false, ByteOffset{0}));
    EXPECT_FALSE(b.set_undo_cursors(ByteOffset{0}, ByteOffset{0}));

    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "a");
    b.undo_to_parent();
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "b");
    // The edit made after undoing "a" becomes a second child of the root and does not replace the
    // first. Redo then follows the newest child, so "b" comes back and not "a".
    EXPECT_EQ(b.undo().nodes()[0].children.size(), 2u);
    b.undo_to_parent();
    EXPECT_EQ(fmt_buffer_text(b), "");
    b.redo_to_newest_child();
    EXPECT_EQ(fmt_buffer_text(b), "b");
    EXPECT_TRUE(b.modified);

    size_t nodes = b.undo().nodes().size();
    b.begin_undo_group();
    b.end_undo_group();
    // A group without edits adds no node, so an undo step that would do nothing cannot arise from
    // it.
    EXPECT_EQ(b.undo().nodes().size(), nodes);
    // Groups do not nest by count: two begins and one end already close the group, and the second
    // end has no effect. Both insertions share one node, so a single undo takes "c" and "d" away.
    b.begin_undo_group();
    b.begin_undo_group();
    b.replace_text_range(ByteOffset{1}, ByteOffset{1}, "c");
    b.replace_text_range(ByteOffset{2}, ByteOffset{2}, "d");
    b.end_undo_group();  // the first end closes the group
    EXPECT_EQ(b.undo().nodes().size(), nodes + 1);
    b.end_undo_group();
    EXPECT_EQ(b.undo().nodes().size(), nodes + 1);
    b.undo_to_parent();
    EXPECT_EQ(fmt_buffer_text(b), "b");
}

TEST(Undo, ReplaceIsOneStepAndReturnsItsPosition) {
    Buffer b("0123456789");
    b.replace_text_range(ByteOffset{2}, ByteOffset{5}, "xy");
    const UndoNode& node = b.undo().nodes()[b.undo().current()];
    // A replacement is kept as a deletion followed by an insertion at the same offset, in one
    // node. Undo has to take them back in reverse order.
    ASSERT_EQ(node.edits.size(), 2u);
    EXPECT_EQ(node.edits[0], UndoEdit(UndoDelete{ByteOffset{2}, "234"}));
    EXPECT_EQ(node.edits[1], UndoEdit(UndoInsert{ByteOffset{2}, "xy"}));
    EXPECT_EQ(b.undo_to_parent(), std::pair(true, ByteOffset{2}));
    EXPECT_EQ(fmt_buffer_text(b), "0123456789");
    EXPECT_TRUE(b.modified);  // back at the loaded text, still modified
    EXPECT_EQ(b.redo_to_newest_child(), std::pair(true, ByteOffset{2}));
    // After the redo the text is "01xy56789", 9 bytes long, so the cursor at 99 is kept as 9.
    EXPECT_TRUE(b.set_undo_cursors(ByteOffset{99}, ByteOffset{1}));
    EXPECT_EQ(b.undo().nodes()[b.undo().current()].cursor_before, ByteOffset{9});  // clamped to the text
}

// Undoing everything restores the original and redoing everything the final text.
TEST(Undo, RandomHistoryUndoesAndRedoesCompletely) {
    std::mt19937 rng(11);
    const std::string original = "alpha\r\nbeta\ngamma \xE2\x82\xAC\n";
    Buffer b(original);
    const std::vector<std::string> pieces = {"x", "\n", "\r", "\r\n", "\xC3\xA9", "  ", "\t"};
    for (int step = 0; step < 300; ++step) {
        bool group = rng() % 4 == 0;
        if (group) b.begin_undo_group();
        // About one step in four is a group of one to four edits, which must undo and redo as a
        // whole. The other steps make a single edit.
        for (int k = 0, n = group ? 1 + rng() % 4 : 1; k < n; ++k) {
            ByteOffset a = b.floor_char_boundary(ByteOffset{rng() % (b.len_bytes() + 1)});
            ByteOffset e = b.floor_char_boundary(std::min(b.end_byte(), a + rng() % 6));
            if (rng() % 2) b.replace_text_range(a, e, pieces[rng() % pieces.size()]);
            else b.replace_text_range(a, e, "");
        }
        if (group) b.end_undo_group();
        if (step % 50 == 0) b.strip_trailing_whitespace();
        // Steps 0, 120 and 240 switch to LF, and 60 and 180 to CR LF, so the history holds changes
        // of the line ending in both directions.
        if (step % 60 == 0) b.set_line_ending(step % 120 ? LineEnding::Crlf : LineEnding::Lf);
    }
    const std::string final_text = fmt_buffer_text(b);
    const LineEnding final_ending = b.line_ending;
    // undo_to_parent returns false at the root, which ends the loop.
    while (b.undo_to_parent().first) {}
    EXPECT_EQ(fmt_buffer_text(b), original);
    // The line ending is undone along with the text. The first LF of the original follows a CR, so
    // it must be CR LF again.
    EXPECT_EQ(b.line_ending, LineEnding::Crlf);
    // No step above undid anything, so the history is a single chain and the newest child is the
    // only one. Redo therefore ends at the final text.
    while (b.redo_to_newest_child().first) {}
    EXPECT_EQ(fmt_buffer_text(b), final_text);
    EXPECT_EQ(b.line_ending, final_ending);
    b.check_invariants();
}

// ---- Whole-text operations ----

TEST(WholeText, ReplaceContentsResetsHistory) {
    Buffer b("one\ntwo");
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    uint64_t v = b.version();
    // reload_with_text refuses a modified buffer and leaves even its version alone, whereas
    // replace_contents_discarding_edits goes ahead and clears the modified flag and the history.
    EXPECT_FALSE(b.reload_with_text("new"));
    EXPECT_EQ(b.version(), v);
    b.replace_contents_discarding_edits("a\r\nb");
    EXPECT_FALSE(b.modified);
    EXPECT_EQ(b.line_ending, LineEnding::Crlf);
    EXPECT_EQ(b.version(), v + 1);
    EXPECT_EQ(b.undo_to_parent(), std::pair(false, ByteOffset{0}));
    EXPECT_EQ(b.redo_to_newest_child(), std::pair(false, ByteOffset{0}));
    auto changes = b.changes_since(v);
    ASSERT_TRUE(changes);
    ASSERT_EQ(std::ranges::distance(*changes), 1);
    EXPECT_EQ(changes->begin()->start, 0u);
    EXPECT_EQ(changes->begin()->old_end, 8u);
    EXPECT_EQ(changes->begin()->range, (LspRange{{0, Utf16Column{0}}, {1, Utf16Column{3}}}));
    EXPECT_TRUE(b.reload_with_text("z"));
    EXPECT_EQ(fmt_buffer_text(b), "z");
}

TEST(WholeText, ReloadFromDisk) {
    Buffer scratch;
    auto none = scratch.reload_from_disk();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "no file name");
    auto dir = std::filesystem::temp_directory_path() / ("nembra_buffer_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    auto file = dir / "f.txt";
    // Binary mode keeps CR LF as written. In text mode Windows would turn the LF into another CR
    // LF.
    std::ofstream(file, std::ios::binary) << "disk\r\ntext";
    Buffer b("old");
    b.path = file;
    b.is_new_file = true;
    ASSERT_TRUE(b.reload_from_disk());
    EXPECT_EQ(fmt_buffer_text(b), "disk\r\ntext");
    EXPECT_FALSE(b.is_new_file);
    std::ofstream(file, std::ios::binary) << "bad \xFF";
    uint64_t v = b.version();
    // A failed reload must not leave the buffer half changed: the unchanged version shows that the
    // text read before is still in place.
    auto bad = b.reload_from_disk();
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, "stream did not contain valid UTF-8");
    EXPECT_EQ(b.version(), v);
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    // The file still holds the bad byte, yet the error names the unsaved changes, so these are
    // reported ahead of anything wrong with the file.
    EXPECT_EQ(b.reload_from_disk().error().message, "cannot reload a buffer with unsaved changes");
    std::filesystem::remove_all(dir);
}

TEST(WholeText, SetLineEnding) {
    struct Case {
        std::string text;
        LineEnding target;
        std::string expected;  // same as text: nothing changes
    };
    const Case cases[] = {
        {"a\rb\r\nc", LineEnding::Lf, "a\rb\nc"},
        {"a\nb\r\nc\r", LineEnding::Crlf, "a\r\nb\r\nc\r"},
        {"no break", LineEnding::Crlf, "no break"},
        {"a\r\nb", LineEnding::Crlf, "a\r\nb"},
    };
    for (const Case& c : cases) {
        Buffer b(c.text);
        LineEnding before = b.line_ending;
        size_t nodes = b.undo().nodes().size();
        // The return value tells whether the text changed, not whether line_ending did. A lone CR
        // is left as it is, so "a\rb\r\nc" loses only the CR of its CR LF.
        EXPECT_EQ(b.set_line_ending(c.target), c.expected != c.text) << c.text;
        EXPECT_EQ(fmt_buffer_text(b), c.expected);
        EXPECT_EQ(b.line_ending, c.target);
        // For "no break" line_ending still takes the new value, but without changed bytes there is
        // no undo step and the buffer does not count as modified.
        if (c.expected == c.text) {
            EXPECT_EQ(b.undo().nodes().size(), nodes);
            EXPECT_FALSE(b.modified);
            continue;
        }
        EXPECT_EQ(b.undo_to_parent(), std::pair(true, ByteOffset{0}));
        EXPECT_EQ(fmt_buffer_text(b), c.text);
        EXPECT_EQ(b.line_ending, before);
    }
}

TEST(WholeText, StripTrailingWhitespace) {
    Buffer b("a  \n\t\nb");
    b.strip_trailing_whitespace();
    EXPECT_EQ(fmt_buffer_text(b), "a\n\nb");
    const UndoNode& node = b.undo().nodes()[b.undo().current()];
    ASSERT_EQ(node.edits.size(), 2u);
    // The deletions run from the end of the text to its start, so each offset is still right when
    // its turn comes: the tab at 4 goes before the two spaces at 1. Both belong to one undo step.
    EXPECT_EQ(node.edits[0], UndoEdit(UndoDelete{ByteOffset{4}, "\t"}));
    EXPECT_EQ(node.edits[1], UndoEdit(UndoDelete{ByteOffset{1}, "  "}));
    b.undo_to_parent();
    EXPECT_EQ(fmt_buffer_text(b), "a  \n\t\nb");

    // The space before the lone CR stays, because that CR does not end a line here. The one before
    // CR LF goes. C2 A0, a no-break space, is not stripped, but the space and tab after it are,
    // even without a line break behind them.
    Buffer kept("x \ry\r\nz \r\n\xC2\xA0 \t");
    kept.strip_trailing_whitespace();
    EXPECT_EQ(fmt_buffer_text(kept), "x \ry\r\nz\r\n\xC2\xA0");
    Buffer clean("clean\n");
    clean.strip_trailing_whitespace();
    // The single node is the root: with nothing to strip, no step is added.
    EXPECT_EQ(clean.undo().nodes().size(), 1u);
    EXPECT_FALSE(clean.modified);
}

TEST(WholeText, OddTextsLoadAndEdit) {
    const std::string texts[] = {"", "one line", "\r", std::string(3000, '\r')};
    for (const std::string& t : texts) {
        Buffer b(t);
        // Where the text ends in a CR, this LF joins it to form one CR LF, so the last line break
        // changes its kind. The 3000 CRs also make each byte a line of its own.
        b.replace_text_range(b.end_byte(), b.end_byte(), "\n");
        b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
        b.replace_text_range(ByteOffset{0}, ByteOffset{1}, "");
        EXPECT_EQ(fmt_buffer_text(b), t + "\n");
        b.check_invariants();
    }
}

// ---- Syntax trees kept by the buffer ----

void dump(TSNode n, std::string& out) {
    // Writes the type and byte range of a node, then its children in brackets, down the whole
    // tree. ts_node_child also gives unnamed nodes such as punctuation, so two trees that differ
    // in one semicolon give different strings.
    out += ts_node_type(n);
    out += '[' + std::to_string(ts_node_start_byte(n)) + ',' + std::to_string(ts_node_end_byte(n)) + ']';
    uint32_t c = ts_node_child_count(n);
    if (c) {
        out += '(';
        for (uint32_t i = 0; i < c; ++i) dump(ts_node_child(n, i), out);
        out += ')';
    }
}

// For Markdown the block tree alone is not enough. Each inline tree is added with the range of the
// host text it covers, so an inline tree left stale or put in the wrong place shows up as well.
std::string signature(const SyntaxTree& t, TextChunks text) {
    if (!t.has_tree()) return "<none>";
    std::string out;
    dump(ts_tree_root_node(t.main_tree()), out);
    if (const MarkdownTree* md = t.markdown())
        for (size_t i = 0; i < md->inline_count(); ++i) {
            auto [s, e] = md->inline_host_range(i);
            out += "\ninline " + std::to_string(s) + '-' + std::to_string(e) + ' ';
            dump(ts_tree_root_node(md->inline_tree(i, text)), out);
        }
    return out;
}

std::string signature(const Buffer& b) { return signature(*b.syntax(), TextChunks::of(b.text())); }

// Parses the current text in the buffer's language without an earlier tree, so nothing reused from
// old edits can get into the expected value.
std::string fresh_signature(const Buffer& b) {
    std::string text = fmt_buffer_text(b);
    auto t = new_syntax_tree(b.language(), TextChunks(text));
    return signature(*t, text);
}

// After random edits, undo, redo and bulk commands, the buffer's tree equals a fresh parse:
// parsed in place, or with no time to spare, so that every parse that does any work goes to a
// worker while the edits go on, and lands with them applied.
TEST(BufferSyntax, IncrementalTreesMatchAFreshParse) {
    struct Case {
        Language lang;
        std::string text;
        std::vector<std::string> pieces;
    };
    std::string big_cpp;
    // The spaces before the first break and the mix of LF and CR LF give strip_trailing_whitespace
    // and set_line_ending something to change.
    for (int i = 0; i < 200; ++i) big_cpp += "int f" + std::to_string(i) + "(int x) {  \n  return x * " + std::to_string(i) + ";\n}\r\n";
    // Unterminated conditionals give a root that is an error node, reparsed whole: such parses
    // wait for the text to stand still, and some start while the edits go on.
    const std::string broken_cpp = "#ifndef A_H\n#if defined(C) && C >= 3\n# define E 1\n#else\n" + big_cpp.substr(0, 2000);
    const Case cases[] = {
        {Language::Cpp, big_cpp, {"{", "}", "(", ")", "\"", "/*", "*/", "\n", "int ", "x", ";", "  "}},
        {Language::Cpp, broken_cpp, {"{", "}", "(", ")", "#if X\n", "#endif\n", "\n", "int ", "x", ";"}},
        {Language::Rust, "fn main() {\n    let x = vec![1, 2];\n}\n", {"{", "}", "'", "\"", "//", "\n", "fn ", "a", "::", "\r\n"}},
        {Language::Markdown, "# Head\n\nSome *text* here.  \n\n> quote\n\n- a\n- [ ] b\n\n| x | y |\n|---|---|\n| 1 | 2 |\n",
         {"*", "**", "`", "\n", "\n\n", "> ", "- ", "# ", "|", "[", "](u)", "```\n", "x", " "}},
    };
    // One generator runs through all languages and both budgets, so the edits of a later case
    // depend on the cases run before it.
    std::mt19937 rng(3);
    // Without a budget every parse is made in place. A budget of zero leaves no time in place, so
    // parses go to the worker.
    for (auto budget : {std::optional<std::chrono::microseconds>(), std::optional(std::chrono::microseconds(0))})
    for (const Case& c : cases) {
        Buffer b(c.text);
        b.syntax_parse_budget = budget;
        b.set_buffer_language(c.lang);
        ASSERT_TRUE(b.syntax());
        bool went_to_worker = false;
        for (int step = 0; step < 120; ++step) {
            // Of ten kinds, 0 to 4 edit in place, 5 and 6 hand over an edited text, 7 undoes, 8
            // redoes and 9 runs a bulk command.
            int kind = rng() % 10;
            if (kind < 7) {
                // The texts and pieces are plain ASCII, so any byte offset is a character boundary
                // and needs no rounding here.
                uint64_t a = rng() % (b.len_bytes() + 1);
                uint64_t e = std::min(b.len_bytes(), a + (rng() % 3 == 0 ? rng() % 6 : 0));
                const std::string with = rng() % 4 == 0 ? "" : c.pieces[rng() % c.pieces.size()];
                if (kind < 5) {
                    b.replace_text_range(ByteOffset{a}, ByteOffset{e}, with);
                } else {  // the same edit as a spliced text
                    RopeSplicer splicer(b.text());
                    splicer.replace(a, e, with);
                    // The range is the one in the old text, while the splicer's result already
                    // holds the edit. The tree must come out the same as after replace_text_range.
                    b.adopt_edited_text(ByteOffset{a}, ByteOffset{e}, std::move(splicer).finish());
                }
            } else if (kind == 7) {
                b.undo_to_parent();
            } else if (kind == 8) {
                b.redo_to_newest_child();
            } else {
                if (rng() % 2) b.strip_trailing_whitespace();
                else b.set_line_ending(rng() % 2 ? LineEnding::Crlf : LineEnding::Lf);
            }
            // Noted right after the edit, because the calls further down may land the parse and so
            // clear the pending state.
            went_to_worker = went_to_worker || b.syntax_parse_pending();
            // With a budget only every third step is compared. On the other two the loop goes on,
            // so edits pile up while a parse is pending or waiting.
            if (budget && step % 3 != 2) {
                // A frame reads some inline trees while the parse is pending, so that they have
                // taken edits the landing tree takes again.
                if (const MarkdownTree* md = b.syntax()->markdown())
                    for (size_t i = 0; i < md->inline_count(); i += 2) md->inline_tree(i, TextChunks::of(b.text()));
                // Some land between edits, others after more edits; a parse waiting for the text
                // to stand still starts when a turn comes late enough.
                b.take_finished_syntax(std::chrono::steady_clock::now() + (rng() % 2 ? kSyntaxCostlyReparseSettle : std::chrono::milliseconds(0)));
                continue;
            }
            b.finish_syntax();
            EXPECT_FALSE(b.syntax_parse_pending() || b.syntax_parse_waiting());
            ASSERT_EQ(signature(b), fresh_signature(b)) << "language " << int(c.lang) << " step " << step;
        }
        // Makes sure that both ways were really taken: no parse may reach the worker without a
        // budget, and at least one must with a budget of zero.
        EXPECT_EQ(went_to_worker, budget.has_value()) << "language " << int(c.lang);
    }
}

// Inside a batch the tree is only edited; a reader that asks gets it reparsed there and then,
// and the batch's end then has nothing left to do. Either reparse is a new generation, so that
// spans drawn from the edited tree are not kept.
TEST(BufferSyntax, AHeldBatchReparsesForAReaderThatAsks) {
    Buffer b("int a;\n");
    // Without a budget the parses happen in place, so that no worker can change the generation
    // between the checks.
    b.syntax_parse_budget.reset();
    b.set_buffer_language(Language::Cpp);
    b.begin_syntax_batch();
    b.replace_text_range(b.end_byte(), b.end_byte(), "int b;\n");
    const std::string edited = signature(b);
    // The old tree has only had its offsets moved and has no nodes for "int b;" yet, so it must
    // differ from a fresh parse.
    EXPECT_NE(edited, fresh_signature(b));
    const uint64_t generation = b.syntax_generation();
    b.reparse_held_syntax();
    EXPECT_EQ(signature(b), fresh_signature(b));
    EXPECT_GT(b.syntax_generation(), generation);
    const uint64_t reparsed = b.syntax_generation();
    b.end_syntax_batch();
    EXPECT_EQ(b.syntax_generation(), reparsed);

    b.begin_syntax_batch();
    b.replace_text_range(b.end_byte(), b.end_byte(), "int c;\n");
    // No reader asks this time, so the reparse is left to the end of the batch, which must raise
    // the generation by itself.
    const uint64_t held = b.syntax_generation();
    b.end_syntax_batch();
    EXPECT_GT(b.syntax_generation(), held);
    EXPECT_EQ(signature(b), fresh_signature(b));
}

// 2,000 small functions in one namespace, parsed, with no processor time for a reparse on the
// UI thread: every reparse counts as costly.
Buffer parsed_namespace_of_functions() {
    std::string code = "// first line\nnamespace demo {\n";
    for (int i = 0; i < 2000; ++i) code += "int f" + std::to_string(i) + "(int x) { return x; }\n";
    // The returned buffer has its first parse behind it but keeps the budget of zero, so its next
    // edit follows a parse that counted as costly. Callers that want parsing in place raise the
    // budget themselves.
    Buffer typed(code + "}\n");
    typed.syntax_parse_budget = std::chrono::microseconds(0);
    typed.set_buffer_language(Language::Cpp);
    typed.finish_syntax();
    return typed;
}

// A parse that lands from the worker signals the run loop's wakeup, so its tree is taken at once.
TEST(BufferSyntax, ABackgroundParseSignalsTheWakerWhenItLands) {
    auto waker = platform::Wakeup::create();
    ASSERT_TRUE(waker);
    set_background_waker(*waker);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "int f" + std::to_string(i) + "(int x) { return x; }\n";
    Buffer b(text);
    b.syntax_parse_budget = std::chrono::microseconds(0);
    b.set_buffer_language(Language::Cpp);
    ASSERT_TRUE(b.syntax_parse_pending());
    b.finish_syntax();
    // finish_syntax has waited for the parse by now, so a signal sent on landing is there to be
    // drained.
    EXPECT_TRUE((*waker)->drain());
    // The waker is shared by all buffers. Without this reset, background parses of later tests
    // would go on signalling this test's wakeup.
    set_background_waker(nullptr);
}

// A reparse after a parse that cost more than the budget would cost about as much again: a tree
// whose root is an error node is reparsed whole, and an error ahead of everything else leaves
// only small nodes to reuse. Later edits then wait for the text to stand still and go to the
// worker at once (not after spending the budget again), until a parse costs less than the budget.
// The loop ends a turn's syntax batch once its frame is out. A reparse that lands then brings
// news; one that waits for typing to pause leaves the tree the frame read, which then needs no
// second frame.
TEST(BufferSyntax, ABatchWhoseReparseWaitsLeavesTheTreeAsDrawn) {
    Buffer typed = parsed_namespace_of_functions();
    uint64_t drawn = 0;
    {
        // The batch ends with this block. The generation is read inside it, after the edit, and so
        // stands for the tree that a frame would have drawn.
        SyntaxBatch batch(typed);
        typed.replace_text_range(ByteOffset{0}, ByteOffset{0}, "Q");
        drawn = typed.syntax_generation();
    }
    EXPECT_TRUE(typed.syntax_parse_waiting());
    EXPECT_EQ(typed.syntax_generation(), drawn);

    Buffer small("int a;\n");
    // The budget is left at its default, and a text this small is reparsed as soon as the batch
    // ends. That brings a new tree and so a higher generation.
    small.set_buffer_language(Language::Cpp);
    {
        SyntaxBatch batch(small);
        small.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
        drawn = small.syntax_generation();
    }
    EXPECT_FALSE(small.syntax_parse_waiting() || small.syntax_parse_pending());
    EXPECT_GT(small.syntax_generation(), drawn);
    EXPECT_EQ(signature(small), fresh_signature(small));
}

TEST(BufferSyntax, AReparseAfterACostlyParseWaitsThenGoesStraightToTheWorker) {
    // Unterminated conditionals, as a header glued from many files has them.
    const std::string broken =
        "#ifndef A_H\n#define\tA_H\n#if !defined(B)\n#if defined(C) && C >= 3 && D >= 1\n"
        "# define E __attribute__((deprecated))\n#else\n# define E\n#ifndef F_H\n#define\tF_H";
    Buffer small(broken);
    small.set_buffer_language(Language::Cpp);
    ASSERT_TRUE(small.syntax() && small.syntax()->has_tree());
    // The open conditionals make the root an error node, so nothing of the tree can be reused.
    // Being whole is not enough to make a reparse wait, though: the edit below is still parsed in
    // place.
    ASSERT_TRUE(reparse_is_whole(*small.syntax()));
    small.replace_text_range(small.end_byte(), small.end_byte(), " ");
    EXPECT_FALSE(small.syntax_parse_pending()) << "a whole reparse that fits the budget stays here";

    std::string large;  // long enough that no parse of it fits a budget of nothing
    for (int i = 0; i < 2000; ++i) large += "int f" + std::to_string(i) + "(int x) { return x; }\n";
    Buffer b(large + broken);
    b.syntax_parse_budget = std::chrono::microseconds(0);
    b.set_buffer_language(Language::Cpp);
    b.finish_syntax();
    ASSERT_TRUE(reparse_is_whole(*b.syntax()));
    // The budget is now ample, yet the next edit must still wait: what counts is that the last
    // parse ran out, not what the budget has become since.
    b.syntax_parse_budget = std::chrono::hours(1);
    // Taken before the edit, so that half the settling time from here is certainly too early,
    // however slowly the test runs. Passing a time to take_finished_syntax also spares the test
    // from sleeping.
    const auto before = std::chrono::steady_clock::now();
    b.replace_text_range(b.end_byte(), b.end_byte(), " ");
    const std::string edited = signature(b);
    EXPECT_FALSE(b.syntax_parse_pending()) << "it ran out before and would parse everything again";
    EXPECT_TRUE(b.syntax_parse_waiting());
    b.take_finished_syntax(before + kSyntaxCostlyReparseSettle / 2);
    EXPECT_TRUE(b.syntax_parse_waiting());
    EXPECT_EQ(signature(b), edited) << "nothing parses while it waits";
    const auto second = std::chrono::steady_clock::now();
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "int y;\n");  // typing on: the wait starts again
    // Counted from just before the second edit, this is still 1 ms short of its settling time, so
    // the wait must go on.
    b.take_finished_syntax(second + kSyntaxCostlyReparseSettle - std::chrono::milliseconds(1));
    EXPECT_TRUE(b.syntax_parse_waiting());
    EXPECT_FALSE(b.syntax_parse_pending());
    // This call starts the parse and does not land it: waiting turns into pending, and the tree
    // arrives through a later call.
    b.take_finished_syntax(std::chrono::steady_clock::now() + kSyntaxCostlyReparseSettleMax);
    EXPECT_FALSE(b.syntax_parse_waiting());
    EXPECT_TRUE(b.syntax_parse_pending()) << "it has stood still: the worker parses it";
    while (!b.take_finished_syntax()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(b.syntax_parse_pending());
    EXPECT_EQ(signature(b), fresh_signature(b));
    b.replace_text_range(ByteOffset{0}, ByteOffset{0}, " ");
    EXPECT_FALSE(b.syntax_parse_pending() || b.syntax_parse_waiting())
        << "the worker's parse fitted the budget: the next one is made here";
    EXPECT_EQ(signature(b), fresh_signature(b));

    // The same for a tree with a root to reuse, behind letters typed at the very start.
    Buffer typed = parsed_namespace_of_functions();
    typed.replace_text_range(ByteOffset{0}, ByteOffset{0}, "Q");
    // The root is not an error node here, so the wait that follows comes from the cost of the last
    // parse alone.
    ASSERT_FALSE(reparse_is_whole(*typed.syntax()));
    typed.finish_syntax();
    typed.replace_text_range(ByteOffset{0}, ByteOffset{0}, "Q");
    EXPECT_TRUE(typed.syntax_parse_waiting()) << "its last parse cost more than the budget";
    EXPECT_FALSE(typed.syntax_parse_pending());
    typed.finish_syntax();  // an explicit request does not wait
    EXPECT_FALSE(typed.syntax_parse_waiting());
    EXPECT_EQ(signature(typed), fresh_signature(typed));
    typed.syntax_parse_budget = std::chrono::hours(1);
    // Removes both letters typed before. The edit still waits, since the last parse was made under
    // the budget of zero. Only the finish_syntax below measures a parse against the new budget and
    // lets the next edit be parsed in place.
    typed.replace_text_range(ByteOffset{0}, ByteOffset{2}, "");
    ASSERT_TRUE(typed.syntax_parse_waiting());
    typed.finish_syntax();  // measured here, well within the budget
    typed.replace_text_range(ByteOffset{0}, ByteOffset{0}, "int x;\n");
    EXPECT_FALSE(typed.syntax_parse_pending() || typed.syntax_parse_waiting()) << "it is reparsed here again";
    EXPECT_EQ(signature(typed), fresh_signature(typed));

    // A Markdown reparse of the blocks is whole: once one ran out, the next waits for the text to
    // stand still and then goes to the worker.
    std::string notes;
    for (int i = 0; i < 2000; ++i) notes += "## Part " + std::to_string(i) + "\n\nSome *text*.\n\n";
    Buffer md(notes);
    md.syntax_parse_budget = std::chrono::microseconds(0);
    md.set_buffer_language(Language::Markdown);
    md.finish_syntax();
    // The letter turns the first heading into a paragraph that starts with "x## Part 0", so the
    // blocks themselves change and must be parsed again.
    md.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
    EXPECT_TRUE(md.syntax_parse_waiting()) << "the first parse ran out";
    md.finish_syntax();
    md.syntax_parse_budget = std::chrono::hours(1);
    const auto typed_at = std::chrono::steady_clock::now();
    md.replace_text_range(ByteOffset{0}, ByteOffset{0}, "\n");
    EXPECT_FALSE(md.syntax_parse_pending()) << "it ran out before and would parse everything again";
    EXPECT_TRUE(md.syntax_parse_waiting());
    md.replace_text_range(md.end_byte(), md.end_byte(), "# End\n");  // more such keys: still one parse, after they stop
    EXPECT_TRUE(md.syntax_parse_waiting());
    // typed_at was taken before both edits, so half the settling time after it is too early for
    // either of them.
    md.take_finished_syntax(typed_at + kSyntaxCostlyReparseSettle / 2);
    EXPECT_FALSE(md.syntax_parse_pending());
    md.take_finished_syntax(std::chrono::steady_clock::now() + kSyntaxCostlyReparseSettleMax);
    EXPECT_TRUE(md.syntax_parse_pending());
    while (!md.take_finished_syntax()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(signature(md), fresh_signature(md));
    // Letters typed into a word and erased again leave the blocks as they were: only the word's
    // inline tree is parsed, here and now.
    md.replace_text_range(ByteOffset{1}, ByteOffset{1}, "y");
    EXPECT_FALSE(md.syntax_parse_pending());
    EXPECT_EQ(signature(md), fresh_signature(md));
    md.replace_text_range(ByteOffset{1}, ByteOffset{2}, "");
    EXPECT_FALSE(md.syntax_parse_pending());
    EXPECT_EQ(signature(md), fresh_signature(md));
}

TEST(BufferSyntax, LanguageAndReplacement) {
    Buffer b("[1, 2]\n");
    b.set_buffer_language(Language::Json);
    EXPECT_EQ(b.language(), Language::Json);
    ASSERT_TRUE(b.syntax());
    // Replacing the contents keeps the language, so the new text gets a tree of its own without
    // another call of set_buffer_language.
    b.replace_contents("{\"a\": 1}\n");
    ASSERT_TRUE(b.syntax());
    EXPECT_EQ(signature(b), fresh_signature(b));
    auto config = highlight_config_for_language(Language::Json);
    ASSERT_TRUE(config);
    auto spans = b.buffer_highlight_spans(*config, 0, b.len_bytes());
    ASSERT_TRUE(spans);
    EXPECT_FALSE(spans->empty());
    // Clearing drops the tree and sets the language back to plain text. Highlighting then gives no
    // result at all, which differs from an empty list of spans, and replacing the text later does
    // not bring a tree back.
    b.clear_buffer_syntax();
    EXPECT_FALSE(b.syntax());
    EXPECT_FALSE(b.buffer_highlight_spans(*config, 0, b.len_bytes()));
    EXPECT_EQ(b.language(), Language::PlainText);
    b.replace_contents("plain");
    EXPECT_FALSE(b.syntax());
    b.check_invariants();
}

}  // namespace
}  // namespace nembra::core

namespace nembra::core {
namespace {

TEST(WholeText, TwoHundredMegabytesLoadAndEdit) {
    std::string text;
    // The loop stops with the first line that reaches 200,000,000 bytes, at 200,000,034. The
    // reserved room covers that, so the string does not have to grow and copy itself on the way.
    text.reserve(200'000'064);
    while (text.size() < 200'000'000) text += "a line of sixty-four bytes, give or take, ending in CR LF...\r\n";
    // Each line is 62 bytes with its CR LF. The 1 added is the empty line behind the last break,
    // which makes 3,225,808 lines.
    const uint64_t lines = text.size() / 62 + 1;
    Buffer b(text);
    // Gives back the test's own copy before the edits. clear() would keep its 200 MB allocated.
    text = std::string();
    EXPECT_EQ(b.line_ending, LineEnding::Crlf);
    EXPECT_EQ(b.len_lines(), lines);
    ByteOffset mid = b.line_to_byte(LineIndex{lines / 2});
    b.replace_text_range(mid, mid, "inserted\n");
    // Takes two bytes out of the first line, so the line count stays the same but every later
    // offset moves down by 2.
    b.replace_text_range(ByteOffset{1}, ByteOffset{3}, "");
    EXPECT_EQ(b.len_lines(), lines + 1);
    EXPECT_EQ(b.line_text(LineIndex{lines / 2}), "inserted");
    // The start of the inserted line has moved to mid - 2, and "inserted\n" is 9 bytes long, so
    // this is the start of the line after it.
    EXPECT_EQ(b.byte_to_lsp_position(ByteOffset{mid - 2 + 9}), (LspPosition{static_cast<uint32_t>(lines / 2 + 1), Utf16Column{0}}));
    b.undo_to_parent();
    b.undo_to_parent();
    EXPECT_EQ(b.len_lines(), lines);
    EXPECT_EQ(b.len_bytes(), 62 * (lines - 1));
}

}  // namespace
}  // namespace nembra::core
