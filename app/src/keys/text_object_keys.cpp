/*
 * Maps the character that finishes a text object's name to a word, quote or bracket object, and
 * gives none for other keys.
 */
#include "app/src/keys/text_object_keys.hpp"

namespace nembra::app {

std::optional<core::TextObject> text_object_for_key(const KeyStroke& key) {
    if (key.kind != KeyCode::Char) return std::nullopt;
    auto bracket = [](char32_t open, char32_t close) { return core::TextObject{core::BracketObject{open, close}}; };
    switch (key.character) {
        case U'w': return core::WordObject{false};
        case U'W': return core::WordObject{true};
        case U'"':
        case U'\'':
        // The typed quote is itself the delimiter, so one case serves all three.
        case U'`': return core::QuoteObject{key.character};
        case U'(':
        case U')':
        // Either bracket or the letter gives the same pair: (, ) and b all yield ( and ).
        case U'b': return bracket(U'(', U')');
        case U'[':
        case U']': return bracket(U'[', U']');
        case U'{':
        case U'}':
        case U'B': return bracket(U'{', U'}');
        case U'<':
        case U'>': return bracket(U'<', U'>');
        default: return std::nullopt;
    }
}

}  // namespace nembra::app
