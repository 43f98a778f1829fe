// Copying a 10,000-file tree (the system's header tree, topped up) and one large file through
// the file-operation worker, beside `cp -a` on the same disk; deleting the tree beside `rm -rf`;
// directory size beside `du -sb`.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/src/fs_ops/directory_size.hpp"
#include "core/src/fs_ops/fs_op_worker.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"

namespace {

using namespace nembra;
namespace fs = std::filesystem;

// True only for exit code 0, so a program that isn't found, a run that gives no result and a
// failing exit code all look the same to the caller.
bool run_tool(const char* name, std::vector<std::string> args) {
    auto program = platform::find_program(name);
    if (!program) return false;
    platform::HelperRequest request;
    request.program = *program;
    request.args = std::move(args);
    request.time_limit = std::chrono::minutes(5);
    auto r = platform::run_helper(request);
    return r && r->exit_code == 0;
}

// A minimum, not an exact count: a header tree that already has more files is kept whole.
constexpr std::size_t tree_files = 10'000;
// 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB.
constexpr std::size_t large_bytes = std::size_t{256} << 20;

// The shared source data for the benchmarks. `dir` has to be declared before `tree` and `large`,
// since members are initialised in order and both paths are built from it. `ready` stays false if
// the constructor gives up early, so each benchmark checks it before using the paths.
struct Sample {
    testing::TempDir dir;
    fs::path tree = dir / "include";
    fs::path large = dir / "large.bin";
    bool ready = false;

    Sample() {
        if (!run_tool("cp", {"-a", "/usr/include", tree.string()})) return;
        std::size_t files = 0;
        // symlink_status looks at the link itself, so a link to a header is not counted as a file.
        for (const auto& e : fs::recursive_directory_iterator(tree))
            if (fs::is_regular_file(e.symlink_status())) ++files;
        fs::create_directory(tree / "nembra-pad");
        // Numbering starts at the count found: with 9,990 files it writes f9990.h to f9999.h, and
        // with 10,000 or more it writes nothing, leaving the pad directory empty.
        for (std::size_t i = files; i < tree_files; ++i)
            std::ofstream(tree / "nembra-pad" / ("f" + std::to_string(i) + ".h")) << "#define PAD_" << i << " 1\n";
        std::ofstream out(large, std::ios::binary);
        std::string chunk(1 << 20, '\0');
        // The cast keeps the low byte, giving 7, 38, 69 and so on, a pattern that repeats every
        // 256 bytes.
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 31 + 7);
        // Writes the same 1 MiB chunk 256 times; the division is exact, and a size that is no
        // multiple of the chunk would be rounded down.
        for (std::size_t i = 0; i < large_bytes / chunk.size(); ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // Hands the stream's buffered bytes to the system before the sync below, which could not
        // flush what is still held in the process.
        out.close();
        // The sample on disk first, so that the first timed flush does not write it too.
        ready = run_tool("sync", {"-f", dir.path().string()});
    }
};

// Built on the first call and kept until the program exits; a failed build is not tried again. The
// benchmarks first call it ahead of their timed loops, so the setup is not measured.
Sample& sample() {
    static Sample s;
    return s;
}

// Runs `request` on the worker to its end; whether everything in it completed.
bool run_on_worker(core::FsOpRequest request) {
    auto handle = core::spawn_fs_operation_worker(std::move(request));
    if (!handle) return false;
    bool complete = false;
    // Reads until recv gives nothing instead of stopping at FsOpFinished, so the measured time
    // runs to the end of the event stream. Other events are dropped, and if no FsOpFinished
    // arrives the result stays false.
    for (;;) {
        auto event = handle->events.recv();
        if (!event) break;
        if (auto* f = std::get_if<core::FsOpFinished>(&*event))
            complete = f->summary.status == core::FsOpOverallStatus::Complete;
    }
    return complete;
}

bool copy_with_worker(const fs::path& source, const fs::path& destination) {
    return run_on_worker(core::FsOpCopy{{source}, destination, std::nullopt});
}

// `copy` takes the source and an existing, empty destination directory and returns whether it
// succeeded. With `cp -a`, the tree therefore lands in out/include.
template <typename Copy>
void run_copy(benchmark::State& state, const fs::path& source, Copy copy) {
    if (!sample().ready) {
        state.SkipWithError("cp or /usr/include missing");
        return;
    }
    const fs::path destination = sample().dir / "out";
    for (auto _ : state) {
        // Clearing the previous round's copy is kept out of the timing; without it, later rounds
        // would copy over existing files.
        state.PauseTiming();
        fs::remove_all(destination);
        fs::create_directory(destination);
        state.ResumeTiming();
        if (!copy(source, destination)) state.SkipWithError("copy failed");
    }
    fs::remove_all(destination);
}

void BM_FsOpCopyHeaderTree(benchmark::State& state) { run_copy(state, sample().tree, copy_with_worker); }
// Wall time is what counts here: the copying happens on a worker or in a child process, which this
// thread's CPU time would miss.
BENCHMARK(BM_FsOpCopyHeaderTree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CpDashAHeaderTree(benchmark::State& state) {
    run_copy(state, sample().tree, [](const fs::path& s, const fs::path& d) {
        return run_tool("cp", {"-a", s.string(), d.string()});
    });
}
BENCHMARK(BM_CpDashAHeaderTree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The worker's copy is on disk when it ends; cp's is only once synced.
void BM_CpDashAThenSyncHeaderTree(benchmark::State& state) {
    run_copy(state, sample().tree, [](const fs::path& s, const fs::path& d) {
        // The sync runs only after a successful cp, and both are inside the timed part.
        return run_tool("cp", {"-a", s.string(), d.string()}) && run_tool("sync", {"-f", d.string()});
    });
}
BENCHMARK(BM_CpDashAThenSyncHeaderTree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FsOpCopyLargeFile(benchmark::State& state) {
    run_copy(state, sample().large, copy_with_worker);
    // Three iterations report 805,306,368 bytes, which the library turns into a rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large_bytes));
}
BENCHMARK(BM_FsOpCopyLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CpDashALargeFile(benchmark::State& state) {
    run_copy(state, sample().large, [](const fs::path& s, const fs::path& d) {
        return run_tool("cp", {"-a", s.string(), d.string()});
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large_bytes));
}
BENCHMARK(BM_CpDashALargeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CpDashAThenSyncLargeFile(benchmark::State& state) {
    run_copy(state, sample().large, [](const fs::path& s, const fs::path& d) {
        return run_tool("cp", {"-a", s.string(), d.string()}) && run_tool("sync", {"-f", d.string()});
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * large_bytes));
}
BENCHMARK(BM_CpDashAThenSyncLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

bool delete_with_worker(const fs::path& tree) { return run_on_worker(core::FsOpDelete{{tree}}); }

// Each round deletes a fresh copy of the tree, made (and put on the disk) outside the timing.
template <typename Delete>
void run_delete(benchmark::State& state, Delete remove) {
    if (!sample().ready) return state.SkipWithError("cp or /usr/include missing");
    const fs::path doomed = sample().dir / "doomed";
    for (auto _ : state) {
        state.PauseTiming();
        // `doomed` must not exist when cp runs: cp would otherwise place the tree inside it, as
        // doomed/include, instead of making `doomed` the copy itself.
        fs::remove_all(doomed);
        if (!run_tool("cp", {"-a", sample().tree.string(), doomed.string()}) ||
            !run_tool("sync", {"-f", sample().dir.path().string()}))
            return state.SkipWithError("cp failed");
        state.ResumeTiming();
        if (!remove(doomed)) state.SkipWithError("delete failed");
    }
    // Clears whatever a failed delete left behind.
    fs::remove_all(doomed);
}

void BM_FsOpDeleteHeaderTree(benchmark::State& state) { run_delete(state, delete_with_worker); }
BENCHMARK(BM_FsOpDeleteHeaderTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RmDashRfHeaderTree(benchmark::State& state) {
    run_delete(state, [](const fs::path& tree) { return run_tool("rm", {"-rf", tree.string()}); });
}
BENCHMARK(BM_RmDashRfHeaderTree)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DirectorySizeHeaderTree(benchmark::State& state) {
    if (!sample().ready) return state.SkipWithError("cp or /usr/include missing");
    // Nothing sets this flag, so each measurement runs to its end.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    for (auto _ : state) {
        auto size = core::measure_directory_size(sample().tree, cancel);
        // A partial total would come from less work, so it is reported as an error.
        if (size.status != core::DirectorySizeStatus::Complete) state.SkipWithError("incomplete");
        benchmark::DoNotOptimize(size.bytes);
    }
}
BENCHMARK(BM_DirectorySizeHeaderTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each round also pays for looking up `du` and starting its process, which the in-process
// measurement above does not.
void BM_DuDashSbHeaderTree(benchmark::State& state) {
    if (!sample().ready) return state.SkipWithError("cp or /usr/include missing");
    for (auto _ : state)
        if (!run_tool("du", {"-sb", sample().tree.string()})) state.SkipWithError("du failed");
}
BENCHMARK(BM_DuDashSbHeaderTree)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
