// Every overlay in a terminal too small for it: opened in a roomy terminal that then shrinks,
// and opened in the small one. Each frame goes through the real turn, whose frame aborts on a
// cell written outside it, so an overlay drawn past the terminal's edge fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/tests/loop/editor_fixture.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

struct Overlay {
    const char* name;
    const char* keys;  // in configuration notation
};

constexpr Overlay kOverlays[] = {
    {"command palette", "<Space>p"},
    {"keybinding picker", "<Space>k"},
    {"install dialog", ":lsp install<CR>"},
    {"file picker", "<Space>sf"},
    {"buffer picker", "<Space>b"},
    {"recent files", "<Space>r"},
    {"live grep", "<Space>gword"},
    {"diagnostics", "<Space>d"},
    {"outline", "<Space>o"},
    {"git hunks", "<Space>h"},
    {"spelling review", "<Space>ss"},
    {"logs", "<Space>m"},
    {"health", "<Space>l"},
    {"explorer", "-"},
    {"commander dialog", "-o"},
    {"debug panel", ":debug<CR>"},
    {"unsaved quit question", "ix<Esc>:q<CR>"},
    {"completion menu", "owo<C-Space>"},
    {"key hints", "<Space>"},
    {"command line", ":lsp"},
};

constexpr std::uint16_t kHeights[] = {0, 1, 2, 3, 5, 8};

RunLoopStartup in_directory(const nembra::testing::TempDir& dir) {
    RunLoopStartup startup = startup_with("word wording\n");
    startup.launch_directory = startup.start_directory = startup.root = dir.path();
    return startup;
}

void show_at(Editor& editor, std::uint16_t width, std::uint16_t height) {
    editor.terminal.resize({width, height});
    editor.feed({tui::ResizeEvent{width, height}});
    editor.turn();
}

TEST(NarrowOverlays, StayInsideEveryTerminalSize) {
    nembra::testing::TempDir dir;
    dir.write("notes.txt", "word\n");
    for (const Overlay& overlay : kOverlays) {
        SCOPED_TRACE(overlay.name);
        Editor shrunk(in_directory(dir), {80, 24});
        shrunk.keys(overlay.keys);
        shrunk.turn();
        for (std::uint16_t width = 0; width <= 8; ++width) {
            for (std::uint16_t height : kHeights) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
                show_at(shrunk, width, height);
                Editor small(in_directory(dir), {width, height});
                small.keys(overlay.keys);
                small.turn();
            }
        }
    }
}

}  // namespace
}  // namespace nembra::app
