#pragma once
// A helper program that a test starts (a local server, a private session bus) and that says
// it is ready by writing a file. The helper's process group ends with the returned process.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/run_helper.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app::testing {

struct StartedHelper {
    std::optional<platform::ChildProcess> process;
    std::optional<std::string> ready_text;  // what the helper wrote, once it was ready
};

// Starts `program` (found on the search path) with no standard streams and waits up to 20 s
// for `ready_file` to appear.
inline StartedHelper start_helper(const std::string& program, std::vector<std::string> args,
                                  const std::filesystem::path& ready_file) {
    StartedHelper started;
    auto found = platform::find_program(program);
    if (!found) return started;
    platform::ChildSpec spec;
    spec.program = *found;
    spec.args = std::move(args);
    spec.stdin_mode = platform::ChildStdio::Null;
    spec.stdout_mode = platform::ChildStdio::Null;
    spec.stderr_mode = platform::ChildStdio::Null;
    auto child = platform::spawn_child(spec);
    if (!child) return started;
    started.process.emplace(std::move(*child));
    for (int i = 0; i < 400 && !started.ready_text; ++i) {
        if (auto text = platform::read_small_file(ready_file, 4096)) started.ready_text = std::move(*text);
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return started;
}

}  // namespace nembra::app::testing
