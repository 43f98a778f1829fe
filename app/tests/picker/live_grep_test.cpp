/*
 * Checks the live grep picker first on its own and then inside a running editor. The early tests
 * build a LiveGrep and feed it worker messages, keys or rows by hand, which fixes the order of
 * events that a real search would leave to timing. A generation number ties messages to the search
 * that asked for them, and every change of pattern or option raises it. The last two tests search
 * real files and take turns until both the search and the preview have finished, because either
 * can arrive later than the key that caused it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/src/picker/live_grep.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "platform/src/file_create.hpp"

#include "app/src/formatting/formatter_run.hpp"
#include "app/src/installs/install_job.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using Message = core::PickerWorkerMessage<core::GrepMatch>;

KeyEvent key(KeyCode code, std::uint8_t modifiers = 0) { return KeyEvent::key(code, modifiers); }
KeyEvent ctrl(char32_t c) { return KeyEvent::chr(c, modifier::Control); }

// A match on the one-character line "x", covering bytes 0 to 1. Only the path and the line number
// matter to the tests that use it.
core::GrepMatch match(std::string path, std::uint64_t line) { return core::GrepMatch{std::move(path), "x", line, 0, 1}; }

// Asks for the largest possible count to get every row, in the order the picker shows them, so
// that tests can check arrival order.
std::vector<std::string> row_texts(const LiveGrep& grep) {
    std::vector<std::string> out;
    for (const GrepRow* r : core::picker_shown_entries(grep.picker, 0, SIZE_MAX)) out.push_back(r->row_text);
    return out;
}

TEST(LiveGrep, DrainKeepsArrivalOrderDropsOtherGenerationsAndEndsWithTheStatus) {
    LiveGrep grep = new_live_grep("/p", {});
    grep.generation = 3;
    // Eight slots hold the four messages below, so each try_send succeeds although nothing reads
    // until the drain.
    auto [tx, rx] = platform::make_bounded_channel<Message>(8);
    grep.worker = core::PickerWorkerHandle<core::GrepMatch>{std::move(rx), std::make_shared<core::CancelFlag>()};
    // Generation 2 belongs to a search that has since been replaced, so this match must not appear
    // among the results of generation 3.
    ASSERT_TRUE(tx.try_send(core::PickerBatch<core::GrepMatch>{2, {match("/p/old", 1)}}));
    ASSERT_TRUE(tx.try_send(core::PickerBatch<core::GrepMatch>{3, {match("/p/b", 9), match("/elsewhere/a", 2)}}));
    ASSERT_TRUE(tx.try_send(core::PickerDone{3, 1}));
    // Sent after the end message: the drain stops at PickerDone and lets the worker go, so this
    // row is not taken even though its generation is right.
    ASSERT_TRUE(tx.try_send(core::PickerBatch<core::GrepMatch>{3, {match("/p/late", 1)}}));
    drain_live_grep_results(grep);
    // A path under the root /p is shown relative to it, so /p/b becomes b, while one outside the
    // root keeps its full path. The rows stay in the order sent and are not sorted.
    EXPECT_EQ(row_texts(grep), (std::vector<std::string>{"b:9: x", "/elsewhere/a:2: x"}));
    EXPECT_EQ(grep.status, core::SearchStatus(core::SearchDone{1}));
    EXPECT_FALSE(grep.worker) << "the ended job is let go";

    // A worker that vanishes without a last word.
    grep.worker = core::PickerWorkerHandle<core::GrepMatch>{platform::make_bounded_channel<Message>(8).second,
                                                             std::make_shared<core::CancelFlag>()};
    drain_live_grep_results(grep);
    EXPECT_EQ(grep.status, core::SearchStatus(core::SearchFailed{"live-grep worker stopped unexpectedly"}));
}

TEST(LiveGrep, PreviewSplitWidthsAndSteps) {
    struct Case {
        std::uint16_t ratio;
        std::uint16_t width;
    };
    // The ratio is in thousandths of the width: 400 of 79 is 31.6, rounded to 32, and 150 is
    // 11.85, rounded to 12. Both sides keep at least 8 columns, so 0 gives 8 and 1000 gives 79 - 8
    // = 71.
    for (const Case c : {Case{400, 32}, Case{0, 8}, Case{1000, 71}, Case{100, 8}, Case{150, 12}})
        EXPECT_EQ(grep_list_width(c.ratio, 79), c.width) << c.ratio;

    LiveGrep grep = new_live_grep("/p", {});
    const core::Rect area{0, 0, 80, 24};
    std::vector<std::uint16_t> seen;
    while (adjust_grep_preview_split(grep, area, core::Direction::Left)) seen.push_back(grep.preview_split);
    // The split starts at 400 and moves by 50 each time. At 100 the list has 8 of the 80 columns,
    // its minimum, so the next step returns false and ends the loop.
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{350, 300, 250, 200, 150, 100}));
    EXPECT_FALSE(adjust_grep_preview_split(grep, area, core::Direction::Up));
    // Sixteen columns are just the two minimums of 8, which leaves the divider nowhere to go.
    EXPECT_FALSE(adjust_grep_preview_split(grep, core::Rect{0, 0, 16, 24}, core::Direction::Right)) << "too narrow";
}

TEST(LiveGrep, KeysEditThePatternToggleOptionsAndMove) {
    // The root does not exist and nothing here drains the worker, so the only rows in this test
    // are those appended by hand below.
    LiveGrep grep = new_live_grep("/nonexistent-root", {});
    handle_live_grep_key(grep, KeyEvent::chr(U'a'), 1);
    EXPECT_EQ(grep.picker.query(), "a");
    EXPECT_EQ(grep.generation, 1u);
    EXPECT_EQ(grep.status, core::SearchStatus(core::SearchSearching{}));
    for (char32_t c : {U's', U'e', U'g', U'r'}) handle_live_grep_key(grep, ctrl(c), 1);
    EXPECT_EQ(grep.options, (core::GrepOptions{true, true, true, false}));
    // The first letter made generation 1, and the four Ctrl keys add one each.
    EXPECT_EQ(grep.generation, 5u) << "each switch starts the search again";
    for (char32_t c : {U'j', U'k', U'n', U'p'}) handle_live_grep_key(grep, ctrl(c), 1);
    EXPECT_EQ(grep.options, (core::GrepOptions{true, true, true, false})) << "moves never toggle";

    // Two rows are enough to test the ends of the list: End goes to position 1, and Down from
    // there must stay.
    core::picker_append_grep_batch(grep.picker, {make_grep_row(match("/r/a", 1), "/r"), make_grep_row(match("/r/b", 2), "/r")});
    handle_live_grep_key(grep, key(KeyCode::End), 1);
    EXPECT_EQ(grep.picker.selected_position(), 1u);
    handle_live_grep_key(grep, key(KeyCode::Down), 1);
    EXPECT_EQ(grep.picker.selected_position(), 1u) << "moves clamp";

    // Removing the last letter leaves no pattern to search for, so the rows are cleared, the
    // worker is dropped and the status goes back to idle.
    handle_live_grep_key(grep, key(KeyCode::Backspace), 1);
    EXPECT_EQ(grep.picker.query(), "");
    EXPECT_EQ(grep.status, core::SearchStatus(core::SearchIdle{}));
    EXPECT_TRUE(row_texts(grep).empty());
    EXPECT_FALSE(grep.worker);
    // closed and open are separate answers: the picker goes away either way, and open is filled
    // only when a row was chosen.
    const LiveGrepKeyResult enter = handle_live_grep_key(grep, key(KeyCode::Enter), 1);
    EXPECT_TRUE(enter.closed);
    EXPECT_FALSE(enter.open) << "Enter without rows opens nothing";
}

// Joins the symbols of one screen row. Symbols such as │ take several bytes, so a position in the
// string equals a column only while everything before it is ASCII; tests that need an exact column
// read the cell instead.
std::string frame_row(const tui::Frame& frame, std::uint16_t y) {
    std::string out;
    for (std::uint16_t x = 0; x < frame.width; ++x) out += tui::cell_at(frame, x, y).symbol;
    return out;
}

TEST(LiveGrep, DrawsHeaderListAndPreviewPlaceholders) {
    const Theme theme;
    LiveGrep grep = new_live_grep("/very/long/search/root/that/does/not/fit/into/the/header/row/of/this/narrow/frame", {});
    tui::Frame frame = tui::new_frame(40, 10);
    render_live_grep(frame, core::Rect{0, 0, 40, 10}, grep, theme, 4);
    // The label takes 14 of the 40 columns and the ellipsis one, which leaves 25 for the end of
    // the path.
    EXPECT_EQ(frame_row(frame, 1), " Search root: …/row/of/this/narrow/frame") << "the root keeps its tail";
    EXPECT_NE(frame_row(frame, 2).find("^s"), std::string::npos);
    EXPECT_NE(frame_row(frame, 3).find("│(no match selected)"), std::string::npos) << frame_row(frame, 3);

    // Bytes 6 to 11 of "key = value" are the word "value". The row is drawn two columns in, so the
    // bold cells begin at column 8 and column 7 is still plain.
    core::picker_append_grep_batch(grep.picker, {make_grep_row(core::GrepMatch{grep.root.string() + "/a.txt", "key = value", 7, 6, 11}, grep.root)});
    // The request is never answered. That one is pending is enough for the pane to say it is
    // loading, and once it is reset with no preview received the same pane reports a failure.
    grep.preview_request = GrepPreviewRequest{"/x", platform::make_channel<core::FilePreview>().second};
    frame = tui::new_frame(80, 10);
    render_live_grep(frame, core::Rect{0, 0, 80, 10}, grep, theme, 4);
    const std::string path_row = frame_row(frame, 3);
    EXPECT_EQ(tui::cell_at(frame, 2, 3).symbol, " ") << "a blank between the icon and the path";
    EXPECT_NE(path_row.find("a.txt:7"), std::string::npos);
    EXPECT_EQ(tui::cell_at(frame, 32, 3).symbol, "│") << "a 400 per mille list is 32 columns wide at 80";
    EXPECT_NE(path_row.find("│(loading preview...)"), std::string::npos);
    EXPECT_EQ(frame_row(frame, 4).substr(0, 13), "  key = value");
    EXPECT_TRUE(tui::cell_at(frame, 8, 4).style.bold) << "the match is drawn bold";
    EXPECT_FALSE(tui::cell_at(frame, 7, 4).style.bold);
    grep.preview_request.reset();
    frame = tui::new_frame(80, 10);
    render_live_grep(frame, core::Rect{0, 0, 80, 10}, grep, theme, 4);
    EXPECT_NE(frame_row(frame, 3).find("│(could not load preview)"), std::string::npos);
}

// A project to search; the editor starts on its first file.
struct Project {
    fs::path root;
    Project() {
        // The name holds only the process number, so two tests of one process share it. They run
        // one after the other, and each starts by clearing the directory.
        root = fs::temp_directory_path() / ("nembra-live-grep-" + std::to_string(platform::current_process_id()));
        fs::remove_all(root);
        fs::create_directories(root / "src");
        std::ofstream(root / "start.txt") << "nothing\n";
        std::ofstream(root / "src/deep.c") << "int a;\n\n    int needle = 1;\nint b;\n";
    }
    ~Project() { fs::remove_all(root); }
    // The editor's start as the program makes it on the first file.
    RunLoopStartup startup() const {
        // Loads start.txt, which does not contain the pattern, so the file opened by the picker
        // cannot be mistaken for the one shown at the start.
        RunLoopStartup out = startup_with("");
        auto buffer = core::load_buffer_from_path(root / "start.txt");
        EXPECT_TRUE(buffer);
        if (buffer) out.buffer = std::move(*buffer);
        out.launch_directory = out.start_directory = out.root = root;
        return out;
    }
};

TEST(LiveGrep, OpensFromSpaceGSearchesAndOpensTheMatchAtItsLine) {
    Project project;
    Editor editor(project.startup(), {80, 24});
    // Set before the picker opens, because opening copies the remembered pattern and searches for
    // it. Capitals still find the lower-case "needle" with the default options.
    editor.state->surfaces.grep_memory->query = "NEEDLE";
    editor.type(" g");
    ASSERT_EQ(editor.state->mode, Mode::Grep);
    // Refers into the open picker, so it must not be used after the Enter below closes it.
    const LiveGrep& grep = *editor.state->surfaces.live_grep;
    EXPECT_EQ(grep.root, project.root) << "the directory of the focused file";
    EXPECT_EQ(grep.picker.query(), "NEEDLE") << "the remembered pattern searches at once";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waiting for the search alone is not enough: the preview of the selected match is loaded
    // separately, and the checks below need it on the screen.
    while ((!std::holds_alternative<core::SearchDone>(grep.status) || grep.preview_request) &&
           std::chrono::steady_clock::now() < deadline) {
        editor.turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    editor.turn();
    EXPECT_NE(editor.screen().find("src/deep.c:3"), std::string::npos) << editor.screen();
    EXPECT_NE(editor.row(4).find("int needle = 1;"), std::string::npos) << "the line under its path";
    EXPECT_NE(editor.row(5).find("  3      int needle"), std::string::npos) << "the preview at the line";

    editor.feed({KeyEvent::chr(U'H', modifier::Control | modifier::Shift)});
    // One step of 50 from the initial 400, written to the memory so that the next opening uses it
    // too.
    EXPECT_EQ(editor.state->surfaces.grep_memory->preview_split, 350) << "a resize binding moves the split";
    EXPECT_EQ(editor.state->surfaces.live_grep->picker.query(), "NEEDLE") << "and does not reach the query";

    editor.feed({key(KeyCode::Enter)});
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    const core::Window& window = *core::layout_leaves(editor.state->layout)[editor.state->focused_leaf];
    const core::Buffer& opened = *buffer_shown(*editor.state, window);
    EXPECT_EQ(opened.path, project.root / "src/deep.c");
    EXPECT_EQ(core::cursor_line_col(window.cursor, opened).line, core::LineIndex{2}) << "line 3, counted from 0";
}

TEST(LiveGrep, PreviewMarksAMatchPastTheFirst64KiB) {
    Project project;
    std::string big = "first\nsecond\nneedle near the top\n";
    for (int i = 4; i < 9'000; ++i) big += "filler line " + std::to_string(i) + "\n";
    big += "the needle far down\nafter it\n";
    // Guards the premise of the test: if the limit grew or the filler shrank, the far match could
    // fall inside the first part of the file and the test would prove nothing.
    ASSERT_GT(big.size(), core::kFilePreviewLimit * 2);
    std::ofstream(project.root / "big.txt") << big;
    Editor editor(project.startup(), {80, 24});
    // The pattern is a regular expression whose two branches match one line near the top and one
    // near the end, giving exactly two rows.
    editor.state->surfaces.grep_memory->query = "needle (near|far)";
    editor.type(" g");
    const LiveGrep& grep = *editor.state->surfaces.live_grep;
    const auto settle = [&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A turn runs before the condition is looked at. After an arrow key the search is still
        // marked done and the new preview may not have been requested yet, so testing first could
        // end the wait at once.
        do {
            editor.turn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((!std::holds_alternative<core::SearchDone>(grep.status) || grep.preview_request) &&
                 std::chrono::steady_clock::now() < deadline);
        editor.turn();
    };
    // Whether the preview shows `line` (its number, a blank, its text) with a bold match on it;
    // nothing when no preview row shows it.
    const auto marked = [&](const std::string& line) -> std::optional<bool> {
        const tui::Frame& frame = *editor.terminal.last_frame();
        for (std::uint16_t y = 0; y < frame.height; ++y) {
            std::uint16_t x = 0;
            while (x < frame.width && tui::cell_at(frame, x, y).symbol != "│") ++x;
            std::string pane;
            bool bold = false;
            // Starts after the first divider of the row, so bold text in the list on the left does
            // not count. On a row without a divider x reaches the width, the pane stays empty and
            // nothing matches.
            for (std::uint16_t cx = x + 1; cx < frame.width; ++cx) {
                pane += tui::cell_at(frame, cx, y).symbol;
                bold = bold || tui::cell_at(frame, cx, y).style.bold;
            }
            if (pane.starts_with(line)) return bold;
        }
        return std::nullopt;
    };
    settle();
    ASSERT_EQ(row_texts(grep).size(), 2u) << editor.screen();
    EXPECT_EQ(marked("  3  needle near the top"), true) << editor.screen();

    editor.feed({key(KeyCode::Down)});
    settle();
    // The preview has to show lines from far beyond the first 64 KiB while keeping the file's own
    // numbering, so the match must be labelled 9000.
    EXPECT_EQ(marked("9000 the needle far down"), true) << editor.screen();
    EXPECT_EQ(marked("8999 filler line 8999"), false) << "the line before it, not marked";

    // Going back checks that the preview follows the selection to the top of the same file and
    // does not stay at the far part.
    editor.feed({key(KeyCode::Up)});
    settle();
    EXPECT_EQ(marked("  3  needle near the top"), true) << editor.screen();
}

}  // namespace
}  // namespace nembra::app
