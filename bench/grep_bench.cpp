#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/src/grep/grep_worker.hpp"
#include "platform/src/run_helper.hpp"

namespace {

using namespace nembra;
using namespace nembra::core;
namespace fs = std::filesystem;

// A copy of the system's header tree, made once under /tmp and reused by later runs; links are
// left out, so both searchers see the same regular files.
const fs::path& header_tree() {
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / "nembra-bench-include";
        if (fs::exists(r / ".complete")) return r;
        fs::remove_all(r);
        fs::create_directories(r);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator("/usr/include", ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            const fs::path target = r / it->path().lexically_relative("/usr/include");
            if (it->is_symlink(ec)) continue;
            if (it->is_directory(ec)) fs::create_directories(target, ec);
            else if (it->is_regular_file(ec)) fs::copy_file(it->path(), target, ec);
        }
        std::ofstream(r / ".complete") << "";
        return r;
    }();
    return root;
}

struct GrepCase {
    const char* pattern;
    GrepOptions options;
    std::vector<std::string> rg_flags;
};

GrepOptions with(bool case_sensitive, bool whole_word) {
    GrepOptions o;
    o.case_sensitive = case_sensitive;
    o.whole_word = whole_word;
    return o;
}

// A literal, a case-insensitive word and a regular expression with classes.
const GrepCase kCases[] = {
    {"pthread_mutex_lock", with(true, false), {}},
    {"buffer", with(false, true), {"-i", "-w"}},
    {"[A-Z][A-Z0-9_]+_MAX\\s+[0-9]", with(true, false), {}},
};

// The worker as live grep runs it, every batch received until Done.
void BM_GrepWorker(benchmark::State& state) {
    const GrepCase& c = kCases[state.range(0)];
    const fs::path& root = header_tree();
    size_t matches = 0;
    for (auto _ : state) {
        PickerWorkerHandle<GrepMatch> h = spawn_grep_worker(c.pattern, root, c.options, 1);
        matches = 0;
        bool done = false;
        while (auto message = h.receiver.recv()) {
            if (auto* b = std::get_if<PickerBatch<GrepMatch>>(&*message)) matches += b->results.size();
            else done = std::holds_alternative<PickerDone>(*message);
        }
        if (!done) state.SkipWithError("the search did not finish");
    }
    state.SetLabel(c.pattern);
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_GrepWorker)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `rg` with the same pattern and case rule over the same tree, its output read through a pipe.
void BM_RipgrepSearch(benchmark::State& state) {
    const auto rg = platform::find_program("rg");
    if (!rg) return state.SkipWithError("rg is not installed");
    const GrepCase& c = kCases[state.range(0)];
    platform::HelperRequest r;
    r.program = *rg;
    r.args = {"--no-config", "--hidden", "-n"};  // hidden entries are searched by us too
    for (const std::string& f : c.rg_flags) r.args.push_back(f);
    r.args.push_back("-e");
    r.args.push_back(c.pattern);
    r.args.push_back(header_tree().native());
    r.capture_output = true;
    r.time_limit = std::chrono::seconds(60);
    size_t lines = 0;
    for (auto _ : state) {
        auto out = platform::run_helper(r);
        if (!out || out->exit_code > 1) return state.SkipWithError("rg failed");
        lines = static_cast<size_t>(std::count(out->output.begin(), out->output.end(), '\n'));
    }
    state.SetLabel(c.pattern);
    state.counters["matches"] = static_cast<double>(lines);
}
BENCHMARK(BM_RipgrepSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
