#include <benchmark/benchmark.h>

#include <string>

#include "core/src/buffer.hpp"
#include "core/src/search.hpp"
#include "core/src/substitute.hpp"

namespace {

using namespace nembra::core;

std::string lines_of(std::string_view line, size_t count) {
    std::string t;
    t.reserve(line.size() * count);
    for (size_t i = 0; i < count; ++i) t += line;
    return t;
}

// `:%s/fox/cat/` on a million lines: every line changes, one undo step, one syntax pass.
void BM_SubstituteWordEveryLine1MLines(benchmark::State& state) {
    const std::string text = lines_of("the quick brown fox jumps over the lazy dog\n", 1'000'000);
    for (auto _ : state) {
        state.PauseTiming();
        Buffer b(text);
        state.ResumeTiming();
        auto s = substitute_lines(b, 0, b.len_lines(), "fox", "cat", false);
        if (!s || s->line_count != 1'000'000) state.SkipWithError("substitution failed");
        state.PauseTiming();
        {
            Buffer gone = std::move(b);  // freeing the history is not part of the command
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubstituteWordEveryLine1MLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A forward search whose only match is at the end of 100 MB. Cold: the buffer changed since the
// last search, so its text is gathered first; warm: an incremental search's next keystroke.
void search_100mb(benchmark::State& state, bool warm) {
    std::string text = lines_of("some words on a line of text, more or less sixty bytes\n", 100'000'000 / 56);
    text += "needle\n";
    Buffer b(text);
    text = std::string();
    BufferTextCache cache;
    for (auto _ : state) {
        if (!warm) cache = BufferTextCache();
        auto m = find_next_regex_match(b, "need(le)?\\b", 0, false, cache);
        if (!m || !*m || (*m)->wrapped) state.SkipWithError("search failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.len_bytes()));
}
void BM_SearchForward100MBCold(benchmark::State& state) { search_100mb(state, false); }
void BM_SearchForward100MBWarm(benchmark::State& state) { search_100mb(state, true); }
BENCHMARK(BM_SearchForward100MBCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchForward100MBWarm)->Unit(benchmark::kMillisecond);

}  // namespace
