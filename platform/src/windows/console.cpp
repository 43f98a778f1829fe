#include "platform/src/console.hpp"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/src/abort_hook.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/windows/console_keys.hpp"
#include "platform/src/console_sequences.hpp"
#include "platform/src/windows/windows_error.hpp"

namespace nembra::platform {
namespace {

// The numbers termination_signal reports: POSIX's for the same requests, so that the layers
// above see one kind of value. Closing the console window is the terminal hanging up.
constexpr int hang_up = 1;
constexpr int interrupt = SIGINT;
constexpr int terminate_request = SIGTERM;
constexpr int break_request = SIGBREAK;

HANDLE input_handle() { return ::GetStdHandle(STD_INPUT_HANDLE); }
HANDLE output_handle() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// The modes, code page and cursor found before raw mode was switched on; read by the crash path.
DWORD g_saved_input_mode = 0;
DWORD g_saved_output_mode = 0;
UINT g_saved_output_code_page = 0;
CONSOLE_CURSOR_INFO g_saved_cursor{25, TRUE};
bool g_output_mode_saved = false;
std::atomic<bool> g_raw_mode_on{false};

// Whether output goes through the translator: the console takes escape sequences as text.
std::atomic<bool> g_translating{false};
SequenceTranslator g_translator;
// The window as it was before the alternate screen was shown over it; room made for it when raw
// mode starts, so that putting it back (on the crash path too) allocates nothing.
struct SavedScreen {
    std::vector<CHAR_INFO> cells;
    SMALL_RECT window{};
    COORD cursor{};
    WORD attributes = 0x07;
    bool shown = false;  // the alternate screen is shown, the cells kept
};
SavedScreen g_saved_screen;

// The termination request: the number noted, and the event that wakes wait_for_console.
std::atomic<int> g_termination_signal{0};
std::atomic<HANDLE> g_termination_event{nullptr};
std::atomic<bool> g_catching_termination{false};

std::terminate_handler g_previous_terminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;

// Input records already turned into bytes but not read yet, and a size change seen among them;
// only the thread that waits and reads touches them.
std::string g_pending;
bool g_resize_pending = false;
ConsoleKeys g_keys;
// The window's size when last looked at: a console that tells of no change (Wine's, in a
// terminal) is looked at while waiting.
ConsoleSize g_last_size{};

// Ctrl-C presses that came as a console event although raw mode asked for them as keys (Wine
// does so), and the event that wakes wait_for_console for them.
std::atomic<int> g_ctrl_c_keys{0};
std::atomic<HANDLE> g_key_event{nullptr};

void run_exit_hooks() noexcept {
    run_restore_hooks();
    run_abort_hook();
}

[[noreturn]] void end_now(int number) {
    ::TerminateProcess(::GetCurrentProcess(), 128 + static_cast<UINT>(number));
    std::_Exit(128 + number);
}

int number_of(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: return interrupt;
        case CTRL_BREAK_EVENT: return break_request;
        case CTRL_CLOSE_EVENT: return hang_up;
        default: return terminate_request;  // logoff, shutdown
    }
}

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT && g_raw_mode_on.load()) {
        g_ctrl_c_keys.fetch_add(1);
        if (HANDLE wake = g_key_event.load()) ::SetEvent(wake);
        return TRUE;
    }
    if (!g_catching_termination.load() || event == CTRL_C_EVENT) {
        // As a fatal signal: the console first, then the unsaved text; the system's own handler
        // then ends the process.
        run_exit_hooks();
        return FALSE;
    }
    const int number = number_of(event);
    int none = 0;
    if (g_termination_signal.compare_exchange_strong(none, number)) {
        if (HANDLE wake = g_termination_event.load()) ::SetEvent(wake);
    } else if (event == CTRL_BREAK_EVENT && g_termination_signal.load() == break_request) {
        // Asked again while the loop is still at it: end now.
        run_exit_hooks();
        end_now(number);
    }
    if (event == CTRL_BREAK_EVENT) return TRUE;
    // Closing, logging off and shutting down end the process once this returns, and after a few
    // seconds whatever it does: the loop gets the time to end on its own (its exit ends this
    // thread too), and what it has not saved by then goes the crash path's way.
    ::Sleep(4000);
    run_exit_hooks();
    return FALSE;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    run_exit_hooks();
    return g_previous_filter ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void on_abort_signal(int) {
    run_exit_hooks();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

[[noreturn]] void on_terminate() {
    run_exit_hooks();
    if (g_previous_terminate) g_previous_terminate();
    std::abort();
}

// Writes UTF-8 `bytes` to `out`, as UTF-16 to a console (whatever its code page), as they are to
// anything else. Converted a piece at a time on the stack: no allocation, for the crash path.
bool write_all(HANDLE out, std::string_view bytes) noexcept {
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    if (!is_console(out)) {
        while (!bytes.empty()) {
            const DWORD chunk = bytes.size() > 0x100000 ? 0x100000 : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!::WriteFile(out, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
            bytes.remove_prefix(written);
        }
        return true;
    }
    wchar_t wide[2048];
    while (!bytes.empty()) {
        std::size_t take = bytes.size() < 2048 ? bytes.size() : 2048;
        // Never through the middle of a character: back up to the start of the last one when the
        // piece ends inside it.
        if (take < bytes.size()) {
            std::size_t start = take;
            while (start > 0 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) --start;
            if (start > 0) take = start;
        }
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(take), wide, 2048);
        if (n <= 0) return false;
        const wchar_t* at = wide;
        DWORD left = static_cast<DWORD>(n);
        while (left > 0) {
            DWORD written = 0;
            if (!::WriteConsoleW(out, at, left, &written, nullptr) || written == 0) return false;
            at += written;
            left -= written;
        }
        bytes.remove_prefix(take);
    }
    return true;
}

std::optional<ConsoleSize> window_size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_handle(), &info)) return std::nullopt;
    return ConsoleSize{static_cast<uint16_t>(info.srWindow.Right - info.srWindow.Left + 1),
                       static_cast<uint16_t>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

// The console's own calls for what the translator carries out; every failure is noted and the
// rest goes on, as a terminal would go on drawing.
class ConsoleCalls final : public LegacyConsole {
public:
    bool failed = false;

    void write_text(const char16_t* units, std::size_t length) override {
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        const auto* text = reinterpret_cast<const wchar_t*>(units);
        HANDLE out = output_handle();
        while (length > 0) {
            DWORD written = 0;
            if (!::WriteConsoleW(out, text, static_cast<DWORD>(length), &written, nullptr) || written == 0) {
                failed = true;
                return;
            }
            text += written;
            length -= written;
        }
    }
    void set_attributes(uint16_t attributes) override {
        if (!::SetConsoleTextAttribute(output_handle(), attributes)) failed = true;
    }
    void move_cursor(uint16_t column, uint16_t row) override {
        HANDLE out = output_handle();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!::GetConsoleScreenBufferInfo(out, &info)) {
            failed = true;
            return;
        }
        // Rows and columns of the window, which a larger buffer may hold anywhere; kept inside it.
        const SHORT x = static_cast<SHORT>(info.srWindow.Left + column);
        const SHORT y = static_cast<SHORT>(info.srWindow.Top + row);
        const COORD at{x < info.srWindow.Right ? x : info.srWindow.Right, y < info.srWindow.Bottom ? y : info.srWindow.Bottom};
        if (!::SetConsoleCursorPosition(out, at)) failed = true;
    }
    void scroll(uint16_t top, uint16_t bottom, int rows) override {
        HANDLE out = output_handle();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!::GetConsoleScreenBufferInfo(out, &info)) {
            failed = true;
            return;
        }
        const SHORT window_rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
        const SHORT first = static_cast<SHORT>(info.srWindow.Top + top);
        const SHORT last = static_cast<SHORT>(info.srWindow.Top + (bottom == 0 || bottom > window_rows ? window_rows : bottom) - 1);
        const SHORT shift = static_cast<SHORT>(rows);
        if (first > last) return;
        // The band moves inside itself: what leaves it is cut off, what comes in is blank.
        const SMALL_RECT band{info.srWindow.Left, first, info.srWindow.Right, last};
        const SMALL_RECT moved{info.srWindow.Left, static_cast<SHORT>(shift > 0 ? first + shift : first),
                               info.srWindow.Right, static_cast<SHORT>(shift > 0 ? last : last + shift)};
        CHAR_INFO blank{};
        blank.Char.UnicodeChar = L' ';
        blank.Attributes = info.wAttributes;
        if (moved.Top > moved.Bottom) {
            // Every row of the band goes: it is blanked.
            const DWORD cells = static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1) * static_cast<DWORD>(last - first + 1);
            DWORD done = 0;
            const COORD start{info.srWindow.Left, first};
            if (!::FillConsoleOutputCharacterW(out, L' ', cells, start, &done) ||
                !::FillConsoleOutputAttribute(out, info.wAttributes, cells, start, &done))
                failed = true;
            return;
        }
        const COORD to{info.srWindow.Left, static_cast<SHORT>(shift > 0 ? first : first - shift)};
        if (!::ScrollConsoleScreenBufferW(out, &moved, &band, to, &blank)) failed = true;
    }
    void show_cursor(bool shown) override {
        CONSOLE_CURSOR_INFO cursor{};
        HANDLE out = output_handle();
        if (!::GetConsoleCursorInfo(out, &cursor)) cursor = g_saved_cursor;
        cursor.bVisible = shown;
        if (!::SetConsoleCursorInfo(out, &cursor)) failed = true;
    }
    void cursor_shape(int shape) override {
        CONSOLE_CURSOR_INFO cursor{};
        HANDLE out = output_handle();
        if (!::GetConsoleCursorInfo(out, &cursor)) cursor = g_saved_cursor;
        // The share of the cell the cursor fills: a block, an underline, a bar's nearest.
        cursor.dwSize = shape == 0 ? g_saved_cursor.dwSize : shape <= 2 ? 100 : shape <= 4 ? 15 : 10;
        if (!::SetConsoleCursorInfo(out, &cursor)) failed = true;
    }
    void alternate_screen(bool on) override {
        HANDLE out = output_handle();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!::GetConsoleScreenBufferInfo(out, &info)) {
            failed = true;
            return;
        }
        // The window's cells are kept aside and written back: a second screen buffer would do,
        // but Wine's standard output follows whichever buffer is shown, so there would be no
        // way back to the first.
        if (on) {
            if (g_saved_screen.shown || g_saved_screen.cells.empty()) return;
            g_saved_screen.window = info.srWindow;
            g_saved_screen.cursor = info.dwCursorPosition;
            g_saved_screen.attributes = info.wAttributes;
            const COORD size{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                             static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
            if (static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y) > g_saved_screen.cells.size()) return;
            SMALL_RECT area = info.srWindow;
            if (!::ReadConsoleOutputW(out, g_saved_screen.cells.data(), size, COORD{0, 0}, &area)) return;
            g_saved_screen.shown = true;
            return;
        }
        if (!g_saved_screen.shown) return;
        g_saved_screen.shown = false;
        write_back(out, info);
    }

private:
    // Writes the kept cells back as text: a console drawn in a terminal (Wine's) draws neither
    // cells written as cells nor text that changes no cell, so each run goes twice, the first
    // time in other colours. Nothing allocated, for the crash path; the cursor and the
    // attributes put back as they were.
    static void write_back(HANDLE out, const CONSOLE_SCREEN_BUFFER_INFO& now) {
        const SMALL_RECT& window = g_saved_screen.window;
        const SHORT width = static_cast<SHORT>(window.Right - window.Left + 1);
        wchar_t text[512];
        for (SHORT y = 0; y <= window.Bottom - window.Top; ++y) {
            if (now.srWindow.Top + y > now.srWindow.Bottom) break;
            const CHAR_INFO* row = g_saved_screen.cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (SHORT x = 0; x < width && now.srWindow.Left + x <= now.srWindow.Right;) {
                SHORT end = x;
                std::size_t length = 0;
                while (end < width && length < 512 && row[end].Attributes == row[x].Attributes) {
                    const wchar_t c = row[end].Char.UnicodeChar;
                    text[length++] = c == 0 ? L' ' : c;
                    ++end;
                }
                const WORD attributes = row[x].Attributes & 0xFF;
                for (const WORD pass : {static_cast<WORD>(attributes ^ 0x77), attributes}) {
                    (void)::SetConsoleCursorPosition(out, COORD{static_cast<SHORT>(now.srWindow.Left + x),
                                                                static_cast<SHORT>(now.srWindow.Top + y)});
                    (void)::SetConsoleTextAttribute(out, pass);
                    DWORD written = 0;
                    (void)::WriteConsoleW(out, text, static_cast<DWORD>(length), &written, nullptr);
                }
                x = end;
            }
        }
        (void)::SetConsoleTextAttribute(out, g_saved_screen.attributes);
        (void)::SetConsoleCursorPosition(out, g_saved_screen.cursor);
    }
};

ConsoleCalls g_console_calls;

bool translate(std::string_view bytes) noexcept {
    g_console_calls.failed = false;
    g_translator.feed(bytes, g_console_calls);
    return !g_console_calls.failed;
}

// Whether `out` carries out escape sequences: one that takes them as text moves its cursor past
// them (Wine's console accepts the mode and does just that). The probe's characters are
// blanked again.
bool carries_out_sequences(HANDLE out) {
    CONSOLE_SCREEN_BUFFER_INFO before{}, after{};
    if (!::GetConsoleScreenBufferInfo(out, &before)) return false;
    DWORD written = 0;
    if (!::WriteConsoleW(out, L"\x1b[m", 3, &written, nullptr)) return false;
    if (!::GetConsoleScreenBufferInfo(out, &after)) return false;
    if (after.dwCursorPosition.X == before.dwCursorPosition.X && after.dwCursorPosition.Y == before.dwCursorPosition.Y)
        return true;
    (void)::FillConsoleOutputCharacterW(out, L' ', written, before.dwCursorPosition, &written);
    (void)::SetConsoleCursorPosition(out, before.dwCursorPosition);
    return false;
}

// Whether the window's size differs from the one last seen (and notes the new one).
bool size_changed() {
    auto now = window_size();
    if (!now || *now == g_last_size) return false;
    const bool known = g_last_size.columns != 0;
    g_last_size = *now;
    return known;
}

// Takes every input record the console has ready, turning keys into bytes and noting a change of
// the window's size; false when the console cannot be read (it went away).
bool take_console_records(HANDLE in) {
    if (HANDLE keys = g_key_event.load()) ::ResetEvent(keys);
    for (int n = g_ctrl_c_keys.exchange(0); n > 0; --n) g_pending += '\x03';
    for (;;) {
        DWORD ready = 0;
        if (!::GetNumberOfConsoleInputEvents(in, &ready)) return false;
        if (ready == 0) return true;
        INPUT_RECORD records[128];
        DWORD got = 0;
        if (!::ReadConsoleInputW(in, records, ready < 128 ? ready : 128, &got)) return false;
        for (DWORD i = 0; i < got; ++i) {
            if (records[i].EventType == KEY_EVENT) {
                g_keys.append(records[i].Event.KeyEvent, g_pending);
            } else if (records[i].EventType == MOUSE_EVENT) {
                CONSOLE_SCREEN_BUFFER_INFO info{};
                const COORD origin = ::GetConsoleScreenBufferInfo(output_handle(), &info)
                                         ? COORD{info.srWindow.Left, info.srWindow.Top}
                                         : COORD{0, 0};
                g_keys.append_mouse(records[i].Event.MouseEvent, origin, g_pending);
            } else if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
                g_resize_pending = true;
            }
            // Focus and menu events say nothing a terminal would.
        }
    }
}

}  // namespace

std::expected<void, IoError> console_write(std::string_view bytes) {
    if (g_translating.load()) {
        if (!translate(bytes)) return std::unexpected(last_windows_error());
        return {};
    }
    if (!write_all(output_handle(), bytes)) return std::unexpected(last_windows_error());
    return {};
}

bool console_write_signal_safe(std::string_view bytes) noexcept {
    const DWORD saved = ::GetLastError();
    const bool ok = g_translating.load() ? translate(bytes) : write_all(output_handle(), bytes);
    ::SetLastError(saved);
    return ok;
}

std::expected<void, IoError> enable_raw_mode() {
    if (g_raw_mode_on.load()) return {};
    HANDLE in = input_handle();
    HANDLE out = output_handle();
    DWORD input_mode = 0;
    if (!::GetConsoleMode(in, &input_mode)) return std::unexpected(last_windows_error());
    // No line editing, echo or Ctrl-C handling (Ctrl-C arrives as a key), no mouse selection
    // taking the keys; size changes and the mouse arrive as input, as a terminal reports the
    // mouse to the editor.
    DWORD raw = input_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                 ENABLE_QUICK_EDIT_MODE);
    raw |= ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS;
    DWORD output_mode = 0;
    const bool output_console = ::GetConsoleMode(out, &output_mode);
    g_saved_input_mode = input_mode;
    if (g_key_event.load() == nullptr) g_key_event.store(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!::SetConsoleMode(in, raw)) return std::unexpected(last_windows_error());
    // Ctrl-C as a key even where the console still makes an event of it.
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    if (output_console) {
        g_saved_output_mode = output_mode;
        g_saved_output_code_page = ::GetConsoleOutputCP();
        if (!::GetConsoleCursorInfo(out, &g_saved_cursor)) g_saved_cursor = CONSOLE_CURSOR_INFO{25, TRUE};
        CONSOLE_SCREEN_BUFFER_INFO info{};
        g_translator.set_default_attributes(::GetConsoleScreenBufferInfo(out, &info) ? info.wAttributes : 0x07);
        g_output_mode_saved = true;
        // Escape sequences are the console's to carry out; a line feed moves down only, as with
        // a terminal's output processing off.
        const bool modes = ::SetConsoleMode(out, output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                                     DISABLE_NEWLINE_AUTO_RETURN) ||
                           ::SetConsoleMode(out, output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        if (!modes || !carries_out_sequences(out)) {
            // Carried out here through the console's own calls instead; no wrapping at a row's
            // end, as the renderer places every row itself.
            (void)::SetConsoleMode(out, (output_mode | ENABLE_PROCESSED_OUTPUT) &
                                            ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING));
            if (::GetConsoleScreenBufferInfo(out, &info))
                g_saved_screen.cells.resize(static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1) *
                                            static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1));
            g_translating.store(true);
        }
        (void)::SetConsoleOutputCP(CP_UTF8);
    }
    g_raw_mode_on.store(true);
    return {};
}

void disable_raw_mode() noexcept {
    if (!g_raw_mode_on.exchange(false)) return;
    ::SetConsoleMode(input_handle(), g_saved_input_mode);
    if (g_output_mode_saved) {
        if (g_translating.exchange(false)) {
            // Whatever the session left on: the main screen, its cursor as it was.
            g_console_calls.alternate_screen(false);
            (void)::SetConsoleCursorInfo(output_handle(), &g_saved_cursor);
        }
        ::SetConsoleMode(output_handle(), g_saved_output_mode);
        ::SetConsoleOutputCP(g_saved_output_code_page);
    }
}

std::expected<ConsoleSize, IoError> console_size() {
    auto size = window_size();
    if (!size) return std::unexpected(last_windows_error());
    g_last_size = *size;
    return *size;
}

void install_console_signal_handlers() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    g_previous_filter = ::SetUnhandledExceptionFilter(on_unhandled_exception);
    std::signal(SIGABRT, on_abort_signal);
    g_previous_terminate = std::set_terminate(on_terminate);
}

void catch_termination_signals() {
    static std::atomic<bool> caught{false};
    if (caught.exchange(true)) return;
    // Without its event a request still ends the loop, at the next wait's timeout at the latest.
    g_termination_event.store(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
    g_catching_termination.store(true);
}

int termination_signal() { return g_termination_signal.load(); }

void end_by_signal(int signal_number) { end_now(signal_number); }

bool console_hung_up() {
    HANDLE in = input_handle();
    if (is_console(in)) return false;
    DWORD available = 0;
    if (::GetFileType(in) == FILE_TYPE_PIPE && !::PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE;
    DWORD mode = 0;
    // A console handle that no longer answers: the console went away.
    return in == nullptr || in == INVALID_HANDLE_VALUE || (::GetFileType(in) == FILE_TYPE_CHAR && !::GetConsoleMode(in, &mode));
}

std::expected<ConsoleReady, IoError> wait_for_console(std::chrono::milliseconds timeout, const Wakeup* wakeup) {
    if (g_termination_signal.load() != 0) return ConsoleReady::TerminationRequested;
    HANDLE in = input_handle();
    const bool console = is_console(in);
    if (console && !take_console_records(in)) return ConsoleReady::Input;  // the read reports it
    if (g_resize_pending || (console && size_changed())) {
        g_resize_pending = false;
        (void)size_changed();  // the size the record told of is the one seen now
        return ConsoleReady::Resized;
    }
    if (!g_pending.empty()) return ConsoleReady::Input;

    HANDLE handles[4];
    DWORD count = 0;
    const DWORD none = MAXIMUM_WAIT_OBJECTS;
    DWORD termination_at = none, input_at = none, wake_at = none;
    if (HANDLE t = g_termination_event.load()) {
        termination_at = count;
        handles[count++] = t;
    }
    if (console) {
        input_at = count;
        handles[count++] = in;
    }
    DWORD keys_at = none;
    if (HANDLE keys = g_key_event.load()) {
        keys_at = count;
        handles[count++] = keys;
    }
    if (wakeup != nullptr && wakeup->fd() != no_handle) {
        wake_at = count;
        handles[count++] = reinterpret_cast<HANDLE>(wakeup->fd());
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Rounded up, as on POSIX systems: a wait cut to 0 ms would spin through the last one.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        DWORD wait_ms = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
        // Input that is no console (a pipe, a file) cannot be waited on: it is looked at every
        // few milliseconds instead; a console's size, where no record tells of it, every 100.
        if (!console && wait_ms > 10) wait_ms = 10;
        if (console && wait_ms > 100) wait_ms = 100;
        const DWORD woke = count == 0 ? (::Sleep(wait_ms), WAIT_TIMEOUT)
                                      : ::WaitForMultipleObjects(count, handles, FALSE, wait_ms);
        if (woke == WAIT_FAILED) return std::unexpected(last_windows_error());
        if (g_termination_signal.load() != 0) return ConsoleReady::TerminationRequested;
        if (woke == WAIT_TIMEOUT) {
            if (!console) {
                DWORD available = 0;
                if (::GetFileType(in) != FILE_TYPE_PIPE || !::PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) ||
                    available > 0)
                    return ConsoleReady::Input;  // data, an end or an error: the read says which
            }
            if (console && size_changed()) return ConsoleReady::Resized;
            if (std::chrono::steady_clock::now() >= deadline) return ConsoleReady::Timeout;
            continue;
        }
        const DWORD index = woke - WAIT_OBJECT_0;
        if (index == termination_at) return ConsoleReady::TerminationRequested;
        if (index == input_at || index == keys_at) {
            if (!take_console_records(in)) return ConsoleReady::Input;
            if (g_resize_pending) {
                g_resize_pending = false;
                (void)size_changed();
                return ConsoleReady::Resized;
            }
            if (!g_pending.empty()) return ConsoleReady::Input;
            continue;  // only key releases and the like came
        }
        if (index == wake_at) {
            wakeup->drain();
            return ConsoleReady::Woken;
        }
    }
}

std::expected<size_t, IoError> read_console(std::span<char> buffer) {
    HANDLE in = input_handle();
    if (is_console(in)) {
        if (!take_console_records(in))
            return std::unexpected(IoError::custom(IoErrorKind::BrokenPipe, "terminal input closed"));
        const std::size_t n = g_pending.size() < buffer.size() ? g_pending.size() : buffer.size();
        g_pending.copy(buffer.data(), n);
        g_pending.erase(0, n);
        return n;
    }
    DWORD available = 0;
    if (::GetFileType(in) == FILE_TYPE_PIPE) {
        if (!::PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE)
                return std::unexpected(IoError::custom(IoErrorKind::BrokenPipe, "terminal input closed"));
            return std::unexpected(last_windows_error());
        }
        if (available == 0) return 0;
    }
    DWORD got = 0;
    const DWORD want = buffer.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(buffer.size());
    if (!::ReadFile(in, buffer.data(), available > 0 && available < want ? available : want, &got, nullptr)) {
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return std::unexpected(IoError::custom(IoErrorKind::BrokenPipe, "terminal input closed"));
        return std::unexpected(last_windows_error());
    }
    if (got == 0) return std::unexpected(IoError::custom(IoErrorKind::BrokenPipe, "terminal input closed"));
    return static_cast<size_t>(got);
}

}  // namespace nembra::platform
