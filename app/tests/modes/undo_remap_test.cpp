// Undo and redo carry every window through the edits the step applied; on small texts that must
// land exactly where comparing the whole texts before and after would put it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/src/installs/install_job.hpp"
#include "app/src/loop/normal_actions.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"
#include "core/src/rope_text_replacement.hpp"
#include "core/src/text_replacement.hpp"

namespace nembra::app {
namespace {

// Pieces that make the line and grapheme walk of the changed middle matter: line breaks of both
// kinds, a lone CR, multi-byte characters and a combining mark.
const std::vector<std::string> kPieces = {"a", "b", " ", "\n", "\n", "\r\n", "\r", "\xC3\xA9", "e\xCC\x81", "\xF0\x9F\x99\x82"};

std::string random_text(std::mt19937& rng, std::size_t max_pieces) {
    std::string text;
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, max_pieces)(rng);
    for (std::size_t i = 0; i < n; ++i) text += kPieces[rng() % kPieces.size()];
    return text;
}

std::uint64_t random_boundary(std::mt19937& rng, const core::Buffer& buffer, std::uint64_t from = 0) {
    const std::uint64_t at = std::uniform_int_distribution<std::uint64_t>(from, buffer.len_bytes())(rng);
    return std::max(from, buffer.floor_char_boundary(core::ByteOffset{at}).value());
}

void random_edit(std::mt19937& rng, core::Buffer& buffer) {
    const std::uint64_t start = random_boundary(rng, buffer);
    const std::uint64_t end = buffer.floor_char_boundary(core::ByteOffset{std::min(buffer.len_bytes(), start + rng() % 6)}).value();
    buffer.replace_text_range(core::ByteOffset{start}, core::ByteOffset{std::max(start, end)}, random_text(rng, 3));
}

// Several raw edits in one step, some in one another's wake.
void random_step(std::mt19937& rng, core::Buffer& buffer) {
    const std::size_t edits = 1 + rng() % 3;
    buffer.begin_undo_group();
    for (std::size_t i = 0; i < edits; ++i) random_edit(rng, buffer);
    buffer.end_undo_group();
}

struct Place {
    core::Window* window;
    core::ByteOffset cursor;
    core::ByteOffset top_start;
};

// Where every window of the focused buffer stands before the step: cursor and top line start.
std::vector<Place> places_of(RunLoopState& state) {
    const auto leaves = core::layout_leaves(state.layout);
    const core::Buffer& buffer = *buffer_shown(state, *leaves[state.focused_leaf]);
    std::vector<Place> out;
    for (core::Window* window : leaves)
        if (window->buffer_id == buffer.id())
            out.push_back({window, window->cursor.byte,
                           buffer.line_to_byte(std::min(window->viewport_scroll_top, buffer.end_line() - 1))});
    return out;
}

// The windows as the whole-text comparison places them (the focused one takes the step's own
// cursor, so only its top line is compared).
void expect_whole_text_places(RunLoopState& state, const std::vector<Place>& places, const std::string& before) {
    const core::Buffer& buffer = state.buffers[0];
    const core::FormatTextEdit edit = core::text_edit_common_affixes(before, core::fmt_buffer_text(buffer));
    const core::Window* focused = core::layout_leaves(state.layout)[state.focused_leaf];
    const core::ByteOffset length = buffer.end_byte();
    for (const Place& place : places) {
        if (place.window != focused) {
            core::Cursor cursor;
            core::place_cursor_normal(cursor, buffer, std::min(core::remap_offset_through_format_edit(edit, place.cursor), length));
            EXPECT_EQ(place.window->cursor.byte, cursor.byte);
        }
        EXPECT_EQ(place.window->viewport_scroll_top,
                  buffer.byte_to_line(std::min(core::remap_offset_through_format_edit(edit, place.top_start), length)));
    }
}

TEST(UndoRemap, WindowsLandWhereTheWholeTextComparisonPutsThem) {
    std::mt19937 rng(20261215);
    for (int round = 0; round < 60; ++round) {
        // Three windows on the buffer under test, a fourth on another.
        Editor editor(random_text(rng, 12));
        editor.ex("vsp");
        editor.ex("vsp");
        editor.show_new_buffer("other\ntext");
        RunLoopState& state = *editor.state;
        core::Buffer& buffer = state.buffers[0];

        for (int step = 0; step < 40; ++step) {
            // New history now and then, so that undo and redo also walk between branches.
            if (rng() % 3 == 0) random_step(rng, buffer);
            for (core::Window* window : core::layout_leaves(state.layout)) {
                const core::Buffer& shown = *buffer_shown(state, *window);
                core::place_cursor_normal(window->cursor, shown, core::ByteOffset{random_boundary(rng, shown)});
                window->viewport_scroll_top = core::LineIndex{rng() % (shown.len_lines() + 2)};
            }
            state.focused_leaf = rng() % 3;
            const bool redo = rng() % 2 == 0;
            const std::optional<std::uint64_t> count = rng() % 4 == 0 ? std::optional<std::uint64_t>(2) : std::nullopt;

            const std::string before = core::fmt_buffer_text(buffer);
            const core::Rope before_rope = buffer.text();
            const std::uint64_t version = buffer.version();
            const std::vector<Place> places = places_of(state);
            undo_redo_all_windows(state, redo, count);
            if (buffer.version() == version) continue;

            SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step);
            expect_whole_text_places(state, places, before);
            // And every offset, not only where the windows happened to stand.
            const auto changes = buffer.changes_since(version);
            ASSERT_TRUE(changes.has_value());
            const core::RopeTextEdit logged = core::rope_text_edit_through_changes(before_rope, buffer.text(), *changes);
            const core::FormatTextEdit whole = core::text_edit_common_affixes(before, core::fmt_buffer_text(buffer));
            ASSERT_EQ(logged.prefix, whole.prefix);
            ASSERT_EQ(logged.suffix, whole.suffix);
            for (std::uint64_t offset = 0; offset <= before.size() + 1; ++offset)
                ASSERT_EQ(core::remap_offset_through_rope_edit(logged, core::ByteOffset{offset}),
                          core::remap_offset_through_format_edit(whole, core::ByteOffset{offset}))
                    << "offset " << offset;
        }
    }
}

// The look the loop takes after the key must not carry a window the undo already placed a
// second time: one the undo left at the same byte would move again, past the text put back.
TEST(UndoRemap, AWindowTheUndoPlacedIsNotMovedAgainByTheLoop) {
    Editor editor("abc\n");
    editor.ex("vsp");
    RunLoopState& state = *editor.state;
    editor.type("dd");
    ASSERT_EQ(core::fmt_buffer_text(state.buffers[0]), "");
    const core::Window* other = core::layout_leaves(state.layout)[1 - state.focused_leaf];
    ASSERT_EQ(other->cursor.byte.value(), 0u);
    editor.type("u");
    EXPECT_EQ(core::fmt_buffer_text(state.buffers[0]), "abc\n");
    EXPECT_EQ(other->cursor.byte.value(), 0u);
    EXPECT_EQ(other->viewport_scroll_top, core::LineIndex{0});
}

// A step of more raw edits than the log keeps: the log cannot reach back, the texts are compared.
TEST(UndoRemap, AStepBeyondTheChangeLogFallsBackToTheWholeTexts) {
    Editor editor("head\nbody\ntail\n");
    editor.ex("vsp");
    RunLoopState& state = *editor.state;
    state.focused_leaf = 0;
    core::Buffer& buffer = state.buffers[0];
    buffer.begin_undo_group();
    for (std::size_t i = 0; i < core::kMaxLoggedChanges + 10; ++i) buffer.replace_text_range(core::ByteOffset{5}, core::ByteOffset{5}, "x\n");
    buffer.end_undo_group();
    core::Window& other = *core::layout_leaves(state.layout)[1];
    core::place_cursor_normal(other.cursor, buffer, core::ByteOffset{buffer.len_bytes() - 3});  // on "tail"
    other.viewport_scroll_top = core::LineIndex{buffer.len_lines() - 2};

    const std::string before = core::fmt_buffer_text(buffer);
    const std::uint64_t version = buffer.version();
    const std::vector<Place> places = places_of(state);
    undo_redo_all_windows(state, false, std::nullopt);
    ASSERT_FALSE(buffer.changes_since(version).has_value());
    EXPECT_EQ(core::fmt_buffer_text(buffer), "head\nbody\ntail\n");
    expect_whole_text_places(state, places, before);
    EXPECT_EQ(other.cursor.byte.value(), 12u);
    EXPECT_EQ(other.viewport_scroll_top, core::LineIndex{2});
}

}  // namespace
}  // namespace nembra::app

