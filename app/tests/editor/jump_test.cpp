/*
 * Drives the go-to-definition return stack without a terminal. Each test records places with
 * capture_jump_location, pushes them, then calls return_from_definition through the Editor helper
 * and checks the window, focus, status and buffer list it leaves. A place is matched by ids and,
 * once its buffer is closed, by path, so the tests close buffers, shuffle windows and save offsets
 * or viewports that no longer fit. The capture has to come before those changes, since it takes
 * the ids from the live window and buffer.
 */
#include "app/src/editor/jump.hpp"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/buffer_lookup.hpp"
#include "core/src/layout.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Buffer;
using core::Layout;
using core::Rect;
using core::Window;

constexpr Rect kArea{0, 0, 80, 10};

// Puts the same text in memory and on disk, so a return that has to reload the file finds the
// content the place was taken in.
Buffer file_buffer(const testing::TempDir& dir, std::string_view name, std::string_view text) {
    Buffer b(text);
    b.path = dir.write(name, text);
    return b;
}

// Works on a copy of the window: the caller's cursor and scroll stay put, while the copy keeps the
// window id that the return looks for.
JumpLocation place(const Window& w, const Buffer& b, std::uint64_t cursor, core::WindowViewport viewport = {}) {
    Window at = w;
    at.cursor.byte = core::ByteOffset{cursor};
    at.viewport_scroll_top = viewport.top_line;
    at.viewport_scroll_top_visual_row = viewport.top_visual_row;
    at.viewport_scroll_left = viewport.left_column;
    return capture_jump_location(at, b);
}

// The state a return reads and changes. Call add before shown, because the first window starts
// with a placeholder buffer id that matches nothing in the list.
struct Editor {
    std::vector<Buffer> buffers;
    Layout layout = Layout::leaf(core::make_window(core::BufferId{}));
    std::size_t focused = 0;
    DefinitionJumpStack stack;
    std::string status;

    // Appends a buffer; the window shows the first one.
    template <class... Args>
    void add(Args&&... args) {
        buffers.emplace_back(std::forward<Args>(args)...);
        // Tests the size, not whether this is the first call: after one of two buffers is erased,
        // the next add makes the size 2 and leaves the window alone.
        if (buffers.size() == 1) window().buffer_id = buffers[0].id();
    }
    // Looked up afresh on each call, so after a return it gives the newly focused window. The
    // index is not checked, so focused must be in range here.
    Window& window() { return *core::layout_leaves(layout)[focused]; }
    const Buffer& shown() { return *core::buffer_for_id(buffers, window().buffer_id); }
    void ret() { return_from_definition(stack, layout, buffers, focused, kArea, status); }
};

TEST(JumpStack, ReturnsNewestFirstAndDropsTheOldestPastTheLimit) {
    Editor ed;
    ed.add(std::string(200, 'x'));
    // Pushes one place more than the limit, with offsets 0 to kJumpStackLimit. The limit must stay
    // below the 200 characters of text, or the clamping of cursors would change the offsets
    // compared below.
    for (std::uint64_t i = 0; i <= kJumpStackLimit; ++i) push_jump_location(ed.stack, place(ed.window(), ed.buffers[0], i));
    ASSERT_EQ(ed.stack.size(), kJumpStackLimit);

    for (std::uint64_t i = kJumpStackLimit; i >= 1; --i) {
        ed.ret();
        ASSERT_EQ(ed.status, "") << i;
        ASSERT_EQ(ed.window().cursor.byte.value(), i);
    }
    ed.ret();  // the place at offset 0 was the oldest and is gone
    EXPECT_EQ(ed.status, "E: definition jump stack is empty");
    // The failed return leaves the cursor where the last successful one put it.
    EXPECT_EQ(ed.window().cursor.byte.value(), 1u);
}

TEST(JumpStack, CaptureRecordsIdNormalizedPathCursorViewportAndWindow) {
    testing::TempDir dir;
    fs::create_directory(dir / "sub");
    Buffer b("abc\n");
    b.path = dir.write("sub/a.txt", "abc\n");
    // The file exists under the plain path, so this roundabout spelling can be resolved to it.
    b.path = dir / "sub/../sub/./a.txt";
    Window w = core::make_window(b.id());
    JumpLocation loc = place(w, b, 2, {core::LineIndex{3}, 1, 4});
    EXPECT_EQ(loc.buffer_id, b.id());
    EXPECT_EQ(loc.path, dir / "sub/a.txt");
    EXPECT_EQ(loc.cursor, 2u);
    EXPECT_EQ(loc.viewport, (core::WindowViewport{core::LineIndex{3}, 1, 4}));
    EXPECT_EQ(loc.window_id, w.id);

    Buffer scratch;
    EXPECT_EQ(capture_jump_location(w, scratch).path, std::nullopt);
    b.path = dir / "missing/../x";  // cannot be made canonical: kept as stored
    EXPECT_EQ(capture_jump_location(w, b).path, dir / "missing/../x");
}

// The place was taken in a buffer that was then closed, and its old list position now holds
// another file: the return must never land in that other file.
TEST(JumpStack, ClosedBufferNeverSendsTheReturnIntoAnotherFile) {
    enum class Then { Nothing, OpenAgain, Delete, Scratch };
    struct Case {
        const char* name;
        Then then;
        std::string status;  // "" on success; "<dir>" stands for a.txt in the directory
        bool lands_in_a;
    };
    const Case cases[] = {
        {"reloaded from disk", Then::Nothing, "", true},
        {"found open elsewhere", Then::OpenAgain, "", true},
        {"file deleted", Then::Delete, "E: could not reopen <dir>: No such file or directory (os error 2)", false},
        {"scratch", Then::Scratch, "E: jump target buffer is no longer available", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        Editor ed;
        ed.add(c.then == Then::Scratch ? Buffer("aaaa\n") : file_buffer(dir, "a.txt", "aaaa\n"));
        ed.add(file_buffer(dir, "b.txt", "bbbbbbbb\n"));
        push_jump_location(ed.stack, place(ed.window(), ed.buffers[0], 2));

        ed.buffers.erase(ed.buffers.begin());  // b.txt now sits where a.txt was
        // The window still names the erased buffer, so it must be pointed at b.txt before shown
        // can look it up.
        ed.window().buffer_id = ed.buffers[0].id();
        // Differs from the saved offset 2, which also exists in b.txt, so a cursor moved in the
        // wrong file would be noticed.
        ed.window().cursor.byte = core::ByteOffset{5};
        if (c.then == Then::OpenAgain) ed.add(file_buffer(dir, "a.txt", "aaaa\n"));
        if (c.then == Then::Delete) fs::remove(dir / "a.txt");
        // Counted after the optional second opening of a.txt, so growth from here on comes from
        // the return itself.
        std::size_t before = ed.buffers.size();

        ed.ret();
        std::string want = c.status;
        if (auto at = want.find("<dir>"); at != std::string::npos) want.replace(at, 5, platform::path_text(dir / "a.txt"));
        EXPECT_EQ(ed.status, want);
        const Buffer& shown = ed.shown();
        if (c.lands_in_a) {
            EXPECT_EQ(shown.path, dir / "a.txt");
            EXPECT_EQ(ed.window().cursor.byte.value(), 2u);
            // A reload from disk adds one buffer, 1 to 2. When a.txt is already open under a new
            // id, it is found by path and the count stays 2.
            EXPECT_EQ(ed.buffers.size(), c.then == Then::Nothing ? before + 1 : before);
            EXPECT_TRUE(ed.stack.empty());
        } else {
            // Nothing moved, and the place stays on top for a retry.
            EXPECT_EQ(shown.path, dir / "b.txt");
            EXPECT_EQ(ed.window().cursor.byte.value(), 5u);
            EXPECT_EQ(ed.buffers.size(), before);
            EXPECT_EQ(ed.stack.size(), 1u);
        }
    }
}

TEST(JumpStack, ReturnFocusesTheWindowByIdAndSwitchesItsBuffer) {
    testing::TempDir dir;
    Editor ed;
    ed.add(file_buffer(dir, "a.txt", "one\ntwo\nthree\n"));
    ed.add(file_buffer(dir, "b.txt", "other\n"));
    Window top = core::make_window(ed.buffers[0].id());
    Window bottom = core::make_window(ed.buffers[1].id());
    // Offset 4 is the start of "two". The place holds the id of top, which the copies put into the
    // split below keep.
    push_jump_location(ed.stack, place(top, ed.buffers[0], 4));
    // The jump opened b.txt below; then the top window was switched to b.txt as well.
    top.buffer_id = ed.buffers[1].id();
    top.cursor.byte = core::ByteOffset{3};
    ed.layout = Layout::split(core::SplitDirection::Horizontal, {Layout::leaf(top), Layout::leaf(bottom)}, {1, 1});
    ed.focused = 1;

    ed.ret();
    EXPECT_EQ(ed.status, "");
    EXPECT_EQ(ed.focused, 0u);
    EXPECT_EQ(ed.window().buffer_id, ed.buffers[0].id());
    EXPECT_EQ(ed.window().cursor.byte.value(), 4u);
    EXPECT_EQ(core::layout_leaves(ed.layout)[1]->buffer_id, ed.buffers[1].id());

    // A window that is gone keeps the focus where it is, clamped to the last leaf.
    Window lost = core::make_window(ed.buffers[0].id());
    push_jump_location(ed.stack, place(lost, ed.buffers[0], 8));
    // Out of range for two leaves, so the return has to clamp it to 1. The lower window then
    // changes from b.txt to a.txt.
    ed.focused = 7;
    ed.ret();
    EXPECT_EQ(ed.focused, 1u);
    EXPECT_EQ(ed.window().buffer_id, ed.buffers[0].id());
    EXPECT_EQ(ed.window().cursor.byte.value(), 8u);
}

TEST(JumpStack, SavedCursorIsClampedIntoTheCurrentText) {
    struct Case {
        std::uint64_t saved;
        std::uint64_t want;
    };
    // "héllo": é takes bytes 1-2; the last character is the o at 5.
    const Case cases[] = {{2, 1}, {3, 3}, {6, 5}, {500, 5}};
    for (const Case& c : cases) {
        Editor ed;
        ed.add("héllo");
        // Offset 2 is inside é and moves back to its first byte, 1; 6 is the end of the text and
        // moves to the o at 5.
        push_jump_location(ed.stack, place(ed.window(), ed.buffers[0], c.saved));
        ed.ret();
        EXPECT_EQ(ed.window().cursor.byte.value(), c.want) << c.saved;
    }
}

TEST(JumpStack, RestoredViewportIsMovedToShowTheCursor) {
    struct Case {
        core::WindowViewport saved;
        std::uint64_t cursor_line;
        core::WindowViewport want;
    };
    // The pane is 10 rows high.
    const Case cases[] = {
        {{core::LineIndex{5}, 2, 3}, 8, {core::LineIndex{5}, 2, 3}},    // visible: kept as saved
        {{core::LineIndex{5}, 2, 3}, 14, {core::LineIndex{5}, 2, 3}},   // last visible row
        {{core::LineIndex{5}, 2, 3}, 15, {core::LineIndex{6}, 0, 3}},   // one below
        {{core::LineIndex{5}, 2, 3}, 40, {core::LineIndex{31}, 0, 3}},  // far below
        {{core::LineIndex{20}, 1, 0}, 4, {core::LineIndex{4}, 0, 0}},   // above the top line
    };
    std::string text;
    for (int i = 0; i < 50; ++i) text += "line\n";
    for (const Case& c : cases) {
        Editor ed;
        ed.add(text);
        push_jump_location(ed.stack, place(ed.window(), ed.buffers[0], c.cursor_line * 5, c.saved));
        ed.ret();
        const Window& w = ed.window();
        EXPECT_EQ((core::WindowViewport{w.viewport_scroll_top, w.viewport_scroll_top_visual_row, w.viewport_scroll_left}), c.want)
            << c.cursor_line;
    }
}

}  // namespace
}  // namespace nembra::app
