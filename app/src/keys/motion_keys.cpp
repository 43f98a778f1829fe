/*
 * Maps a key to the motion it names in two steps: named keys such as Left or Home by their kind,
 * then character keys by their character. Keys that name no motion give none.
 */
#include "app/src/keys/motion_keys.hpp"

namespace nembra::app {

std::optional<Motion> motion_for_key(const KeyStroke& key) {
    using M = MotionKind;
    switch (key.kind) {
        case KeyCode::Left: return Motion::of(M::Left);
        case KeyCode::Right: return Motion::of(M::Right);
        case KeyCode::Down: return Motion::of(M::Down);
        case KeyCode::Up: return Motion::of(M::Up);
        case KeyCode::Home: return Motion::of(M::LineStart);
        case KeyCode::End: return Motion::of(M::LineEnd);
        // Only character keys go on to the second switch; for other kinds the character carries no
        // meaning.
        case KeyCode::Char: break;
        default: return std::nullopt;
    }
    // Control is ignored, so <C-w> gives the same motion as w; a caller that treats the chord
    // differently must do so before calling.
    switch (key.character) {
        case U'h': return Motion::of(M::Left);
        case U'l': return Motion::of(M::Right);
        case U'j': return Motion::of(M::Down);
        case U'k': return Motion::of(M::Up);
        case U'0': return Motion::of(M::LineStart);
        case U'$': return Motion::of(M::LineEnd);
        case U'^': return Motion::of(M::FirstNonBlank);
        case U'w': return Motion::of(M::WordForward);
        // W, E and B share their motion kind with w, e and b and differ only in this flag.
        case U'W': return Motion::of(M::WordForward, true);
        case U'e': return Motion::of(M::WordEnd);
        case U'E': return Motion::of(M::WordEnd, true);
        case U'b': return Motion::of(M::WordBackward);
        case U'B': return Motion::of(M::WordBackward, true);
        case U'G': return Motion::of(M::LastLine);
        default: return std::nullopt;
    }
}

}  // namespace nembra::app
