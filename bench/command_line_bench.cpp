#include <benchmark/benchmark.h>

#include <string>

#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_line.hpp"
#include "core/src/buffer.hpp"
#include "core/src/window.hpp"

namespace {

using namespace nembra;

std::string lines_of(std::string_view line, size_t count) {
    std::string t;
    t.reserve(line.size() * count);
    for (size_t i = 0; i < count; ++i) t += line;
    return t;
}

// One key of a "/" prompt over 100 MB whose only match is at the end: the next match and the
// matches to draw, with the pattern and the text already cached (the key before typed the same
// pattern, as after a key that changed nothing, or a Backspace back to it).
void BM_IncrementalSearchKey100MB(benchmark::State& state) {
    core::Buffer buffer(lines_of("some words on a line of text, more or less sixty bytes\n", 100'000'000 / 56) +
                        "needle\n");
    core::Window window = core::make_window(buffer.id());
    app::CommandLine line = app::open_command_line('/', window);
    line.input = "needle";
    app::SearchState search;
    app::execute_search_pattern(line, buffer, window, search);
    for (auto _ : state) {
        app::execute_search_pattern(line, buffer, window, search);
        if (search.search_matches.size() != 1) state.SkipWithError("search failed");
    }
}
BENCHMARK(BM_IncrementalSearchKey100MB)->Unit(benchmark::kMillisecond);

// The preview of ":%s/fox/cat/" being typed over 100,000 lines, every one of them changing.
void BM_SubstitutePreview100kLines(benchmark::State& state) {
    core::Buffer buffer(lines_of("the quick brown fox jumps over the lazy dog\n", 100'000));
    core::Window window = core::make_window(buffer.id());
    app::CommandLine line = app::open_command_line(':', window);
    line.input = "%s/fox/cat/";
    app::SearchState search;
    for (auto _ : state) {
        app::update_substitute_preview(line, buffer, window, search);
        if (search.substitute_preview.size() != 100'000) state.SkipWithError("preview failed");
    }
}
BENCHMARK(BM_SubstitutePreview100kLines)->Unit(benchmark::kMillisecond);

}  // namespace
