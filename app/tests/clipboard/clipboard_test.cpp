/*
 * Exercises the clipboard layer: line ending conversion, the choice of backend, failing and slow
 * tools, error reporting, and a round trip through the real xclip. Each SystemClipboard is handed
 * its own display names and search path, so shell scripts in a temporary directory can stand in
 * for the tools. A failed call leaves the clipboard closed, and the next call tries to open it
 * again. Some cases skip themselves where shell scripts or the X programs cannot run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <thread>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/state/logging.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/file_modes.hpp"
#include "platform/testing/pipes.hpp"
#include "platform/testing/temporary_directories.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
namespace os = platform::test_support;
using namespace std::chrono_literals;

// Shared ending of the expected read and write errors. Being a plain pointer, it needs a
// std::string on the left of the + where it is appended.
constexpr const char* kAdvice =
    "; verify that a desktop clipboard service and display connection are available";

// Owns a fresh directory for as long as the object lives. Its path can serve as the whole search
// path, so that only the scripts placed in it are found.
class TempDir {
public:
    TempDir() {
        path_ = os::make_temporary_directory("nembra-clip");
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    void script(const std::string& name, const std::string& body) const {
        fs::path p = path_ / name;
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk, and no longer open for writing, before anything runs it.
        std::ofstream(p) << "#!/bin/sh\n" << body;
        (void)os::set_permission_bits(p, 0755);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(ClipboardLineEndings, EveryBreakBecomesTheBuffers) {
    // "\r\r\n\n" is a lone CR, a CRLF pair and a lone LF, hence three breaks. Text without breaks,
    // multi-byte characters included, passes through unchanged.
    struct Case {
        std::string_view text;
        core::LineEnding ending;
        std::string_view expected;
    } cases[] = {
        {"a\r\nb\rc", core::LineEnding::Lf, "a\nb\nc"},
        {"a\r\nb\rc", core::LineEnding::Crlf, "a\r\nb\r\nc"},
        {"a\nb\n", core::LineEnding::Crlf, "a\r\nb\r\n"},
        {"end\r", core::LineEnding::Lf, "end\n"},
        {"end\r", core::LineEnding::Crlf, "end\r\n"},
        {"\r\r\n\n", core::LineEnding::Lf, "\n\n\n"},
        {"ünï", core::LineEnding::Crlf, "ünï"},
        {"", core::LineEnding::Lf, ""},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the control characters, so a CR or LF is visible in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(convert_line_endings(c.text, c.ending), c.expected);
    }
}

TEST(Clipboard, WithoutDisplayReadsFailAndWritesGoToTheTerminal) {
    // The search path names the usual system directories, so even an installed xclip has to be
    // passed over when no display is set.
    SystemClipboard clipboard(ClipboardEnvironment{std::nullopt, std::nullopt, "/usr/bin:/bin"});
    auto read = clipboard.read_text();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(),
              std::string("could not read from the system clipboard: no clipboard program was "
                          "found (wl-paste, xclip or xsel) for the display") +
                  kAdvice);
    EXPECT_FALSE(clipboard.is_open());

    ASSERT_TRUE(clipboard.write_text("grüße ✓"));
    ASSERT_TRUE(clipboard.write_text(""));
    EXPECT_EQ(clipboard.backend(), ClipboardBackend::Terminal);
    // Each write queues one OSC 52 sequence with the text in base64: the 11 UTF-8 bytes of the
    // first text become 16 characters, ending in one = of padding. The empty text still sends a
    // sequence, with an empty payload.
    EXPECT_EQ(clipboard.take_terminal_output(), "\x1b]52;c;Z3LDvMOfZSDinJM=\x1b\\\x1b]52;c;\x1b\\");
    // Taking the output also empties the queue, so nothing is sent twice.
    EXPECT_EQ(clipboard.take_terminal_output(), "");
}

TEST(Clipboard, BackendChoiceFollowsTheDisplays) {
    TempDir dir;
    // Stands ahead of the skip because it needs no scripts and so runs on every platform.
    EXPECT_EQ(choose_clipboard_backend({std::nullopt, std::nullopt, "", true}).backend, ClipboardBackend::System);
    if (fs::path::preferred_separator != '/')
        GTEST_SKIP() << "the stand-in clipboard tools are POSIX shell scripts, which Windows does not run";
    // The scripts do nothing useful, since these cases look only at which tool is chosen.
    for (const char* tool : {"wl-copy", "wl-paste", "xclip", "xsel"}) dir.script(tool, "true\n");
    const std::string all = dir.path().string();
    TempDir only_xsel;
    only_xsel.script("xsel", "true\n");
    // Has wl-copy but no wl-paste, so Wayland could write but not read and the choice must fall
    // through to xclip.
    TempDir only_wl_copy;
    only_wl_copy.script("wl-copy", "true\n");
    only_wl_copy.script("xclip", "true\n");
    struct Case {
        const char* label;
        ClipboardEnvironment environment;
        ClipboardBackend expected;
    } cases[] = {
        {"the system's own before any tool", {"wayland-0", ":0", all, true}, ClipboardBackend::System},
        {"wayland first", {"wayland-0", ":0", all}, ClipboardBackend::Wayland},
        {"x11 only", {std::nullopt, ":0", all}, ClipboardBackend::Xclip},
        {"xsel when no xclip", {std::nullopt, ":0", only_xsel.path().string()}, ClipboardBackend::Xsel},
        {"wayland needs both tools", {"wayland-0", ":0", only_wl_copy.path().string()},
         ClipboardBackend::Xclip},
        {"no display", {std::nullopt, std::nullopt, all}, ClipboardBackend::Terminal},
        {"relative path entries", {std::nullopt, ":0", "relative/bin"}, ClipboardBackend::Terminal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(choose_clipboard_backend(c.environment).backend, c.expected);
    }
}

// A stand-in xclip that, like the real one, leaves a server in the background holding the
// descriptors it inherited.
TEST(Clipboard, ToolThatStaysInTheBackgroundDoesNotBlock) {
    TempDir dir;
    fs::path pid_file = dir.path() / "pid";
    // cat takes in the written text first. The sleep then outlives the script while holding its
    // inherited descriptors, and $! records its process id for the cleanup below.
    dir.script("xclip", "cat >/dev/null\nsleep 30 &\necho $! > '" + pid_file.string() + "'\n");
    SystemClipboard clipboard(ClipboardEnvironment{std::nullopt, ":0", dir.path().string()});
    // Well above the 5 s allowed below, so a write that waits out its limit fails the timing
    // check.
    clipboard.time_limit = 10s;
    auto start = std::chrono::steady_clock::now();
    auto written = clipboard.write_text("text");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    ASSERT_TRUE(written) << written.error();
    long server = 0;
    std::ifstream(pid_file) >> server;
    // Zero means that no id was read. It must not be signalled, because POSIX kill takes 0 as the
    // caller's whole process group.
    if (server > 0) os::send_signal(server, os::Signal::Kill);
}

TEST(Clipboard, ToolFailuresBecomeClipboardErrorsAndReopen) {
    if (fs::path::preferred_separator != '/')
        GTEST_SKIP() << "the stand-in xclip is a POSIX shell script, which Windows does not run";
    TempDir dir;
    // Arguments containing -out mean a read, which fails at once with a message on stderr. Any
    // other call is a write, which sleeps far past the time limit.
    dir.script("xclip",
               "case \"$*\" in *-out*) echo 'Error: target UTF8_STRING not available' >&2; exit 1;; "
               "*) sleep 30;; esac\n");
    SystemClipboard clipboard(ClipboardEnvironment{std::nullopt, ":0", dir.path().string()});
    // The expected write error below quotes this limit, so the two have to change together.
    clipboard.time_limit = 200ms;
    auto read = clipboard.read_text();
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), std::string("could not read from the system clipboard: xclip: Error: "
                                        "target UTF8_STRING not available") +
                                kAdvice);
    EXPECT_FALSE(clipboard.is_open());
    // The failed read closed the clipboard, so this write has to open it again. It then reaches
    // the tool and fails for a reason of its own, the time limit.
    auto written = clipboard.write_text("x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), std::string("could not write to the system clipboard: xclip: xclip "
                                           "did not finish within 200 ms") +
                                   kAdvice);
    EXPECT_FALSE(clipboard.is_open());
}

TEST(Clipboard, ReportedErrorsGoToStatusAndLog) {
    // Keep the process-wide log out of the user's state directory.
    TempDir state;
    os::set_environment_variable("XDG_STATE_HOME", state.path().string());
    std::string status;
    // Other tests in the process may have logged already, so only entries after this sequence
    // number are counted.
    uint64_t before = log_entries_since(0).last_sequence;
    report_clipboard_error("clipboard paste failed", "could not read", status);
    EXPECT_EQ(status, "E: clipboard paste failed: could not read");
    auto logged = log_entries_since(before).entries;
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "clipboard");
    EXPECT_EQ(logged[0].level, LogLevel::Error);
    // The log entry carries the message without the "E: " that the status line puts in front.
    EXPECT_EQ(logged[0].message, "clipboard paste failed: could not read");
}

// An X server of our own on a display number it picks itself, so parallel runs never meet.
class PrivateXServer {
public:
    // Each failure returns early and leaves the display name empty, which the test checks before
    // going on.
    PrivateXServer() {
        auto xvfb = platform::find_program("Xvfb");
        if (!xvfb) return;
        auto pipe = os::make_pipe();
        if (!pipe) return;
        // With -displayfd 3 the server picks a free display and writes its number and a newline to
        // descriptor 3, here the write end of the pipe.
        auto started = os::start_program({xvfb->string(), "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "64x64x8"},
                                         {.descriptor_3 = pipe->write_end.get(), .silence_output = true});
        if (!started) return;
        server_.emplace(std::move(*started));
        // Our own copy of the write end must go, or the read end would not report end of file if
        // the server exited early.
        pipe->write_end.reset();
        std::string number;
        platform::PollEntry entry{pipe->read_end.get(), true};
        char c = 0;
        // Reads byte by byte up to the newline, so "42\n" gives display ":42". The loop also ends
        // when 10 s pass without data, at end of file and on a read error.
        while (platform::poll_descriptors(std::span(&entry, 1), 10000ms) && entry.readable &&
               platform::read_into(pipe->read_end.get(), &c, 1).value_or(0) == 1 && c != '\n')
            number += c;
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateXServer() {
        if (server_) {
            // Waiting after the signal collects the child, so that no zombie process stays behind.
            server_->send(os::Signal::Terminate);
            (void)server_->wait();
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    const std::string& display() const { return display_; }

private:
    std::optional<os::TestChild> server_;
    std::string display_;
};

TEST(Clipboard, RoundTripThroughXclip) {
    if (!platform::find_program("Xvfb") || !platform::find_program("xclip")) {
        GTEST_SKIP() << "Xvfb or xclip is not installed (scripts/setup installs both)";
    }
    PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not report a display";
    // The real search path is needed to find the installed xclip. getenv may return null, from
    // which no string can be built.
    const char* path = std::getenv("PATH");
    SystemClipboard clipboard(ClipboardEnvironment{std::nullopt, server.display(), path ? path : ""});
    EXPECT_EQ(clipboard.backend(), ClipboardBackend::Xclip);
    // Mixes multi-byte characters with LF and CRLF breaks: the clipboard has to return the same
    // bytes, with no conversion of its own.
    const std::string text = "grüße, ✓ 漢字\nzweite Zeile\r\n";
    // xclip's background server may take the selection a moment after the tool returns.
    auto read_back = [&](const std::string& expected) {
        std::expected<std::string, ClipboardError> read;
        // Up to 100 reads with 20 ms between them, so about 2 s of pauses at most. The last result
        // is returned even if it never matched, which lets the caller's check show what was really
        // read.
        for (int attempt = 0; attempt < 100; ++attempt) {
            read = clipboard.read_text();
            if (read && *read == expected) break;
            std::this_thread::sleep_for(20ms);

        }
        return read;
    };
    auto written = clipboard.write_text(text);
    ASSERT_TRUE(written) << written.error();
    auto read = read_back(text);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, text);
    // The second write has to take the selection over from the server that still offers the first
    // text.
    ASSERT_TRUE(clipboard.write_text("second"));
    // A failed read becomes "<error>" and shows up as an ordinary mismatch.
    EXPECT_EQ(read_back("second").value_or("<error>"), "second");
}

}  // namespace
}  // namespace nembra::app
