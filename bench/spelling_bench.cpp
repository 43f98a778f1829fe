// Spell checking: one 1 MB Markdown text checked as the worker checks it, and the cost of a typed
// key in a whole run-loop turn with spell checking on against off (the checks go to the worker,
// so the two should match).
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/spelling/check_text_spelling.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/spelling/spell_dictionary.hpp"
#include "bench/bench_editor.hpp"
#include "core/src/buffer.hpp"

namespace {

using namespace nembra;

std::string markdown_megabyte() {
    static const std::string paragraph =
        "## Notes on the relase\n\nThe editor keeps every buffer in a rope, so that snapshots are cheap "
        "and workers can read a text while the user keeps typing. Misspelled wrods such as teh and "
        "recieve are underlined; `inline code` and [links](https://example.org) are prose too.\n\n"
        "- first item of the list\n- second item, with an erorr\n\n";
    std::string text;
    while (text.size() < 1'000'000) text += paragraph;
    return text;
}

void BM_SpellCheckMarkdownMegabyte(benchmark::State& bench) {
    auto dictionary = app::SpellDictionary::bundled();
    if (!dictionary) {
        bench.SkipWithError("no dictionary");
        return;
    }
    const std::string text = markdown_megabyte();
    const app::DictionaryCheck accepts = [&](std::string_view w) { return dictionary->accepts(w); };
    std::size_t found = 0;
    for (auto _ : bench) {
        auto misspellings = app::check_text_spelling(accepts, {}, {}, text, std::nullopt);
        found = misspellings.size();
        benchmark::DoNotOptimize(misspellings);
    }
    bench.counters["misspellings"] = static_cast<double>(found);
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * text.size()));
}
BENCHMARK(BM_SpellCheckMarkdownMegabyte)->Unit(benchmark::kMillisecond);

// One typed key in the same text and its check through the worker, as the run loop sends it
// once typing pauses: the lines the key reached are read again and the other words are kept
// (against the whole text in the benchmark above).
void BM_SpellRecheckAfterAKey(benchmark::State& bench) {
    auto checker = app::start_spell_checker({}, {});
    core::Buffer buffer(markdown_megabyte());
    const auto checked = [&] {
        while (app::spell_status_for_buffer(*checker, buffer) == app::SpellStatus::NotChecked) {
            app::request_buffer_spell_check(*checker, buffer, false);
            (void)app::poll_spell_results(*checker);
            std::this_thread::yield();
        }
    };
    checked();
    const nembra::core::ByteOffset at = buffer.line_to_byte(nembra::core::LineIndex{buffer.len_lines() / 2}) + 4;
    bool inserted = false;
    for (auto _ : bench) {
        if (inserted) buffer.replace_text_range(at, at + 1, "");
        else buffer.replace_text_range(at, at, "x");
        inserted = !inserted;
        checked();
    }
}
BENCHMARK(BM_SpellRecheckAfterAKey)->Unit(benchmark::kMillisecond);

// Arg 1: spell checking on; 0: off.
void BM_TypingTurnWithSpelling(benchmark::State& bench) {
    app::HeadlessTerminal terminal{platform::ConsoleSize{250, 70}};
    auto state = nembra::bench::set_up_cpp_editor(terminal);
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    if (bench.range(0) == 0) (*state)->spell.reset();
    terminal.push(tui::KeyEvent::chr(U'i'));
    (void)app::run_turn(**state, terminal, app::system_clock());
    int typed = 0;
    for (auto _ : bench) {
        // A word and a space, then the word taken back, so the text stays the same size.
        const char32_t key = typed % 8 < 4 ? U"wrd "[typed % 4] : U'\0';
        terminal.push(key ? tui::KeyEvent::chr(key) : tui::KeyEvent::key(tui::KeyCode::Backspace));
        ++typed;
        auto end = app::run_turn(**state, terminal, app::system_clock());
        benchmark::DoNotOptimize(end);
    }
    app::abandon_run_loop(std::move(*state), terminal);
}
BENCHMARK(BM_TypingTurnWithSpelling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
