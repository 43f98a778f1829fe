#pragma once
// The debug profile picker: the configured launch or attach profiles, one row each, for a
// start or attach command given without a profile; the last one chosen is preselected.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/src/config/config.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct DebugProfileChoice {
    std::string name;
    std::string adapter;
    friend bool operator==(const DebugProfileChoice&, const DebugProfileChoice&) = default;
};

// A choice with the text its row shows and the query matches.
struct DebugProfileRow {
    DebugProfileChoice choice;
    std::string match_text;  // name, two blanks, "adapter: " and the adapter
};

struct DebugProfilePicker {
    core::Picker<DebugProfileRow> picker;
    DebugRequest kind = DebugRequest::Launch;
};

struct ChosenDebugProfile {
    std::string name;
    DebugRequest kind = DebugRequest::Launch;
    friend bool operator==(const ChosenDebugProfile&, const ChosenDebugProfile&) = default;
};

DebugProfilePicker open_debug_profile_picker(std::vector<DebugProfileChoice> choices, std::string_view remembered,
                                             DebugRequest kind);
// Enter gives the highlighted profile; Enter and Esc close the picker (mode Normal).
std::optional<ChosenDebugProfile> handle_debug_profile_picker_key(const tui::KeyEvent& key, Mode& mode,
                                                                  std::optional<DebugProfilePicker>& picker,
                                                                  std::size_t page);
void render_debug_profile_picker(tui::Frame& frame, core::Rect area, const DebugProfilePicker& picker,
                                 const Theme& theme);

}  // namespace nembra::app
