#pragma once
// One key of a keymap sequence, and the modes that receive keys.
//
// A KeyStroke is the editor's own small key value: the terminal's richer events are converted
// into it before anything is looked up, so bindings compare and hash only these fields. Its
// key is the terminal's KeyCode.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "tui/src/input_event.hpp"

namespace nembra::app {

// Keys are named by the terminal's own codes; a stroke holds only those a keymap can bind
// (key_stroke_from_event drops the others).
using tui::KeyCode;

struct KeyStroke {
    KeyCode kind = KeyCode::Char;
    uint8_t function = 0;    // only for KeyCode::F
    char32_t character = 0;  // only for KeyCode::Char
    bool ctrl = false;
    bool shift = false;

    static constexpr KeyStroke ch(char32_t c, bool ctrl = false) {
        return {KeyCode::Char, 0, c, ctrl, false};
    }
    static constexpr KeyStroke named(KeyCode k, bool ctrl = false, bool shift = false) {
        return {k, 0, 0, ctrl, shift};
    }
    static constexpr KeyStroke fn(uint8_t n, bool ctrl = false, bool shift = false) {
        return {KeyCode::F, n, 0, ctrl, shift};
    }

    // The payload a kind does not use takes no part in equality.
    friend constexpr bool operator==(const KeyStroke& a, const KeyStroke& b) {
        if (a.kind != b.kind || a.ctrl != b.ctrl || a.shift != b.shift) return false;
        if (a.kind == KeyCode::Char) return a.character == b.character;
        if (a.kind == KeyCode::F) return a.function == b.function;
        return true;
    }
};

struct KeyStrokeHash {
    size_t operator()(const KeyStroke& k) const noexcept {
        uint64_t payload = k.kind == KeyCode::Char ? k.character
                           : k.kind == KeyCode::F  ? k.function
                                                   : 0;
        uint64_t v = (payload << 10) | (static_cast<uint64_t>(k.kind) << 2) |
                     (static_cast<uint64_t>(k.ctrl) << 1) | static_cast<uint64_t>(k.shift);
        return std::hash<uint64_t>{}(v);
    }
};

// The run loop's mode or full-screen surface; the value indexes the status label.
enum class Mode : uint8_t {
    Normal,
    Insert,
    Visual,
    VisualLine,
    VisualBlock,
    Command,
    Explorer,
    Palette,
    Files,
    Profiles,
    Processes,
    Grep,
    Diagnostics,
    Spelling,
    Outline,
    Logs,
    Health,
    Install,
    GitHunks,
    Debug,
};

inline constexpr std::array<std::string_view, 20> kModeLabels = {
    "NORMAL",   "INSERT",   "VISUAL",      "VISUAL LINE", "VISUAL BLOCK", "COMMAND",   "EXPLORER",
    "PALETTE",  "FILES",    "PROFILES",    "PROCESSES",   "GREP",         "DIAGNOSTICS",
    "SPELLING", "OUTLINE",  "LOGS",        "HEALTH",      "INSTALL",      "GIT HUNKS", "DEBUG",
};

constexpr std::string_view mode_label(Mode m) { return kModeLabels[static_cast<size_t>(m)]; }

}  // namespace nembra::app

template <>
struct std::hash<nembra::app::KeyStroke> : nembra::app::KeyStrokeHash {};
