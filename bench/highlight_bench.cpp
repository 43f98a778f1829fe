#include <benchmark/benchmark.h>

#include <string>

#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"

namespace {

using namespace nembra::core;

// About 10,000 lines of ordinary C++.
std::string cpp_source(int lines) {
    std::string s = "#include <vector>\n#include <string>\n\nnamespace demo {\n\n";
    for (int n = 0; n < lines; n += 12)
        s += "// Adds the values of a vector, skipping negative ones.\n"
             "template <class T>\nT sum_positive_" + std::to_string(n) +
             "(const std::vector<T>& v) {\n"
             "    T total{};\n"
             "    for (const auto& x : v) {\n"
             "        if (x < 0 || x > MAX_VALUE) continue;\n"
             "        total += x * 2 + 1;\n"
             "    }\n"
             "    return total;  // \"done\"\n"
             "}\n\n";
    return s + "}  // namespace demo\n";
}

constexpr uint64_t kScreenLines = 70;

struct Screen {
    Buffer buffer;
    uint64_t start = 0;
    uint64_t end = 0;

    Screen() : buffer(cpp_source(10000)) {
        buffer.set_buffer_language(Language::Cpp);
        // Both the first parse and the query's compile run past the frame's budget on workers.
        buffer.finish_syntax();
        (void)shared_highlight_config(Language::Cpp);
        const uint64_t top = buffer.len_lines() / 2;
        start = buffer.line_to_byte(nembra::core::LineIndex{top}).value();
        end = buffer.line_to_byte(nembra::core::LineIndex{top + kScreenLines}).value();
    }
};

// One 70-line screen in the middle of the file, queried afresh each time (the configuration
// is compiled once, as the run loop keeps it).
void BM_HighlightScreenCold(benchmark::State& state) {
    Screen s;
    HighlightConfigCache configs;
    const LanguageHighlight& config = *configs.config_for(Language::Cpp);
    size_t spans = 0;
    for (auto _ : state) {
        auto out = s.buffer.buffer_highlight_spans(config, s.start, s.end);
        spans = out->size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["spans"] = double(spans);
}
BENCHMARK(BM_HighlightScreenCold)->Unit(benchmark::kMicrosecond);

// The same screen redrawn without an edit: answered by the span cache.
void BM_HighlightScreenCached(benchmark::State& state) {
    Screen s;
    HighlightCaches caches;
    visible_highlight_spans(caches, s.buffer, s.start, s.end);
    for (auto _ : state) benchmark::DoNotOptimize(visible_highlight_spans(caches, s.buffer, s.start, s.end));
}
BENCHMARK(BM_HighlightScreenCached)->Unit(benchmark::kMicrosecond);

// A character typed into (then removed from) the screen, each followed by the screen's spans:
// the incremental reparse inside the edit plus the query the changed version forces.
void BM_HighlightScreenAfterOneCharEdit(benchmark::State& state) {
    Screen s;
    HighlightCaches caches;
    const nembra::core::ByteOffset at = s.buffer.line_to_byte(s.buffer.byte_to_line(nembra::core::ByteOffset{s.start}) + 30) + 8;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            s.buffer.replace_text_range(at, at + 1, "");
        else
            s.buffer.replace_text_range(at, at, "y");
        inserted = !inserted;
        benchmark::DoNotOptimize(visible_highlight_spans(caches, s.buffer, s.start, s.end));
    }
}
BENCHMARK(BM_HighlightScreenAfterOneCharEdit)->Unit(benchmark::kMicrosecond);

// The screen scrolled down a line at a time, its spans asked for at each step: the line that
// comes into view is queried, the others kept.
void BM_HighlightScreenScrolledByOneLine(benchmark::State& state) {
    Screen s;
    HighlightCaches caches;
    const nembra::core::LineIndex first = s.buffer.byte_to_line(nembra::core::ByteOffset{s.start});
    nembra::core::LineIndex top = first;
    for (auto _ : state) {
        if (++top == first + 1000) top = first;
        benchmark::DoNotOptimize(visible_highlight_spans(caches, s.buffer, s.buffer.line_to_byte(top).value(),
                                                         s.buffer.line_to_byte(top + kScreenLines).value()));
    }
}
BENCHMARK(BM_HighlightScreenScrolledByOneLine)->Unit(benchmark::kMicrosecond);

// The edit alone, to tell the reparse from the query in the figure above.
void BM_HighlightOneCharEditOnly(benchmark::State& state) {
    Screen s;
    const nembra::core::ByteOffset at = s.buffer.line_to_byte(s.buffer.byte_to_line(nembra::core::ByteOffset{s.start}) + 30) + 8;
    bool inserted = false;
    for (auto _ : state) {
        if (inserted)
            s.buffer.replace_text_range(at, at + 1, "");
        else
            s.buffer.replace_text_range(at, at, "y");
        inserted = !inserted;
        benchmark::DoNotOptimize(s.buffer.version());
    }
}
BENCHMARK(BM_HighlightOneCharEditOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
