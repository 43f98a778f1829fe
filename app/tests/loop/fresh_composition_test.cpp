// A frame is drawn with what earlier frames left in the caches: highlight spans of the ranges
// shown lately (queried in whole blocks of lines, and moved over the edits since), projections,
// line layouts. Through the real turn, across random edits, moves, scrolls, splits, resizes and
// reparses, every frame so composed equals, cell for cell, one composed with nothing kept.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/src/loop/frame_composition.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app {
namespace {

// The frame of the state as it is, composed with the caches set aside (and put back after).
tui::Frame composed_with_nothing_kept(Editor& e) {
    RunLoopState& s = *e.state;
    core::HighlightCaches highlight;
    std::map<core::WindowId, ProjectionCache> panes;
    TableGeometryCache tables;
    std::swap(s.highlight_caches, highlight);
    std::swap(s.pane_render_caches, panes);
    std::swap(s.table_geometry, tables);
    tui::Frame frame = compose_frame(s, e.clock.now()).frame;
    std::swap(s.highlight_caches, highlight);
    std::swap(s.pane_render_caches, panes);
    std::swap(s.table_geometry, tables);
    return frame;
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
            ASSERT_EQ(kept.width, fresh.width);
            ASSERT_EQ(kept.height, fresh.height);
            for (std::uint16_t y = 0; y < kept.height; ++y)
                for (std::uint16_t x = 0; x < kept.width; ++x)
                    ASSERT_EQ(tui::cell_at(kept, x, y), tui::cell_at(fresh, x, y))
                        << "seed " << seed << " step " << step << " (" << did << ") at " << x << "," << y << "\n"
                        << nembra::testing::row_text(kept, y) << "\n"
                        << nembra::testing::row_text(fresh, y);
        }
    }
}

}  // namespace
}  // namespace nembra::app
