#pragma once
// What the commander shows while its modal state is open — the dialog of each variant, the
// footer prompt, the name line of the copy and rename prompts, the progress text and bar, the
// terminal cursor — and the keys every variant takes (every key is consumed while it is open).

#include <optional>
#include <string>

#include "app/src/explorer/explorer_state.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/view/theme.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

// Whether the modal state is drawn as a dialog (the name prompt and messages sit in the footer).
bool commander_dialog_shown(const ExplorerState& state);
std::optional<Dialog> build_commander_dialog(const ExplorerState& state);
std::optional<std::string> commander_prompt_text(const ExplorerState& state);
std::optional<std::string> commander_input_text(const ExplorerState& state);
// Where the terminal cursor stands while `commander_input_text` gives `input`.
tui::CursorPosition commander_cursor_position(const ExplorerState& state, Rect area, const std::string& input);
std::string commander_progress_text(const RunningFsOperation& operation);

// The name line of `CopyAs` and `Rename`, or the progress bar of `Running`, over the dialog.
void draw_commander_dialog_extras(tui::Frame& frame, Rect area, const ExplorerState& state, const Dialog& dialog,
                                  const Theme& theme);

void commander_modal_key(ExplorerState& state, const tui::KeyEvent& key);

}  // namespace nembra::app
