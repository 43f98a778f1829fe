// Several windows on one buffer: an edit in one keeps every other window's cursor, view and
// selection on the text they showed, valid for the next key.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/editor/edit_following.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// A window's cursor as plain numbers, as the tables write it.
struct Pos {
    std::uint64_t line = 0;
    std::uint64_t col = 0;
    friend bool operator==(const Pos&, const Pos&) = default;
};

Pos line_col(Editor& editor, const core::Window& window) {
    const core::LineCol at = core::cursor_line_col(window.cursor, *buffer_shown(*editor.state, window));
    return {at.line.value(), at.col.value()};
}

TEST(WindowsOnOneBuffer, AnEditInOneWindowMovesTheOthersWithTheirText) {
    struct Case {
        std::string_view name;
        std::string_view text;
        std::string_view before_split;  // in the window that stays above
        std::string_view below;         // typed in the new window below it
        Pos above;                      // where the window above then stands
    };
    const Case cases[] = {
        {"the last line deleted under it", "one\ntwo\nthree", "G", "dd", {1, 0}},
        {"a byte typed before a two-byte character", "one\ncafé au lait\n", "2Gfél", "ggix<Esc>", {1, 4}},
        {"lines opened above it", "one\ntwo\nthree\n", "3G", "ggOa<CR>b<Esc>", {4, 0}},
        {"a substitution widens its line", "one\na a X\n", "2G$", ":%s/a/bb/g<CR>", {1, 6}},
        {"a substitution of the lines around it", "one a\ntwo X\nthree a\n", "2G$", ":%s/a/bb/g<CR>", {1, 4}},
        {"its lines joined", "one\ntwo\nthree\n", "3Gl", "ggJJ", {0, 9}},
        {"undo of a paste above it", "one\ntwo\n", "2G", "ggyyPPu", {2, 0}},
        {"the lines above it deleted", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", "12G", "gg3dd", {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor(c.text);
        editor.keys(c.before_split);
        editor.ex("sp");
        ASSERT_EQ(editor.state->focused_leaf, 1u);
        editor.keys(c.below);
        editor.keys("<C-k>");
        ASSERT_EQ(editor.state->focused_leaf, 0u);
        const core::Window& above = editor.focused();
        EXPECT_EQ(line_col(editor, above), c.above);
        EXPECT_LE(above.viewport_scroll_top, core::LineIndex{c.above.line});
        // The next keys work on the window: a move and an edit where it stands.
        editor.keys("lhx");
        EXPECT_EQ(line_col(editor, editor.focused()).line, c.above.line);
    }
}

// The places kept between looks are those of the windows shown now: a closed window's place is
// forgotten, and the others' stay as their keys left them.
TEST(WindowsOnOneBuffer, TheLookKeepsThePlacesOfTheWindowsShownAndNoOthers) {
    Editor editor("one\ntwo\nthree\n");
    editor.ex("sp");
    editor.ex("sp");
    editor.keys("j");
    const auto& places = editor.state->edit_following->windows;
    const auto ids = [&] {
        std::vector<core::WindowId> shown;
        core::for_each_window(editor.state->layout, [&](const core::Window& w) { shown.push_back(w.id); });
        return shown;
    };
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places.at(editor.focused().id).cursor, editor.focused().cursor.byte);
    editor.ex("q");
    editor.keys("j");
    ASSERT_EQ(places.size(), 2u);
    for (core::WindowId id : ids()) EXPECT_TRUE(places.contains(id));
    EXPECT_EQ(places.at(editor.focused().id).cursor, editor.focused().cursor.byte);
}

// A substitution over a text too large for the change log to hold is one change the other
// window cannot follow edit by edit: it keeps its line and column.
TEST(WindowsOnOneBuffer, AWholeBufferSubstitutionTooLargeToLogKeepsTheOthersOnTheirLines) {
    std::string text;
    for (int i = 0; i < 200'000; ++i) text += "line " + std::to_string(i) + " with a word here\n";
    ASSERT_GT(text.size(), core::kMaxLoggedBytes);
    Editor editor(text);
    editor.keys("100000G5l");
    editor.ex("sp");
    editor.ex("%s/word/WORD/g");
    EXPECT_EQ(editor.state->status_message.value_or(""), "200000 substitutions on 200000 lines");
    editor.keys("<C-k>");
    const core::Window& above = editor.focused();
    EXPECT_EQ(line_col(editor, above), (Pos{99'999, 5}));
    EXPECT_LE(above.viewport_scroll_top, core::LineIndex{99'999});
    editor.keys("x");
    EXPECT_EQ(buffer_shown(*editor.state, above)->line_text(core::LineIndex{99'999}), "line 9999 with a WORD here");
}

TEST(WindowsOnOneBuffer, TheViewOfAnotherWindowKeepsItsTopLineWhenLinesAboveItGo) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    Editor editor(text);
    editor.keys("20G");
    editor.ex("sp");
    editor.window(0).viewport_scroll_top = core::LineIndex{17};
    editor.keys("gg2dd");
    EXPECT_EQ(editor.window(0).viewport_scroll_top, core::LineIndex{15});
    EXPECT_EQ(editor.buffer().line_text(core::LineIndex{15}), "line 17");
    EXPECT_EQ(line_col(editor, editor.window(0)).line, 17u);
}

TEST(WindowsOnOneBuffer, AVisualSelectionInAnotherWindowStaysOnItsText) {
    Editor editor("one\ntwo three\n");
    editor.ex("sp");
    editor.keys("2Gwvl");  // "th" selected in the window below
    const core::ByteOffset anchor = *editor.state->visual.anchor;
    // A change that lands while the selection is open, made without the keys (a worker's
    // result): the selection and the cursor move with their text.
    editor.buffer().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "zé ");
    editor.turn();
    EXPECT_EQ(*editor.state->visual.anchor, anchor + 4);
    EXPECT_EQ(editor.focused().cursor.byte, anchor + 5);
    editor.keys("d");
    EXPECT_EQ(editor.text(), "zé one\ntwo ree\n");
}

// Random edits in random windows over a text of multi-byte characters, graphemes of several
// code points and CR LF endings; after each, every window and the Visual anchor stand on a
// grapheme of the text, and a window whose line the edit did not touch keeps its text and
// column.
TEST(WindowsOnOneBuffer, RandomEditsKeepEveryWindowValid) {
    const std::vector<std::string> pieces = {"a",  "é",  "e\u0301", "中文", "👩\u200d💻", "\u200d", "\u0301",
                                             "\n", "\r\n", "\r",    " ",   "x\ty",     "🇫🇷",   ""};
    std::mt19937 random(64);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto piece_text = [&](std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) out += pieces[pick(pieces.size())];
        return out;
    };

    EditorState editor;
    editor.buffers.push_back(core::buffer_from_text("héllo 中文\r\nwörld 👩\u200d💻\r\nlast e\u0301\r\n"));
    editor.buffers.push_back(core::buffer_from_text("other\n"));
    const core::BufferId shared = editor.buffers[0].id();
    std::vector<core::Layout> leaves;
    for (int i = 0; i < 4; ++i) leaves.push_back(core::Layout::leaf(core::make_window(shared)));
    leaves.push_back(core::Layout::leaf(core::make_window(editor.buffers[1].id())));
    editor.layout = core::Layout::split(core::SplitDirection::Horizontal, std::move(leaves), {1, 1, 1, 1, 1});
    core::Buffer& buffer = editor.buffers[0];

    // Where a window rests, and where an edit may start or end: a grapheme start or a line's end.
    auto random_place = [&] {
        core::Cursor cursor;
        core::place_cursor_normal(cursor, buffer, core::ByteOffset{pick(buffer.len_bytes() + 1)});
        return cursor.byte;
    };
    auto edit_place = [&] {
        const core::ByteOffset byte = buffer.floor_char_boundary(core::ByteOffset{pick(buffer.len_bytes() + 1)});
        auto [line, col] = buffer.byte_to_line_col(core::ByteOffset{byte});
        if (col > core::GraphemeColumn{0} && buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{col}) > core::ByteOffset{byte}) --col;
        return buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{col});
    };
    auto on_grapheme = [&](std::uint64_t byte) {
        if (byte > buffer.len_bytes() || buffer.floor_char_boundary(core::ByteOffset{byte}) != core::ByteOffset{byte}) return false;
        const auto [line, col] = buffer.byte_to_line_col(core::ByteOffset{byte});
        return buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{col}) == core::ByteOffset{byte};
    };

    follow_edits(editor, EditsBy::Key);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        auto windows = core::layout_leaves(editor.layout);
        editor.focused_leaf = pick(4);
        core::Window& typing = *windows[editor.focused_leaf];
        editor.mode = pick(4) == 0 ? Mode::Visual : Mode::Normal;
        editor.visual.anchor.reset();
        if (editor.mode == Mode::Visual) editor.visual.anchor = random_place();
        // Other windows move between edits; the look after the moves sees them where they are.
        for (int i = 0; i < 4; ++i)
            if (pick(3) == 0) core::place_cursor_normal(windows[i]->cursor, buffer, random_place());
        follow_edits(editor, EditsBy::Key);

        // Each window's line, for the windows whose line the edit leaves alone.
        struct Before {
            std::uint64_t line_start, line_end;
            std::string line;
            core::LineCol at;
        };
        std::vector<Before> before;
        for (int i = 0; i < 4; ++i) {
            const core::LineCol at = core::cursor_line_col(windows[i]->cursor, buffer);
            const core::ByteOffset start = buffer.line_to_byte(at.line);
            before.push_back({start.value(), buffer.line_to_byte(at.line + 1).value(), buffer.line_text(at.line), at});
        }

        core::ByteOffset start = edit_place();
        core::ByteOffset end = start;
        bool ranged = false;
        switch (pick(6)) {
            case 0:
            case 1: buffer.replace_text_range(start, start, piece_text(1 + pick(3))); ranged = true; break;
            case 2: {
                end = std::max(start, edit_place());
                buffer.replace_text_range(start, end, "");
                ranged = true;
                break;
            }
            case 3: {
                end = std::max(start, edit_place());
                buffer.replace_text_range(start, end, piece_text(pick(3)));
                ranged = true;
                break;
            }
            case 4: (void)(pick(2) ? buffer.undo_to_parent() : buffer.redo_to_newest_child()); break;
            default: buffer.replace_contents(piece_text(pick(40))); break;
        }
        if (buffer.len_bytes() < 8) {
            buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "ab\ncd\r\n" + piece_text(4));
            ranged = false;
        }
        core::place_cursor_normal(typing.cursor, buffer, std::min(start, buffer.end_byte()));
        const bool by_key = pick(4) != 0;
        follow_edits(editor, by_key ? EditsBy::Key : EditsBy::Workers);

        for (int i = 0; i < 4; ++i) {
            const core::Window& w = *windows[i];
            ASSERT_TRUE(on_grapheme(w.cursor.byte.value())) << "window " << i << " at " << w.cursor.byte.value();
            const core::LineCol at = core::cursor_line_col(w.cursor, buffer);
            EXPECT_LE(at.col, buffer.line_len_graphemes(at.line)) << "window " << i;
            ASSERT_LT(w.viewport_scroll_top, buffer.end_line()) << "window " << i;
            if (!ranged || i == static_cast<int>(editor.focused_leaf)) continue;
            // An edit wholly after the window's line, or ending before the line starts, leaves
            // the line and the window's column as they were.
            const Before& b = before[i];
            const bool after_line = start > core::ByteOffset{b.line_end};
            const bool before_line = end < core::ByteOffset{b.line_start};
            if (!after_line && !before_line) continue;
            EXPECT_EQ(buffer.line_text(at.line), b.line) << "window " << i;
            EXPECT_EQ(at.col, b.at.col) << "window " << i;
        }
        if (editor.visual.anchor) {
            ASSERT_TRUE(on_grapheme(editor.visual.anchor->value()));
        }
        buffer.check_invariants();
    }
}

}  // namespace
}  // namespace nembra::app
