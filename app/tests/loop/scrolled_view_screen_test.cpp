// A view scrolled through the real turn, each frame flushed by the program's renderer into the
// test terminal: what the terminal shows equals the frame, cell for cell, although most flushes
// let the terminal move the rows itself and send each run only what differs from the one before.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/flushed_screen.hpp"
#include "app/tests/loop/editor_fixture.hpp"

namespace nembra::app {
namespace {

// A cell's style as the terminal reads it back: a named colour is its palette entry, the
// default colour of a role no colour at all.
tui::Style as_shown(tui::Style style) {
    for (tui::CellColor* c : {&style.fg, &style.bg, &style.underline_color}) {
        if (!*c) continue;
        if ((*c)->kind == tui::ColorKind::Reset) c->reset();
        else if ((*c)->kind != tui::ColorKind::Rgb && (*c)->kind != tui::ColorKind::Indexed)
            *c = tui::Color::indexed(tui::palette_index((*c)->kind));
    }
    return style;
}

TEST(ScrolledViewScreen, TheTerminalShowsEveryFrameOfAScrolledHighlightedView) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "int f" + std::to_string(i) + "(int x) { return x * " + std::to_string(i) + "; }  // line\n";
    constexpr platform::ConsoleSize size{60, 14};
    Editor e(startup_with(text), size);
    e.buffer().set_buffer_language(core::Language::Cpp);
    e.turn();
    nembra::testing::FlushedScreen screen(size.columns, size.rows);
    int scrolled = 0;
    const char* steps[] = {"j", "<C-d>", "k", "<C-u>", "G", "gg", "<C-e>", "<C-y>", "<C-f>", "<C-b>"};
    const int repeats[] = {40, 2, 25, 2, 1, 1, 3, 2, 1, 1};
    for (size_t s = 0; s < std::size(steps); ++s) {
        for (int r = 0; r < repeats[s]; ++r) {
            e.keys(steps[s]);
            const tui::Frame& frame = *e.terminal.last_frame();
            screen.show(frame);
            if (screen.bytes().find("r\x1b[1S") != std::string::npos) ++scrolled;
            for (std::uint16_t y = 0; y < frame.height; ++y) {
                for (std::uint16_t x = 0; x < frame.width; ++x) {
                    const tui::Cell& cell = tui::cell_at(frame, x, y);
                    ASSERT_EQ(screen.at(x, y).symbol, std::string_view(cell.symbol))
                        << steps[s] << " " << r << " at " << x << "," << y << "\n" << screen.row(y);
                    ASSERT_EQ(screen.at(x, y).style, as_shown(cell.style))
                        << steps[s] << " " << r << " at " << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(scrolled, 10);  // held j scrolled the view through the terminal
}

}  // namespace
}  // namespace nembra::app
