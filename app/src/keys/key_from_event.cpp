#include "app/src/keys/key_from_event.hpp"

namespace nembra::app {

std::optional<KeyStroke> key_stroke_from_event(const tui::KeyEvent& event) {
    using tui::KeyCode;
    const bool ctrl = (event.modifiers & tui::modifier::Control) != 0;
    const bool shift = (event.modifiers & tui::modifier::Shift) != 0;
    const auto named = [&](KeyKind k) { return KeyStroke::named(k, ctrl); };
    switch (event.code) {
        case KeyCode::Char: {
            char32_t c = event.character;
            if (shift && c >= U'a' && c <= U'z') c = c - U'a' + U'A';
            return KeyStroke::ch(c, ctrl);
        }
        case KeyCode::Backspace: return named(KeyKind::Backspace);
        case KeyCode::Enter: return named(KeyKind::Enter);
        case KeyCode::Left: return named(KeyKind::Left);
        case KeyCode::Right: return named(KeyKind::Right);
        case KeyCode::Up: return named(KeyKind::Up);
        case KeyCode::Down: return named(KeyKind::Down);
        case KeyCode::Home: return named(KeyKind::Home);
        case KeyCode::End: return named(KeyKind::End);
        case KeyCode::PageUp: return named(KeyKind::PageUp);
        case KeyCode::PageDown: return named(KeyKind::PageDown);
        case KeyCode::Tab: return named(KeyKind::Tab);
        case KeyCode::BackTab: return named(KeyKind::BackTab);
        case KeyCode::Esc: return named(KeyKind::Esc);
        case KeyCode::F: return KeyStroke::fn(event.function, ctrl, shift);
        default: return std::nullopt;
    }
}

namespace {

tui::KeyCode key_code_of(KeyKind kind) {
    using tui::KeyCode;
    switch (kind) {
        case KeyKind::Char: return KeyCode::Char;
        case KeyKind::Enter: return KeyCode::Enter;
        case KeyKind::Esc: return KeyCode::Esc;
        case KeyKind::Backspace: return KeyCode::Backspace;
        case KeyKind::Tab: return KeyCode::Tab;
        case KeyKind::BackTab: return KeyCode::BackTab;
        case KeyKind::Left: return KeyCode::Left;
        case KeyKind::Right: return KeyCode::Right;
        case KeyKind::Up: return KeyCode::Up;
        case KeyKind::Down: return KeyCode::Down;
        case KeyKind::Home: return KeyCode::Home;
        case KeyKind::End: return KeyCode::End;
        case KeyKind::PageUp: return KeyCode::PageUp;
        case KeyKind::PageDown: return KeyCode::PageDown;
        case KeyKind::F: return KeyCode::F;
    }
    return KeyCode::Null;
}

}  // namespace

tui::KeyEvent key_event_from_stroke(const KeyStroke& stroke) {
    tui::KeyEvent event;
    event.code = key_code_of(stroke.kind);
    event.character = stroke.kind == KeyKind::Char ? stroke.character : 0;
    event.function = stroke.kind == KeyKind::F ? stroke.function : 0;
    event.modifiers = static_cast<uint8_t>((stroke.ctrl ? tui::modifier::Control : 0) |
                                           (stroke.shift ? tui::modifier::Shift : 0));
    return event;
}

}  // namespace nembra::app
