/*
 * Times reading and writing a workspace profile close to the largest size a profile file may have.
 * Both benchmarks start from the same generated profile: the reader turns it into text once,
 * before timing, and parses that text on each pass, while the writer keeps the profile and
 * serializes it on each pass. Throughput is counted in bytes of the document text, so the two
 * rates can be compared.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "app/src/state/workspace_profile.hpp"

namespace {

using namespace nembra::app::state;

WorkspaceSessionNode leaf(std::size_t n) {
    return {WorkspaceSessionLeaf{{"/home/me/src/project/module_" + std::to_string(n) + "/file.cpp", std::nullopt, std::nullopt},
                                 n, n % 80, n / 2, 0, 0}};
}

// Splits of `fanout` children down to `depth`, leaves below.
WorkspaceSessionNode tree(std::size_t depth, std::size_t fanout, std::size_t& counter) {
    // The counter is shared by the whole recursion, so leaves are numbered from left to right, 0
    // to 1023 for the profile below, and no two leaves name the same file.
    if (depth == 0) return leaf(counter++);
    WorkspaceSessionSplit split{depth % 2 ? WorkspaceSplitDirection::Vertical : WorkspaceSplitDirection::Horizontal, {}, {}};
    for (std::size_t i = 0; i < fanout; ++i) {
        // Each child gets one weight, pushed in step with it; a fanout of 4 gives 1, 2, 3, 4, so
        // siblings differ in size.
        split.weights.push_back(static_cast<std::uint32_t>(i + 1));
        split.children.push_back(tree(depth - 1, fanout, counter));
    }
    return {std::move(split)};
}

// A profile of just under 1 MiB (the cap of profile files): a session tree of 4^5 = 1024
// leaves with 5000 open files, and 4000 personal words.
WorkspaceProfile large_profile() {
    WorkspaceProfile p;
    std::size_t counter = 0;
    WorkspaceSession session{0, {}, tree(5, 4, counter)};
    for (std::size_t i = 0; i < 5000; ++i)
        session.open_files.push_back({"/home/me/src/project/module_" + std::to_string(i) + "/file.cpp", std::nullopt, std::nullopt});
    p.session = std::move(session);
    for (std::size_t i = 0; i < 4000; ++i) p.spell_words.push_back("word" + std::to_string(i));
    return p;
}

void BM_ReadProfile1MiB(benchmark::State& bench) {
    const std::string text = serialize_workspace_profile_document(large_profile()).value();
    for (auto _ : bench) {
        auto profile = parse_workspace_profile_toml(text);
        if (!profile) bench.SkipWithError("profile did not read");
        benchmark::DoNotOptimize(profile);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * text.size()));
    bench.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadProfile1MiB)->Unit(benchmark::kMillisecond);

void BM_WriteProfile1MiB(benchmark::State& bench) {
    const WorkspaceProfile profile = large_profile();
    std::size_t size = 0;
    for (auto _ : bench) {
        auto text = serialize_workspace_profile_document(profile);
        // Every pass writes the same profile, so the last size stands for all of them in the byte
        // count below.
        size = text->size();
        benchmark::DoNotOptimize(text);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * size));
    bench.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteProfile1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
