/*
 * Drives one formatter child from feeding its input to checking its output, using two threads. A
 * detached writer thread sends the input down stdin, while the calling thread loops over reading
 * stdout and stderr, testing the size limit, the cancel flags and the time limit, and asking
 * whether the child has exited. After the exit the pipes are drained for a short time, the
 * writer's report is collected, and the results are checked in a fixed order that decides which
 * error is returned. The threads share only a one-slot channel and a stop flag, so the writer can
 * outlast the run without touching its locals.
 */
#include "app/src/formatting/formatter_run.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <span>
#include <string_view>
#include <thread>

#include "app/src/base/text_escape.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/contained_run.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/pipe_signal.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app::formatting {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Caps what one pass takes from a pipe, so a formatter that prints without pause can't keep the
// loop from reaching its cancel and time checks.
constexpr size_t kMaxPass = 65536;
// The cancel flags are not among the polled descriptors, so this wait bounds how long a quiet
// formatter delays noticing them.
constexpr auto kPassWait = 2ms;
// Used twice after the exit, first for the pipes to close and then for the writer's report, so the
// two waits together can take about half a second.
constexpr auto kDrainWait = 250ms;

// Detects overflow by comparing the bytes read with the growth of the buffer: a pass that reports
// 30 bytes while the buffer grew by 10 has dropped 20 and sets `exceeded`. The flag is never
// cleared here, so a later pass that fits doesn't hide the loss.
std::expected<CapturePass, FormatError> capture_pass(const FormatterProcess& process, platform::NativeHandle fd,
                                                     PipeCapture& capture,
                                                     const char* stage) {
    const size_t before = capture.bytes.size();
    auto pass = platform::read_available(fd, capture.bytes, capture.limit, kMaxPass);
    if (!pass) {
        return std::unexpected(formatter_stage_error(process.formatter, formatter_command_text(process.program), stage,
                                                     pass.error().text()));
    }
    if (pass->bytes_read > capture.bytes.size() - before) capture.exceeded = true;
    return CapturePass{pass->bytes_read, pass->end_of_file};
}

// Waits up to one pass for data on the open pipes or for the exit.
void wait_one_pass(platform::NativeHandle out, platform::NativeHandle err, platform::NativeHandle exit_fd) {
    platform::PollEntry entries[3];
    std::size_t count = 0;
    for (platform::NativeHandle fd : {out, err, exit_fd}) {
        if (fd != platform::no_handle) entries[count++] = platform::PollEntry{.fd = fd, .want_read = true};
    }
    // With nothing to poll, a plain sleep keeps the caller's loop from spinning.
    if (count == 0) {
        std::this_thread::sleep_for(kPassWait);
        return;
    }
    (void)platform::poll_descriptors(std::span(entries, count), kPassWait);
}

// The writer owns the pipe: a formatter that never reads is stopped by the owner, and `stop`
// ends the writer even when some escaped descendant keeps the pipe open without reading.
void write_formatter_stdin(platform::UniqueHandle pipe, std::string input, platform::Sender<StdinReport> report,
                           CancelFlag stop) {
    // A write to a formatter that exited fails (EPIPE) instead of ending the editor.
    platform::block_pipe_signal_on_this_thread();
    // Stays empty unless a write fails, so being told to stop is reported the same way as having
    // written everything.
    StdinReport error;
    size_t written = 0;
    while (written < input.size() && !stop->load()) {
        auto n = platform::write_available(pipe.get(), std::string_view(input).substr(written));
        if (!n) {
            error = n.error().text();
            break;
        }
        written += *n;
        // Zero bytes written means the pipe is full. The wait for room is limited to 50 ms so that
        // `stop` is looked at again even if nobody reads.
        if (*n == 0) {
            platform::PollEntry full{.fd = pipe.get(), .want_write = true};
            (void)platform::poll_descriptors(std::span(&full, 1), std::chrono::milliseconds(50));
        }
    }
    // Reported before the pipe is closed: a formatter that reads to end of input can't finish
    // until the close, so by its exit the report is already in the channel.
    report.try_send(std::move(error));
    pipe.reset();
}

// Decides which characters the stderr summary folds into a space. Other controls, such as vertical
// tab or U+0085, are absent because the caller has already replaced them.
bool is_white_space(char32_t c) {
    switch (c) {
        case U'\t': case U'\n': case U'\r': case U' ': case 0xA0: case 0x1680: case 0x2028: case 0x2029:
        case 0x202F: case 0x205F: case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace

// Four times the input, held between 1 MiB and 64 MiB: 100 KiB of input gets 1 MiB, 2 MiB gets 8
// MiB and 20 MiB gets 64 MiB. The division test comes before the multiplication, so a huge length
// saturates instead of wrapping round to a small limit.
size_t formatter_stdout_limit(size_t input_length) {
    constexpr size_t kMin = size_t{1} << 20;
    constexpr size_t kMax = size_t{64} << 20;
    size_t four_times = input_length > std::numeric_limits<size_t>::max() / 4 ? std::numeric_limits<size_t>::max()
                                                                               : input_length * 4;
    return std::clamp(four_times, kMin, kMax);
}

std::expected<CapturePass, FormatError> capture_formatter_stdout(const FormatterProcess& process, platform::NativeHandle fd,
                                                                 PipeCapture& capture) {
    return capture_pass(process, fd, capture, "stdout");
}

std::expected<CapturePass, FormatError> capture_formatter_stderr(const FormatterProcess& process, platform::NativeHandle fd,
                                                                 PipeCapture& capture) {
    return capture_pass(process, fd, capture, "stderr");
}

// Returns the writer's error, or nothing if it had none. A report already taken by the run loop
// must be passed as `held`, because the writer sends just one and waiting for another would yield
// a false error.
std::optional<std::string> join_stdin_writer(std::optional<StdinReport> held,
                                             platform::Receiver<StdinReport>& reports) {
    if (held) return *held;
    auto report = reports.recv_for(kDrainWait);
    if (report) return *report;
    if (report.error() == platform::RecvError::Disconnected) return "stdin writer stopped without a result";
    return "stdin writer did not stop after formatter exit";
}

// May be called repeatedly: `stopped` turns later calls into no-ops, also after the run loop has
// seen the child exit by itself.
void kill_formatter_process(FormatterProcess& process) {
    if (process.stopped) return;
    platform::terminate_job_and_wait(process.child);
    process.stopped = true;
}

// Gives the path as text fit for messages. A path that isn't valid UTF-8 is decoded and encoded
// again one code point at a time.
std::string formatter_command_text(const std::filesystem::path& program) {
    const std::string& bytes = platform::path_text(program);
    if (is_valid_utf8(bytes)) return bytes;
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        core::DecodedCodePoint d = core::decode_utf8(bytes, i);
        core::append_utf8(out, d.code_point);
        i += d.length;
    }
    return out;
}

// Makes the error for a nonzero exit, with stderr squeezed onto one line: "error:\n\n  x" becomes
// "error: x", and an escape character becomes the replacement character.
FormatError summarize_formatter_stderr(const std::string& formatter, const std::string& command, int32_t code,
                                       const PipeCapture& stderr_capture) {
    const std::string& bytes = stderr_capture.bytes;
    std::string summary;
    bool last_space = false;
    bool stopped_early = false;
    for (size_t i = 0; i < bytes.size();) {
        core::DecodedCodePoint d = core::decode_utf8(bytes, i);
        i += d.length;
        char32_t c = d.code_point;
        // Tab, line feed and carriage return are exempted so that they count as white space below
        // instead of being replaced.
        const bool control = c != U'\t' && c != U'\n' && c != U'\r' && (c < 0x20 || (c >= 0x7F && c <= 0x9F));
        if (control) c = core::kReplacementCharacter;
        std::string piece;
        if (!control && is_white_space(c)) {
            if (last_space) continue;
            piece = " ";
        } else {
            core::append_utf8(piece, c);
        }
        // Tested before appending and in bytes, so the summary never passes the limit and a
        // multi-byte character is never cut in half.
        if (summary.size() + piece.size() > kFormatterStderrLimit) {
            stopped_early = true;
            break;
        }
        summary += piece;
        last_space = piece == " ";
    }
    while (!summary.empty() && summary.back() == ' ') summary.pop_back();
    // The last value marks the summary as incomplete, whether it was cut here or the capture had
    // already lost bytes.
    return format_error::ExitStatus{formatter, command, code, std::move(summary),
                                    stopped_early || stderr_capture.exceeded};
}

namespace {

// The detached thread that feeds the formatter its input and reports how that went.
std::expected<void, std::string> start_stdin_writer(platform::UniqueHandle in, std::string input,
                                                    platform::Sender<StdinReport> sender, CancelFlag stop_writer) {
    // Everything is captured by value because the thread is detached. The body moves the handle,
    // text and sender out, so it can run only once.
    auto writer = platform::spawn_named_thread(
        "nembra-formatter-stdin", [pipe = std::make_shared<platform::UniqueHandle>(std::move(in)), text = std::move(input),
                                   sender = std::move(sender), stop_writer]() mutable {
            write_formatter_stdin(std::move(*pipe), std::move(text), std::move(sender), stop_writer);
        });
    if (!writer) return std::unexpected(writer.error().text());
    writer->detach();
    return {};
}

}  // namespace

std::expected<FormatterOutput, FormatError> run_formatter(FormatterProcess process, FormatRequestIdentity identity,
                                                          std::string input, const CancelFlag& cancel,
                                                          const CancelFlag& shutdown) {
    const std::string command = formatter_command_text(process.program);
    // For failures before the loop starts: the child is already running by then, so it is killed
    // before the error is returned.
    auto fail_stage = [&](std::string stage, std::string detail) -> std::unexpected<FormatError> {
        kill_formatter_process(process);
        return std::unexpected(formatter_stage_error(process.formatter, command, std::move(stage), std::move(detail)));
    };
    platform::UniqueHandle out = process.child.take_stdout();
    if (!out) return fail_stage("stdout capture", "stdout pipe was not created");
    platform::UniqueHandle err = process.child.take_stderr();
    if (!err) return fail_stage("stderr capture", "stderr pipe was not created");
    platform::UniqueHandle in = process.child.take_stdin();
    if (!in) return fail_stage("stdin setup", "stdin pipe was not created");

    // The limit and the blank test below need `input`, so both must come before it is moved into
    // the writer.
    PipeCapture out_capture{{}, formatter_stdout_limit(input.size()), false, false};
    PipeCapture err_capture{{}, kFormatterStderrLimit, true, false};

    // Blank input may format to nothing; anything else that comes back empty would wipe the buffer.
    const bool input_has_text =
        std::ranges::any_of(input, [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });

    // One slot is enough, as the writer sends a single report and its `try_send` never finds the
    // slot taken.
    auto [report_sender, reports] = platform::make_bounded_channel<StdinReport>(1);
    auto stop_writer = std::make_shared<std::atomic<bool>>(false);
    // The writer may outlive this run by one poll at most once it is told to stop.
    struct StopOnExit {
        CancelFlag flag;
        ~StopOnExit() { flag->store(true); }
    } stop_on_exit{stop_writer};
    if (auto started = start_stdin_writer(std::move(in), std::move(input), std::move(report_sender), stop_writer);
        !started)
        return fail_stage("stdin worker startup", started.error());

    // Has two layers: no value means the writer hasn't reported yet, while a value that is itself
    // empty means it reported no error.
    std::optional<StdinReport> report;
    bool out_eof = false;
    bool err_eof = false;
    auto poll_report = [&] {
        // Without this return, a later poll would find the channel disconnected and replace a good
        // report with an error.
        if (report) return;
        auto got = reports.try_recv();
        if (got) {
            report = std::move(*got);
        } else if (got.error() == platform::RecvError::Disconnected) {
            report = StdinReport("stdin writer stopped without a result");
        }
    };
    // One capture pass on each open pipe; the bytes read.
    auto capture_both = [&]() -> std::expected<size_t, FormatError> {
        size_t read = 0;
        // Both pipes are served in the same pass, so a formatter can't block on a full stderr
        // while only stdout is being read. A pipe at its end is skipped.
        if (!out_eof) {
            auto pass = capture_formatter_stdout(process, out.get(), out_capture);
            if (!pass) return std::unexpected(pass.error());
            read += pass->bytes_read;
            out_eof = pass->end_of_file;
        }
        if (!err_eof) {
            auto pass = capture_formatter_stderr(process, err.get(), err_capture);
            if (!pass) return std::unexpected(pass.error());
            read += pass->bytes_read;
            err_eof = pass->end_of_file;
        }
        return read;
    };

    // The time limit counts from here, after the writer has started, and on a steady clock that
    // changes to the system time don't affect.
    const Clock::time_point started = Clock::now();
    const auto time_limit = std::chrono::milliseconds(process.timeout_ms);
    int exit_code = 0;
    for (;;) {
        poll_report();
        if (auto read = capture_both(); !read) {
            kill_formatter_process(process);
            return std::unexpected(read.error());
        }
        if (out_capture.exceeded) {
            kill_formatter_process(process);
            return std::unexpected(format_error::StdoutLimit{process.formatter, command, out_capture.limit});
        }
        // Cancellation, like the time limit below, is tested before the exit, so a formatter that
        // finishes in the same pass in which `cancel` is seen still yields `Cancelled`.
        if (cancel->load() || shutdown->load()) {
            kill_formatter_process(process);
            return std::unexpected(format_error::Cancelled{process.formatter, command});
        }
        if (Clock::now() - started >= time_limit) {
            kill_formatter_process(process);
            return std::unexpected(format_error::TimedOut{process.formatter, command, process.timeout_ms});
        }
        // Reaping a formatter that has exited also kills whatever it left in its group, so that
        // nothing it started can hold the pipes open.
        if (auto code = process.child.try_wait()) {
            exit_code = *code;
            process.stopped = true;
            break;
        }
        // Pipes at their end are left out, since they would count as ready at once and turn the
        // wait into a busy loop.
        wait_one_pass(out_eof ? platform::no_handle : out.get(), err_eof ? platform::no_handle : err.get(),
                      process.child.exit_fd());
    }

    // Output written just before the exit may still sit in the pipes, so reading goes on until
    // both end or the deadline passes.
    const Clock::time_point drain_deadline = Clock::now() + kDrainWait;
    while (!(out_eof && err_eof)) {
        if (Clock::now() >= drain_deadline) {
            // Unfinished stdout is an error, because partial text must not replace the buffer.
            // Unfinished stderr only marks the summary as incomplete.
            if (!out_eof) {
                return std::unexpected(formatter_stage_error(process.formatter, command, "stdout completion",
                                                             "stdout pipe did not close after formatter exit"));
            }
            err_capture.exceeded = true;
            break;
        }
        auto read = capture_both();
        if (!read) return std::unexpected(read.error());
        // Waits only after a pass that read nothing. The exit is already known, so its descriptor
        // is not polled.
        if (*read == 0 && !(out_eof && err_eof))
            wait_one_pass(out_eof ? platform::no_handle : out.get(), err_eof ? platform::no_handle : err.get(),
                          platform::no_handle);
    }
    out.reset();
    err.reset();
    std::optional<std::string> writer_error = join_stdin_writer(std::move(report), reports);

    if (out_capture.exceeded) return std::unexpected(format_error::StdoutLimit{process.formatter, command, out_capture.limit});
    // Comes before the stdin error: a formatter that exits with 2 without reading its input also
    // breaks the writer's pipe, and its own stderr explains more than the failed write.
    if (exit_code != 0) return std::unexpected(summarize_formatter_stderr(process.formatter, command, exit_code, err_capture));
    if (writer_error) return std::unexpected(formatter_stage_error(process.formatter, command, "stdin write", *writer_error));
    // Checked on the complete output, since a character may be split between two passes.
    if (!is_valid_utf8(out_capture.bytes)) return std::unexpected(format_error::InvalidUtf8{process.formatter, command});
    // Input of just "\n" may come back empty, but "x" may not.
    if (out_capture.bytes.empty() && input_has_text)
        return std::unexpected(format_error::EmptyOutput{process.formatter, command});
    // The text is returned as the formatter wrote it; line endings and trailing blanks are the
    // business of `prepare_formatted_text`.
    return FormatterOutput{process.formatter, process.program, std::move(out_capture.bytes), identity,
                           process.range_fell_back};
}

}  // namespace nembra::app::formatting
