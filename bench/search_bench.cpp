#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// `:%s/string/STRING/g` on 20 MB of 80-byte lines, `matches` of them holding the word, spread
// evenly (the text the editor comparison uses), then its undo and redo.
std::string spread_matches_text(size_t matches) {
    const size_t lines = 20'000'000 / 80;
    const double step = static_cast<double>(lines - 1) / static_cast<double>(matches);
    std::vector<bool> marked(lines);
    for (size_t i = 0; i < matches; ++i) marked[1 + static_cast<size_t>(static_cast<double>(i) * step)] = true;
    std::string t;
    t.reserve(20'000'000);
    for (size_t i = 0; i < lines; ++i) {
        std::string line = marked[i] ? " a line of plain text that holds one string in its middle part.."
                                     : " a line of plain text without the word, only letters and digits";
        line = std::to_string(100'000'000 + i).substr(1) + line;
        line.resize(79, ' ');
        t += line;
        t += '\n';
    }
    return t;
}

void BM_SubstituteUndoRedoSpreadMatches20MB(benchmark::State& state) {
    const size_t matches = static_cast<size_t>(state.range(0));
    const Buffer loaded(spread_matches_text(matches));
    for (auto _ : state) {
        state.PauseTiming();
        Buffer b(Rope(loaded.text()));
        state.ResumeTiming();
        auto s = substitute_lines(b, 0, b.len_lines(), "string", "STRING", true);
        if (!s || s->substitution_count != matches) state.SkipWithError("substitution failed");
        if (!b.undo_to_parent().first || !b.redo_to_newest_child().first) state.SkipWithError("undo failed");
        state.PauseTiming();
        {
            Buffer gone = std::move(b);  // freeing the history is not part of the command
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubstituteUndoRedoSpreadMatches20MB)->Arg(13'669)->Arg(27'000)->Unit(benchmark::kMillisecond)->Iterations(5);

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
            if (insert) b.replace_text_range(ByteOffset{0}, ByteOffset{0}, "x");
            else b.replace_text_range(ByteOffset{0}, ByteOffset{1}, "");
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
