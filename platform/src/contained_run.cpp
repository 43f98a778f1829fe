/*
 * Runs a child process under a time limit and a cancel flag while two threads collect its output.
 * The calling thread spawns the child held, starts it, hands each pipe to a reader and then polls.
 * Each reader fills its own slot, and the two sides share just the slots and a stop flag. Once the
 * first reader is running, each return first kills the group, raises the flag and joins, and the
 * slots are looked at after that.
 */
#include "platform/src/contained_run.hpp"

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "platform/src/poll.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {
namespace {

using namespace std::chrono_literals;

// How often a reader looks at its stop flag while the pipe is quiet.
constexpr auto kReaderWake = 50ms;
// The most one last pass takes after the stop, so a writer that escaped cannot keep it going.
constexpr std::size_t kStoppingPass = std::size_t{1} << 20;

// Comparing with the room left before adding avoids wrapping: with total 5 below the maximum and n
// = 10, room is 5 and total becomes the maximum.
void add_saturating(std::uint64_t& total, std::size_t n) {
    const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - total;
    total = n > room ? std::numeric_limits<std::uint64_t>::max() : total + n;
}

// Written by one reader thread and read after that thread is joined, which is why it needs no
// lock.
struct ReaderSlot {
    std::optional<std::expected<CappedRead, IoError>> result;
    bool panicked = false;
};

std::expected<std::thread, IoError> start_reader(const std::string& name, UniqueHandle pipe, std::size_t cap,
                                                 const std::atomic<bool>& stop, ReaderSlot& slot) {
    // The lambda is not mutable, so the handle sits behind a shared pointer, from which it can
    // still be moved. stop and slot are held by reference and must outlive the thread.
    return spawn_named_thread(name, [fd = std::make_shared<UniqueHandle>(std::move(pipe)), cap, &stop, &slot] {
        // An exception leaving a thread function would end the whole process.
        try {
            slot.result = read_pipe_capped(std::move(*fd), cap, stop);
        } catch (...) {
            slot.panicked = true;
        }
    });
}

ContainedRunFailure failure(ContainedRunStage stage, IoError error = {}) { return {stage, std::move(error)}; }

// A reader's failure, if it had one.
std::optional<ContainedRunFailure> reader_failure(const ReaderSlot& slot, ContainedRunStage read,
                                                  ContainedRunStage panicked) {
    if (slot.panicked) return failure(panicked);
    if (slot.result && !*slot.result) return failure(read, slot.result->error());
    return std::nullopt;
}

}  // namespace

std::expected<CappedRead, IoError> read_pipe_capped(UniqueHandle pipe, std::size_t cap, const std::atomic<bool>& stop) {
    CappedRead read;
    read.kept.reserve(std::min<std::size_t>(cap, 8192));
    for (;;) {
        // Loaded once per pass and before the read, so the pass that sees the flag still takes up
        // to 1 MiB of what was written earlier, then returns without waiting for end of file.
        const bool stopping = stop.load();
        if (!stopping) {
            PollEntry entry{pipe.get(), true, false, false, false};
            if (auto polled = poll_descriptors({&entry, 1}, kReaderWake); !polled) return std::unexpected(polled.error());
            if (!entry.readable) continue;
        }
        auto pass = read_available(pipe.get(), read.kept, cap, stopping ? kStoppingPass : SIZE_MAX);
        if (!pass) return std::unexpected(pass.error());
        add_saturating(read.total, pass->bytes_read);
        if (pass->end_of_file || stopping) return read;
    }
}

std::expected<CappedRead, IoError> read_pipe_capped(UniqueHandle pipe, std::size_t cap) {
    const std::atomic<bool> never{false};
    return read_pipe_capped(std::move(pipe), cap, never);
}

void terminate_job_and_wait(ChildProcess& child) {
    child.kill_group();
    child.wait();
}

std::expected<ContainedRunResult, ContainedRunFailure> run_contained(ChildSpec spec, const ContainedRunLimits& limits,
                                                                     const std::atomic<bool>& cancel) {
    if (cancel.load()) return std::unexpected(failure(ContainedRunStage::Cancelled));
    // A bare name such as tool is looked up; bin/tool has a parent path and is left as it stands.
    if (spec.program.is_relative() && !spec.program.has_parent_path()) {
        auto found = find_program(spec.program.string());
        if (!found) return std::unexpected(failure(ContainedRunStage::Execute, IoError::from_errno(ENOENT)));
        spec.program = std::move(*found);
    }
    spec.stdout_mode = ChildStdio::Pipe;
    spec.stderr_mode = ChildStdio::Pipe;

    // Held until contained: its own session and group, killed with us; then it runs.
    auto child = ChildProcess::spawn_held(spec);
    if (!child) {
        // Execute comes from here only on Windows, which loads the program as it makes the process.
        const SpawnStage stage = child.error().stage;
        const ContainedRunStage ran = stage == SpawnStage::Contain   ? ContainedRunStage::Contain
                                      : stage == SpawnStage::Execute ? ContainedRunStage::Execute
                                                                     : ContainedRunStage::Create;
        return std::unexpected(failure(ran, std::move(child.error().error)));
    }
    // A cancel raised during the spawn is caught here, while the program is still held and has run
    // nothing.
    if (cancel.load()) {
        terminate_job_and_wait(*child);
        return std::unexpected(failure(ContainedRunStage::Cancelled));
    }
    if (auto started = child->start(); !started)
        return std::unexpected(failure(ContainedRunStage::Execute, std::move(started.error().error)));

    std::atomic<bool> stop_readers{false};
    ReaderSlot out, err;
    auto out_reader = start_reader(limits.stdout_reader_name, child->take_stdout(), limits.stdout_cap, stop_readers, out);
    if (!out_reader) {
        terminate_job_and_wait(*child);
        return std::unexpected(failure(ContainedRunStage::StdoutReaderStart, std::move(out_reader.error())));
    }
    // From here the group is gone before the readers are joined on every way out, so that their
    // pipes reach their end.
    auto finish = [&](std::thread* second) {
        terminate_job_and_wait(*child);
        // Raised after the kill, so that a reader's last pass comes when the group has been ended.
        // A reader waiting on a quiet pipe sees the flag within about 50 ms.
        stop_readers.store(true);
        out_reader->join();
        if (second) second->join();
    };
    auto err_reader = start_reader(limits.stderr_reader_name, child->take_stderr(), limits.stderr_cap, stop_readers, err);
    if (!err_reader) {
        finish(nullptr);
        return std::unexpected(failure(ContainedRunStage::StderrReaderStart, std::move(err_reader.error())));
    }

    const auto start = std::chrono::steady_clock::now();
    std::optional<ContainedRunStage> stopped;
    std::optional<int> exit_code;
    for (;;) {
        // Cancel is tested first, so it wins when the limit has passed too. An exit seen during
        // the wait below counts as a result even if the limit ran out meanwhile.
        if (cancel.load()) {
            stopped = ContainedRunStage::Cancelled;
            break;
        }
        if (std::chrono::steady_clock::now() - start >= limits.time_limit) {
            stopped = ContainedRunStage::TimedOut;
            break;
        }
        // Reaping also kills whatever the child left in its group, so a grandchild holding the
        // pipes cannot keep the readers waiting.
        if ((exit_code = child->wait_for(limits.poll_interval))) break;
    }
    finish(&*err_reader);
    // When both readers failed, the failure of standard output is the one returned.
    if (auto failed = reader_failure(out, ContainedRunStage::StdoutRead, ContainedRunStage::StdoutReaderPanicked))
        return std::unexpected(std::move(*failed));
    if (auto failed = reader_failure(err, ContainedRunStage::StderrRead, ContainedRunStage::StderrReaderPanicked))
        return std::unexpected(std::move(*failed));
    if (stopped) return std::unexpected(failure(*stopped));
    // The dereferences hold here: both readers were joined without error or exception, and the
    // loop ends without stopped set only once exit_code has a value.
    return ContainedRunResult{std::move(**out.result), std::move(**err.result), *exit_code};
}

}  // namespace nembra::platform
