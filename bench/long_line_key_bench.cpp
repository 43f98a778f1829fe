// Keys on one 5 MB line (a minified script): one whole run-loop turn per key on a headless
// 120x40 terminal, with soft wrap on and off and the cursor at the line's start, middle or end.
// Neither the time of a turn nor the bytes it allocates may follow the length of the line.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "app/src/loop/run_loop_state.hpp"
#include "bench/bench_editor.hpp"
#include "bench/bench_texts.hpp"
#include "core/src/buffer.hpp"

namespace {
// Bytes asked of operator new on this thread, for the bytes-per-key counter.
thread_local std::uint64_t allocated_bytes = 0;
}  // namespace

// The replacements pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocated_bytes += size;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace nembra;

// Arguments: soft wrap (1) or not (0); where the cursor starts: 0 the line's start, 1 its middle,
// 2 its end.
struct LongLineEditor {
    app::HeadlessTerminal terminal{platform::ConsoleSize{120, 40}};
    std::unique_ptr<app::RunLoopState> state;

    explicit LongLineEditor(const benchmark::State& bench) {
        const std::string& text = line_text();
        const std::uint64_t at[] = {0, text.size() / 2, text.size() - 1};
        core::Buffer buffer = core::buffer_from_text(text + "\n");
        auto set_up = bench::set_up_editor(terminal, std::move(buffer), core::Cursor{nembra::core::ByteOffset{at[bench.range(1)]}, {}});
        if (!set_up) return;
        state = std::move(*set_up);
        state->soft_wrap = bench.range(0) != 0;
        // The first turns index the line and settle the view.
        for (int i = 0; i < 3; ++i) turn();
    }
    ~LongLineEditor() {
        if (state) app::abandon_run_loop(std::move(state), terminal);
    }

    static const std::string& line_text() {
        static const std::string text = minified_line();
        return text;
    }

    void key(char32_t c) {
        terminal.push(tui::KeyEvent::chr(c));
        turn();
    }
    void turn() { benchmark::DoNotOptimize(app::run_turn(*state, terminal, app::system_clock())); }
};

// Times turns that each send one of `keys` in turn, and counts the bytes they allocate.
void time_keys(benchmark::State& bench, LongLineEditor& editor, std::u32string_view keys) {
    std::size_t next = 0;
    std::uint64_t bytes = 0;
    for (auto _ : bench) {
        const std::uint64_t before = allocated_bytes;
        editor.key(keys[next]);
        bytes += allocated_bytes - before;
        next = (next + 1) % keys.size();
    }
    bench.counters["bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(bench.iterations()));
}

void BM_TypeIntoLongLine(benchmark::State& bench) {
    LongLineEditor editor(bench);
    if (!editor.state) return bench.SkipWithError("set-up failed");
    // At the end, after the line's last character.
    editor.key(bench.range(1) == 2 ? U'A' : U'i');
    time_keys(bench, editor, U"x");
}

// Moves that come back, so that the cursor stays where it started.
void BM_MoveOnLongLine(benchmark::State& bench, std::u32string_view keys) {
    LongLineEditor editor(bench);
    if (!editor.state) return bench.SkipWithError("set-up failed");
    time_keys(bench, editor, keys);
}

void long_line_args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"wrap", "at"})->ArgsProduct({{1, 0}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TypeIntoLongLine)->Apply(long_line_args);
BENCHMARK_CAPTURE(BM_MoveOnLongLine, l_h, U"lh")->Apply(long_line_args);
BENCHMARK_CAPTURE(BM_MoveOnLongLine, w_b, U"wb")->Apply(long_line_args);
BENCHMARK_CAPTURE(BM_MoveOnLongLine, end_start, U"$0")->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
