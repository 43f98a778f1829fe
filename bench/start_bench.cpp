#include <benchmark/benchmark.h>

#include <string>

#include "platform/testing/child_processes.hpp"

namespace {

namespace os = nembra::platform::test_support;

// The editor started and ended with `--version`: what every start pays before any of its own
// work, mostly loading and binding its shared libraries.
void BM_StartToVersion(benchmark::State& state) {
    const std::string program = NEMBRA_PROGRAM;
    for (auto _ : state) {
        auto started = os::start_program({program, "--version"}, {.silence_output = true});
        if (!started) {
            state.SkipWithError("could not start the editor");
            break;
        }
        auto end = started->wait();
        if (!end || end->code() != 0) state.SkipWithError("the editor failed");
    }
}
BENCHMARK(BM_StartToVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
