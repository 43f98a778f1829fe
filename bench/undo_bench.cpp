/*
 * Times one undo in a very large buffer that two windows show, where the second window's position
 * lies beyond the edit and has to be kept right. The set-up builds the text, the split layout and
 * a single edit; each pass then undoes that edit and redoes it, so every timed undo starts from
 * the same state.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/src/loop/normal_actions.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/layout.hpp"
#include "core/src/motion.hpp"

namespace {

using namespace nembra;

// `u` on a one-character edit in a 100 MB text shown in two windows, the other one's cursor and
// top line carried across. The redo that restores the edit is not timed.
void BM_UndoOneCharEdit100MB(benchmark::State& bench) {
    std::string text;
    // The text is 1,818,182 lines of 55 bytes, 100,000,010 in all, so the spare 100 bytes hold the
    // overshoot of the last line.
    text.reserve(100'000'100);
    while (text.size() < 100'000'000) text += "some words on a line of text, more or less sixty bytes\n";
    app::RunLoopState state;
    state.buffers.emplace_back(text);
    text = {};
    core::Buffer& buffer = state.buffers[0];
    std::vector<core::Layout> leaves;
    for (int i = 0; i < 2; ++i) leaves.push_back(core::Layout::leaf(core::make_window(state.buffers[0].id())));
    state.layout = core::Layout::split(core::SplitDirection::Vertical, std::move(leaves), std::vector<std::uint32_t>(2, 1));
    // Taken only after the leaves have moved into the layout, so that it refers to the window the
    // undo will update.
    core::Window& other = *core::layout_leaves(state.layout)[1];
    const nembra::core::ByteOffset middle = buffer.line_to_byte(nembra::core::LineIndex{buffer.len_lines() / 2}) + 5;
    core::place_cursor_normal(other.cursor, buffer, nembra::core::ByteOffset{middle + 1000});
    other.viewport_scroll_top = buffer.byte_to_line(middle) + 3;
    buffer.replace_text_range(middle, middle + 1, "X");

    for (auto _ : bench) {
        app::undo_redo_all_windows(state, false, std::nullopt);
        bench.PauseTiming();
        app::undo_redo_all_windows(state, true, std::nullopt);
        bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(other.cursor.byte);
}
BENCHMARK(BM_UndoOneCharEdit100MB)->Unit(benchmark::kMicrosecond);

}  // namespace
