#pragma once
// Console key records turned into the bytes a terminal sends for the same keys, so that the
// editor reads one input language everywhere: UTF-8 text, Ctrl letters as control bytes, Alt as
// an ESC before the key, Backspace as DEL, and xterm's sequences for arrows, editing and function
// keys, with its modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4); Ctrl with Shift and a letter
// in the keyboard protocol's CSI u form, which tells it from Ctrl and the letter; the mouse in
// xterm's SGR reports.

#include <windows.h>

#include <string>

namespace nembra::platform {

class ConsoleKeys {
public:
    // Appends what the key press `key` sends (nothing for a release or a lone modifier), as many
    // times as it repeats.
    void append(const KEY_EVENT_RECORD& key, std::string& out);
    // Appends the report of a mouse record (nothing when it changes nothing a report tells of);
    // `origin` is the buffer's cell at the window's top left.
    void append_mouse(const MOUSE_EVENT_RECORD& mouse, COORD origin, std::string& out);

private:
    wchar_t high_surrogate_ = 0;  // the first half of a character outside the BMP, until the second
    DWORD buttons_ = 0;           // the mouse buttons held at the last record
};

}  // namespace nembra::platform
