/*
 * Checks the question asked before a quit would lose unsaved text, and the window and buffer
 * helpers that quitting relies on. The key tests hand handle_unsaved_quit_prompt_key a prompt
 * slot, a save slot, a layout and a focus index, then look at what it left in them; the return
 * value says whether the quit goes on. Saving is only requested through the save slot, while
 * discarding changes the layout directly.
 */
#include "app/src/questions/unsaved_quit_prompt.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace nembra::app {
namespace {

using core::Layout;
using core::Window;
using tui::KeyEvent;
using tui::KeyCode;

// Leaf 0 is `a` and leaf 1 is `b`, with equal weights; the focus indexes in the tests count leaves
// in this order.
Layout two_windows(Window a, Window b) {
    return Layout::split(core::SplitDirection::Vertical, {Layout::leaf(a), Layout::leaf(b)}, {1, 1});
}

TEST(UnsavedQuitPrompt, DialogNamesTheBufferAndOffersThreeKeys) {
    core::Buffer scratch;
    Dialog d = unsaved_quit_prompt(scratch);
    EXPECT_EQ(d.title, "Unsaved changes");
    EXPECT_EQ(d.body, (std::vector<std::string>{"\"[No Name]\" has unsaved changes"}));
    // Asserted rather than expected, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(d.hints.size(), 3u);
    EXPECT_EQ(d.hints[0].key, "s");
    EXPECT_EQ(d.hints[0].label, "Save & quit");
    EXPECT_EQ(d.hints[1].key, "d");
    EXPECT_EQ(d.hints[1].label, "Discard & quit");
    EXPECT_EQ(d.hints[2].key, "Esc");
    EXPECT_EQ(d.hints[2].label, "Cancel");

    core::Buffer file("x");
    file.path = "dir/a.txt";
    EXPECT_EQ(unsaved_quit_prompt(file).body[0], "\"dir/a.txt\" has unsaved changes");
}

TEST(UnsavedQuitPrompt, KeysWithOneWindow) {
    const Window w = core::make_window(core::BufferId{1});
    // The request carries the window id beside the buffer id, so the close that follows the write
    // is tied to the window that asked.
    const CommandSaveRequest save_then_close{CommandSaveRequest::Kind::WriteThenClose, w.buffer_id, w.id};
    struct Case {
        KeyEvent key;
        bool quit;  // d answered the quit of the only window
        std::optional<CommandSaveRequest> save;
    };
    // Modifiers are not looked at; any other key cancels.
    const Case cases[] = {
        {KeyEvent::chr(U's'), false, save_then_close},
        {KeyEvent::chr(U'S'), false, save_then_close},
        {KeyEvent::chr(U'd'), true, std::nullopt},
        {KeyEvent::chr(U'D'), true, std::nullopt},
        {KeyEvent::chr(U'd', tui::modifier::Control), true, std::nullopt},
        {KeyEvent::key(KeyCode::Esc), false, std::nullopt},
        {KeyEvent::chr(U'x'), false, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Layout layout = Layout::leaf(w);
        std::size_t focused = 0;
        std::optional<UnsavedQuitPrompt> prompt = UnsavedQuitPrompt{w.buffer_id, w.id};
        std::optional<CommandSaveRequest> save;
        EXPECT_EQ(handle_unsaved_quit_prompt_key(c.key, prompt, save, layout, focused), c.quit);
        // Every key in the table takes the question down, even `x`, which answers nothing.
        EXPECT_FALSE(prompt);
        EXPECT_EQ(save, c.save);
        // Even after `d` the only window stays in the layout; the quit is reported by the return
        // value alone.
        EXPECT_EQ(core::leaf_count(layout), 1u);
    }
}

TEST(UnsavedQuitPrompt, DiscardWithTwoWindowsClosesOnlyTheAskingOne) {
    const Window left = core::make_window(core::BufferId{1});
    const Window right = core::make_window(core::BufferId{2});
    struct Case {
        std::size_t focused_before;
        core::WindowId asking_id;
        core::BufferId asking_buffer;
        std::size_t leaves_after;
        std::size_t focused_after;
        bool quit;
    };
    // Leaf 0 is `left` and leaf 1 is `right`. In the first case leaf 0 goes while leaf 1 has the
    // focus, so `right` slides to index 0 and the focus follows it from 1 to 0.
    const Case cases[] = {
        {1, left.id, left.buffer_id, 1, 0, false},    // a window before the focused one: focus moves down with it
        {1, right.id, right.buffer_id, 1, 0, false},  // the focused last window: focus clamped
        // Window id and buffer must both match: nothing closes. Such a question asked about text
        // no window shows while quitting, so the answer goes on with the quit.
        {0, right.id, left.buffer_id, 2, 0, true},
    };
    for (const Case& c : cases) {
        Layout layout = two_windows(left, right);
        std::size_t focused = c.focused_before;
        std::optional<UnsavedQuitPrompt> prompt = UnsavedQuitPrompt{c.asking_buffer, c.asking_id};
        std::optional<CommandSaveRequest> save;
        EXPECT_EQ(handle_unsaved_quit_prompt_key(KeyEvent::chr(U'd'), prompt, save, layout, focused), c.quit);
        EXPECT_EQ(core::leaf_count(layout), c.leaves_after);
        EXPECT_EQ(focused, c.focused_after);
        if (c.leaves_after == 1) {
            // The count alone would not tell which window went; the one left must not be the
            // asking one.
            EXPECT_NE(core::layout_leaves(layout)[0]->id, c.asking_id);
        }
    }
}

TEST(CloseWindow, RefusesTheLastWindow) {
    Layout one = Layout::leaf(core::make_window(core::BufferId{1}));
    std::size_t focused = 0;
    auto refused = close_window(one, focused);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "E444: cannot close last window");
    // Reports success although nothing was closed: here the last window is a reason to do nothing,
    // not an error.
    EXPECT_TRUE(close_window_if_not_last(one, focused));
    EXPECT_EQ(core::leaf_count(one), 1u);

    // Both windows show the same buffer, so only the window id can tell which of them was closed.
    const Window a = core::make_window(core::BufferId{1}), b = core::make_window(core::BufferId{1});
    Layout two = two_windows(a, b);
    focused = 1;
    EXPECT_TRUE(close_window(two, focused));
    EXPECT_EQ(focused, 0u);
    EXPECT_EQ(core::layout_leaves(two)[0]->id, a.id);
}

TEST(FirstModifiedBuffer, FindsHiddenChangesInListOrder) {
    std::vector<core::Buffer> buffers;
    for (int i = 0; i < 3; ++i) buffers.emplace_back("x");
    EXPECT_FALSE(first_modified_buffer(buffers));
    // Marked in reverse order, so that a result of buffers[1] shows that list position decides and
    // not the order of the changes.
    buffers[2].modified = true;
    buffers[1].modified = true;
    EXPECT_EQ(first_modified_buffer(buffers), &buffers[1]);
    // The second argument names a buffer to pass over: without buffers[1] the search goes on to
    // buffers[2].
    EXPECT_EQ(first_modified_buffer(buffers, buffers[1].id()), &buffers[2]);
    buffers[2].path = "b.txt";
    EXPECT_EQ(no_write_since_last_change_message(buffers[2]),
              "E37: No write since last change for buffer \"b.txt\" (add ! to override)");
    EXPECT_EQ(no_write_since_last_change_message(buffers[1]),
              "E37: No write since last change for buffer \"[No Name]\" (add ! to override)");
}

}  // namespace
}  // namespace nembra::app
