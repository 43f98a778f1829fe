/*
 * Times the picker's file walk and its per-keystroke filter on 100,000 paths, and runs rg and fzf
 * on the same data beside them. tree_paths makes the list: bench_tree writes it to disk for the
 * two walks, while the two filters take it straight from memory. Both filters are given the same
 * growing prefixes, and PerKey turns the time of each step into counters. The rg and fzf runs stop
 * with an error if the program is not found.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/src/fs_entry/walker.hpp"
#include "core/src/picker/file_search.hpp"
#include "core/src/picker/picker.hpp"
#include "platform/src/run_helper.hpp"

namespace {

using namespace nembra;
using namespace nembra::core;
namespace fs = std::filesystem;

constexpr size_t kFiles = 100'000;

// tree_paths indexes these with the literal moduli 18 and 8, so the lengths must change together:
// a shorter array would be read past its end.
const char* const kWords[] = {"src", "core", "render", "parser", "net", "util", "include", "tests", "io", "ui",
                              "lib", "app", "config", "storage", "query", "widget", "buffer", "view"};
const char* const kExtensions[] = {".cpp", ".hpp", ".c", ".h", ".md", ".toml", ".rs", ".py"};

// 100,000 file paths below a root: three levels of directories named from a small vocabulary,
// 25 files in each leaf directory.
std::vector<std::string> tree_paths() {
    std::vector<std::string> out;
    out.reserve(kFiles);
    for (size_t i = 0; out.size() < kFiles; ++i) {
        // Here i numbers the leaf directories. i % 18, (i / 18) % 18 and i / 324 together
        // determine i, so no two directories coincide. For i = 325 and f = 0 the path is
        // core/src_3/lib1/core_0.py.
        const std::string dir = std::string(kWords[i % 18]) + "/" + kWords[(i / 18) % 18] + "_" + std::to_string(i % 7) +
                                "/" + kWords[(i / 7) % 18] + std::to_string(i / 324);
        for (size_t f = 0; f < 25 && out.size() < kFiles; ++f)
            out.push_back(dir + "/" + kWords[(i + f) % 18] + "_" + std::to_string(f) + kExtensions[(i * 3 + f) % 8]);
    }
    return out;
}

// The tree is made once under /tmp and reused by later runs.
const fs::path& bench_tree() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "nembra-bench-tree-100k";
        // The marker is written last, so a tree left half built by an interrupted run is removed
        // and made again. A marked tree is reused as it is: after a change to tree_paths, delete
        // the directory by hand.
        if (fs::exists(r / ".complete")) return r;
        fs::remove_all(r);
        for (const std::string& p : tree_paths()) {
            fs::create_directories((r / p).parent_path());
            std::ofstream(r / p) << "x\n";
        }
        // No generated path ends in .tmp, so this rule excludes none of them.
        std::ofstream(r / ".gitignore") << "*.tmp\n";
        std::ofstream(r / ".complete") << "";
        return r;
    }();
    return root;
}

// The file search as the file picker runs it: the walk on its job thread, batches drained
// turn after turn until Done.
void BM_FileSearchWalk100k(benchmark::State& state) {
    const fs::path& root = bench_tree();
    size_t files = 0;
    for (auto _ : state) {
        std::optional<PickerWorkerHandle<std::string>> h = spawn_file_search_worker(root, false, 1);
        SearchStatus status = SearchSearching{};
        files = 0;
        while (h) files += drain_picker_job(h, 1, status, kFileSearchStopped).size();
        if (!std::holds_alternative<SearchDone>(status)) state.SkipWithError("the walk did not finish");
    }
    state.counters["files"] = static_cast<double>(files);
}
// Real time is needed because the walk runs on another thread, whose work the CPU time of this one
// would miss.
BENCHMARK(BM_FileSearchWalk100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `rg --files` over the same tree, for comparison.
void BM_RipgrepFiles100k(benchmark::State& state) {
    const auto rg = platform::find_program("rg");
    // Checked before bench_tree, so that no tree is built just to skip the run.
    if (!rg) return state.SkipWithError("rg is not installed");
    const fs::path& root = bench_tree();
    platform::HelperRequest r;
    r.program = *rg;
    r.args = {"--files", "--hidden", root.native()};  // hidden entries are walked by us too
    r.capture_output = true;
    r.time_limit = std::chrono::seconds(60);
    for (auto _ : state) {
        auto out = platform::run_helper(r);
        if (!out || out->exit_code != 0) state.SkipWithError("rg failed");
    }
}
BENCHMARK(BM_RipgrepFiles100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The prefixes a user types, one refilter each.
const char* const kTyped = "coreparserwidget";

// Gives "c", "co", "cor" and so on up to the whole word, 16 queries in all.
std::vector<std::string> keystroke_queries() {
    std::vector<std::string> q;
    for (size_t n = 1; n <= std::char_traits<char>::length(kTyped); ++n) q.emplace_back(kTyped, n);
    return q;
}

// Mean and slowest keystroke, in milliseconds.
struct PerKey {
    double total_ms = 0;
    double max_ms = 0;
    size_t keys = 0;
    void add(std::chrono::steady_clock::duration d) {
        const double ms = std::chrono::duration<double, std::milli>(d).count();
        total_ms += ms;
        max_ms = std::max(max_ms, ms);
        ++keys;
    }
    void report(benchmark::State& state) const {
        // The mean is over all keystrokes of all iterations. One iteration runs every prefix, so
        // its own time is about 16 times this value. With no keystrokes the counter is 0 instead
        // of a division by zero.
        state.counters["mean_key_ms"] = keys ? total_ms / static_cast<double>(keys) : 0;
        state.counters["max_key_ms"] = max_ms;
    }
};

// One keystroke's refilter of 100,000 paths, averaged over the typed prefixes.
void BM_FilterPerKeystroke100k(benchmark::State& state) {
    std::vector<std::string> paths = tree_paths();
    // The string is taken by reference because the returned view points into it; a by-value
    // parameter would leave the view dangling.
    Picker<std::string> picker = new_picker<std::string>(std::move(paths), [](const std::string& s) { return std::string_view(s); });
    const std::vector<std::string> queries = keystroke_queries();
    PerKey per_key;
    for (auto _ : state) {
        for (const std::string& q : queries) {
            const auto t0 = std::chrono::steady_clock::now();
            // From the second iteration on, "c" follows the whole word, so that step shortens the
            // query while the others extend it.
            picker_set_query(picker, q);
            benchmark::DoNotOptimize(picker.shown().data());
            per_key.add(std::chrono::steady_clock::now() - t0);
        }
    }
    per_key.report(state);
}
BENCHMARK(BM_FilterPerKeystroke100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `fzf --filter` with the same prefixes over the same paths: one run per keystroke.
void BM_FzfFilterPerKeystroke100k(benchmark::State& state) {
    const auto fzf = platform::find_program("fzf");
    if (!fzf) return state.SkipWithError("fzf is not installed");
    std::string input;
    for (const std::string& p : tree_paths()) input += p + '\n';
    const std::vector<std::string> queries = keystroke_queries();
    PerKey per_key;
    for (auto _ : state) {
        for (const std::string& q : queries) {
            // The clock starts before the request is filled, so each keystroke includes copying
            // the path list and starting a process.
            const auto t0 = std::chrono::steady_clock::now();
            platform::HelperRequest r;
            r.program = *fzf;
            r.args = {"--filter", q};
            r.input = input;
            r.capture_output = true;
            r.time_limit = std::chrono::seconds(60);
            auto out = platform::run_helper(r);
            // fzf exits with 1 when nothing matches, which is a valid answer here; only higher
            // codes are failures.
            if (!out || out->exit_code > 1) state.SkipWithError("fzf failed");
            per_key.add(std::chrono::steady_clock::now() - t0);
        }
    }
    per_key.report(state);
}
BENCHMARK(BM_FzfFilterPerKeystroke100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
