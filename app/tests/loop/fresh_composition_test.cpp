// A frame is drawn with what earlier frames left in the caches: highlight spans of the ranges
// shown lately (queried in whole blocks of lines, and moved over the edits since), projections,
// line layouts. Through the real turn, across random edits, moves, scrolls, splits, resizes and
// reparses, every frame so composed equals, cell for cell, one composed with nothing kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/src/editor/frame_keep.hpp"
#include "app/src/loop/frame_composition.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {
namespace {

// The frame of the state as it is, composed with the caches set aside (and put back after). The
// languages whose colours it draws are those the frame on the terminal was drawn with: a query
// whose compile ends in between shows from the next frame.
ComposedFrame composed_whole_with_nothing_kept(Editor& e) {
    RunLoopState& s = *e.state;
    core::HighlightSpanCache highlight;
    std::map<core::WindowId, ProjectionCache> panes;
    TableGeometryCache tables;
    std::swap(s.highlight_caches->spans, highlight);
    std::swap(*s.pane_render_caches, panes);
    std::swap(*s.table_geometry, tables);
    ComposedFrame frame = compose_frame(s, e.clock.now());
    std::swap(s.highlight_caches->spans, highlight);
    std::swap(*s.pane_render_caches, panes);
    std::swap(*s.table_geometry, tables);
    return frame;
}

tui::Frame composed_with_nothing_kept(Editor& e) { return composed_whole_with_nothing_kept(e).frame; }

void expect_same_cells(const tui::Frame& kept, const tui::Frame& fresh, const std::string& context) {
    ASSERT_EQ(kept.width, fresh.width) << context;
    ASSERT_EQ(kept.height, fresh.height) << context;
    for (std::uint16_t y = 0; y < kept.height; ++y)
        for (std::uint16_t x = 0; x < kept.width; ++x)
            ASSERT_EQ(tui::cell_at(kept, x, y), tui::cell_at(fresh, x, y))
                << context << " at " << x << "," << y << "\n"
                << nembra::testing::row_text(kept, y) << "\n"
                << nembra::testing::row_text(fresh, y);
}

TEST(FreshComposition, EveryFrameEqualsOneComposedWithNothingKept) {
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "int f" + std::to_string(i) + "(int x) { return x * " + std::to_string(i) + "; }  // line\n";
    const char* keys[] = {"j",     "k",     "5j",     "<C-d>",      "<C-u>",     "G",      "gg",    "x",
                          "dd",    "u",     "<C-r>",  "oint y;<Esc>", "A // more<Esc>", "w",  "zt",    "zb",
                          "<C-e>", "<C-y>", "3J",     "vjj<Esc>",   "Vj<Esc>",   ">>",     "yyp",   "~",
                          "<C-w>w", "ciwname<Esc>", "/return<CR>", "n", "<Esc>"};
    const platform::ConsoleSize sizes[] = {{60, 14}, {45, 20}, {80, 9}, {33, 12}};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Editor e(startup_with(text), sizes[0]);
        e.state->spell.reset();  // its results land whenever its thread is done
        e.buffer().syntax_parse_budget.reset();  // every reparse lands with the turn after the key
        e.buffer().set_buffer_language(core::Language::Cpp);
        e.turn();
        std::mt19937 random(seed);
        for (int step = 0; step < 60; ++step) {
            std::string did;
            const unsigned pick = random() % 20;
            const std::size_t windows = core::layout_leaves(e.state->layout).size();
            if (pick == 0) {
                const platform::ConsoleSize size = sizes[random() % std::size(sizes)];
                e.feed({tui::ResizeEvent{size.columns, size.rows}});
                did = "resize " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
            } else if (pick == 1 && windows < 3) {
                did = random() % 2 ? "vsp" : "sp";
                e.ex(did);
            } else if (pick == 2 && windows > 1) {
                did = "<Space>wd";
                e.keys(did);
            } else {
                did = keys[random() % std::size(keys)];
                e.keys(did);
            }
            for (int i = 0; i < 2; ++i) e.turn();  // the reparse the key asked for, drawn
            const tui::Frame fresh = composed_with_nothing_kept(e);
            const tui::Frame kept = compose_frame(*e.state, e.clock.now()).frame;
            expect_same_cells(kept, fresh, "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + did + ")");
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// After keys that only move the cursor, a frame is drawn over the last one, and only the rows the
// move changes are drawn again. Through the real turn, after every turn of random motions mixed
// with everything else (edits, searches, yanks, Visual mode, splits, resizes, the toggles of
// wrapping, relative numbers, the cursor line and Markdown rendering), over wrapped lines, wide
// text, tabs, Markdown and a symbol outline in the header row, the frame on the terminal equals
// one composed whole from nothing kept, and so does its cursor.
TEST(FreshComposition, EveryPresentedFrameEqualsOneComposedWhole) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "struct S" + std::to_string(i) + " {\n";
        text += "    int f(int x) { return x * " + std::to_string(i) + "; }  // " + std::string(i % 7 * 9, 'w') + "\n";
        if (i % 5 == 0) text += "\tconst char* s = \"\u5b57\u5b57 e\u0301 \u5b57\";\n";
        if (i % 3 == 0) text += "\n";
        text += "};\n";
    }
    const char* motions[] = {"j", "k", "h", "l", "w", "b", "e", "0", "$", "^", "3j", "2k", "}", "{",
                             "%", "fx", "W", "B", "<Down>", "<Up>", "gg", "G", "5l"};
    std::string markdown = "# Title\n\nSome *emphasis* and `code` \u5b57\u5b57.\n\n";
    for (int i = 0; i < 12; ++i)
        markdown += "## Part " + std::to_string(i) + "\n\n- item **" + std::to_string(i) + "**\n- " +
                    std::string(i * 7, 'w') + "\n\n| a | b |\n|---|---|\n| 1 | " + std::to_string(i) +
                    " |\n\n```cpp\nint x = 1;\n```\n";
    const char* others[] = {"x", "u", "dd", "p", "yy", "/return<CR>", "n", "vj<Esc>", "<C-d>", "zt", "<C-e>",
                            "oint y;<Esc>", "<Esc>", "~", "<C-w>w", "H", "L", "<Space>tn", "<Space>tw",
                            "<Space>tc", "<Space>tm"};
    const platform::ConsoleSize sizes[] = {{60, 16}, {45, 20}, {80, 12}};
    int cursor_only = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const bool md = seed > 6;
        RunLoopStartup startup = startup_with(md ? markdown : text);
        // Markdown is rendered by file: the buffer names one with its text.
        const auto file = std::filesystem::temp_directory_path() /
                          ("nembra-fresh-" + std::to_string(platform::current_process_id()) + ".md");
        if (md) {
            std::ofstream(file) << markdown;
            startup.buffer.path = file;
        }
        Editor e(std::move(startup), sizes[seed % std::size(sizes)]);
        e.state->spell.reset();  // its results land whenever its thread is done
        e.buffer().syntax_parse_budget.reset();  // every reparse lands with the turn after the key
        e.buffer().set_buffer_language(md ? core::Language::Markdown : core::Language::Cpp);
        // Half the seeds as an idle terminal whose waits time out: frames then also stand.
        e.terminal.waits_time_out = seed % 2 == 0;
        std::string context;
        // Every frame is checked as it is presented, drawn from the state it shows. A frame drawn
        // right after an edit shows the tree edited to it, whose reparse runs once the frame is out:
        // until then the kept colours are moved over the edit and only the edited lines are
        // queried again, which can differ from a query of the whole edited tree. Such a frame is
        // checked against one composed whole over the same caches; the frame after the reparse,
        // against one with nothing kept.
        std::uint64_t drawn_version = e.buffer().version();
        e.terminal.on_present = [&](const tui::Frame& frame, tui::CursorRequest cursor) {
            const bool edited = e.buffer().version() != drawn_version;
            drawn_version = e.buffer().version();
            const ComposedFrame fresh =
                edited ? compose_frame(*e.state, e.clock.now()) : composed_whole_with_nothing_kept(e);
            expect_same_cells(frame, fresh.frame, context);
            EXPECT_EQ(cursor, fresh.cursor) << context;
        };
        e.turn();
        std::mt19937 random(seed);
        for (int step = 0; step < 120; ++step) {
            std::string did;
            const unsigned pick = random() % 40;
            const std::size_t windows = core::layout_leaves(e.state->layout).size();
            std::vector<tui::InputEvent> events;
            if (pick == 0) {
                const platform::ConsoleSize size = sizes[random() % std::size(sizes)];
                events.emplace_back(tui::ResizeEvent{size.columns, size.rows});
                did = "resize";
            } else if (pick == 1 && windows < 3) {
                did = random() % 2 ? "vsp" : "sp";
                context = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + did + ")";
                e.ex(did);
            } else if (pick == 2) {
                e.clock.advance(std::chrono::milliseconds(400));  // a yank highlight fades
                did = "time";
            } else {
                did = pick < 8 ? others[random() % std::size(others)] : motions[random() % std::size(motions)];
                const auto strokes = parse_key_sequence(did);
                ASSERT_TRUE(strokes) << did;
                for (const KeyStroke& k : *strokes) events.emplace_back(key_event_from_stroke(k));
            }
            for (auto& event : events) e.terminal.push(std::move(event));
            context = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + did + ")";
            // The keys of a sequence one a turn, and a turn after them.
            for (int turns = 0; turns < 40 && (turns == 0 || !e.terminal.idle() || e.state->held_key); ++turns) {
                if (cursor_move_since_drawn(*e.state)) ++cursor_only;
                e.turn();
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
        if (md) std::filesystem::remove(file);
    }
    EXPECT_GT(cursor_only, 200);  // the frames drawn over the last one are most of what was checked
}

}  // namespace
}  // namespace nembra::app
