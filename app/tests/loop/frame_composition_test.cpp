/*
 * Checks which cells, cursor position and cursor style a frame gets for a given editor state, and
 * which modal question is drawn in front and answers clicks. A test usually builds a Composer,
 * writes its state directly or types keys through its editor, then composes and compares rows,
 * single cells or the cursor. Both routes change the same state, so a status message has to be set
 * after the typing that would clear it. The question tests set several prompts at once and take
 * them away from the front, looking at the dialog again after each step. Yank expiry is tested on
 * plain buffers, with no editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/run_loop_time.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_dialogs.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/view/draw.hpp"
#include "app/tests/ascii_profile.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/tests/byte_range.hpp"
#include "core/tests/compiled_queries.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::frame_rows;

using nembra::testing::AsciiProfile;

// The editor with one window per text, side by side, the first focused; frames are composed
// from its state directly.
struct Composer {
    // Declared first, so it is set up before the editor is built and outlives it on destruction.
    AsciiProfile ascii;
    Editor editor;
    // The editor's own state, not a copy: a direct write and a typed key act on the same object.
    // It has to stay below editor, because members are initialised in declaration order and this
    // one dereferences editor.state.
    RunLoopState& state = *editor.state;

    // Needs at least one text: the first goes into the startup buffer and each further one is
    // shown as a new buffer. Focus is then put back on leaf 0, and the cursor line highlight is
    // turned off so that background checks see it only where a test asks for it.
    Composer(std::vector<std::string_view> texts, platform::ConsoleSize size) : editor(startup_with(texts.front()), size) {
        for (std::size_t i = 1; i < texts.size(); ++i) editor.show_new_buffer(texts[i]);
        state.focused_leaf = 0;
        state.cursor_line_highlight = false;
    }
    core::Window& window(std::size_t leaf) { return editor.window(leaf); }
    // Composes at the clock's zero point, so a timed highlight stamped RunLoopClockTime{} has age
    // zero and is still shown.
    ComposedFrame compose() { return compose_frame(state, RunLoopClockTime{}); }
};

// The spelling indicator shows its spinner: the buffers have not been checked yet.
TEST(FrameComposition, TwoWindowsWithGutterStatusLineAndCursor) {
    // The size is columns, then rows: of the 5 rows the last is the status line, which leaves 4
    // for text and filler. The text is 3 + 1 + 3 + 1 + 5 = 13 bytes, the "13B" expected there.
    Composer e({"one\ntwo\nthree", "alpha\nbeta"}, {64, 5});
    e.state.buffers[0].path = "/tmp/notes.txt";
    e.state.buffers[0].modified = true;
    e.window(0).cursor.byte = core::ByteOffset{5};  // "two", column 1
    const ComposedFrame f = e.compose();
    EXPECT_EQ(frame_rows(f.frame), (std::vector<std::string>{
                                    "    1 one                       │    1 alpha                    ",
                                    "    2 two                       │    2 beta                     ",
                                    "    3 three                     │      ~                        ",
                                    "      ~                         │      ~                        ",
                                    " NORMAL  [+] L | C | | | f /tmp/notes.txt   2:2  LF  utf-8  13B ",
                                }));
    ASSERT_TRUE(f.cursor);
    // Screen positions count from 0 and the gutter takes 6 columns, so text column 1 lands on x =
    // 6 + 1 = 7 in row 1. The status line counts from 1 and shows the same place as 2:2.
    EXPECT_EQ(*f.cursor, (tui::CursorPosition{7, 1}));
    EXPECT_EQ(f.style, tui::CursorStyle::Block);
}

TEST(FrameComposition, CommandLineIsDrawnInsideTheStatusRowWithTheCursorOnIt) {
    Composer e({"text"}, {30, 4});
    e.editor.type(":wq");
    // Set after the typing, so it is still there when the frame is composed and the open command
    // line has something to win over.
    e.state.status_message = "ignored while the command line is open";
    const ComposedFrame f = e.compose();
    EXPECT_EQ(frame_rows(f.frame).back(), ":wq                           ");
    EXPECT_EQ(f.cursor, (tui::CursorPosition{3, 3}));
    EXPECT_EQ(f.style, tui::CursorStyle::Bar);

    // Esc closes the ":" line before "/" opens a search. The prompt and 40 characters would put
    // the cursor at column 41 of a 30-column screen.
    e.editor.type("\033/" + std::string(40, 'x'));
    EXPECT_EQ(e.compose().cursor, (tui::CursorPosition{29, 3})) << "clamped to the last column";

    e.editor.type("\033:wq");
    const auto rows = frame_rows(e.compose().frame);
    EXPECT_NE(rows[1].find("Write and quit"), std::string::npos) << "the ':' completions sit above the status row";

    e.editor.type("\033");
    // The message is longer than the row, so the expected text is its first 30 characters.
    e.state.status_message = "shown once the command line is closed";  // the keys since cleared the first
    EXPECT_EQ(frame_rows(e.compose().frame).back(), "shown once the command line is");
}

TEST(FrameComposition, RelativeNumbersAndFillerRows) {
    Composer e({"a\nb\nc\nd"}, {16, 7});
    e.state.settings.line_number_mode = LineNumberMode::Relative;
    // Bytes 0 to 3 are "a", a line break, "b" and a line break, so byte 4 starts the third line.
    // The lines above are then 2 and 1 away, the one below 1, and rows 4 and 5 lie past the end of
    // the text.
    e.window(0).cursor.byte = core::ByteOffset{4};  // line "c"
    const auto rows = frame_rows(e.compose().frame);
    EXPECT_EQ(rows[0], "    2 a         ");
    EXPECT_EQ(rows[1], "    1 b         ");
    EXPECT_EQ(rows[2], "    3 c         ") << "the cursor line keeps its absolute number";
    EXPECT_EQ(rows[3], "    1 d         ");
    EXPECT_EQ(rows[4], "      ~         ");
    EXPECT_EQ(rows[5], "      ~         ");
}

// The loop draws each frame over the last one's cells; what comes out is the frame drawn afresh.
TEST(FrameComposition, AFrameDrawnOverTheLastEqualsOneDrawnAfresh) {
    Composer e({"int main() {\n    return 0;\n}\n", "other"}, {40, 6});
    ComposedFrame reused;
    // Draws over whatever the previous step left in reused, then composes the same state into an
    // empty frame. A cell, cursor or style that the second drawing fails to overwrite, such as a
    // closed completion list, shows up as a difference.
    const auto same_as_fresh = [&](const char* step) {
        compose_frame_into(reused, e.state, RunLoopClockTime{});
        const ComposedFrame fresh = e.compose();
        EXPECT_EQ(reused.frame, fresh.frame) << step;
        EXPECT_EQ(reused.cursor, fresh.cursor) << step;
        EXPECT_EQ(reused.style, fresh.style) << step;
    };
    same_as_fresh("first");
    e.editor.type("ixyz");
    same_as_fresh("typed");
    e.editor.type("\033:wq");
    same_as_fresh("command line");
    // Written straight into the state, without a resize event, so the composition itself has to
    // refit the reused frame: 40x6 shrinks to 23x4 here and grows to 50x8 below.
    e.state.screen_size = {23, 4};
    same_as_fresh("smaller");
    e.editor.type("\033");
    e.state.screen_size = {50, 8};
    same_as_fresh("larger");
}

TEST(FrameComposition, ScrollbarOnlyInTheFocusedWindow) {
    Composer e({"1\n2\n3\n4\n5\n6\n7\n8", "1\n2\n3\n4\n5\n6\n7\n8"}, {30, 5});
    const auto rows = frame_rows(e.compose().frame);
    for (std::size_t y = 0; y < 4; ++y) {
        // Column 14 is the last of the left window. Its 4 text rows show half of the 8 lines, so
        // the thumb covers 2 rows and the track the other 2; column 29, the last of the right
        // window, stays blank.
        EXPECT_EQ(rows[y][14], y < 2 ? '#' : '|') << "row " << y;
        EXPECT_EQ(rows[y][29], ' ') << "row " << y;
    }
}

TEST(FrameComposition, TwoWindowsOnOneBufferShareTheYankButOnlyTheFocusedShowsSearchAndCursorLine) {
    Composer e({"abc def"}, {40, 3});
    e.editor.ex("vsp");
    ASSERT_EQ(e.state.focused_leaf, 1u);
    e.state.theme.search_match_background = tui::Color::indexed(3);
    e.state.theme.yank_highlight_background = tui::Color::indexed(5);
    e.state.theme.cursor_line_background = tui::Color::rgb(48, 48, 48);
    e.state.cursor_line_highlight = true;
    e.state.search_matches = {{core::ByteOffset{4}, core::ByteOffset{7}}};
    const core::Buffer& b = e.state.buffers[0];
    // Stamped with the time compose() uses and with the buffer's current id and version, since a
    // highlight whose age, buffer or version no longer fits is dropped.
    e.state.yank_highlight = YankHighlight{{core::byte_range(0, 3)}, RunLoopClockTime{}, std::chrono::milliseconds(200), b.id(), b.version()};
    const tui::Frame f = e.compose().frame;
    auto bg = [&](uint16_t x) { return tui::cell_at(f, x, 0).style.bg; };
    const auto panes = leaf_panes(e.state, e.state, frame_areas(e.state.screen_size).editor);
    ASSERT_EQ(panes.size(), 2u);
    // Skips the 6 gutter columns to the first character. From there +0 is in the yanked "abc", +4
    // is in the matched "def", and +3 is the space between them, which neither covers and where
    // only the cursor line can show.
    const auto left = static_cast<uint16_t>(panes[0].pane.x + 6), right = static_cast<uint16_t>(panes[1].pane.x + 6);
    EXPECT_EQ(bg(left), tui::Color::indexed(5));
    EXPECT_EQ(bg(right), tui::Color::indexed(5));
    EXPECT_NE(bg(left + 4), tui::Color::indexed(3));
    EXPECT_EQ(bg(right + 4), tui::Color::indexed(3));
    EXPECT_FALSE(bg(left + 3)) << "no cursor line in the unfocused pane";
    EXPECT_EQ(bg(right + 3), tui::Color::rgb(48, 48, 48));
}

TEST(FrameComposition, AnOverriddenPlainBufferIsColouredFromItsFirstFrameUnfocused) {
    // The query has to be ready beforehand, because the test looks at the very first frame.
    nembra::testing::compile_queries({core::Language::Rust});
    Composer e({"plain", "fn main() {}"}, {40, 3});
    e.state.theme = build_theme(ThemeId::CatppuccinMocha);
    e.state.buffers[1].path = "/tmp/Notes";
    // Keyed by the file name, not the whole path. Nothing but the composition runs between this
    // and the language check, so composing must apply the override, even to a window without
    // focus.
    e.state.syntax_overrides["Notes"] = core::Language::Rust;
    const tui::Frame f = e.compose().frame;
    EXPECT_EQ(e.state.buffers[1].language(), core::Language::Rust);
    const auto panes = leaf_panes(e.state, e.state, frame_areas(e.state.screen_size).editor);
    const tui::Cell& keyword = tui::cell_at(f, static_cast<uint16_t>(panes[1].pane.x + 6), 0);
    EXPECT_EQ(keyword.symbol, "f");
    EXPECT_EQ(keyword.style.fg, capture_color(e.state.theme, "keyword"));
    // Two missing colours would also compare equal above, so this makes sure there is one.
    EXPECT_TRUE(keyword.style.fg);
}

TEST(FrameComposition, YankHighlightEndsWithItsTimeOrAnEditOrItsBuffer) {
    const RunLoopClockTime t0{};
    const auto yank = YankHighlight{{core::byte_range(0, 3)}, t0, std::chrono::milliseconds(200), core::BufferId{}, 0};
    // Each case changes one thing. The edited, closed and moved cases use an age of 0 ms, so time
    // cannot be why a highlight ends; the first two pin the limit, where 199 ms is kept and
    // exactly 200 ms is over.
    struct Case {
        const char* name;
        std::chrono::milliseconds after;
        bool edit;
        bool close;
        bool moved;  // another buffer now comes before it in the list
        bool kept;
    } cases[] = {{"fresh", std::chrono::milliseconds(199), false, false, false, true},
                 {"expired", std::chrono::milliseconds(200), false, false, false, false},
                 {"edited", std::chrono::milliseconds(0), true, false, false, false},
                 {"closed", std::chrono::milliseconds(0), false, true, false, false},
                 {"moved", std::chrono::milliseconds(0), false, false, true, true}};
    for (const Case& c : cases) {
        std::vector<core::Buffer> buffers;
        buffers.push_back(core::buffer_from_text("yanked"));
        std::optional<YankHighlight> y = yank;
        y->buffer_id = buffers[0].id();
        y->buffer_version = buffers[0].version();
        // Inserted after the id was recorded, so the yanked buffer now sits at index 1 and has to
        // be found by its id, not by its position.
        if (c.moved) buffers.insert(buffers.begin(), core::buffer_from_text("other"));
        if (c.edit) buffers[0].replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
        if (c.close) buffers.clear();
        expire_yank_highlight(y, buffers, t0 + c.after);
        EXPECT_EQ(y.has_value(), c.kept) << c.name;
    }
}

TEST(ModalQuestions, StackInDrawingOrderAndTheFrontOneIsDrawnAndClicked) {
    Composer e({"text"}, {80, 20});
    e.state.buffers[0].path = "/tmp/a.txt";
    e.state.unsaved_quit_question = UnsavedQuitPrompt{e.state.buffers[0].id(), e.window(0).id};
    // The numbers after the path reappear in the dialog as hunk 1 of 2, old range 3,1 and new
    // range 3,2.
    e.state.discard_hunk_prompt = DiscardHunkPrompt{"/tmp/a.txt", 1, 2, 3, 1, 3, 2, e.state.buffers[0].id(), 0, nullptr, {}, 0};
    e.state.overwrite_config_prompt = std::filesystem::path("/tmp/config \"x\".toml");
    // Must match the Composer's size: the hint slots worked out from it are looked up in the
    // composed frame's cells.
    const Rect screen{0, 0, 80, 20};

    auto check_front = [&](ModalQuestion expected, std::string_view title) {
        ASSERT_EQ(front_modal_question(e.state), expected);
        const ComposedFrame f = e.compose();
        EXPECT_FALSE(f.cursor) << "a question hides the cursor";
        const auto dialog = modal_question_dialog(e.state, expected);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title, title);
        // The front dialog's key hints are the ones on screen, and a click on one gives its key.
        const auto slots = dialog_hint_slots(screen, *dialog);
        ASSERT_FALSE(slots.empty());
        for (const KeyHintSlot& s : slots) {
            std::string drawn;
            for (uint16_t x = s.key_start; x < s.key_end; ++x) drawn += tui::cell_at(f.frame, x, s.row).symbol;
            EXPECT_NE(drawn.find(dialog->hints[s.hint].key), std::string::npos) << title;
        }
        // The lookup that finds the front dialog from the state must agree with the one that is
        // handed the dialog.
        const auto key = front_dialog_hint_key_at(e.state, screen, slots.front().key_start, slots.front().row);
        ASSERT_TRUE(key);
        EXPECT_EQ(key, dialog_hint_key_at(screen, *dialog, slots.front().key_start, slots.front().row));
    };

    // Listed from back to front, so the last entry is the front one. The order belongs to the
    // kinds of question, not to when they were set: the quit question was set first but comes
    // second.
    EXPECT_EQ(pending_questions(e.state), (std::vector<ModalQuestion>{ModalQuestion::DiscardHunk,
                                                                     ModalQuestion::UnsavedQuit,
                                                                     ModalQuestion::OverwriteConfig}));
    check_front(ModalQuestion::OverwriteConfig, "Overwrite configuration");
    // Quotes inside the path are shown as they are, not escaped.
    EXPECT_EQ(modal_question_dialog(e.state, ModalQuestion::OverwriteConfig)->body.front(),
              "Replace \"/tmp/config \"x\".toml\"?");

    ExternalChangeQuestion question;
    question.snapshot = DiskSnapshot::missing("/tmp/a.txt");
    question.buffer_id = e.state.buffers[0].id();
    e.state.external_change_prompts->push_back(std::move(question));
    ASSERT_EQ(pending_questions(e.state).size(), 4u);
    check_front(ModalQuestion::ExternalChange, "File deleted on disk");

    e.state.external_change_prompts->clear();
    e.state.overwrite_config_prompt.reset();
    check_front(ModalQuestion::UnsavedQuit, "Unsaved changes");
    EXPECT_EQ(modal_question_dialog(e.state, ModalQuestion::UnsavedQuit)->body,
              std::vector<std::string>{"\"/tmp/a.txt\" has unsaved changes"});

    e.state.unsaved_quit_question.reset();
    check_front(ModalQuestion::DiscardHunk, "Discard Git hunk");
    EXPECT_EQ(modal_question_dialog(e.state, ModalQuestion::DiscardHunk)->body[1], "Hunk 1/2: -3,1 +3,2");

    // With the last question gone, a click in the middle of the screen finds no hint and the text
    // cursor comes back.
    e.state.discard_hunk_prompt.reset();
    EXPECT_EQ(front_modal_question(e.state), ModalQuestion::None);
    EXPECT_FALSE(front_dialog_hint_key_at(e.state, screen, 40, 10));
    EXPECT_TRUE(e.compose().cursor);
}

TEST(ModalQuestions, AiSuggestionAndCopilotPromptOnlyWhenNothingElseAsks) {
    Composer e({"text"}, {80, 20});
    e.state.copilot_prompt = CopilotPromptDialog{"Sign in?", {"Yes", "Later", "Never"}, std::int64_t{5}, 1};
    ASSERT_EQ(pending_questions(e.state), std::vector<ModalQuestion>{ModalQuestion::CopilotPrompt});
    const Dialog copilot = *modal_question_dialog(e.state, ModalQuestion::CopilotPrompt);
    std::vector<std::string> keys;
    for (const KeyHint& h : copilot.hints) keys.push_back(h.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3", "Esc"}));
    EXPECT_EQ(copilot.selected_hint, 1u);

    e.state.ai_text_action = ai_text_state::AwaitingReview{"Fixed text", {}, AiTextAction::GrammarCorrection};
    EXPECT_EQ(pending_questions(e.state), std::vector<ModalQuestion>{ModalQuestion::AiSuggestion})
        << "the suggestion under review holds the Copilot prompt back";
    // Unlike the stacking questions, the suggestion leaves the list altogether while another
    // question is pending.
    e.state.unsaved_quit_question = UnsavedQuitPrompt{e.state.buffers[0].id(), e.window(0).id};
    EXPECT_EQ(pending_questions(e.state), std::vector<ModalQuestion>{ModalQuestion::UnsavedQuit});
    EXPECT_FALSE(e.compose().cursor);

    // Characters, not bytes, count towards the preview's limit.
    const std::string exact = "\u00e9" + std::string(8191, 'a');
    auto preview = [](std::string text) {
        return render_ai_suggestion_preview(
                   ai_text_state::AwaitingReview{std::move(text), {}, AiTextAction::ClaritySuggestion})
            ->body;
    };
    // One two-byte character and 8191 single-byte ones make 8192 characters in 8193 bytes, and
    // they pass whole. One more character cuts the preview back to those 8192 and adds the marker
    // line; an empty suggestion still gives a line, a single space.
    EXPECT_EQ(preview(exact), std::vector<std::string>{exact});
    EXPECT_EQ(preview(exact + "b"), (std::vector<std::string>{exact, "... preview truncated ..."}));
    EXPECT_EQ(preview(""), std::vector<std::string>{" "});
}

TEST(FrameComposition, TinyTerminalsClipWithoutFaults) {
    const platform::ConsoleSize sizes[] = {{0, 0}, {1, 1}, {0, 5}, {5, 0}, {3, 2}, {12, 1}, {2, 12}, {7, 3}};
    for (const auto size : sizes) {
        Composer e({"some text\nmore", "x"}, size);
        // Byte 12 is on the second line, column 2, which several of these sizes cannot show, so
        // the frame may have no cursor here; if it has one, it must lie on the screen.
        e.window(0).cursor.byte = core::ByteOffset{12};
        e.state.status_message = "a long status message";
        ComposedFrame f = e.compose();
        EXPECT_EQ(f.frame.width, size.columns);
        EXPECT_EQ(f.frame.height, size.rows);
        if (f.cursor) {
            EXPECT_LT(f.cursor->x, size.columns);
            EXPECT_LT(f.cursor->y, size.rows);
        }
        e.editor.type(":set");
        // The question hides the cursor even though the command line is open beneath it.
        e.state.unsaved_quit_question = UnsavedQuitPrompt{e.state.buffers[0].id(), e.window(0).id};
        f = e.compose();
        EXPECT_FALSE(f.cursor);
        e.state.unsaved_quit_question.reset();
        f = e.compose();
        // An open command line owns the last row, so a screen with at least one cell must show its
        // cursor there. Without columns or rows there is no cell to put it on.
        if (size.columns > 0 && size.rows > 0) {
            ASSERT_TRUE(f.cursor) << size.columns << "x" << size.rows;
            EXPECT_LT(f.cursor->x, size.columns);
            EXPECT_EQ(f.cursor->y, size.rows - 1);
        } else {
            EXPECT_FALSE(f.cursor);
        }
    }
}

}  // namespace
}  // namespace nembra::app
