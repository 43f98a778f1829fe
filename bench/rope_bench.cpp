/*
 * Times building, editing and querying a 100 MB rope, with a plain string copy as the yardstick
 * for loading. large_text and large_rope build their data on first use and keep it for the rest of
 * the process. Benchmarks that edit work on a copy of the shared rope, while lookups use it
 * directly. The random generators have fixed seeds, so runs can be compared.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/src/rope.hpp"

namespace {

using nembra::core::Rope;

constexpr size_t kLarge = 100'000'000;

// 100 MB of source-like lines of varying length.
const std::string& large_text() {
    static const std::string text = [] {
        std::string t;
        // A line is at most 99 letters and a newline, so the last one overshoots by less than the
        // spare 200 bytes and the string never reallocates.
        t.reserve(kLarge + 200);
        std::mt19937 rng(1);
        while (t.size() < kLarge) {
            size_t len = 10 + rng() % 90;
            // Only ASCII is written, so a random byte offset in the edits below cannot split a
            // character.
            for (size_t i = 0; i < len; ++i) t += static_cast<char>('a' + (i * 7 + t.size()) % 26);
            t += '\n';
        }
        t.resize(kLarge);
        return t;
    }();
    return text;
}

const Rope& large_rope() {
    static const Rope rope(large_text());
    return rope;
}

void BM_RopeLoad100MB(benchmark::State& state) {
    const std::string& text = large_text();
    for (auto _ : state) {
        Rope rope(text);
        benchmark::DoNotOptimize(rope.len_lines());
        state.PauseTiming();  // freeing is not part of loading
        // Frees the tree while the clock is stopped; left to the end of the scope, that would be
        // timed.
        rope = Rope();
        state.ResumeTiming();
    }
    // Built once more, outside the timing, to measure memory; a ratio of 1.0 would mean no
    // overhead beyond the text.
    Rope rope(text);
    state.counters["memory_ratio"] = static_cast<double>(rope.memory_usage()) / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RopeLoad100MB)->Unit(benchmark::kMillisecond);

void BM_RopeInsertChar100MB(benchmark::State& state) {
    Rope rope = large_rope();
    std::mt19937_64 rng(2);
    for (auto _ : state) rope.insert(rng() % rope.len_bytes(), "x");
}
BENCHMARK(BM_RopeInsertChar100MB);

void BM_RopeRemoveChar100MB(benchmark::State& state) {
    Rope rope = large_rope();
    std::mt19937_64 rng(3);
    for (auto _ : state) {
        // The - 1 keeps at + 1 inside the rope: with 100 bytes, at is at most 98.
        uint64_t at = rng() % (rope.len_bytes() - 1);
        rope.remove(at, at + 1);
    }
}
BENCHMARK(BM_RopeRemoveChar100MB);

// Each edit while a worker holds a snapshot copies the path from the root.
void BM_RopeInsertCharWhileSnapshotHeld100MB(benchmark::State& state) {
    Rope rope = large_rope();
    std::mt19937_64 rng(4);
    for (auto _ : state) {
        // Taken anew each time and alive past the insert, so every insert meets shared nodes.
        Rope snapshot = rope;
        rope.insert(rng() % rope.len_bytes(), "x");
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_RopeInsertCharWhileSnapshotHeld100MB);

void BM_RopeLineToByte100MB(benchmark::State& state) {
    const Rope& rope = large_rope();
    std::mt19937_64 rng(5);
    for (auto _ : state) benchmark::DoNotOptimize(rope.line_to_byte(rng() % rope.len_lines()));
}
BENCHMARK(BM_RopeLineToByte100MB);

void BM_RopeByteToLine100MB(benchmark::State& state) {
    const Rope& rope = large_rope();
    std::mt19937_64 rng(6);
    for (auto _ : state) benchmark::DoNotOptimize(rope.byte_to_line(rng() % rope.len_bytes()));
}
BENCHMARK(BM_RopeByteToLine100MB);

}  // namespace

namespace {

// The floor for loading: copying the same bytes into fresh memory.
void BM_StringCopy100MB(benchmark::State& state) {
    const std::string& text = large_text();
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
        state.PauseTiming();
        // Freed off the clock, as in BM_RopeLoad100MB, so the two times compare.
        copy = std::string();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StringCopy100MB)->Unit(benchmark::kMillisecond);

}  // namespace
