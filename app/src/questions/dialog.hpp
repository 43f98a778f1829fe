#pragma once
// Modal dialogs: a centred box with a title, a wrapped body and a bar of clickable key hints.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/src/view/draw.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct KeyHint {
    std::string key;    // notation in the badge; alternatives split by "/" ("n / Esc")
    std::string label;  // may be empty: then no label chip
};

inline KeyHint new_key_hint(std::string key, std::string label) {
    return KeyHint{std::move(key), std::move(label)};
}

struct Dialog {
    std::optional<size_t> selected_hint;
    std::string title;
    std::vector<std::string> body;  // paragraphs, each wrapped on its own
    std::vector<KeyHint> hints;
};

inline Dialog dialog_with_hints(Dialog dialog, std::vector<KeyHint> hints) {
    dialog.hints = std::move(hints);
    return dialog;
}

struct KeyHintSlot {
    size_t hint;
    uint16_t key_start, key_end;      // badge columns, end exclusive
    uint16_t label_start, label_end;  // chip columns; equal when there is no chip
    uint16_t row;
    friend bool operator==(const KeyHintSlot&, const KeyHintSlot&) = default;
};

Rect centered_dialog_rect(Rect area, const Dialog& dialog);
void draw_dialog(tui::Frame& frame, Rect area, const Dialog& dialog, const Theme& theme);
std::vector<KeyHintSlot> layout_key_hints(Rect rect, const std::vector<KeyHint>& hints);
void draw_key_hint_bar(tui::Frame& frame, Rect rect, const std::vector<KeyHint>& hints,
                       std::optional<size_t> selected, const Theme& theme);
std::vector<KeyHintSlot> dialog_hint_slots(Rect area, const Dialog& dialog);

// The key a click at (column, row) stands for: Enter, Esc or a character key.
std::optional<tui::KeyEvent> dialog_hint_key_at(Rect area, const Dialog& dialog, uint16_t column,
                                                uint16_t row);

// The row of the last wrapped body line, when the whole body fits above the bar.
std::optional<uint16_t> dialog_body_bottom(Rect area, const Dialog& dialog);

// A progress bar "[   ]" over the dialog's last body line (which the caller leaves blank),
// filled to `done` of `total` (empty when `total` is 0).
void draw_dialog_progress_bar(tui::Frame& frame, Rect area, const Dialog& dialog, uint64_t done, uint64_t total,
                              const Theme& theme);

}  // namespace nembra::app
