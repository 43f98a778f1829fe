#pragma once
// A run loop set up as the program sets it up, over one buffer on a headless terminal, for the
// benchmarks that time whole turns.

#include <expected>
#include <memory>

#include "app/src/loop/run_loop.hpp"
#include "app/src/state/remembered_state.hpp"
#include "bench/bench_texts.hpp"
#include "core/src/buffer.hpp"

namespace nembra::bench {

inline std::expected<std::unique_ptr<app::RunLoopState>, platform::IoError> set_up_editor(
    app::RunLoopTerminal& terminal, core::Buffer buffer, core::Cursor cursor = {}) {
    app::RunLoopStartup startup{.buffer = std::move(buffer),
                                .cursor = cursor,
                                .config = app::Config{},
                                .config_dump_text = {},
                                .started_on_directory = false,
                                .remembered = {},
                                .launch_directory = "/",
                                .start_directory = "/",
                                .root = "/",
                                .state_dir = std::nullopt,
                                .claude_key_store = nullptr,
                                .startup_notices = {}};
    return app::set_up_run_loop(std::move(startup), terminal, app::system_clock());
}

// The same over the highlighted C++ text.
inline std::expected<std::unique_ptr<app::RunLoopState>, platform::IoError> set_up_cpp_editor(
    app::HeadlessTerminal& terminal) {
    core::Buffer buffer = core::buffer_from_text(highlighted_cpp_bench_text());
    buffer.set_buffer_language(core::Language::Cpp);
    return set_up_editor(terminal, std::move(buffer));
}

}  // namespace nembra::bench
