/*
 * Converts terminal key events to the strokes the keymap matches, and strokes back to events. The
 * forward direction normalises Shift so that one key has one stroke; the reverse fills in just the
 * payload its kind uses.
 */
#include "app/src/keys/key_from_event.hpp"

namespace nembra::app {

std::optional<KeyStroke> key_stroke_from_event(const tui::KeyEvent& event) {
    const bool ctrl = (event.modifiers & tui::modifier::Control) != 0;
    const bool shift = (event.modifiers & tui::modifier::Shift) != 0;
    switch (event.code) {
        case KeyCode::Char: {
            char32_t c = event.character;
            // An event of "a" with Shift becomes the same stroke as a plain "A". Shift on other
            // characters is dropped, so they must arrive already shifted.
            if (shift && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
            return KeyStroke::ch(c, ctrl);
        }
        case KeyCode::Backspace:
        case KeyCode::Enter:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Home:
        case KeyCode::End:
        case KeyCode::PageUp:
        case KeyCode::PageDown:
        case KeyCode::Tab:
        case KeyCode::BackTab:
        case KeyCode::Esc: return KeyStroke::named(event.code, ctrl);
        case KeyCode::F: return KeyStroke::fn(event.function, ctrl, shift);
        default: return std::nullopt;
    }
}

tui::KeyEvent key_event_from_stroke(const KeyStroke& stroke) {
    tui::KeyEvent event;
    event.code = stroke.kind;
    // The payload of another kind is zeroed, so leftover stroke data does not reach the event.
    event.character = stroke.kind == KeyCode::Char ? stroke.character : 0;
    event.function = stroke.kind == KeyCode::F ? stroke.function : 0;
    event.modifiers = static_cast<uint8_t>((stroke.ctrl ? tui::modifier::Control : 0) |
                                           (stroke.shift ? tui::modifier::Shift : 0));
    return event;
}

}  // namespace nembra::app
