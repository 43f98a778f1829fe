#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#include "app/src/files/checked_write.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/process_memory.hpp"
#include "platform/src/file_create.hpp"

namespace {

using namespace nembra;

using testing::status_kb;

// A 200 MB file opened as the editor opens it, edited at its start, then saved by the worker's
// verified write. Reported: the peak resident memory of the save beyond the loaded buffer, in
// MB and as a share of the file's size (the save streams the rope and only hashes the disk).
void BM_SaveMemory200MB(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / ("nembra-bench-save-" + std::to_string(platform::current_process_id()));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string line;
        for (std::uint64_t i = 0, size = 0; size < 200'000'000; ++i, size += line.size()) {
            line = "2026-12-15T18:00:00.000Z INFO worker-" + std::to_string(i % 16) + " request " + std::to_string(i) +
                   " served in " + std::to_string(i % 997) + " ms\n";
            out << line;
        }
    }
    core::Buffer buffer = *core::load_buffer_from_path(path);
    const double file_mb = static_cast<double>(buffer.len_bytes()) / 1e6;
    double worst_mb = 0;
    std::atomic<std::uint64_t> counter{0};
    for (auto _ : state) {
        state.PauseTiming();
        buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
        auto disk = app::read_disk_state(path);
        if (!disk) {
            state.SkipWithError("could not read the file");
            break;
        }
        const core::Rope text = buffer.text();
        const long before = status_kb("VmRSS:");
        testing::reset_peak_memory();
        state.ResumeTiming();
        auto outcome = app::perform_verified_write(path, app::DiskSnapshot::present(*disk), core::TextChunks::of(text),
                                                   counter, 0);
        state.PauseTiming();
        if (!outcome || !std::holds_alternative<app::ResolutionWritten>(*outcome)) {
            state.SkipWithError("the save did not write the file");
            break;
        }
        worst_mb = std::max(worst_mb, static_cast<double>(status_kb("VmHWM:") - before) / 1000.0);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = file_mb;
    state.counters["peak_beyond_buffer_MB"] = worst_mb;
    state.counters["peak_share_of_file"] = worst_mb / file_mb;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveMemory200MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
