// One whole turn of the run loop for one key: the drains, the frame composed and presented to a
// headless terminal, the key read and dispatched.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "app/src/loop/drains.hpp"
#include "bench/bench_editor.hpp"
#include "bench/large_texts.hpp"
#include "core/src/buffer.hpp"

namespace {

using namespace nembra;

// j and k in turn on a highlighted C++ file on 250x70, so the cursor moves and the frame changes
// every time.
void BM_KeyAndFrameTurn(benchmark::State& bench) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{250, 70}};
    auto state = nembra::bench::set_up_cpp_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    bool down = true;
    for (auto _ : bench) {
        terminal.push(tui::KeyEvent::chr(down ? U'j' : U'k'));
        down = !down;
        auto end = app::run_turn(**state, terminal, app::system_clock());
        benchmark::DoNotOptimize(end);
    }
    app::abandon_run_loop(std::move(*state), terminal);
}
BENCHMARK(BM_KeyAndFrameTurn)->Unit(benchmark::kMicrosecond);

// The editor `j` is held in: a large C++ file, its syntax tree parsed.
std::expected<std::unique_ptr<app::RunLoopState>, platform::IoError> held_down_editor(app::HeadlessTerminal& terminal) {
    core::Buffer buffer = core::buffer_from_text(nembra::bench::cpp_functions_text(10'000));
    buffer.set_buffer_language(core::Language::Cpp);
    auto state = nembra::bench::set_up_editor(terminal, std::move(buffer));
    if (state) (*state)->buffers.front().finish_syntax();
    return state;
}

// `j` held on 120x40 in a large C++ file from its top: the view scrolls a line with nearly every
// key once the cursor reaches the bottom row; back to the top, untimed, at the end.
void BM_HeldDownKeyTurn(benchmark::State& bench) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{120, 40}};
    auto state = held_down_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    auto turn = [&](char32_t key) {
        terminal.push(tui::KeyEvent::chr(key));
        benchmark::DoNotOptimize(app::run_turn(**state, terminal, app::system_clock()));
    };
    const std::uint64_t lines = (*state)->buffers.front().len_lines();
    std::uint64_t line = 0;
    for (auto _ : bench) {
        turn(U'j');
        if (++line + 1 < lines) continue;
        bench.PauseTiming();
        turn(U'g');
        turn(U'g');
        line = 0;
        bench.ResumeTiming();
    }
    app::abandon_run_loop(std::move(*state), terminal);
}
BENCHMARK(BM_HeldDownKeyTurn)->Unit(benchmark::kMicrosecond);

// The drains alone of the turns of `j` held in a large C++ file, as on the editor's first
// frame-to-frame turns: the cursor a line further down each time and nothing else pending.
void BM_HeldDownKeyDrains(benchmark::State& bench) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{120, 40}};
    auto state = held_down_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    app::RunLoopState& s = **state;
    terminal.push(tui::KeyEvent::chr(U'j'));
    benchmark::DoNotOptimize(app::run_turn(s, terminal, app::system_clock()));
    const std::uint64_t lines = s.buffers.front().len_lines();
    std::uint64_t line = 0;
    for (auto _ : bench) {
        line = line + 1 < lines ? line + 1 : 0;
        app::focused_window(s).cursor.byte = s.buffers.front().line_to_byte(line);
        benchmark::DoNotOptimize(app::run_drains(s, app::system_clock()));
    }
    app::abandon_run_loop(std::move(*state), terminal);
}
BENCHMARK(BM_HeldDownKeyDrains)->Unit(benchmark::kMicrosecond);

// A letter typed in Insert mode and then erased, in turn, on 120x40 in a large file: the edit,
// the syntax tree brought up to date and the frame that shows it.
void typed_key_turns(benchmark::State& bench, std::string text, core::Language language) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{120, 40}};
    core::Buffer buffer = core::buffer_from_text(std::move(text));
    buffer.set_buffer_language(language);
    auto state = nembra::bench::set_up_editor(terminal, std::move(buffer));
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    auto turn = [&](tui::KeyEvent key) {
        terminal.push(key);
        benchmark::DoNotOptimize(app::run_turn(**state, terminal, app::system_clock()));
    };
    (*state)->buffers.front().finish_syntax();
    turn(tui::KeyEvent::chr(U'i'));
    bool type = true;
    for (auto _ : bench) {
        turn(type ? tui::KeyEvent::chr(U'Q') : tui::KeyEvent::key(tui::KeyCode::Backspace));
        type = !type;
    }
    app::abandon_run_loop(std::move(*state), terminal);
}

void BM_TypedKeyTurnCpp(benchmark::State& bench) {
    typed_key_turns(bench, nembra::bench::cpp_functions_text(10'000), core::Language::Cpp);
}
BENCHMARK(BM_TypedKeyTurnCpp)->Unit(benchmark::kMicrosecond);

void BM_TypedKeyTurnMarkdown(benchmark::State& bench) {
    typed_key_turns(bench, nembra::bench::markdown_notes_text(400'000), core::Language::Markdown);
}
BENCHMARK(BM_TypedKeyTurnMarkdown)->Unit(benchmark::kMicrosecond);

}  // namespace
