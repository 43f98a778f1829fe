// The Windows console as the editor's terminal: keys turned into the bytes a terminal sends, and
// a console of the test's own fed input records, so that waiting and reading run as in the editor.

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/src/abort_hook.hpp"
#include "platform/src/console.hpp"
#include "platform/src/crash_files.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/wakeup.hpp"
#include "platform/src/windows/console_keys.hpp"

namespace nembra::platform {
namespace {

using namespace std::chrono_literals;

// The cases use the left-hand Ctrl and Alt flags. AltGr reaches a program as right Alt together
// with left Ctrl, so the case for it spells out both flags.
constexpr DWORD shift = SHIFT_PRESSED, ctrl = LEFT_CTRL_PRESSED, alt = LEFT_ALT_PRESSED;

// The defaults make one plain press. A character of 0 is a key that types nothing, and a virtual
// key of 0 is a character with no key named.
KEY_EVENT_RECORD key(WORD virtual_key, wchar_t c, DWORD state = 0, WORD repeat = 1, bool down = true) {
    KEY_EVENT_RECORD k{};
    k.bKeyDown = down;
    k.wRepeatCount = repeat;
    k.wVirtualKeyCode = virtual_key;
    k.uChar.UnicodeChar = c;
    k.dwControlKeyState = state;
    return k;
}

// Each case feeds its records in order through one ConsoleKeys, which appends to the same string,
// so the expected bytes are those of the whole sequence.
TEST(ConsoleKeys, KeysSendWhatATerminalSends) {
    struct Case {
        const char* what;
        std::vector<KEY_EVENT_RECORD> keys;
        std::string bytes;
    };
    // A modified key carries 1 plus Shift 1, Alt 2 and Ctrl 4: Ctrl-Up is 1+4, so "1;5A", and
    // Shift-Alt-Left is 1+1+2, so "1;4D". The last case uses the same sum after the letter's
    // lower-case code: Ctrl-Shift-Alt-Z is 122 and 1+1+2+4 = 8.
    const Case cases[] = {
        {"text", {key('A', L'a'), key('B', L'B', shift)}, "aB"},
        {"not ASCII", {key(0, L'é'), key(0, L'€')}, "é€"},
        {"outside the BMP", {key(0, 0xD83D), key(0, 0xDE00)}, "😀"},
        {"Ctrl letters", {key('C', 0x03, ctrl), key('Q', 0x11, ctrl)}, "\x03\x11"},
        {"Ctrl-Space", {key(VK_SPACE, L' ', ctrl)}, std::string(1, '\0')},
        {"Alt prefixes ESC", {key('X', L'x', alt), key(VK_BACK, 0x08, alt)}, "\x1bx\x1b\x7f"},
        {"AltGr is text", {key('E', L'€', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED)}, "€"},
        {"Enter, Tab, Escape", {key(VK_RETURN, L'\r'), key(VK_TAB, L'\t'), key(VK_ESCAPE, 0x1b)}, "\r\t\x1b"},
        {"Backspace is DEL", {key(VK_BACK, 0x08), key(VK_BACK, 0x08, ctrl)}, "\x7f\x08"},
        {"Shift-Tab", {key(VK_TAB, L'\t', shift)}, "\x1b[Z"},
        {"arrows", {key(VK_UP, 0), key(VK_DOWN, 0), key(VK_RIGHT, 0), key(VK_LEFT, 0)}, "\x1b[A\x1b[B\x1b[C\x1b[D"},
        {"modified arrows", {key(VK_UP, 0, ctrl), key(VK_LEFT, 0, shift | alt)}, "\x1b[1;5A\x1b[1;4D"},
        {"Home and End", {key(VK_HOME, 0), key(VK_END, 0, ctrl | shift)}, "\x1b[H\x1b[1;6F"},
        {"editing keys", {key(VK_INSERT, 0), key(VK_DELETE, 0), key(VK_PRIOR, 0), key(VK_NEXT, 0, ctrl)},
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6;5~"},
        {"F1-F4", {key(VK_F1, 0), key(VK_F4, 0), key(VK_F2, 0, shift)}, "\x1bOP\x1bOS\x1b[1;2Q"},
        {"F5-F12", {key(VK_F5, 0), key(VK_F10, 0), key(VK_F12, 0, alt)}, "\x1b[15~\x1b[21~\x1b[24;3~"},
        {"repeats", {key('Z', L'z', 0, 3), key(VK_DOWN, 0, 0, 2)}, "zzz\x1b[B\x1b[B"},
        {"releases and lone modifiers", {key('A', L'a', 0, 1, false), key(VK_SHIFT, 0, shift), key(VK_CONTROL, 0)}, ""},
        // Wine's console gives Escape no character, and the NUL a terminal sends for Ctrl-Space
        // as Ctrl-Shift-2 without one.
        {"Escape without a character", {key(VK_ESCAPE, 0), key(VK_ESCAPE, 0, alt)}, "\x1b\x1b\x1b"},
        {"Ctrl-@ as Wine reports it", {key('2', 0, ctrl | shift)}, std::string(1, '\0')},
        {"Ctrl-Shift letters", {key('A', 0x01, ctrl | shift), key('Z', 0x1a, ctrl | shift | alt)}, "\x1b[97;6u\x1b[122;8u"},
    };
    for (const Case& c : cases) {
        // A new converter for each case, since it carries state from record to record: the emoji
        // comes as two surrogate halves in two records, and no bytes can be right until the second
        // is seen.
        ConsoleKeys keys;
        std::string out;
        for (const auto& k : c.keys) keys.append(k, out);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

// The position is a cell of the screen buffer counted from 0, not of the window. Taking the
// window's origin off is left to append_mouse.
MOUSE_EVENT_RECORD mouse(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0, DWORD state = 0) {
    MOUSE_EVENT_RECORD m{};
    m.dwMousePosition = {x, y};
    m.dwButtonState = buttons;
    m.dwEventFlags = flags;
    m.dwControlKeyState = state;
    return m;
}

TEST(ConsoleKeys, MouseRecordsBecomeSgrReports) {
    constexpr DWORD left = FROM_LEFT_1ST_BUTTON_PRESSED, right = RIGHTMOST_BUTTON_PRESSED;
    // The wheel's distance is the signed high word of the button state. -120 becomes 0xFF88 as a
    // WORD and 0xFF880000 after the shift, which leaves the low word, where the buttons are, at
    // zero.
    const DWORD wheel_up = static_cast<DWORD>(120) << 16, wheel_down = static_cast<DWORD>(static_cast<WORD>(-120)) << 16;
    struct Case {
        const char* what;
        std::vector<MOUSE_EVENT_RECORD> records;
        COORD origin;
        std::string bytes;
    };
    // Reports count cells from 1 within the window: buffer row 12 with the origin at row 10 is row
    // 3. The button code is a sum: right is 2, and with Ctrl's 16 it is 18; a drag adds 32; a move
    // with no button is 3+32 = 35; wheel down is 65, and with Shift's 4 it is 69. Buffer row 3
    // lies above an origin at row 5, so it sends nothing.
    const Case cases[] = {
        {"press, drag, release",
         {mouse(4, 2, left), mouse(5, 2, left, MOUSE_MOVED), mouse(5, 2, 0)},
         {0, 0},
         "\x1b[<0;5;3M\x1b[<32;6;3M\x1b[<0;6;3m"},
        {"right button with Ctrl, in a window lower in the buffer",
         {mouse(0, 12, right, 0, LEFT_CTRL_PRESSED), mouse(0, 12, 0)},
         {0, 10},
         "\x1b[<18;1;3M\x1b[<2;1;3m"},
        {"a move with no button", {mouse(1, 1, 0, MOUSE_MOVED)}, {0, 0}, "\x1b[<35;2;2M"},
        {"the wheel", {mouse(3, 3, wheel_up, MOUSE_WHEELED), mouse(3, 3, wheel_down, MOUSE_WHEELED, SHIFT_PRESSED)}, {0, 0},
         "\x1b[<64;4;4M\x1b[<69;4;4M"},
        {"above the window", {mouse(3, 3, left)}, {0, 5}, ""},
    };
    for (const Case& c : cases) {
        // One converter serves all the records of a case, because a release record has no button
        // set and yet its report must name the one let go. It has to be remembered from the press.
        ConsoleKeys keys;
        std::string out;
        for (const auto& m : c.records) keys.append_mouse(m, c.origin, out);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

// The test's own console as standard input and output for the test's time.
class OwnConsole : public ::testing::Test {
protected:
    // CONIN$ and CONOUT$ name the attached console even where standard input and output are
    // redirected, as they often are under a test runner. The old standard handles are saved before
    // anything is replaced.
    void SetUp() override {
        saved_in_ = ::GetStdHandle(STD_INPUT_HANDLE);
        saved_out_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
        // Write access is what lets feed() put records into the input queue; read access serves
        // the mode queries.
        in_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
        // Without a console the open fails, so one is allocated and the open tried again. The
        // second open shows whether that worked.
        if (in_ == INVALID_HANDLE_VALUE) {
            ::AllocConsole();
            in_ = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
        }
        // Read access on the output side is needed to read drawn cells and their attributes back.
        out_ = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
        // The skip returns from here before the standard handles are replaced. The test body is
        // then left out, but TearDown still runs.
        if (in_ == INVALID_HANDLE_VALUE || out_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console: Wine gives none to a program started without a terminal (run it in one)";
        ::SetStdHandle(STD_INPUT_HANDLE, in_);
        ::SetStdHandle(STD_OUTPUT_HANDLE, out_);
        ::FlushConsoleInputBuffer(in_);
    }
    // Raw mode ends first, while the test's console is still the standard one and its handles are
    // open. The standard handles go back before the closes, so they never name a closed handle.
    void TearDown() override {
        disable_raw_mode();
        ::SetStdHandle(STD_INPUT_HANDLE, saved_in_);
        ::SetStdHandle(STD_OUTPUT_HANDLE, saved_out_);
        // After a skip either handle may be invalid, so each is looked at by itself.
        if (in_ != INVALID_HANDLE_VALUE) ::CloseHandle(in_);
        if (out_ != INVALID_HANDLE_VALUE) ::CloseHandle(out_);
    }
    // All records go in with one call, so they are queued together. A failed assertion here
    // returns from feed() alone, and the calling test runs on with the failure recorded.
    void feed(std::vector<INPUT_RECORD> records) {
        DWORD written = 0;
        ASSERT_TRUE(::WriteConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &written));
        ASSERT_EQ(written, records.size());
    }
    static INPUT_RECORD key_record(KEY_EVENT_RECORD k) {
        INPUT_RECORD r{};
        r.EventType = KEY_EVENT;
        r.Event.KeyEvent = k;
        return r;
    }
    static INPUT_RECORD resize_record() {
        INPUT_RECORD r{};
        r.EventType = WINDOW_BUFFER_SIZE_EVENT;
        r.Event.WindowBufferSizeEvent.dwSize = {100, 40};
        return r;
    }
    // Reads until a read gives nothing, so it returns once the input is used up. A failed read is
    // recorded as a test failure and ends the loop too, with what came before it.
    std::string read_all() {
        std::string out;
        char buffer[8];  // smaller than what is ready: the rest waits for the next read
        for (;;) {
            auto n = read_console(buffer);
            EXPECT_TRUE(n);
            if (!n || *n == 0) return out;
            out.append(buffer, *n);
        }
    }

    // Borrowed from the process and put back, never closed here; in_ and out_ are the fixture's
    // own to close.
    HANDLE saved_in_ = nullptr, saved_out_ = nullptr;
    HANDLE in_ = INVALID_HANDLE_VALUE, out_ = INVALID_HANDLE_VALUE;
};

TEST_F(OwnConsole, RawModeTurnsOffLineEditingAndPutsTheModesBack) {
    DWORD before = 0;
    ASSERT_TRUE(::GetConsoleMode(in_, &before));
    ASSERT_TRUE(enable_raw_mode());
    DWORD raw = 0;
    ASSERT_TRUE(::GetConsoleMode(in_, &raw));
    // With processed input on, Ctrl-C would be a signal and not a key; the line and echo modes
    // would hold keys back until Enter and print them.
    EXPECT_EQ(raw & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    // Without window input the console queues no resize records.
    EXPECT_NE(raw & ENABLE_WINDOW_INPUT, 0u);
    disable_raw_mode();
    DWORD after = 0;
    ASSERT_TRUE(::GetConsoleMode(in_, &after));
    // The whole mode word is compared, so a flag that raw mode changed and did not put back shows
    // here.
    EXPECT_EQ(after, before);
    auto size = console_size();
    ASSERT_TRUE(size) << size.error().text();
    EXPECT_GT(size->columns, 0);
    EXPECT_GT(size->rows, 0);
    EXPECT_TRUE(console_write("\x1b[0m"));
    EXPECT_TRUE(console_write_signal_safe(""));
    EXPECT_FALSE(console_hung_up());
}

// Whether the console carries out sequences itself or they are carried out by its own calls,
// the cells come out the same.
TEST_F(OwnConsole, SequencesDrawAndTheAlternateScreenGivesTheWindowBack) {
    ASSERT_TRUE(enable_raw_mode());
    // Taken once before drawing: the window's corner places the cells read below, and the
    // attributes give the background that the red X must keep.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(out_, &info));
    // Columns and rows count from 0 within the window here, while the cursor sequences count from
    // 1: "\x1b[3;5H" is cell (4, 2).
    const auto cells = [&](SHORT column, SHORT row, DWORD length) {
        std::wstring text(length, L'\0');
        DWORD read = 0;
        const COORD at{static_cast<SHORT>(info.srWindow.Left + column), static_cast<SHORT>(info.srWindow.Top + row)};
        EXPECT_TRUE(::ReadConsoleOutputCharacterW(out_, text.data(), length, at, &read));
        // The console may read fewer characters than asked for, so the text is cut to what
        // arrived.
        text.resize(read);
        return text;
    };
    const auto attribute = [&](SHORT column, SHORT row) {
        WORD value = 0;
        DWORD read = 0;
        const COORD at{static_cast<SHORT>(info.srWindow.Left + column), static_cast<SHORT>(info.srWindow.Top + row)};
        EXPECT_TRUE(::ReadConsoleOutputAttribute(out_, &value, 1, at, &read));
        return value;
    };
    ASSERT_TRUE(console_write("\x1b[0m\x1b[2;1Hmain"));
    EXPECT_EQ(cells(0, 1, 4), L"main");

    // The X is red on the background in use before, and the Y after the reset is bold on blue, so
    // that colours, reset and cursor moves are told apart in two cells.
    ASSERT_TRUE(console_write("\x1b[?1049h\x1b[3;5H\x1b[31mX\x1b[0m\x1b[3;9H\x1b[1;44mY"));
    EXPECT_EQ(cells(4, 2, 1), L"X");
    EXPECT_EQ(attribute(4, 2) & 0xFF, FOREGROUND_RED | (info.wAttributes & 0xF0));
    EXPECT_EQ(cells(8, 2, 1), L"Y");
    EXPECT_EQ(attribute(8, 2) & 0xF0, BACKGROUND_BLUE);
    // Bold shows as the intensity bit of the foreground.
    EXPECT_NE(attribute(8, 2) & FOREGROUND_INTENSITY, 0);

    // The attributes are reset before the alternate screen is left, so that the bold blue does not
    // stay on for what is written later.
    ASSERT_TRUE(console_write("\x1b[0m\x1b[?1049l"));
    EXPECT_EQ(cells(0, 1, 4), L"main");
    EXPECT_NE(cells(4, 2, 1), L"X");
}

TEST_F(OwnConsole, AResizeComesBeforeTheKeysAndAWakeLast) {
    ASSERT_TRUE(enable_raw_mode());
    auto wakeup = Wakeup::create();
    ASSERT_TRUE(wakeup);
    // With nothing queued and no wake, a wait of zero returns at once.
    EXPECT_EQ(wait_for_console(0ms, wakeup->get()), ConsoleReady::Timeout);

    // The resize sits between the keys and the wake is signalled before the first wait, so all
    // three are ready together and the results below show their rank, not their time of arrival.
    feed({key_record(key('A', L'a')), key_record(key('A', L'a', 0, 1, false)), key_record(key(VK_UP, 0, ctrl)),
          resize_record(), key_record(key(0, L'é'))});
    (*wakeup)->signal();
    EXPECT_EQ(wait_for_console(1000ms, wakeup->get()), ConsoleReady::Resized);
    EXPECT_EQ(wait_for_console(1000ms, wakeup->get()), ConsoleReady::Input);
    // Keys from both sides of the resize come out in order and the release adds nothing. These are
    // 1+6+2 = 9 bytes, one more than read_all's buffer holds, so at least two reads are needed.
    EXPECT_EQ(read_all(), "a\x1b[1;5Aé");
    EXPECT_EQ(wait_for_console(1000ms, wakeup->get()), ConsoleReady::Woken);
    EXPECT_EQ(wait_for_console(20ms, wakeup->get()), ConsoleReady::Timeout) << "the wake was drained";

    // Key releases alone wake nothing.
    feed({key_record(key('A', L'a', 0, 1, false))});
    const auto start = std::chrono::steady_clock::now();
    // The release record makes the input handle ready, so the wait has to discard it and go on for
    // the time that is left. The 45 ms below leave room for a coarse clock.
    EXPECT_EQ(wait_for_console(50ms, wakeup->get()), ConsoleReady::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 45ms);
    // An empty buffer is no error. The 99 stands in for a failed read, so a failure cannot pass as
    // zero bytes.
    EXPECT_EQ(read_console(std::span<char>()).value_or(99), 0u);
}

}  // namespace
}  // namespace nembra::platform

namespace nembra::platform {
namespace {

// A crash, the end of an uncaught exception and abort each put the terminal back and save the
// unsaved text first, in that order, and the process still ends as it would have.
TEST(ConsoleDeathTest, ACrashRunsTheRestoreHooksAndThenTheAbortHook) {
    // Runs in the death test's child process, so the handlers and hooks installed here never reach
    // the test program itself. A value of 2 passes both conditions and gets to abort.
    const auto crash_in = [](int how) {
        install_console_signal_handlers();
        add_restore_hook([] { crash_message("restored\n"); });
        set_abort_hook([] { crash_message("saved\n"); });
        if (how == 0) {
            ::SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no debugger started for the crash
            *static_cast<volatile int*>(nullptr) = 1;
        }
        if (how == 1) std::terminate();
        std::abort();
    };
    // An unhandled exception ends a Windows process with the exception's code as its exit code.
    // The expected text is matched against the child's standard error, and its two lines fix the
    // order of the hooks.
    EXPECT_EXIT(crash_in(0), ::testing::ExitedWithCode(static_cast<int>(EXCEPTION_ACCESS_VIOLATION)), "restored\nsaved\n");
    EXPECT_DEATH(crash_in(1), "restored\nsaved\n");
    EXPECT_DEATH(crash_in(2), "restored\nsaved\n");
}

}  // namespace
}  // namespace nembra::platform
