#pragma once
// One contained install step (npm, a system Python with venv and pip): the child is held until
// it is in a session and process group of its own with the parent-death signal set, then let
// run; it is watched with a time limit and the job's cancel flag, both output streams are read
// by threads of their own and capped, and when the step ends in any way its whole group is
// killed, so nothing it started outlives it.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "app/src/installs/install_job.hpp"

namespace nembra::app {

inline constexpr std::size_t kMaxContainedOutput = std::size_t{1} << 20;

struct ContainedCommand {
    std::filesystem::path program;  // absolute, or a bare name found on PATH
    std::vector<std::string> args;
    std::filesystem::path working_directory;
    std::vector<std::string> env_remove;  // removed from the inherited environment; nothing is added
    std::chrono::nanoseconds timeout{std::chrono::seconds(300)};
};

struct ContainedOutput {
    std::string standard_output;  // the first 1 MiB
    std::string standard_error;   // the first 1 MiB
    std::int32_t exit_code = 0;   // or 128 + the signal number
    bool truncated = false;       // either stream had more
};

// The install worker's runner of contained steps; holds no state.
class ProcessRunner {
public:
    // A non-zero exit is a result, not an error.
    std::expected<ContainedOutput, InstallError> run_contained_process(const ContainedCommand& command,
                                                                       const InstallCancelFlag& cancel) const;
};

}  // namespace nembra::app
