#include "platform/src/windows/console_keys.hpp"

#include <string_view>

namespace nembra::platform {
namespace {

void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// xterm's modifier parameter; 1 when none is held.
int modifier_parameter(DWORD state) {
    int m = 0;
    if (state & SHIFT_PRESSED) m |= 1;
    if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) m |= 2;
    if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) m |= 4;
    return 1 + m;
}

// CSI <final> or CSI 1;<m> <final> (arrows, Home, End), SS3 <final> for F1-F4 unmodified.
void append_letter_key(char final, bool ss3, int m, std::string& out) {
    if (m == 1) {
        out += ss3 ? "\x1bO" : "\x1b[";
        out += final;
        return;
    }
    out += "\x1b[1;";
    out += std::to_string(m);
    out += final;
}

// CSI <n> ~ or CSI <n>;<m> ~ (Insert, Delete, Page Up and Down, F5-F12).
void append_tilde_key(int n, int m, std::string& out) {
    out += "\x1b[";
    out += std::to_string(n);
    if (m != 1) {
        out += ';';
        out += std::to_string(m);
    }
    out += '~';
}

// The bytes of a key that has a sequence of its own; false for any other key.
bool append_special(WORD key, int m, std::string& out) {
    switch (key) {
        case VK_UP: append_letter_key('A', false, m, out); return true;
        case VK_DOWN: append_letter_key('B', false, m, out); return true;
        case VK_RIGHT: append_letter_key('C', false, m, out); return true;
        case VK_LEFT: append_letter_key('D', false, m, out); return true;
        case VK_HOME: append_letter_key('H', false, m, out); return true;
        case VK_END: append_letter_key('F', false, m, out); return true;
        case VK_F1: append_letter_key('P', true, m, out); return true;
        case VK_F2: append_letter_key('Q', true, m, out); return true;
        case VK_F3: append_letter_key('R', true, m, out); return true;
        case VK_F4: append_letter_key('S', true, m, out); return true;
        case VK_INSERT: append_tilde_key(2, m, out); return true;
        case VK_DELETE: append_tilde_key(3, m, out); return true;
        case VK_PRIOR: append_tilde_key(5, m, out); return true;
        case VK_NEXT: append_tilde_key(6, m, out); return true;
        case VK_F5: append_tilde_key(15, m, out); return true;
        case VK_F6: append_tilde_key(17, m, out); return true;
        case VK_F7: append_tilde_key(18, m, out); return true;
        case VK_F8: append_tilde_key(19, m, out); return true;
        case VK_F9: append_tilde_key(20, m, out); return true;
        case VK_F10: append_tilde_key(21, m, out); return true;
        case VK_F11: append_tilde_key(23, m, out); return true;
        case VK_F12: append_tilde_key(24, m, out); return true;
        default: return false;
    }
}

}  // namespace

void ConsoleKeys::append(const KEY_EVENT_RECORD& key, std::string& out) {
    if (!key.bKeyDown) return;
    const DWORD state = key.dwControlKeyState;
    const bool ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    const bool alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    // AltGr arrives as right Alt with left Ctrl: the character it makes is plain text.
    const bool alt_gr = (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED);
    const wchar_t c = key.uChar.UnicodeChar;
    const int times = key.wRepeatCount == 0 ? 1 : key.wRepeatCount;

    const WORD vk = key.wVirtualKeyCode;
    std::string once;
    if (append_special(vk, modifier_parameter(state), once)) {
    } else if (vk == VK_ESCAPE) {
        // Some consoles (Wine's) give Escape no character.
        if (alt) once += '\x1b';
        once += '\x1b';
    } else if (vk == VK_BACK) {
        if (alt) once += '\x1b';
        once += ctrl ? '\x08' : '\x7f';
    } else if (vk == VK_TAB && (state & SHIFT_PRESSED)) {
        once += "\x1b[Z";
    } else if (ctrl && !alt_gr && (vk == VK_SPACE || (vk == '2' && c == 0))) {
        // Ctrl-Space and Ctrl-@ (how Wine's console reports the NUL a terminal sends for it).
        if (alt) once += '\x1b';
        once += '\0';
    } else if (ctrl && !alt_gr && (state & SHIFT_PRESSED) && vk >= 'A' && vk <= 'Z') {
        once += "\x1b[";
        once += std::to_string(vk - 'A' + 'a');
        once += ';';
        once += std::to_string(modifier_parameter(state));
        once += 'u';
    } else if (c >= 0xD800 && c <= 0xDBFF) {
        high_surrogate_ = c;
        return;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
        if (high_surrogate_ == 0) return;
        const char32_t whole = 0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (c - 0xDC00);
        high_surrogate_ = 0;
        append_utf8(whole, once);
    } else if (c != 0) {
        if (alt && !alt_gr) once += '\x1b';
        append_utf8(c, once);
    } else {
        return;  // a modifier alone, or a key no terminal sends anything for
    }
    for (int i = 0; i < times; ++i) out += once;
}

void ConsoleKeys::append_mouse(const MOUSE_EVENT_RECORD& mouse, COORD origin, std::string& out) {
    const DWORD state = mouse.dwControlKeyState;
    int modifiers = 0;
    if (state & SHIFT_PRESSED) modifiers |= 4;
    if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) modifiers |= 8;
    if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) modifiers |= 16;
    const int column = mouse.dwMousePosition.X - origin.X + 1;
    const int row = mouse.dwMousePosition.Y - origin.Y + 1;
    if (column < 1 || row < 1) return;
    const auto report = [&](int code, bool release) {
        out += "\x1b[<";
        out += std::to_string(code | modifiers);
        out += ';';
        out += std::to_string(column);
        out += ';';
        out += std::to_string(row);
        out += release ? 'm' : 'M';
    };
    if (mouse.dwEventFlags & (MOUSE_WHEELED | MOUSE_HWHEELED)) {
        // The wheel's turn is the high word of the button state: positive away from the user.
        const bool positive = static_cast<SHORT>(HIWORD(mouse.dwButtonState)) > 0;
        const bool horizontal = (mouse.dwEventFlags & MOUSE_HWHEELED) != 0;
        report(horizontal ? (positive ? 67 : 66) : (positive ? 64 : 65), false);
        return;
    }
    // The console's buttons (left, right, middle) as the report numbers them (0, 2, 1).
    constexpr struct {
        DWORD bit;
        int code;
    } buttons[] = {{FROM_LEFT_1ST_BUTTON_PRESSED, 0}, {FROM_LEFT_2ND_BUTTON_PRESSED, 1}, {RIGHTMOST_BUTTON_PRESSED, 2}};
    const DWORD held = mouse.dwButtonState & (FROM_LEFT_1ST_BUTTON_PRESSED | FROM_LEFT_2ND_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED);
    const DWORD before = buttons_;
    buttons_ = held;
    bool reported = false;
    for (const auto& b : buttons) {
        if ((held & b.bit) && !(before & b.bit)) report(b.code, false), reported = true;
        if (!(held & b.bit) && (before & b.bit)) report(b.code, true), reported = true;
    }
    if (reported || !(mouse.dwEventFlags & MOUSE_MOVED)) return;
    // A move: with the first button held a drag of it, else a move with none (3).
    int code = 3;
    for (const auto& b : buttons)
        if (held & b.bit) {
            code = b.code;
            break;
        }
    report(code | 32, false);
}

}  // namespace nembra::platform
