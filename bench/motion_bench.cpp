#include <benchmark/benchmark.h>

#include <string>

#include "core/src/buffer.hpp"
#include "core/src/motion.hpp"

namespace {

using namespace nembra::core;

// A huge count of w over one 1 MB line, as in a minified file: the line is segmented once, not
// once per word.
void BM_WordForwardHugeCountOneMegabyteLine(benchmark::State& state) {
    std::string text;
    while (text.size() < 1'000'000) text += "var a=b.c(d,e);";
    Buffer b(text);
    for (auto _ : state) {
        Cursor c;
        apply_motion(c, b, motion::WordForward{false}, 1'000'000'000'000);
        benchmark::DoNotOptimize(c.byte);
    }
}
BENCHMARK(BM_WordForwardHugeCountOneMegabyteLine)->Unit(benchmark::kMillisecond);

// } with a huge count across 1,000,000 lines in paragraphs of three.
void BM_ParagraphForwardMillionLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 250'000; ++i) text += "alpha\nbeta\ngamma\n\n";
    Buffer b(text);
    for (auto _ : state) {
        Cursor c;
        apply_motion(c, b, motion::ParagraphForward{}, 1'000'000'000'000);
        benchmark::DoNotOptimize(c.byte);
    }
}
BENCHMARK(BM_ParagraphForwardMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace
