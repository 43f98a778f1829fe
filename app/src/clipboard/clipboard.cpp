/*
 * Exchanges text with the system clipboard through the platform's own interface, a helper program
 * or, for writes only, an escape sequence queued for the terminal. The first operation picks a
 * backend from the environment and caches it; a failed read or write drops the cache, so the next
 * one picks again. Helper runs go through one routine that turns both a failed run and a non-zero
 * exit into the user's error text. Queued terminal bytes have no effect until the caller takes
 * them and sends them on.
 */
#include "app/src/clipboard/clipboard.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <vector>

#include "app/src/state/logging.hpp"
#include "core/src/base64.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/src/system_clipboard.hpp"

namespace nembra::app {

namespace {

// Terminals cap OSC 52 payloads, and a huge yank should not flood the terminal.
constexpr size_t kMaxTerminalClipboardText = size_t{1} << 20;

std::optional<std::string> env_value(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so `DISPLAY=""` does not select an X11 tool.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::vector<std::string> writer_args(ClipboardBackend backend) {
    switch (backend) {
        // The arguments only name the format and the selection; the text itself travels on
        // standard input.
        case ClipboardBackend::Wayland: return {"--type", "text/plain;charset=utf-8"};
        case ClipboardBackend::Xclip: return {"-selection", "clipboard", "-target", "UTF8_STRING", "-in"};
        case ClipboardBackend::Xsel: return {"--clipboard", "--input"};
        // These backends run no helper, and `write_text` returns before it would ask for their
        // arguments.
        case ClipboardBackend::Terminal:
        case ClipboardBackend::System: break;
    }
    return {};
}

std::vector<std::string> reader_args(ClipboardBackend backend) {
    switch (backend) {
        // Without `--no-newline`, wl-paste may add a line feed that was never part of the copied
        // text.
        case ClipboardBackend::Wayland: return {"--no-newline", "--type", "text/plain;charset=utf-8"};
        case ClipboardBackend::Xclip: return {"-selection", "clipboard", "-target", "UTF8_STRING", "-out"};
        case ClipboardBackend::Xsel: return {"--clipboard", "--output"};
        case ClipboardBackend::Terminal:
        case ClipboardBackend::System: break;
    }
    return {};
}

// The cause of a helper's non-zero exit: the first line it wrote to stderr, else its status.
std::string failure_cause(const std::filesystem::path& program, const platform::HelperResult& result) {
    std::string_view text = result.error_output;
    // Leading blank lines are skipped, so "\n  no display \r\nmore" from xclip becomes "xclip: no
    // display". Output that is empty or all blanks falls through to the exit status.
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos) {
        text.remove_prefix(start);
        text = text.substr(0, text.find_first_of("\r\n"));
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return fmt::format("{}: {}", program.filename().string(), text);
    }
    return fmt::format("{} exited with status {}", program.filename().string(), result.exit_code);
}

}  // namespace

ClipboardError clipboard_error(ClipboardOperation operation, std::string_view cause) {
    return fmt::format(
        "could not {} the system clipboard: {}; verify that a desktop clipboard service and "
        "display connection are available",
        operation == ClipboardOperation::Write ? "write to" : "read from", cause);
}

ClipboardEnvironment ClipboardEnvironment::from_process() {
    return ClipboardEnvironment{env_value("WAYLAND_DISPLAY"), env_value("DISPLAY"),
                                env_value("PATH").value_or(""), platform::has_system_clipboard()};
}

ClipboardBackendChoice choose_clipboard_backend(const ClipboardEnvironment& environment) {
    // The order is the preference: the system's own clipboard, then Wayland, then X11, then the
    // terminal.
    if (environment.system_clipboard) return {ClipboardBackend::System, {}, {}};
    if (environment.wayland_display) {
        auto writer = platform::find_program("wl-copy", environment.path);
        auto reader = platform::find_program("wl-paste", environment.path);
        // Both programs are required. If one is missing, a session that also sets `DISPLAY` can
        // still use an X11 tool.
        if (writer && reader) return {ClipboardBackend::Wayland, *writer, *reader};
    }
    if (environment.display) {
        // xclip is tried before xsel, and a single program serves both directions.
        for (auto [name, backend] : {std::pair{"xclip", ClipboardBackend::Xclip},
                                     std::pair{"xsel", ClipboardBackend::Xsel}}) {
            if (auto program = platform::find_program(name, environment.path)) {
                return {backend, *program, *program};
            }
        }
    }
    // The default choice is the terminal with empty paths; the empty reader is what later makes a
    // read fail.
    return {};
}

SystemClipboard::SystemClipboard(ClipboardEnvironment environment)
    : environment_(std::move(environment)) {}

const ClipboardBackendChoice& SystemClipboard::open() {
    if (!choice_) {
        // An environment given at construction replaces the process environment entirely;
        // otherwise the process is asked again whenever a choice is made.
        choice_ = choose_clipboard_backend(environment_ ? *environment_
                                                        : ClipboardEnvironment::from_process());
    }
    return *choice_;
}

// A clipboard given its own environment hands the same display to the tool it runs.
std::vector<std::pair<std::string, std::optional<std::string>>>
SystemClipboard::environment_changes() const {
    if (!environment_) return {};
    // Both variables are listed even when one has no value, so its absence is stated to the helper
    // run as well.
    return {{"WAYLAND_DISPLAY", environment_->wayland_display},
            {"DISPLAY", environment_->display}};
}

ClipboardBackend SystemClipboard::backend() { return open().backend; }

// Emptying the queue while returning it keeps the same bytes from being sent twice.
std::string SystemClipboard::take_terminal_output() { return std::exchange(terminal_output_, {}); }

std::expected<void, ClipboardError> SystemClipboard::write_text(std::string_view text) {
    // A copy, not a reference: `run_tool` receives the program path from it and resets `choice_`
    // on failure before naming that program in the error.
    const ClipboardBackendChoice choice = open();
    if (choice.backend == ClipboardBackend::System) {
        if (auto written = platform::write_clipboard_text(text); !written) {
            choice_.reset();
            return std::unexpected(clipboard_error(ClipboardOperation::Write, written.error().text()));
        }
        return {};
    }
    if (choice.backend == ClipboardBackend::Terminal) {
        // The limit applies to the text before encoding; base64 makes it about a third longer.
        // Exactly 1048576 bytes are still accepted.
        if (text.size() > kMaxTerminalClipboardText) {
            choice_.reset();
            return std::unexpected(clipboard_error(
                ClipboardOperation::Write,
                fmt::format("no clipboard program was found, and {} bytes are more than the "
                            "terminal clipboard takes ({} bytes)",
                            text.size(), kMaxTerminalClipboardText)));
        }
        // Success here means only that the sequence is queued. Writes made before the queue is
        // taken are kept in order, so the latest comes last.
        terminal_output_ += osc52_clipboard_sequence(text);
        return {};
    }
    auto result = run_tool(ClipboardOperation::Write, choice.writer, writer_args(choice.backend),
                           std::string(text), false);
    if (!result) return std::unexpected(result.error());
    return {};
}

std::expected<platform::HelperResult, ClipboardError> SystemClipboard::run_tool(
    ClipboardOperation operation, const std::filesystem::path& program, std::vector<std::string> args,
    std::string input, bool capture_output) {
    platform::HelperRequest request;
    request.program = program;
    request.args = std::move(args);
    request.input = std::move(input);
    request.capture_output = capture_output;
    // The caller waits for the helper, so this bounds how long a stuck one can block it.
    request.time_limit = time_limit;
    request.environment_changes = environment_changes();
    // X11 and Wayland tools leave a server behind that owns the selection until it is replaced.
    request.descendants_outlive_exit = true;
    auto result = platform::run_helper(request);
    // Any failure chooses the tool afresh next time: the display may have changed.
    if (!result) {
        choice_.reset();
        return std::unexpected(
            clipboard_error(operation, fmt::format("{}: {}", program.filename().string(), result.error().text())));
    }
    // The helper ran to its end but reported a failure, so its own error output supplies the
    // cause.
    if (result->exit_code != 0) {
        choice_.reset();
        return std::unexpected(clipboard_error(operation, failure_cause(program, *result)));
    }
    return std::move(*result);
}

std::expected<std::string, ClipboardError> SystemClipboard::read_text() {
    const ClipboardBackendChoice choice = open();
    if (choice.backend == ClipboardBackend::System) {
        auto text = platform::read_clipboard_text();
        if (!text) {
            choice_.reset();
            return std::unexpected(clipboard_error(ClipboardOperation::Read, text.error().text()));
        }
        return std::move(*text);
    }
    // Only the terminal choice has no reader. Dropping it lets a later read find a tool that has
    // since become available.
    if (choice.reader.empty()) {
        choice_.reset();
        return std::unexpected(clipboard_error(
            ClipboardOperation::Read,
            "no clipboard program was found (wl-paste, xclip or xsel) for the display"));
    }
    auto result = run_tool(ClipboardOperation::Read, choice.reader, reader_args(choice.backend), {}, true);
    if (!result) return std::unexpected(result.error());
    return std::move(result->output);
}

std::expected<void, ClipboardError> write_system_clipboard(ClipboardAccess& clipboard, std::string_view text) {
    return clipboard.write_text(text);
}

std::expected<std::string, ClipboardError> read_system_clipboard(ClipboardAccess& clipboard) {
    return clipboard.read_text();
}

void report_clipboard_error(std::string_view context, std::string_view error,
                            std::string& status_message) {
    std::string line = fmt::format("{}: {}", context, error);
    status_message = "E: " + line;
    log_error("clipboard", line);
}

std::string osc52_clipboard_sequence(std::string_view text) {
    // Base64 keeps control bytes in the text from ending the sequence early; "hi" is sent as
    // `aGk=` between the introducer and the terminator.
    return "\x1b]52;c;" + core::base64_encode(text) + "\x1b\\";
}

}  // namespace nembra::app
