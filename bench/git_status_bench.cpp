#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/src/git/gutter_diff.hpp"
#include "core/src/git/status_scan.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/run_helper.hpp"

namespace {

using namespace nembra;

std::optional<platform::HelperResult> git(const std::filesystem::path& dir, std::vector<std::string> args) {
    static const auto program = platform::find_program("git");
    if (!program) return std::nullopt;
    platform::HelperRequest request;
    request.program = *program;
    request.args = {"-C", dir.string()};
    request.args.insert(request.args.end(), args.begin(), args.end());
    request.capture_output = true;
    request.time_limit = std::chrono::minutes(5);
    request.environment_changes = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"GIT_CONFIG_GLOBAL", "/dev/null"},
                                   {"GIT_AUTHOR_NAME", "Bench"}, {"GIT_AUTHOR_EMAIL", "bench@example.invalid"},
                                   {"GIT_COMMITTER_NAME", "Bench"}, {"GIT_COMMITTER_EMAIL", "bench@example.invalid"}};
    auto r = platform::run_helper(request);
    if (!r || r->exit_code != 0) return std::nullopt;
    return *r;
}

// The committed 10,000 lines with every hundredth line changed.
const std::string& edited_big_text() {
    static const std::string text = [] {
        std::string t;
        for (int i = 0; i < 10'000; ++i)
            t += i % 100 == 50 ? "    changed_" + std::to_string(i) + "();\n" : "    statement_" + std::to_string(i) + "();\n";
        return t;
    }();
    return text;
}

// A repository of 50,000 committed files in 500 directories, with 100 of them modified,
// 100 untracked files, and a 10,000-line file with 100 scattered changes; the index is
// refreshed after the files have aged, so neither side re-hashes files for timestamps.
struct BigRepo {
    testing::TempDir dir;
    std::filesystem::path big_file;
    bool ok = false;

    BigRepo() {
        if (!git(dir.path(), {"init", "-q", "-b", "main"})) return;
        for (int d = 0; d < 500; ++d) {
            std::string sub = "dir" + std::to_string(d);
            std::filesystem::create_directory(dir / sub);
            for (int f = 0; f < 100; ++f)
                dir.write(sub + "/file" + std::to_string(f) + ".txt", "line " + std::to_string(d * 100 + f) + "\n");
        }
        std::string committed;
        for (int i = 0; i < 10'000; ++i) committed += "    statement_" + std::to_string(i) + "();\n";
        big_file = dir.write("big.txt", committed);
        if (!git(dir.path(), {"add", "-A"}) || !git(dir.path(), {"commit", "-q", "-m", "base"})) return;
        for (int i = 0; i < 100; ++i) {
            dir.write("dir" + std::to_string(i * 5) + "/file7.txt", "changed\n");
            dir.write("dir" + std::to_string(i * 5) + "/new" + std::to_string(i) + ".txt", "new\n");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        (void)git(dir.path(), {"update-index", "-q", "--refresh"});
        ok = true;
    }
};

BigRepo& big_repo() {
    static BigRepo repo;
    return repo;
}

// Only the 10,000-line file: what a refresh costs apart from the size of the repository.
struct SmallRepo {
    testing::TempDir dir;
    std::filesystem::path file;
    bool ok = false;
    SmallRepo() {
        file = dir.write("big.txt", "");
        std::string committed;
        for (int i = 0; i < 10'000; ++i) committed += "    statement_" + std::to_string(i) + "();\n";
        dir.write("big.txt", committed);
        ok = git(dir.path(), {"init", "-q", "-b", "main"}) && git(dir.path(), {"add", "-A"}) &&
             git(dir.path(), {"commit", "-q", "-m", "base"});
    }
};

void BM_GitStatusScan50kFiles(benchmark::State& state) {
    auto& repo = big_repo();
    if (!repo.ok) return state.SkipWithError("git is not installed or the repository could not be made");
    size_t entries = 0;
    for (auto _ : state) {
        auto scan = core::scan_git_status(repo.dir.path(), nullptr);
        auto* s = std::get_if<core::GitStatusScanned>(&scan);
        if (s == nullptr) return state.SkipWithError("scan failed");
        entries = s->entries.size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_GitStatusScan50kFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same repository through `git status --porcelain`, for comparison.
void BM_GitStatusPorcelainCommand50kFiles(benchmark::State& state) {
    auto& repo = big_repo();
    if (!repo.ok) return state.SkipWithError("git is not installed or the repository could not be made");
    for (auto _ : state) {
        auto r = git(repo.dir.path(), {"status", "--porcelain"});
        if (!r) return state.SkipWithError("git status failed");
        benchmark::DoNotOptimize(r->output.size());
    }
}
BENCHMARK(BM_GitStatusPorcelainCommand50kFiles)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the gutter worker does for one refresh of the 10,000-line file with 100 changes:
// identity, discovery, HEAD blob through the filters (whose attribute lookup reads the
// index), the diff. In a repository of that one file, and in the 50,000-file one.
void gutter_refresh(benchmark::State& state, const std::filesystem::path& file, bool ok) {
    if (!ok) return state.SkipWithError("git is not installed or the repository could not be made");
    const std::string& text = edited_big_text();
    size_t marks = 0;
    for (auto _ : state) {
        auto m = core::git_gutter_diff(file, text);
        if (!m) return state.SkipWithError("no marks");
        marks = m->size();
    }
    state.counters["marks"] = static_cast<double>(marks);
}

void BM_GitGutterDiff10kLines100Changes(benchmark::State& state) {
    static SmallRepo repo;
    gutter_refresh(state, repo.file, repo.ok);
}
BENCHMARK(BM_GitGutterDiff10kLines100Changes)->Unit(benchmark::kMillisecond);

void BM_GitGutterDiff10kLines100ChangesIn50kFileRepo(benchmark::State& state) {
    gutter_refresh(state, big_repo().big_file, big_repo().ok);
}
BENCHMARK(BM_GitGutterDiff10kLines100ChangesIn50kFileRepo)->Unit(benchmark::kMillisecond);

}  // namespace
