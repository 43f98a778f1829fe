#pragma once
// Running a short-lived helper program (a clipboard tool, say) from an argument vector, never
// through a shell. The helper gets our input on stdin; its stdout is captured only when asked
// for. It runs in a process group of its own, which is killed when the time limit passes.
// Tools that fork into the background and keep their copies of the pipes open never hold us
// up: once the helper we started has exited, we take what is already in the pipes and stop.

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

struct HelperRequest {
    std::filesystem::path program;   // absolute; see `find_program`
    std::vector<std::string> args;   // without the program name
    std::string input;               // written to stdin, which is then closed
    bool capture_output = false;     // otherwise stdout goes to /dev/null
    size_t max_output = size_t{64} << 20;
    std::chrono::milliseconds time_limit{3000};
    // Changes to the inherited environment: a value sets the variable, none removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_changes;
};

struct HelperResult {
    int exit_code = 0;         // the exit status, or 128 + signal number
    std::string output;        // stdout when captured
    std::string error_output;  // the first few KiB of stderr
};

// Fails when the helper cannot be started, runs past its time limit, or writes more than
// `max_output` bytes; a helper that runs and exits non-zero is a result, not a failure.
std::expected<HelperResult, IoError> run_helper(const HelperRequest& request);

// An executable regular file named `name` in an absolute entry of `path_variable` (relative
// and empty entries are skipped so that the working directory never supplies a program).
std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable);
// The same over the process's PATH.
std::optional<std::filesystem::path> find_program(std::string_view name);

}  // namespace nembra::platform
