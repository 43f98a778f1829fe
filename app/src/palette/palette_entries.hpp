#pragma once
// The rows of the command palette, which is also the keybinding list: for the editor, one row
// per key binding of the live keymap (configured aliases folded into the row of what they do)
// and one per built-in command no binding covers; for the explorer and the Git hunk view, their
// key hints. Each row carries the keys that Enter replays.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/src/editor/palette_opening.hpp"
#include "app/src/keys/action.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/state/shared_members.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// The context code stored in entries and used as the surface tag of the replayed input.
std::uint8_t palette_context_code(PaletteContext context);
std::string_view palette_context_label(PaletteContext context);
// The mode the palette returns to and whose input its entries are.
Mode palette_return_mode(PaletteContext context);
Mode palette_mode_for_code(std::uint8_t code);

std::string_view keybinding_category_name(KeybindingCategory category);

struct PaletteEntry {
    std::optional<std::size_t> key_column;  // character index in `text` where the key text starts
    std::string text;                       // the row, also the text the query matches
    std::optional<std::vector<KeyStroke>> keys;
    std::optional<tui::KeyEvent> raw_key;  // only where a surface reads raw keys
    std::uint8_t context = 0;
};

// "{category:11} {context:8} {description:42} {keys}", widths in characters and never cutting;
// the second value is the character count before the key text.
std::pair<std::string, std::size_t> format_keybinding_row(KeybindingCategory category, std::uint8_t context_code,
                                                          std::string_view description, std::string_view key_text);

// Hint labels as the explorer writes them ("Ctrl-h", "PgDn", "yy") and as the hunk view writes
// them ("<C-d>", "[h"); anything else is one plain key per character.
std::vector<KeyStroke> parse_hint_key_label(std::string_view label);
std::vector<KeyStroke> parse_hint_key_notation(std::string_view notation);

// Sorted by row text, byte by byte.
std::vector<PaletteEntry> build_palette_entries(const KeymapNode& keymap, std::span<const std::string> aliases,
                                                PaletteContext context);

}  // namespace nembra::app
