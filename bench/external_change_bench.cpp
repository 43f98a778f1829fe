#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/src/files/external_changes.hpp"
#include "core/src/blake3.hpp"
#include "core/src/buffer_open.hpp"

namespace {

using namespace nembra;

// A 100 MB log in a temporary file, opened as the editor opens it.
struct LargeLog {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "nembra-bench-watch-100mb.log";
    core::Buffer buffer;
    LargeLog() {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            std::string line;
            for (std::uint64_t i = 0, size = 0; size < 100'000'000; ++i, size += line.size()) {
                line = "2026-12-15T18:00:00.000Z INFO worker-" + std::to_string(i % 16) + " request " +
                       std::to_string(i) + " served in " + std::to_string(i % 997) + " ms\n";
                out << line;
            }
        }
        buffer = *core::load_buffer_from_path(path);
    }
    ~LargeLog() { std::filesystem::remove(path); }
};

// A large text hashed one rope chunk (at most 1 KiB) at a time, as a buffer's text is when its
// load digest no longer applies.
void BM_Blake3RopeChunks100MB(benchmark::State& state) {
    const core::Rope text(std::string(100'000'000, 'x'));
    for (auto _ : state) {
        core::Blake3Hasher hasher;
        for (std::string_view chunk : text.chunks()) hasher.update(chunk);
        benchmark::DoNotOptimize(hasher.finish());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.len_bytes()));
}
BENCHMARK(BM_Blake3RopeChunks100MB)->Unit(benchmark::kMillisecond);

// The run loop's share of watching a newly opened 100 MB file: the tick that registers it,
// which happens before the first frame is drawn.
void BM_WatchOpenedFile100MB(benchmark::State& state) {
    static LargeLog log;
    const core::Buffer* buffers[] = {&log.buffer};
    for (auto _ : state) {
        // Starting and stopping the worker are not part of the tick.
        state.PauseTiming();
        std::optional<app::ExternalChangeWatcher> watcher(std::in_place, std::chrono::milliseconds(0));
        state.ResumeTiming();
        watcher->process_external_change_events(buffers);
        state.PauseTiming();
        watcher.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WatchOpenedFile100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
