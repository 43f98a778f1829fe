// One whole turn of the run loop for one key: the drains, the frame composed and presented (to a
// headless terminal, or through the renderer as the program's is), the key read and dispatched.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "app/src/editor/editor_state.hpp"
#include "app/src/loop/drains.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "bench/bench_editor.hpp"
#include "bench/large_texts.hpp"
#include "core/src/buffer.hpp"
#include "tui/src/render.hpp"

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
std::expected<std::unique_ptr<app::RunLoopState>, platform::IoError> held_down_editor(app::RunLoopTerminal& terminal) {
    core::Buffer buffer = core::buffer_from_text(nembra::bench::cpp_functions_text(10'000));
    buffer.set_buffer_language(core::Language::Cpp);
    auto state = nembra::bench::set_up_editor(terminal, std::move(buffer));
    if (state) (*state)->buffers.front().finish_syntax();
    return state;
}

// A terminal that takes its frames as the program's does, through the renderer's comparison
// with the last frame, and drops the bytes; keys come from a headless terminal's queue.
class RenderingTerminal final : public app::RunLoopTerminal {
public:
    explicit RenderingTerminal(platform::ConsoleSize size) : keys_(size) {}
    std::expected<void, platform::IoError> enter() override { return keys_.enter(); }
    void restore() noexcept override { keys_.restore(); }
    std::expected<platform::ConsoleSize, platform::IoError> size() override { return keys_.size(); }
    std::expected<std::optional<tui::InputEvent>, platform::IoError> poll(std::chrono::milliseconds timeout,
                                                                         const platform::Wakeup* wakeup) override {
        return keys_.poll(timeout, wakeup);
    }
    std::expected<void, platform::IoError> present(const tui::Frame& frame, tui::CursorRequest cursor,
                                                   tui::CursorStyle style, const tui::RedrawnRows& redrawn) override {
        return renderer_.flush_frame(frame, cursor, style, redrawn);
    }
    bool extended_underline() const override { return false; }
    std::expected<void, platform::IoError> write_control(std::string_view) override { return {}; }
    void push(tui::InputEvent event) { keys_.push(std::move(event)); }

private:
    class Dropped final : public tui::TerminalOutput {
    public:
        std::expected<void, platform::IoError> write(std::string_view bytes) override {
            benchmark::DoNotOptimize(bytes.data());
            return {};
        }
    };
    app::HeadlessTerminal keys_;
    Dropped output_;
    tui::TerminalRenderer renderer_{output_, false, false};
};

// `j` held on 120x40 in a large C++ file. With `scroll`, the cursor walks down the file from its
// top, the view scrolling a line with nearly every key once the cursor reaches the bottom row,
// and goes back to the top, untimed, at the end; without, it walks down and up the rows of the
// first screen (`j` and `k`), the view still. `gap` is the untimed wait before each key.
template <class Terminal>
void held_down_key_turns(benchmark::State& bench, std::chrono::milliseconds gap, bool scroll) {
    Terminal terminal{platform::ConsoleSize{120, 40}};
    auto state = held_down_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    auto turn = [&](char32_t key) {
        terminal.push(tui::KeyEvent::chr(key));
        benchmark::DoNotOptimize(app::run_turn(**state, terminal, app::system_clock()));
    };
    // The turn that reads a key draws the frame before it; the key's own frame is the next.
    turn(U'j');
    const std::uint64_t lines = (*state)->buffers.front().len_lines();
    std::uint64_t line = 1;
    bool down = true;
    for (auto _ : bench) {
        if (gap.count() > 0) {
            bench.PauseTiming();
            std::this_thread::sleep_for(gap);
            bench.ResumeTiming();
        }
        if (!scroll) {
            turn(down ? U'j' : U'k');
            if (down ? ++line == 30 : --line == 0) down = !down;
            continue;
        }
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

// Turns back to back: everything the turn touches stays in the processor's caches.
void BM_HeldDownKeyTurn(benchmark::State& bench) {
    held_down_key_turns<app::HeadlessTerminal>(bench, std::chrono::milliseconds(0), true);
}
BENCHMARK(BM_HeldDownKeyTurn)->Unit(benchmark::kMicrosecond);

// `j` held as a person holds it, a key every 20 ms (a terminal's key repeat): the editor sleeps
// between keys as it does in its poll, and each turn starts with what the processor's caches
// kept of it meanwhile, which is little; its frame goes through the renderer as the program's
// does. This is the cost of a held key as the editor meets it. A fixed count: the sleeps are not
// timed, and a count found from the timed part would sleep for a minute.
void BM_HeldDownKeyTurnCold(benchmark::State& bench) {
    held_down_key_turns<RenderingTerminal>(bench, std::chrono::milliseconds(20), false);
}
BENCHMARK(BM_HeldDownKeyTurnCold)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_HeldDownKeyScrollTurnCold(benchmark::State& bench) {
    held_down_key_turns<RenderingTerminal>(bench, std::chrono::milliseconds(20), true);
}
BENCHMARK(BM_HeldDownKeyScrollTurnCold)->Unit(benchmark::kMicrosecond)->Iterations(300);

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
        app::focused_window(s).cursor.byte = s.buffers.front().line_to_byte(nembra::core::LineIndex{line});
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
