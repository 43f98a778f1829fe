#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/console.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/input_decoder.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::tui {
namespace {

constexpr std::string_view set_up_bytes =
    "\x1b[?1049h\x1b[?25l"
    "\x1b[?2004h"
    "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h"
    "\x1b[>1u\x1b[>4;1m";
constexpr std::string_view claim = "\x1b]777;sarvel;1;pane-controls;claim\x1b\\";
constexpr std::string_view release = "\x1b]777;sarvel;1;pane-controls;release\x1b\\";

// Records what the session asks of the terminal; can refuse one step.
class FakeControl final : public TerminalControl {
public:
    std::expected<void, platform::IoError> enable_raw_mode() override {
        ops.push_back("raw on");
        if (fail_raw) return std::unexpected(platform::IoError::from_errno(ENOTTY));
        return {};
    }
    void disable_raw_mode() noexcept override { ops.push_back("raw off"); }
    std::expected<void, platform::IoError> write(std::string_view bytes) override {
        ops.emplace_back(bytes);
        if (!fail_write.empty() && bytes.find(fail_write) != std::string_view::npos) {
            return std::unexpected(platform::IoError::from_errno(EIO));
        }
        return {};
    }
    bool write_for_restore(std::string_view bytes) noexcept override {
        ops.emplace_back(bytes);
        return true;
    }
    std::vector<std::string> take() { return std::exchange(ops, {}); }

    std::vector<std::string> ops;
    bool fail_raw = false;
    std::string fail_write;
};

class TerminalSession : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"SARVEL_PANE_NAVIGATION", "SARVEL_PANE_RESIZE", "SARVEL_EXTENDED_UNDERLINE"}) unsetenv(v);
        fake = FakeControl{};
    }
    void TearDown() override { restore_terminal(); }
    // The session keeps a pointer to its terminal for the whole process: never a dead one.
    static inline FakeControl fake;
};

const std::vector<std::string> restore_ops = {
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l", "\x1b[<u\x1b[>4m", "\x1b[?2004l", "\x1b[0 q", "\x1b[?25h",
    "\x1b[?1049l", "raw off"};

TEST_F(TerminalSession, SetsUpEveryModeAndUndoesEachOnce) {
    ASSERT_TRUE(enter_terminal_session_on(fake));
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"raw on", "\x1b[?1049h\x1b[?25l", "\x1b[?2004h",
                                                     "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h",
                                                     "\x1b[>1u\x1b[>4;1m"}));
    EXPECT_TRUE(kitty_keyboard_enabled());
    EXPECT_FALSE(extended_underline_enabled());

    restore_terminal();
    EXPECT_EQ(fake.take(), restore_ops);
    EXPECT_FALSE(kitty_keyboard_enabled());
    restore_terminal();
    EXPECT_TRUE(fake.take().empty());
}

TEST_F(TerminalSession, CompanionVariablesCountOnlyWhenExactlyOne) {
    struct Case {
        const char* navigation;
        const char* resize;
        const char* underline;
        bool claimed;
        bool navigates;
        bool resizes;
        bool curly;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, false, false, false},
        {nullptr, "1", nullptr, true, false, true, false},
        {"1", nullptr, "1", true, true, false, true},
        {"yes", "", "true", false, false, false, false},
        {" 1", "1 ", "01", false, false, false, false},
    };
    for (const auto& c : cases) {
        auto set = [](const char* name, const char* value) {
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        };
        set("SARVEL_PANE_NAVIGATION", c.navigation);
        set("SARVEL_PANE_RESIZE", c.resize);
        set("SARVEL_EXTENDED_UNDERLINE", c.underline);
        SCOPED_TRACE(fmt::format("{} {} {}", c.navigation ? c.navigation : "-", c.resize ? c.resize : "-",
                                 c.underline ? c.underline : "-"));

        ASSERT_TRUE(enter_terminal_session_on(fake));
        auto ops = fake.take();
        EXPECT_EQ(std::find(ops.begin(), ops.end(), claim) != ops.end(), c.claimed);
        EXPECT_EQ(extended_underline_enabled(), c.curly);

        EXPECT_EQ(request_sarvel_pane_navigation(core::Direction::Left), c.navigates);
        EXPECT_EQ(request_sarvel_pane_resize(core::Direction::Down), c.resizes);
        std::vector<std::string> requests;
        if (c.navigates) requests.push_back("\x1b]777;sarvel;1;navigate;left\x1b\\");
        if (c.resizes) requests.push_back("\x1b]777;sarvel;1;resize;down\x1b\\");
        EXPECT_EQ(fake.take(), requests);

        restore_terminal();
        ops = fake.take();
        EXPECT_EQ(std::find(ops.begin(), ops.end(), release) != ops.end(), c.claimed);
        EXPECT_FALSE(extended_underline_enabled());
    }
}

TEST_F(TerminalSession, PaneRequestWordsAndWriteErrors) {
    setenv("SARVEL_PANE_NAVIGATION", "1", 1);
    ASSERT_TRUE(enter_terminal_session_on(fake));
    fake.take();
    const std::pair<core::Direction, std::string_view> words[] = {
        {core::Direction::Left, "left"}, {core::Direction::Right, "right"}, {core::Direction::Up, "up"},
        {core::Direction::Down, "down"}};
    for (auto [d, word] : words) {
        EXPECT_EQ(request_sarvel_pane_navigation(d), true);
        EXPECT_EQ(fake.take(), (std::vector<std::string>{fmt::format("\x1b]777;sarvel;1;navigate;{}\x1b\\", word)}));
    }
    fake.fail_write = "navigate";
    auto failed = request_sarvel_pane_navigation(core::Direction::Up);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().os_code, EIO);
}

TEST_F(TerminalSession, FailedStepUndoesWhatWasDoneIncludingItself) {
    fake.fail_write = "\x1b[?2004h";
    auto result = enter_terminal_session_on(fake);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().os_code, EIO);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"raw on", "\x1b[?1049h\x1b[?25l", "\x1b[?2004h", "\x1b[?2004l",
                                                     "\x1b[0 q", "\x1b[?25h", "\x1b[?1049l", "raw off"}));
    restore_terminal();
    EXPECT_TRUE(fake.take().empty());

    fake.fail_write.clear();
    fake.fail_raw = true;
    ASSERT_FALSE(enter_terminal_session_on(fake));
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"raw on", "raw off"}));
}

// What the terminal sends, through the decoder: Ctrl-Shift-C in the kitty and modifyOtherKeys
// forms is c with Shift and Control, a key of its own.
TEST(TerminalInput, CtrlCIsTheLowerCaseLetterWithControlAlone) {
    struct Case {
        std::string_view bytes;
        bool ctrl_c;
    };
    const Case cases[] = {
        {"\x03", true},
        {"\x1b[99;5u", true},
        {"\x1b[27;5;99~", true},
        {"\x1b\x03", true},            // with Alt
        {"\x1b[99;7u", true},           // with Alt
        {"\x1b[99;5:2u", true},         // a repeat
        {"\x1b[99;5:3u", false},        // a release
        {"\x1b[99;6u", false},          // Ctrl-Shift-C
        {"\x1b[27;6;99~", false},       // Ctrl-Shift-C
        {"\x1b[67;5u", false},          // Ctrl with a capital C
        {"c", false},
        {"\x1b[<0;1;1M", false},
    };
    for (const auto& c : cases) {
        InputDecoder decoder;
        decoder.feed(c.bytes);
        decoder.expire();
        auto event = decoder.next();
        ASSERT_TRUE(event) << c.bytes;
        EXPECT_EQ(is_ctrl_c_press(*event), c.ctrl_c) << c.bytes;
        EXPECT_FALSE(decoder.next()) << c.bytes;
    }
}

// ---- Through a real pseudo-terminal: a driver runs in a child on the pty's far side. ----

struct PtyChild {
    int master = -1;
    pid_t pid = -1;
    std::string output;
    termios initial{};

    // Reads until `needle` has arrived (or, with an empty needle, until the far side closes).
    bool read_until(std::string_view needle, int timeout_ms = 5000) {
        for (;;) {
            if (!needle.empty() && output.find(needle) != std::string::npos) return true;
            pollfd pfd{master, POLLIN, 0};
            int ready = ::poll(&pfd, 1, timeout_ms);
            if (ready <= 0) return false;
            char buf[4096];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) return needle.empty();  // EIO once every far-side descriptor is closed
            output.append(buf, static_cast<size_t>(n));
        }
    }
    void send(std::string_view bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    termios modes() const {
        termios t{};
        ::tcgetattr(master, &t);
        return t;
    }
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

PtyChild start_in_pty(const std::function<void()>& driver) {
    PtyChild child;
    int m = -1, s = -1;
    if (::openpty(&m, &s, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(s, &child.initial);  // a fresh pty's cooked modes
        ::close(m);
        ::close(s);
    }
    winsize ws{24, 80, 0, 0};
    child.pid = ::forkpty(&child.master, nullptr, &child.initial, &ws);
    if (child.pid == 0) {
        rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        for (const char* v : {"SARVEL_PANE_NAVIGATION", "SARVEL_PANE_RESIZE", "SARVEL_EXTENDED_UNDERLINE"}) unsetenv(v);
        // Nothing may unwind into the test framework's copy on this side of the fork: an
        // exception ends the driver through std::terminate, as it would end the editor.
        [&driver]() noexcept { driver(); }();
        ::_exit(0);
    }
    return child;
}

void say(std::string_view text) { (void)platform::console_write(text); }

void expect_restored_modes(const PtyChild& child) {
    termios now = child.modes();
    EXPECT_EQ(now.c_iflag, child.initial.c_iflag);
    EXPECT_EQ(now.c_oflag, child.initial.c_oflag);
    EXPECT_EQ(now.c_cflag, child.initial.c_cflag);
    EXPECT_EQ(now.c_lflag, child.initial.c_lflag);
    EXPECT_EQ(0, std::memcmp(now.c_cc, child.initial.c_cc, sizeof now.c_cc));
}

const std::string restore_bytes = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[<u\x1b[>4m\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[?1049l";

TEST(TerminalPty, NormalExitRestoresEverything) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) ::_exit(3);
        say("READY");
        restore_terminal();
        restore_terminal();
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.read_until(""));
    int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(child.output, std::string(set_up_bytes) + "READY" + restore_bytes);
    expect_restored_modes(child);
}

TEST(TerminalPty, CrashesRestoreBeforeTheProcessDies) {
    struct Case {
        const char* name;
        void (*crash)();
        int signal;
        std::string_view message;  // printed after the restore, in cooked mode (LF became CR LF)
    };
    const Case cases[] = {
        {"invariant", [] { platform::invariant_failure("a test invariant broke"); }, SIGABRT,
         "nembra: internal error: a test invariant broke\r\n"},
        {"uncaught exception", [] { throw std::runtime_error("boom"); }, SIGABRT,
         "terminate called after throwing an instance of 'std::runtime_error'\r\n  what():  boom\r\n"},
        {"segmentation fault", [] { ::raise(SIGSEGV); }, SIGSEGV, ""},
        {"hang-up", [] { ::raise(SIGHUP); }, SIGHUP, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyChild child = start_in_pty([&c] {
            if (!enter_terminal_session()) ::_exit(3);
            c.crash();
        });
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(child.read_until(""));
        int status = child.wait();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        EXPECT_EQ(child.output, std::string(set_up_bytes) + restore_bytes + std::string(c.message));
        expect_restored_modes(child);
    }
}

TEST(TerminalPty, TerminationSignalRestoresAndReleasesPaneControls) {
    PtyChild child = start_in_pty([] {
        setenv("SARVEL_PANE_NAVIGATION", "1", 1);
        if (!enter_terminal_session()) ::_exit(3);
        say("READY");
        for (;;) ::pause();
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.read_until("READY"));
    termios raw = child.modes();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    ::kill(child.pid, SIGTERM);
    ASSERT_TRUE(child.read_until(""));
    int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const std::string set_up = "\x1b[?1049h\x1b[?25l\x1b[?2004h" + std::string(claim) +
                               "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[>1u\x1b[>4;1m";
    const std::string restore = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l" + std::string(release) +
                                "\x1b[<u\x1b[>4m\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[?1049l";
    EXPECT_EQ(child.output, set_up + "READY" + restore);
    expect_restored_modes(child);
}

TEST(TerminalPty, EventsArriveThroughThePoll) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) ::_exit(3);
        say("READY");
        for (int turns = 0; turns < 200; ++turns) {
            auto event = poll_terminal_event(std::chrono::milliseconds(100));
            if (!event) ::_exit(4);
            if (!*event) continue;
            const InputEvent& e = **event;
            if (is_ctrl_c_press(e)) say("ctrl-c;");
            if (auto* key = std::get_if<KeyEvent>(&e)) {
                if (key->code == KeyCode::Esc) say("esc;");
                if (key->code == KeyCode::Char && key->character == U'q') break;
                if (key->code == KeyCode::Up && key->modifiers == modifier::Control) say("ctrl-up;");
            }
            if (auto* r = std::get_if<ResizeEvent>(&e)) say(fmt::format("resize {}x{};", r->columns, r->rows));
            if (auto* p = std::get_if<PasteEvent>(&e)) say(fmt::format("paste {};", p->text.size()));
        }
        restore_terminal();
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.read_until("READY"));
    child.send("\x03");  // no SIGINT: raw mode keeps Ctrl-C a key
    ASSERT_TRUE(child.read_until("ctrl-c;"));
    child.send("\x1b");
    ASSERT_TRUE(child.read_until("esc;"));
    child.send("\x1b[1;5");  // the rest of a sequence in a later read
    ::usleep(10000);
    child.send("A");
    ASSERT_TRUE(child.read_until("ctrl-up;"));
    winsize ws{30, 100, 0, 0};
    ::ioctl(child.master, TIOCSWINSZ, &ws);
    ASSERT_TRUE(child.read_until("resize 100x30;"));
    child.send("\x1b[200~" + std::string(3000, 'x'));
    child.send(std::string(3000, 'y') + "\x1b[201~");
    ASSERT_TRUE(child.read_until("paste 6000;"));
    child.send("q");
    ASSERT_TRUE(child.read_until(""));
    int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(child.output.find("READYctrl-c;esc;ctrl-up;resize 100x30;paste 6000;" + restore_bytes), std::string::npos)
        << fmt::format("{:?}", child.output);
    expect_restored_modes(child);
}

TEST(TerminalPty, AWorkersSignalEndsTheWaitAndKeysStillArrive) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) ::_exit(3);
        auto wakeup = platform::Wakeup::create();
        if (!wakeup) ::_exit(5);
        say("READY");
        std::thread worker([w = *wakeup] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            w->signal();
        });
        const auto started = std::chrono::steady_clock::now();
        auto woken = poll_terminal_event(std::chrono::seconds(20), wakeup->get());
        worker.join();
        if (!woken || *woken || std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) ::_exit(6);
        say("woken;");
        // The signal was drained: the next wait is ended by the key, not by the old signal.
        auto key = poll_terminal_event(std::chrono::seconds(20), wakeup->get());
        if (!key || !*key || !std::holds_alternative<KeyEvent>(**key)) ::_exit(7);
        say("key;");
        restore_terminal();
    });
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(child.read_until("woken;"));
    child.send("q");
    ASSERT_TRUE(child.read_until("key;"));
    ASSERT_TRUE(child.read_until(""));
    int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << fmt::format("{:?}", child.output);
}

}  // namespace
}  // namespace nembra::tui
