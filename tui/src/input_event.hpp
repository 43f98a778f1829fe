#pragma once
// One input from the terminal as the run loop handles it: a key, a mouse action, pasted text,
// a new window size, or the window gaining or losing focus.

#include <cstdint>
#include <string>
#include <variant>

namespace nembra::tui {

enum class KeyCode : uint8_t {
    Char,
    Backspace,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Tab,
    BackTab,
    Delete,
    Insert,
    F,
    Null,
    Esc,
    KeypadBegin,
    CapsLock,
    ScrollLock,
    NumLock,
    PrintScreen,
    Pause,
    Menu,
};

// Modifier bits of key and mouse events.
namespace modifier {
inline constexpr uint8_t Shift = 1;
inline constexpr uint8_t Control = 2;
inline constexpr uint8_t Alt = 4;
inline constexpr uint8_t Super = 8;
inline constexpr uint8_t Hyper = 16;
inline constexpr uint8_t Meta = 32;
}  // namespace modifier

// State bits of key events.
namespace key_state {
inline constexpr uint8_t Keypad = 1;
inline constexpr uint8_t CapsLock = 2;
inline constexpr uint8_t NumLock = 4;
}  // namespace key_state

enum class KeyEventKind : uint8_t { Press, Repeat, Release };

struct KeyEvent {
    KeyCode code = KeyCode::Null;
    char32_t character = 0;  // for Char
    uint8_t function = 0;    // for F: 1 to 35
    uint8_t modifiers = 0;
    KeyEventKind kind = KeyEventKind::Press;
    uint8_t state = 0;

    static KeyEvent key(KeyCode code, uint8_t modifiers = 0) { return KeyEvent{code, 0, 0, modifiers}; }
    static KeyEvent chr(char32_t c, uint8_t modifiers = 0) { return KeyEvent{KeyCode::Char, c, 0, modifiers}; }
    static KeyEvent fn(uint8_t n, uint8_t modifiers = 0) { return KeyEvent{KeyCode::F, 0, n, modifiers}; }

    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseButton : uint8_t { Left, Right, Middle };

enum class MouseEventKind : uint8_t { Down, Up, Drag, Moved, ScrollDown, ScrollUp, ScrollLeft, ScrollRight };

struct MouseEvent {
    MouseEventKind kind = MouseEventKind::Moved;
    MouseButton button = MouseButton::Left;  // for Down, Up and Drag
    uint16_t column = 0;                     // 0-based cell
    uint16_t row = 0;
    uint8_t modifiers = 0;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// Bracketed paste; a very large paste arrives as several events in order.
struct PasteEvent {
    std::string text;
    friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

struct ResizeEvent {
    uint16_t columns = 0;
    uint16_t rows = 0;
    friend bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

struct FocusGained {
    friend bool operator==(const FocusGained&, const FocusGained&) = default;
};
struct FocusLost {
    friend bool operator==(const FocusLost&, const FocusLost&) = default;
};

using InputEvent = std::variant<KeyEvent, MouseEvent, PasteEvent, ResizeEvent, FocusGained, FocusLost>;

}  // namespace nembra::tui
