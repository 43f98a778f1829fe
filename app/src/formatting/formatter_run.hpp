#pragma once
// One formatter process from start to result: the buffer text fed on stdin by a thread of its
// own, stdout and stderr read without blocking into bounded captures, the time limit and the
// cancel flags checked on every pass, and the whole process tree stopped on every way out.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/src/formatting/format_error.hpp"
#include "core/src/buffer_id.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::app::formatting {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// Which request a result answers; the run loop drops a result that no longer fits its buffer.
struct FormatRequestIdentity {
    core::BufferId buffer_id;
    uint64_t buffer_version = 0;
    uint64_t generation = 0;
    friend bool operator==(const FormatRequestIdentity&, const FormatRequestIdentity&) = default;
};

// A started, contained formatter. Destroying it kills its process group and reaps it.
struct FormatterProcess {
    platform::ChildProcess child;
    std::string formatter;
    std::filesystem::path program;
    uint64_t timeout_ms = 10000;
    bool range_fell_back = false;
    bool stopped = false;
};

struct FormatterOutput {
    std::string formatter;
    std::filesystem::path program;
    std::string text;  // valid UTF-8
    FormatRequestIdentity identity;
    bool range_fell_back = false;
};

struct PipeCapture {
    std::string bytes;
    size_t limit = 0;
    bool truncate = false;  // keep draining past the limit instead of failing
    bool exceeded = false;
};

constexpr size_t kFormatterStderrLimit = 16384;
// Four times the input, between 1 MiB and 64 MiB.
size_t formatter_stdout_limit(size_t input_length);

struct CapturePass {
    size_t bytes_read = 0;  // counting what did not fit
    bool end_of_file = false;
};
std::expected<CapturePass, FormatError> capture_formatter_stdout(const FormatterProcess& process, platform::NativeHandle fd,
                                                                 PipeCapture& capture);
std::expected<CapturePass, FormatError> capture_formatter_stderr(const FormatterProcess& process, platform::NativeHandle fd,
                                                                 PipeCapture& capture);

// The stdin writer's one report: nothing on success, else the error text.
using StdinReport = std::optional<std::string>;
// Waits up to 250 ms for the writer's report; `held` is a report that already arrived.
std::optional<std::string> join_stdin_writer(std::optional<StdinReport> held,
                                             platform::Receiver<StdinReport>& reports);

void kill_formatter_process(FormatterProcess& process);

// One line of at most 16 KiB: whitespace runs as one space, controls as U+FFFD.
FormatError summarize_formatter_stderr(const std::string& formatter, const std::string& command, int32_t code,
                                       const PipeCapture& stderr_capture);

// The command as shown in messages: the program path, invalid UTF-8 as U+FFFD.
std::string formatter_command_text(const std::filesystem::path& program);

std::expected<FormatterOutput, FormatError> run_formatter(FormatterProcess process, FormatRequestIdentity identity,
                                                          std::string input, const CancelFlag& cancel,
                                                          const CancelFlag& shutdown);

}  // namespace nembra::app::formatting
