// Typing into a 10,000-line C++ file through whole run-loop turns, with clangd attached and
// without a server: the per-key time of the UI thread must not depend on the server, since
// the sync work is queued and written by the client thread. Run with the server argument 1
// only where clangd-16 is installed; otherwise that case reports an error and is skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/lsp/manager.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/run_helper.hpp"

namespace {

using namespace nembra;

std::string ten_thousand_cpp_lines() {
    std::string t;
    for (int i = 0; i < 10'000; i += 4)
        t += "int f" + std::to_string(i) + "(int x) {\n  if (x > " + std::to_string(i) +
             ") return x * 2;\n  return x + " + std::to_string(i) + ";\n}\n";
    return t;
}

void BM_TypingInLargeCppFile(benchmark::State& bench) {
    const bool with_server = bench.range(0) != 0;
    auto clangd = platform::find_program("clangd-16");
    if (with_server && !clangd) {
        bench.SkipWithError("clangd-16 is not installed");
        return;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("nembra-lsp-bench-" + std::to_string(platform::current_process_id()));
    std::filesystem::create_directories(dir);
    std::string text = ten_thousand_cpp_lines();
    std::ofstream(dir / "main.cpp", std::ios::binary) << text;

    app::HeadlessTerminal terminal{platform::ConsoleSize{200, 60}};
    core::Buffer buffer = core::buffer_from_text(text);
    buffer.path = dir / "main.cpp";
    app::Config config;
    if (with_server) config.lsp_servers[core::Language::Cpp] = app::LspServerConfig{clangd->string(), {"--log=error"}, core::launch_source::UserOverride{}};
    app::RunLoopStartup startup{.buffer = std::move(buffer),
                                .cursor = {},
                                .config = std::move(config),
                                .config_dump_text = {},
                                .started_on_directory = false,
                                .remembered = {},
                                .launch_directory = dir,
                                .start_directory = dir,
                                .root = dir,
                                .state_dir = std::nullopt,
                                .claude_key_store = nullptr,
                                .startup_notices = {}};
    auto state = app::set_up_run_loop(std::move(startup), terminal, app::system_clock());
    if (!state) {
        bench.SkipWithError("set-up failed");
        return;
    }
    app::RunLoopState& s = **state;
    // Into the middle of the file, in Insert mode, with the document open on the server.
    for (char32_t c : std::u32string(U"5000Gi")) terminal.push(tui::KeyEvent::chr(c));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!terminal.idle() || (with_server && s.lsp->manager().documents.empty())) {
        if (std::chrono::steady_clock::now() > deadline) {
            bench.SkipWithError("clangd did not open the document");
            break;
        }
        (void)app::run_turn(s, terminal, app::system_clock());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::u32string typed = U"int v = x * 2; ";
    size_t next = 0;
    for (auto _ : bench) {
        terminal.push(tui::KeyEvent::chr(typed[next++ % typed.size()]));
        auto end = app::run_turn(s, terminal, app::system_clock());
        benchmark::DoNotOptimize(end);
    }
    app::abandon_run_loop(std::move(*state), terminal);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TypingInLargeCppFile)->ArgName("server")->Arg(0)->Arg(1)->Iterations(200)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
