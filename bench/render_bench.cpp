// Diff and flush of a full editor-sized frame: every cell changed, nothing changed, a view
// scrolled by one line, and a cursor move from one line to the next.
#include <benchmark/benchmark.h>

#include "tui/src/render.hpp"

namespace {

using namespace nembra::tui;

class CountingOutput final : public TerminalOutput {
public:
    std::expected<void, nembra::platform::IoError> write(std::string_view bytes) override {
        bytes_written += bytes.size();
        ++writes;
        return {};
    }
    size_t bytes_written = 0;
    size_t writes = 0;
};

constexpr uint16_t width = 250;
constexpr uint16_t height = 70;

// A frame of text; with `mixed` the foreground alternates cell by cell, so every cell is a run.
Frame text_frame(char letter, bool mixed) {
    Frame f = new_frame(width, height);
    for (uint16_t y = 0; y < height; ++y) {
        for (uint16_t x = 0; x < width; ++x) {
            Style style{.fg = Color::rgb(200, 200, 200), .bg = Color::rgb(30, 30, 46)};
            if (mixed && (x + y) % 2) style.fg = Color::named(ColorKind::Blue);
            set_cell(f, x, y, Cell{std::string(1, static_cast<char>(letter + (x % 3))), style});
        }
    }
    return f;
}

void flush_alternating(benchmark::State& state, bool mixed) {
    CountingOutput out;
    TerminalRenderer renderer(out, false, false);
    const Frame frames[2] = {text_frame('a', mixed), text_frame('n', mixed)};
    size_t i = 0;
    (void)renderer.flush_frame(frames[1], CursorPosition{10, 10}, CursorStyle::Block);
    out.bytes_written = 0;
    for (auto _ : state) {
        auto r = renderer.flush_frame(frames[i++ % 2], CursorPosition{10, 10}, CursorStyle::Block);
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes_per_flush"] = static_cast<double>(out.bytes_written) / static_cast<double>(state.iterations());
}

void BM_FlushFullFrameEveryCellChanged(benchmark::State& state) { flush_alternating(state, false); }
BENCHMARK(BM_FlushFullFrameEveryCellChanged);

void BM_FlushFullFrameEveryCellChangedOwnStyle(benchmark::State& state) { flush_alternating(state, true); }
BENCHMARK(BM_FlushFullFrameEveryCellChangedOwnStyle);

void BM_FlushUnchangedFrame(benchmark::State& state) {
    CountingOutput out;
    TerminalRenderer renderer(out, false, false);
    const Frame frame = text_frame('a', true);
    (void)renderer.flush_frame(frame, CursorPosition{10, 10}, CursorStyle::Block);
    out.bytes_written = 0;
    out.writes = 0;
    for (auto _ : state) {
        auto r = renderer.flush_frame(frame, CursorPosition{10, 10}, CursorStyle::Block);
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes_written"] = static_cast<double>(out.bytes_written);
    state.counters["writes"] = static_cast<double>(out.writes);
}
BENCHMARK(BM_FlushUnchangedFrame);

// Text coloured like code (a run of a few cells in each colour), with line `first` of the text on
// the first row of the view between a header and a status row.
Frame code_view(int first) {
    Frame f = new_frame(width, height);
    const Color colors[] = {Color::rgb(200, 200, 200), Color::rgb(137, 180, 250), Color::rgb(166, 227, 161),
                            Color::rgb(243, 139, 168)};
    for (uint16_t y = 1; y + 1 < height; ++y) {
        const int line = first + y;
        for (uint16_t x = 0; x < width; ++x) {
            Style style{.fg = colors[(x / 5 + line) % 4], .bg = Color::rgb(30, 30, 46)};
            set_cell(f, x, y, Cell{std::string(1, static_cast<char>('a' + (x * 7 + line) % 26)), style});
        }
    }
    for (uint16_t x = 0; x < width; ++x) set_cell(f, x, height - 1, Cell{"=", {.reverse = true}});
    return f;
}

void BM_FlushViewScrolledByOneLine(benchmark::State& state) {
    CountingOutput out;
    TerminalRenderer renderer(out, false, false);
    std::vector<Frame> frames;
    for (int i = 0; i < 16; ++i) frames.push_back(code_view(i));  // the 16th flush jumps back
    (void)renderer.flush_frame(frames[0], CursorPosition{10, 10}, CursorStyle::Block);
    out.bytes_written = 0;
    size_t i = 1;
    for (auto _ : state) {
        auto r = renderer.flush_frame(frames[i++ % frames.size()], CursorPosition{10, 10}, CursorStyle::Block);
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes_per_flush"] = static_cast<double>(out.bytes_written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlushViewScrolledByOneLine);

// The cursor moves between two lines: their line numbers and the status row change. Compared
// whole (argument 0), or only in the rows the frame names as drawn again (1).
void BM_FlushCursorMove(benchmark::State& state) {
    CountingOutput out;
    TerminalRenderer renderer(out, false, false);
    Frame frames[2] = {code_view(0), code_view(0)};
    for (int k = 0; k < 2; ++k) {
        for (uint16_t x = 0; x < 6; ++x) {
            cell_at(frames[k], x, static_cast<uint16_t>(5 + k)).style.bold = true;
            cell_at(frames[k], static_cast<uint16_t>(width - 8 + x), height - 1).symbol = std::string(1, static_cast<char>('5' + k));
        }
    }
    RedrawnRows named = RedrawnRows::none();
    if (state.range(0) == 1) {
        named.add(5, 2);
        named.add(height - 1);
    }
    (void)renderer.flush_frame(frames[1], CursorPosition{0, 6}, CursorStyle::Block);
    out.bytes_written = 0;
    size_t i = 0;
    for (auto _ : state) {
        const uint16_t row = static_cast<uint16_t>(5 + i % 2);
        auto r = renderer.flush_frame(frames[i++ % 2], CursorPosition{0, row}, CursorStyle::Block,
                                      state.range(0) == 1 ? named : RedrawnRows{});
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes_per_flush"] = static_cast<double>(out.bytes_written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlushCursorMove)->Arg(0)->Arg(1);

}  // namespace
