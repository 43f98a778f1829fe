// The commander opening on a directory of 100,000 files: each iteration opens both panes on it
// and runs turns (the explorer's worker polls, then the drawing of a 200x60 frame) until both
// listings and both panes' file sizes have arrived. `max_turn_ms` is the slowest such turn: the
// listing, the sorting and the metadata run on workers, so no turn waits for them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/src/file_create.hpp"

#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/commander_preview.hpp"
#include "app/src/explorer/commander_render.hpp"
#include "app/src/explorer/explorer_opening.hpp"
#include "app/src/explorer/explorer_tabs.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"

namespace {

using namespace nembra;
namespace fs = std::filesystem;

constexpr int kFiles = 100000;

fs::path make_large_directory() {
    fs::path d = fs::temp_directory_path() / ("nembra-explorer-bench-" + std::to_string(platform::current_process_id()));
    fs::create_directories(d / "sub");
    for (int i = 0; i < kFiles; ++i)
        if (std::FILE* f = std::fopen((d / ("file-" + std::to_string(i) + ".txt")).c_str(), "w")) std::fclose(f);
    return d;
}

bool settled(const app::ExplorerState& s) {
    return !s.left.load && !s.right.load && !s.left.metadata_job && !s.right.metadata_job &&
           s.left.entries.size() > kFiles && s.right.entries.size() > kFiles;
}

void BM_ExplorerOpensOnHundredThousandFiles(benchmark::State& bench) {
    const fs::path dir = make_large_directory();
    const app::Theme theme = app::build_theme(app::ThemeId::CatppuccinMocha);
    const core::Rect area{0, 0, 200, 60};
    double slowest = 0;
    std::size_t turns = 0;
    for (auto _ : bench) {
        app::ExplorerOpening opening{dir, dir, std::nullopt, true};
        app::ExplorerState state = app::open_explorer_surface(opening, app::ExplorerMemory{});
        while (!settled(state)) {
            const auto start = std::chrono::steady_clock::now();
            app::poll_explorer_workers(state);
            app::poll_fs_operation_events(state);
            app::keep_pane_cursor_visible(state.left, 55);
            app::keep_pane_cursor_visible(state.right, 55);
            tui::Frame frame = tui::new_frame(area.width, area.height);
            app::render_explorer_tab_bar(frame, area, state, theme);
            app::render_explorer_surface(frame, area, state, theme, 4);
            benchmark::DoNotOptimize(frame.cells.data());
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            ++turns;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    fs::remove_all(dir);
    bench.counters["max_turn_ms"] = slowest;
    bench.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ExplorerOpensOnHundredThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
