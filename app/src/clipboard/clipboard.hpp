#pragma once
// The system clipboard: plain UTF-8 text exchanged with the system's own clipboard where it has
// one (Windows), else through the desktop's clipboard tool (wl-copy/wl-paste on Wayland, xclip or
// xsel on X11). With neither, writes become an OSC 52 sequence for the terminal to carry out;
// reads then fail. The tool is chosen on first use
// and chosen again after any failure. Everything runs synchronously on the UI thread.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/src/run_helper.hpp"
#include "core/src/line_ending.hpp"

namespace nembra::app {

// A clipboard failure, already in the form shown to the user.
using ClipboardError = std::string;

enum class ClipboardOperation : uint8_t { Write, Read };

// "could not write to the system clipboard: <cause>; verify that ..."
ClipboardError clipboard_error(ClipboardOperation operation, std::string_view cause);

// What the paste reads through, so that another text source can stand in for the clipboard.
class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    virtual std::expected<std::string, ClipboardError> read_text() = 0;
    virtual std::expected<void, ClipboardError> write_text(std::string_view text) = 0;
    // Bytes a write left for the terminal itself to carry (OSC 52); empty for tool backends.
    virtual std::string take_terminal_output() { return {}; }
};

enum class ClipboardBackend : uint8_t { Wayland, Xclip, Xsel, Terminal, System };

// Where the backend choice looks; `from_process` reads the process environment.
struct ClipboardEnvironment {
    std::optional<std::string> wayland_display;
    std::optional<std::string> display;
    std::string path;  // a PATH-style list; only absolute entries are searched
    bool system_clipboard = false;  // the system has a clipboard of its own (platform/)
    static ClipboardEnvironment from_process();
};

struct ClipboardBackendChoice {
    ClipboardBackend backend = ClipboardBackend::Terminal;
    std::filesystem::path writer;  // empty for the terminal
    std::filesystem::path reader;  // empty when the backend cannot read
};

ClipboardBackendChoice choose_clipboard_backend(const ClipboardEnvironment& environment);

class SystemClipboard final : public ClipboardAccess {
public:
    // Looks at the process environment when it opens.
    SystemClipboard() = default;
    // Looks only at `environment` (tests).
    explicit SystemClipboard(ClipboardEnvironment environment);

    std::expected<std::string, ClipboardError> read_text() override;
    std::expected<void, ClipboardError> write_text(std::string_view text) override;

    bool is_open() const { return choice_.has_value(); }
    // The backend in use; opens the connection when needed.
    ClipboardBackend backend();
    // OSC 52 bytes from terminal-backed writes, for the run loop to hand to the terminal
    // writer; taking them empties the queue.
    std::string take_terminal_output() override;

    std::chrono::milliseconds time_limit{3000};

private:
    std::expected<platform::HelperResult, ClipboardError> run_tool(ClipboardOperation operation,
                                                                   const std::filesystem::path& program,
                                                                   std::vector<std::string> args,
                                                                   std::string input, bool capture_output);
    const ClipboardBackendChoice& open();
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_changes() const;

    std::optional<ClipboardEnvironment> environment_;
    std::optional<ClipboardBackendChoice> choice_;
    std::string terminal_output_;
};

// Every write and read of the clipboard goes through these two.
std::expected<void, ClipboardError> write_system_clipboard(ClipboardAccess& clipboard, std::string_view text);
std::expected<std::string, ClipboardError> read_system_clipboard(ClipboardAccess& clipboard);

// Logs context + ": " + error at ERROR from "clipboard" and sets the status message to
// "E: " + context + ": " + error.
void report_clipboard_error(std::string_view context, std::string_view error,
                            std::string& status_message);

// Every line break of a pasted text (LF, CR LF, or a CR alone) becomes the buffer's.
using core::convert_line_endings;

// The OSC 52 sequence that asks the terminal to set its clipboard to `text`.
std::string osc52_clipboard_sequence(std::string_view text);

}  // namespace nembra::app
