// One whole turn of the run loop for one key: the drains, the frame composed and presented to a
// headless 250x70 terminal, the key read and dispatched (j and k in turn on a highlighted C++
// file, so the cursor moves and the frame changes every time).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_editor.hpp"
#include "core/src/buffer.hpp"

namespace {

using namespace nembra;

void BM_KeyAndFrameTurn(benchmark::State& bench) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{250, 70}};
    auto state = nembra::bench::set_up_cpp_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    bool down = true;
    for (auto _ : bench) {
        terminal.push(tui::KeyEvent::chr(down ? U'j' : U'k'));
        down = !down;
        auto end = app::run_turn(**state, terminal, app::system_clock());
        benchmark::DoNotOptimize(end);
    }
    app::abandon_run_loop(std::move(*state), terminal);
}
BENCHMARK(BM_KeyAndFrameTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
