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

// A forward search whose only match is at the end of 100 MB. Cold: the buffer was edited since
// the last search, so its text is gathered again first; warm: an incremental search's next
// keystroke on an unchanged buffer.
void search_100mb(benchmark::State& state, bool warm, std::string_view pattern) {
    std::string text = lines_of("some words on a line of text, more or less sixty bytes\n", 100'000'000 / 56);
    text += "needle\n";
    Buffer b(text);
    text = std::string();
    BufferTextCache cache;
    cache.text_of(b);
    bool insert = true;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            if (insert) b.insert_text_raw(0, "x");
            else b.delete_range_raw(0, 1);
            insert = !insert;
            state.ResumeTiming();
        }
        auto m = find_next_regex_match(b, pattern, 0, false, cache);
        if (!m || !*m || (*m)->wrapped) state.SkipWithError("search failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.len_bytes()));
}
void BM_SearchForward100MBCold(benchmark::State& state) { search_100mb(state, false, "need(le)?\\b"); }
void BM_SearchForward100MBWarm(benchmark::State& state) { search_100mb(state, true, "need(le)?\\b"); }
void BM_SearchForward100MBWarmLiteral(benchmark::State& state) { search_100mb(state, true, "needle"); }
BENCHMARK(BM_SearchForward100MBCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SearchForward100MBWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchForward100MBWarmLiteral)->Unit(benchmark::kMillisecond);

}  // namespace
