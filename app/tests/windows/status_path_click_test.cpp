#include "app/src/windows/status_path_click.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/src/editor/frame_areas.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/motion.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

RunLoopStartup startup_at(std::optional<std::filesystem::path> path) {
    RunLoopStartup startup = startup_with("one\ntwo\n");
    startup.buffer.path = std::move(path);
    return startup;
}

// The first status-row column the status line lays out as `wanted`.
std::optional<std::uint16_t> column_of(Editor& editor, StatusLineSegment wanted) {
    const Rect row = frame_areas(editor.state->screen_size).status_row;
    const core::Window& window = focused_window(*editor.state);
    const StatusBufferInfo info = status_buffer_info(editor.buffer(), window);
    for (std::uint16_t x = row.x; x < row.x + row.width; ++x)
        if (status_line_segment_at(row, info, editor.state->mode, {}, x, row.y) == wanted) return x;
    return std::nullopt;
}

tui::MouseEvent press(Editor& editor, std::uint16_t column) {
    return tui::MouseEvent{tui::MouseEventKind::Down, tui::MouseButton::Left, column,
                           frame_areas(editor.state->screen_size).status_row.y, 0};
}

TEST(StatusPathClick, EachSegmentCopiesItsPartAndTheTooltipExpires) {
    // An absolute path in the system's own form ("/srv/..." here, on the current drive on Windows).
    const std::filesystem::path file = std::filesystem::current_path().root_path() / "srv" / "project" / "src" / "main.cpp";
    const struct {
        StatusLineSegment segment;
        std::string copied;
    } cases[] = {
        {StatusLineSegment::Icon, platform::path_text(file)},
        {StatusLineSegment::Directory, platform::path_text(file.parent_path())},
        {StatusLineSegment::FileName, "main.cpp"},
    };
    for (const auto& c : cases) {
        Editor editor(startup_at(file), {100, 10});
        editor.turn();
        const auto column = column_of(editor, c.segment);
        ASSERT_TRUE(column) << c.copied;
        editor.feed({press(editor, *column)});
        ASSERT_EQ(editor.clipboard->written, std::vector<std::string>{c.copied});
        ASSERT_TRUE(editor.state->status_tooltip);
        EXPECT_EQ(editor.state->status_tooltip->lines,
                  std::vector<std::string>{std::string("Copied to clipboard: ") + c.copied});
        EXPECT_EQ(editor.state->status_tooltip->anchor_column, *column);
        editor.turn();
        EXPECT_NE(editor.screen().find(std::string("Copied to clipboard: ") + c.copied), std::string::npos)
            << editor.screen();
        

        editor.clock.advance(std::chrono::milliseconds(1400));
        editor.turn();
        EXPECT_TRUE(editor.state->status_tooltip) << "still within 1.5 s";
        editor.clock.advance(std::chrono::milliseconds(100));
        editor.turn();
        EXPECT_FALSE(editor.state->status_tooltip);
    }
}

TEST(StatusPathClick, RelativePathsAreMadeAbsoluteWithoutResolvingLinks) {
    Editor editor(startup_at("notes/../todo.txt"), {100, 10});
    editor.turn();
    editor.feed({press(editor, *column_of(editor, StatusLineSegment::Icon))});
    ASSERT_EQ(editor.clipboard->written.size(), 1u);
    // Windows' full path of a name takes its ".." away by the text alone, which resolves no link either.
    const std::filesystem::path absolute = std::filesystem::path::preferred_separator == '/'
                                               ? std::filesystem::current_path() / "notes/../todo.txt"
                                               : std::filesystem::current_path() / "todo.txt";
    EXPECT_EQ(editor.clipboard->written[0], platform::path_text(absolute));
}

TEST(StatusPathClick, ScratchBuffersAndShownMessagesLeaveTheClickToThePanes) {
    Editor scratch(startup_at(std::nullopt), {100, 10});
    scratch.turn();
    EXPECT_FALSE(column_of(scratch, StatusLineSegment::Icon));
    for (std::uint16_t x = 0; x < 100; ++x) scratch.feed({press(scratch, x)});
    EXPECT_TRUE(scratch.clipboard->written.empty());
    EXPECT_FALSE(scratch.state->status_tooltip);

    Editor busy(startup_at("/srv/a.txt"), {100, 10});
    busy.turn();
    const auto column = column_of(busy, StatusLineSegment::FileName);
    ASSERT_TRUE(column);
    busy.state->status_message = "a message";
    busy.feed({press(busy, *column)});
    EXPECT_TRUE(busy.clipboard->written.empty());
}

// A frame after a key that only moved the cursor draws the status row over the last frame's:
// onto lines whose numbers take another digit, and with a message shown and gone, the row is
// the one a fresh frame shows.
TEST(StatusRowOverLastFrame, ACursorMoveDrawsTheRowAFreshFrameDraws) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    RunLoopStartup startup = startup_with(text);
    startup.buffer.path = "/srv/project/notes.txt";
    Editor e(std::move(startup), {60, 20});
    e.state->spell.reset();  // its results land whenever its thread is done
    // Its looks at the disk, asked once a second by a turning loop, answer a file still missing
    // with a wake, and a wake draws the next frame whole: a slow run reaches a second.
    e.state->external_changes.reset();
    e.terminal.waits_time_out = true;
    for (int i = 0; i < 3; ++i) e.turn();
    const std::uint16_t status_row = static_cast<std::uint16_t>(e.terminal.last_frame()->height - 1);
    bool every_row = false;
    e.terminal.on_present = [&](const tui::Frame&, tui::CursorRequest) {
        every_row = every_row || e.terminal.last_redrawn().every_row();
    };
    // Keys, or none: a turn of upkeep alone composes again when what it shows changed.
    const auto move = [&](std::string_view keys, const std::string& shown) {
        every_row = false;
        if (!keys.empty()) e.type(keys);
        e.turn();
        ASSERT_FALSE(every_row) << keys << ": the frame was drawn over the last one";
        EXPECT_NE(e.row(status_row).find(shown), std::string::npos) << e.row(status_row);
        EXPECT_TRUE(*e.terminal.last_frame() == compose_frame(*e.state, e.clock.now()).frame) << e.row(status_row);
    };
    for (int line = 2; line <= 12; ++line) move("j", " " + std::to_string(line) + ":1 ");
    move("$", "12:7");
    move("k", "11:7");
    e.state->status_message = "a message";  // as the upkeep may leave one, with no wake
    move("", "a message");
    e.state->status_message.reset();
    move("", "11:7");
    move("k", "10:7");
    move("k", "9:6");
    move("0", "9:1");
}

TEST(StatusPathClick, FailuresAreReportedAndNothingIsCopied) {
    nembra::testing::FakeClipboard clipboard;
    const struct {
        std::optional<std::filesystem::path> path;
        StatusLineSegment segment;
        const char* error;
    } path_cases[] = {
        {std::nullopt, StatusLineSegment::Icon, "buffer has no file path"},
        {"/", StatusLineSegment::Directory, "file has no parent directory"},
        {"/", StatusLineSegment::FileName, "file has no name"},
        {"/srv/dir/", StatusLineSegment::FileName, "file has no name"},
    };
    for (const auto& c : path_cases) {
        core::Buffer buffer = core::buffer_from_text("x");
        buffer.path = c.path;
        auto copied = copy_status_path_to_clipboard(buffer, c.segment, clipboard);
        ASSERT_FALSE(copied) << c.error;
        EXPECT_EQ(copied.error().kind, StatusPathCopyFailure::Kind::Path);
        EXPECT_EQ(copied.error().text, c.error);
    }
    EXPECT_TRUE(clipboard.written.empty());

    Editor editor(startup_at("/srv/a.txt"), {100, 10});
    editor.turn();
    editor.clipboard->write_error = "no clipboard tool";
    editor.feed({press(editor, *column_of(editor, StatusLineSegment::FileName))});
    EXPECT_EQ(editor.state->status_message, "E: status path copy failed: no clipboard tool");
    EXPECT_FALSE(editor.state->status_tooltip);
}

}  // namespace
}  // namespace nembra::app
