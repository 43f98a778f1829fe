#pragma once
// The Commander's key handler: cursor moves and focus, navigation, selection, the name search,
// directory sizes, the two-key commands and the file-operation dialogs; opening a file and
// moving to the companion terminal's neighbouring pane are handed back to the run loop.

#include <cstdint>
#include <filesystem>
#include <variant>

#include "app/src/explorer/explorer_state.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// The first two equal the layout's split directions.
enum class OpenPlacement : std::uint8_t { HorizontalSplit = 0, VerticalSplit = 1, Replace = 2 };

namespace commander_result {
struct Nothing {};
struct Open {
    std::filesystem::path path;
    OpenPlacement placement = OpenPlacement::Replace;
};
struct NavigateTerminalPane {
    bool right = false;
};
}  // namespace commander_result
using CommanderKeyResult =
    std::variant<commander_result::Nothing, commander_result::Open, commander_result::NavigateTerminalPane>;

CommanderKeyResult commander_handle_key(ExplorerState& state, const tui::KeyEvent& key);

}  // namespace nembra::app
