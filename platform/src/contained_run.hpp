#pragma once
// One contained child run to its end: held until it is in a session and process group of its
// own with the parent-death signal set, then let run; both output streams read by threads of
// their own into fixed caps (reading goes on past the caps, so the child never blocks on a full
// pipe); watched with a time limit and a cancel flag; and its whole group killed when it ends in
// any way, so nothing it started outlives it. Managed installs and the Copilot command-line
// runner run their tools through it; each words the failures in its own texts.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::platform {

// The first bytes of a stream and how many it carried in all (saturating).
struct CappedRead {
    std::string kept;
    std::uint64_t total = 0;
};

// Reads `pipe` to its end, keeping the first `cap` bytes. `stop` ends the read early once it is
// raised, after taking what the pipe already holds: the runner raises it after the child's
// group is gone, when only a descendant that escaped the group could still hold the pipe open.
// The pipe is closed in every case.
std::expected<CappedRead, IoError> read_pipe_capped(UniqueHandle pipe, std::size_t cap,
                                                    const std::atomic<bool>& stop);
std::expected<CappedRead, IoError> read_pipe_capped(UniqueHandle pipe, std::size_t cap);

// Kills every process of the child's group, then waits for the child itself.
void terminate_job_and_wait(ChildProcess& child);

struct ContainedRunLimits {
    std::size_t stdout_cap = 0;
    std::size_t stderr_cap = 0;
    std::chrono::nanoseconds time_limit{std::chrono::seconds(120)};
    std::chrono::milliseconds poll_interval{25};  // between looks at the child, the flag and the clock
    std::string stdout_reader_name;
    std::string stderr_reader_name;
};

struct ContainedRunResult {
    CappedRead standard_output;
    CappedRead standard_error;
    int exit_code = 0;  // or 128 + the signal number
};

// Where a run failed, in the order the steps come.
enum class ContainedRunStage : std::uint8_t {
    Create,               // pipes or the process could not be made
    Contain,              // it could not be put in a session of its own
    Execute,              // the program could not run (not found, not executable, a bad directory)
    StdoutReaderStart,    // a reader thread could not start
    StderrReaderStart,
    Cancelled,            // the flag was raised; the tree is gone
    TimedOut,             // the limit passed; the tree is gone
    StdoutRead,           // a reader met a read error
    StderrRead,
    StdoutReaderPanicked, // a reader ended by an exception
    StderrReaderPanicked,
};

struct ContainedRunFailure {
    ContainedRunStage stage = ContainedRunStage::Create;
    IoError error;  // what the system said; empty for Cancelled, TimedOut and the panics
};

// Runs `spec` (stdin should be Null: nothing is written to it) whose program is absolute or a
// bare name looked up on PATH. A failed reader wins over a cancel or the time limit, so that a
// broken pipe is never hidden. A non-zero exit is a result, not a failure.
std::expected<ContainedRunResult, ContainedRunFailure> run_contained(ChildSpec spec,
                                                                     const ContainedRunLimits& limits,
                                                                     const std::atomic<bool>& cancel);

}  // namespace nembra::platform
