/*
 * Checks that the terminal session switches a terminal into the editor's modes and puts everything
 * back, whatever ends it. The first tests run the session in this process against a fake that
 * records each call, so they can compare exact writes and make a step fail. A decoder test then
 * feeds key sequences straight to `InputDecoder`. The remaining tests fork a driver onto a
 * pseudo-terminal, while the parent collects its output, sends keys or signals, and compares the
 * bytes, the way the child ended and the terminal modes. Session state is process-wide, so an
 * entered session has to be restored before the next test enters one.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/console.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/input_decoder.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/pseudo_terminals.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/unsupported.hpp"
#include "tui/src/terminal_session.hpp"

namespace nembra::tui {
namespace {

namespace os = platform::test_support;

// What a session writes on entry when no companion variable is set. The pty tests compare the
// child's output from its first byte, so the order counts as much as the content.
constexpr std::string_view set_up_bytes =
    "\x1b[?1049h\x1b[?25l"
    "\x1b[?2004h"
    "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h"
    "\x1b[>1u\x1b[>4;1m";
// Goes out between the bracketed-paste and mouse steps when navigation or resizing is on;
// `release` follows the mouse modes being switched off.
constexpr std::string_view claim = "\x1b]777;sarvel;1;pane-controls;claim\x1b\\";
constexpr std::string_view release = "\x1b]777;sarvel;1;pane-controls;release\x1b\\";

// Records what the session asks of the terminal; can refuse one step.
class FakeControl final : public TerminalControl {
public:
    // The call is recorded before it is refused, so a failed attempt still appears in `ops`.
    std::expected<void, platform::IoError> enable_raw_mode() override {
        ops.push_back("raw on");
        if (fail_raw) return std::unexpected(platform::IoError::from_errno(ENOTTY));
        return {};
    }
    void disable_raw_mode() noexcept override { ops.push_back("raw off"); }
    std::expected<void, platform::IoError> write(std::string_view bytes) override {
        ops.emplace_back(bytes);
        // The empty check is needed because an empty string is found in any text, which would make
        // every write fail. Otherwise a fragment is enough: "navigate" refuses the whole request
        // sequence that contains it.
        if (!fail_write.empty() && bytes.find(fail_write) != std::string_view::npos) {
            return std::unexpected(platform::IoError::from_errno(EIO));
        }
        return {};
    }
    // Ignores `fail_write`, so the undo steps run through even while a set-up write is being
    // refused.
    bool write_for_restore(std::string_view bytes) noexcept override {
        ops.emplace_back(bytes);
        return true;
    }
    // Empties the record as it returns it, so each check sees just the calls made since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(ops, {}); }

    // One entry per call, with writes kept byte for byte, so a test also notices when sequences
    // are grouped into writes differently.
    std::vector<std::string> ops;
    bool fail_raw = false;
    std::string fail_write;
};

class TerminalSession : public ::testing::Test {
protected:
    // Variables inherited from the shell running the tests could add a claim sequence or switch on
    // the extended underline.
    void SetUp() override {
        for (const char* v : {"SARVEL_PANE_NAVIGATION", "SARVEL_PANE_RESIZE", "SARVEL_EXTENDED_UNDERLINE"})
            os::remove_environment_variable(v);
        // Assigning into the same object clears old records and failure settings but keeps the
        // address that the session may still hold.
        fake = FakeControl{};
    }
    // Covers tests that a failed ASSERT ends early. After a test that has already restored, this
    // call writes nothing.
    void TearDown() override { restore_terminal(); }
    // The session keeps a pointer to its terminal for the whole process: never a dead one.
    static inline FakeControl fake;
};

// Not an exact mirror of the set-up: mouse reporting goes off before the keyboard modes, and the
// cursor shape is reset although set-up never changes it. Raw mode, the first thing switched on,
// is the last switched off.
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
    // A second restore has to be silent, because an exit path may call it after another one has
    // done the work.
    restore_terminal();
    EXPECT_TRUE(fake.take().empty());
}

// Either pane variable alone is enough for the claim, while the underline variable has no part in
// it. All cases run in one process, so the variables have to take effect anew at each entry.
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
    // The last two rows hold near misses: "yes", "true", an empty value, and a 1 with a space or a
    // leading zero all count as off.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false, false, false, false},
        {nullptr, "1", nullptr, true, false, true, false},
        {"1", nullptr, "1", true, true, false, true},
        {"yes", "", "true", false, false, false, false},
        {" 1", "1 ", "01", false, false, false, false},
    };
    for (const auto& c : cases) {
        // Null means unset, which is a different case from the empty string in the fourth row.
        auto set = [](const char* name, const char* value) {
            if (value) os::set_environment_variable(name, value);
            else os::remove_environment_variable(name);

        };
        set("SARVEL_PANE_NAVIGATION", c.navigation);
        set("SARVEL_PANE_RESIZE", c.resize);
        set("SARVEL_EXTENDED_UNDERLINE", c.underline);
        // Unset variables are shown as "-", since a null C string can't be formatted.
        SCOPED_TRACE(fmt::format("{} {} {}", c.navigation ? c.navigation : "-", c.resize ? c.resize : "-",
                                 c.underline ? c.underline : "-"));

        ASSERT_TRUE(enter_terminal_session_on(fake));
        auto ops = fake.take();
        EXPECT_EQ(std::find(ops.begin(), ops.end(), claim) != ops.end(), c.claimed);
        EXPECT_EQ(extended_underline_enabled(), c.curly);

        // A request whose variable is off gives false rather than an error, and writes nothing:
        // with only resizing on, `requests` holds the resize sequence alone.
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
    os::set_environment_variable("SARVEL_PANE_NAVIGATION", "1");
    ASSERT_TRUE(enter_terminal_session_on(fake));
    // Drops the set-up writes so that the first comparison below sees the request alone.
    fake.take();
    const std::pair<core::Direction, std::string_view> words[] = {
        {core::Direction::Left, "left"}, {core::Direction::Right, "right"}, {core::Direction::Up, "up"},
        {core::Direction::Down, "down"}};
    for (auto [d, word] : words) {
        EXPECT_EQ(request_sarvel_pane_navigation(d), true);
        EXPECT_EQ(fake.take(), (std::vector<std::string>{fmt::format("\x1b]777;sarvel;1;navigate;{}\x1b\\", word)}));
    }
    // Set after entry, so only the request is refused. The result must then hold the write's
    // error, not the plain false of a request that is switched off.
    fake.fail_write = "navigate";
    auto failed = request_sarvel_pane_navigation(core::Direction::Up);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().os_code, EIO);
}

// The refused bracketed-paste write is undone too, since a failed write may have reached the
// terminal in part. The mouse and keyboard steps were never tried, so no undo for them appears.
TEST_F(TerminalSession, FailedStepUndoesWhatWasDoneIncludingItself) {
    fake.fail_write = "\x1b[?2004h";
    auto result = enter_terminal_session_on(fake);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().os_code, EIO);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"raw on", "\x1b[?1049h\x1b[?25l", "\x1b[?2004h", "\x1b[?2004l",
                                                     "\x1b[0 q", "\x1b[?25h", "\x1b[?1049l", "raw off"}));
    // A failed entry has already cleaned up, which leaves nothing for a later restore.
    restore_terminal();
    EXPECT_TRUE(fake.take().empty());

    // Now the very first step fails: raw mode is still switched off, but no bytes are written, as
    // no sequence had been sent.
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
    // The modifier number is one plus a bit sum of Shift 1, Alt 2 and Control 4: 5 is Control
    // alone, 6 adds Shift, 7 adds Alt. Code 99 is c and 67 is C; after a colon, 2 marks a repeat
    // and 3 a release.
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
        // Each byte string must give exactly one event; ESC followed by 0x03, for example, is one
        // key with Alt, not Esc and then Ctrl-C.
        EXPECT_FALSE(decoder.next()) << c.bytes;
    }
}

// ---- Through a real pseudo-terminal: a driver runs in a child on the pty's far side. ----

struct PtyChild {
    // The other members are filled in only when this holds success. Tests check it first, because
    // `wait` and `send` need the process and the terminal.
    std::expected<void, platform::IoError> started;
    platform::UniqueHandle terminal;
    std::optional<os::TestChild> process;
    // Everything read so far, never trimmed. `read_until` searches all of it, so a marker that has
    // already arrived matches at once, and each step needs a marker of its own.
    std::string output;
    os::TerminalModes initial;

    // Reads until `needle` has arrived (or, with an empty needle, until the far side closes).
    bool read_until(std::string_view needle, int timeout_ms = 5000) {
        for (;;) {
            if (!needle.empty() && output.find(needle) != std::string::npos) return true;
            platform::PollEntry entry{terminal.get(), true};
            // The timeout covers one wait for data, not the whole call, so a child that keeps
            // writing can extend it.
            if (!platform::poll_descriptors(std::span(&entry, 1), std::chrono::milliseconds(timeout_ms)) || !entry.readable)
                return false;
            char buf[4096];
            auto n = platform::read_into(terminal.get(), buf, sizeof buf);
            // The far side closing is the success an empty needle waits for; with a marker still
            // outstanding it is a failure.
            if (!n || *n == 0) return needle.empty();  // EIO once every far-side descriptor is closed
            output.append(buf, *n);
        }
    }
    // An ASSERT returns from the function it stands in, so a failed write is recorded here but the
    // calling test carries on.
    void send(std::string_view bytes) const { ASSERT_TRUE(platform::write_all(terminal.get(), bytes)); }
    os::TerminalModes modes() const { return os::terminal_modes(terminal.get()).value_or(os::TerminalModes{}); }
    // Call it after `read_until("")`: a child whose output nobody reads can block in a write and
    // never exit.
    os::ChildEnd wait() { return process->wait().value_or(os::ChildEnd{}); }
};

PtyChild start_in_pty(const std::function<void()>& driver) {
    PtyChild child;
    // The child turns off core dumps because some drivers die by a signal on purpose. It starts at
    // 80 by 24, so the later change to 100 by 30 is a real resize.
    auto started = os::start_in_pseudo_terminal(
        [&driver] {
            (void)os::disable_core_dumps();
            // Runs in the child, before the driver. A driver that wants a companion variable sets
            // it itself, which leaves the parent's environment alone.
            for (const char* v : {"SARVEL_PANE_NAVIGATION", "SARVEL_PANE_RESIZE", "SARVEL_EXTENDED_UNDERLINE"})
                os::remove_environment_variable(v);
            // Nothing may unwind into the test framework's copy on this side of the fork: an
            // exception ends the driver through std::terminate, as it would end the editor.
            [&driver]() noexcept { driver(); }();
            // Zero therefore means the driver ran to its end; drivers leave with 3 to 7 to tell
            // which step failed.
            return 0;
        },
        80, 24);
    // Handed back rather than asserted, so that each test can decide through
    // `NEMBRA_ASSERT_OR_SKIP`.
    if (!started) {
        child.started = std::unexpected(started.error());
        return child;
    }
    child.terminal = std::move(started->terminal);
    child.process.emplace(std::move(started->child));
    child.initial = started->initial;
    return child;
}

// Markers share one stream with the session's own sequences, so their position shows what was
// written before and after them.
void say(std::string_view text) { (void)platform::console_write(text); }

// Reads the modes through the parent's handle, which still works once the child is dead.
void expect_restored_modes(const PtyChild& child) {
    const os::TerminalModes now = child.modes();
    EXPECT_EQ(now.input_flags, child.initial.input_flags);
    EXPECT_EQ(now.output_flags, child.initial.output_flags);
    EXPECT_EQ(now.control_flags, child.initial.control_flags);
    EXPECT_EQ(now.local_flags, child.initial.local_flags);
    EXPECT_EQ(now.control_characters, child.initial.control_characters);
}

// The writes of `restore_ops` joined together; keep the two in step. "raw off" has no bytes here,
// and `expect_restored_modes` checks it instead.
const std::string restore_bytes = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[<u\x1b[>4m\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[?1049l";

TEST(TerminalPty, NormalExitRestoresEverything) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) os::exit_at_once(3);
        say("READY");
        restore_terminal();
        restore_terminal();
    });
    NEMBRA_ASSERT_OR_SKIP(child.started);
    // Waits for the child to close its side, so the comparison below covers the complete output,
    // including anything the second restore might have added.
    ASSERT_TRUE(child.read_until(""));
    const os::ChildEnd end = child.wait();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(child.output, std::string(set_up_bytes) + "READY" + restore_bytes);
    expect_restored_modes(child);
}

// No driver here calls `restore_terminal`, so the restore bytes must come from the session's own
// handling of the crash, and come before any message.
TEST(TerminalPty, CrashesRestoreBeforeTheProcessDies) {
    struct Case {
        const char* name;
        void (*crash)();
        os::Signal signal;
        std::string_view message;  // printed after the restore, in cooked mode (LF became CR LF)
    };
    // The exception case relies on the noexcept wrapper in `start_in_pty`, which turns the throw
    // into `std::terminate` and so an abort. Its expected text is the one printed by the GNU C++
    // runtime.
    const Case cases[] = {
        {"invariant", [] { platform::invariant_failure("a test invariant broke"); }, os::Signal::Abort,
         "nembra: internal error: a test invariant broke\r\n"},
        {"uncaught exception", [] { throw std::runtime_error("boom"); }, os::Signal::Abort,
         "terminate called after throwing an instance of 'std::runtime_error'\r\n  what():  boom\r\n"},
        {"segmentation fault", [] { os::raise_signal(os::Signal::SegmentationFault); }, os::Signal::SegmentationFault, ""},
        {"hang-up", [] { os::raise_signal(os::Signal::HangUp); }, os::Signal::HangUp, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyChild child = start_in_pty([&c] {
            if (!enter_terminal_session()) os::exit_at_once(3);
            c.crash();
        });
        NEMBRA_ASSERT_OR_SKIP(child.started);
        ASSERT_TRUE(child.read_until(""));
        const os::ChildEnd end = child.wait();
        // Restoring must not swallow the signal: whoever waits for the process still has to see
        // what killed it.
        ASSERT_TRUE(end.signalled());
        EXPECT_EQ(end.signal, os::signal_number(c.signal));
        EXPECT_EQ(child.output, std::string(set_up_bytes) + restore_bytes + std::string(c.message));
        expect_restored_modes(child);
    }
}

TEST(TerminalPty, TerminationSignalRestoresAndReleasesPaneControls) {
    PtyChild child = start_in_pty([] {
        os::set_environment_variable("SARVEL_PANE_NAVIGATION", "1");
        if (!enter_terminal_session()) os::exit_at_once(3);
        say("READY");
        os::wait_for_signals();
    });
    NEMBRA_ASSERT_OR_SKIP(child.started);
    // The signal may be sent only after the session is set up; earlier, it could kill the child
    // with nothing to restore.
    ASSERT_TRUE(child.read_until("READY"));
    const os::TerminalModes raw = child.modes();
    EXPECT_EQ(raw.local_flags & os::raw_mode_local_bits(), 0u);
    EXPECT_EQ(raw.input_flags & os::raw_mode_input_bits(), 0u);
    ASSERT_TRUE(child.process->send(os::Signal::Terminate));
    ASSERT_TRUE(child.read_until(""));
    const os::ChildEnd end = child.wait();
    ASSERT_TRUE(end.signalled());
    EXPECT_EQ(end.signal, os::signal_number(os::Signal::Terminate));
    const std::string set_up = "\x1b[?1049h\x1b[?25l\x1b[?2004h" + std::string(claim) +
                               "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h\x1b[>1u\x1b[>4;1m";
    const std::string restore = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l" + std::string(release) +
                                "\x1b[<u\x1b[>4m\x1b[?2004l\x1b[0 q\x1b[?25h\x1b[?1049l";
    EXPECT_EQ(child.output, set_up + "READY" + restore);
    expect_restored_modes(child);
}

TEST(TerminalPty, EventsArriveThroughThePoll) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) os::exit_at_once(3);
        say("READY");
        // Bounds an idle child to about 20 seconds, 200 turns of 100 ms, should the closing "q"
        // never arrive.
        for (int turns = 0; turns < 200; ++turns) {
            auto event = poll_terminal_event(std::chrono::milliseconds(100));
            // Two layers: the outer one is empty on an error, the inner one when the wait merely
            // ran out.
            if (!event) os::exit_at_once(4);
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
    NEMBRA_ASSERT_OR_SKIP(child.started);
    ASSERT_TRUE(child.read_until("READY"));
    child.send("\x03");  // no SIGINT: raw mode keeps Ctrl-C a key
    ASSERT_TRUE(child.read_until("ctrl-c;"));
    // Nothing follows until "esc;" is seen, so the decoder has to settle on a lone Esc by itself,
    // without a next byte to decide it.
    child.send("\x1b");
    ASSERT_TRUE(child.read_until("esc;"));
    // The pause lets the child read the first part alone; both parts together must still give one
    // Ctrl-Up.
    child.send("\x1b[1;5");  // the rest of a sequence in a later read
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    child.send("A");
    ASSERT_TRUE(child.read_until("ctrl-up;"));
    ASSERT_TRUE(os::set_terminal_size(child.terminal.get(), 100, 30));
    ASSERT_TRUE(child.read_until("resize 100x30;"));
    // The two halves, 3000 bytes each, must arrive as a single paste of 6000, with the surrounding
    // markers not counted.
    child.send("\x1b[200~" + std::string(3000, 'x'));
    child.send(std::string(3000, 'y') + "\x1b[201~");
    ASSERT_TRUE(child.read_until("paste 6000;"));
    child.send("q");
    ASSERT_TRUE(child.read_until(""));
    const os::ChildEnd end = child.wait();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0);
    // The markers have to stand back to back, so a doubled or stray event among those reported
    // would break the match.
    EXPECT_NE(child.output.find("READYctrl-c;esc;ctrl-up;resize 100x30;paste 6000;" + restore_bytes), std::string::npos)
        << fmt::format("{:?}", child.output);
    expect_restored_modes(child);
}

TEST(TerminalPty, AWorkersSignalEndsTheWaitAndKeysStillArrive) {
    PtyChild child = start_in_pty([] {
        if (!enter_terminal_session()) os::exit_at_once(3);
        auto wakeup = platform::Wakeup::create();
        if (!wakeup) os::exit_at_once(5);
        say("READY");
        std::thread worker([w = *wakeup] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            w->signal();
        });
        const auto started = std::chrono::steady_clock::now();
        // Neither a wakeup nor a timeout yields an event, so the elapsed time tells them apart:
        // the signal comes after about 50 ms, and over 10 seconds counts as a failure.
        auto woken = poll_terminal_event(std::chrono::seconds(20), wakeup->get());
        // Joined before the checks, because destroying a thread that is still joinable ends the
        // process through `std::terminate`.
        worker.join();
        if (!woken || *woken || std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) os::exit_at_once(6);
        say("woken;");
        // The signal was drained: the next wait is ended by the key, not by the old signal.
        auto key = poll_terminal_event(std::chrono::seconds(20), wakeup->get());
        if (!key || !*key || !std::holds_alternative<KeyEvent>(**key)) os::exit_at_once(7);
        say("key;");
        restore_terminal();
    });
    NEMBRA_ASSERT_OR_SKIP(child.started);
    ASSERT_TRUE(child.read_until("woken;"));
    // Sent only after "woken;", so that the key can't be what ended the first wait.
    child.send("q");
    ASSERT_TRUE(child.read_until("key;"));
    ASSERT_TRUE(child.read_until(""));
    const os::ChildEnd end = child.wait();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exit_code, 0) << fmt::format("{:?}", child.output);
}

}  // namespace
}  // namespace nembra::tui
