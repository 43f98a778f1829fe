// The parts of running other programs that are the same on every system.

#include "platform/src/run_helper.hpp"

#include <algorithm>
#include <cstddef>
#include <fmt/format.h>
#include <utility>

#include "platform/src/path_query.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/run_helper_shared.hpp"

namespace nembra::platform {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kMaxErrorOutput = 4096;
// Without a handle on the child's exit (a kernel without pidfds) the exit is noticed by looking
// at this pace.
constexpr auto kExitLookInterval = 10ms;

ChildSpec helper_spec(const HelperRequest& request) {
    ChildSpec spec;
    spec.program = request.program;
    spec.args = request.args;
    spec.stdout_mode = request.capture_output ? ChildStdio::Pipe : ChildStdio::Null;
    spec.environment_changes = request.environment_changes;
    spec.descendants_outlive_exit = request.descendants_outlive_exit;
    return spec;
}

// Reads one pass of each pipe said to be ready into `result`, counting stdout's bytes in
// `output_total`; an error once stdout has gone over the request's bound.
std::expected<void, IoError> drain_helper_output(ChildProcess& child, const HelperRequest& request,
                                                 HelperResult& result, std::size_t& output_total, bool out_ready,
                                                 bool err_ready) {
    if (out_ready && child.stdout_fd() != no_handle) {
        auto pass = read_available(child.stdout_fd(), result.output, request.max_output + 1);
        if (!pass) return std::unexpected(pass.error());
        output_total += pass->bytes_read;
        if (pass->end_of_file) child.take_stdout();
    }
    if (err_ready && child.stderr_fd() != no_handle) {
        auto pass = read_available(child.stderr_fd(), result.error_output, kMaxErrorOutput);
        if (!pass) return std::unexpected(pass.error());
        if (pass->end_of_file) child.take_stderr();
    }
    if (output_total > request.max_output)
        return std::unexpected(IoError::custom(
            IoErrorKind::FileTooLarge, fmt::format("{} wrote more than {} bytes",
                                                   path_text(request.program.filename()), request.max_output)));
    return {};
}

// Feeds the started helper its input and takes its output until it exits or its time is up.
std::expected<HelperResult, IoError> drive_helper(ChildProcess& child, const HelperRequest& request) {
    const Clock::time_point deadline = Clock::now() + request.time_limit;
    HelperResult result;
    std::size_t input_written = 0;
    std::size_t output_total = 0;
    if (request.input.empty()) child.close_stdin();

    std::optional<int> exit_status;
    while (!(exit_status = child.try_wait())) {
        const auto now = Clock::now();
        if (now >= deadline) {
            return std::unexpected(IoError::custom(
                IoErrorKind::TimedOut, fmt::format("{} did not finish within {} ms",
                                                   path_text(request.program.filename()), request.time_limit.count())));
        }
        PollEntry entries[4] = {{child.stdin_fd(), false, true},
                                {child.stdout_fd(), true, false},
                                {child.stderr_fd(), true, false},
                                {child.exit_fd(), true, false}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + 1ms;
        if (child.exit_fd() == no_handle) left = std::min<std::chrono::milliseconds>(left, kExitLookInterval);
        if (auto polled = poll_descriptors(entries, left); !polled) return std::unexpected(polled.error());
        if (entries[0].writable) {
            auto written = write_available(child.stdin_fd(), std::string_view(request.input).substr(input_written));
            // A helper that stopped reading gets no more, and its exit tells why.
            input_written = written ? input_written + *written : request.input.size();
            if (input_written == request.input.size()) child.close_stdin();
        }
        auto drained =
            drain_helper_output(child, request, result, output_total, entries[1].readable, entries[2].readable);
        if (!drained) return std::unexpected(drained.error());
    }

    // The helper has exited. Whatever it wrote is already in the pipes; a descendant that may
    // outlive it can hold them open, so take what is there and do not wait for the end.
    auto drained = drain_helper_output(child, request, result, output_total, true, true);
    if (!drained) return std::unexpected(drained.error());
    result.exit_code = *exit_status;
    return result;
}

}  // namespace

std::expected<ChildProcess, SpawnError> spawn_child(const ChildSpec& spec) {
    auto child = ChildProcess::spawn_held(spec);
    if (!child) return std::unexpected(std::move(child.error()));
    auto started = child->start();
    if (!started) return std::unexpected(std::move(started.error()));
    return std::move(*child);
}

ChildProcess::~ChildProcess() { finish(); }

std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable) {
    return search_path(name, path_variable).found;
}

std::expected<HelperResult, IoError> run_helper(const HelperRequest& request) {
    if (!request.program.is_absolute()) {
        return std::unexpected(
            IoError::custom(IoErrorKind::InvalidInput,
                            fmt::format("helper program {} is not an absolute path", path_text(request.program))));
    }
    auto spawned = spawn_child(helper_spec(request));
    if (!spawned) return std::unexpected(std::move(spawned.error().error));
    std::expected<HelperResult, IoError> outcome;
    while_pipe_signal_held([&] { outcome = drive_helper(*spawned, request); });
    return outcome;
}

}  // namespace nembra::platform
