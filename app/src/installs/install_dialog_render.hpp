#pragma once
// Drawing the installer: a header row, then the recipe picker under the managed location while
// a recipe is chosen, or the dialog of the confirmation, the running job (with its progress
// bar) or the final message.

#include "app/src/installs/install_dialog.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

// The recipe picker's box in the installer's area: at most 52 wide and 13 high, centred across
// and a third of the way down.
core::Rect install_picker_box(core::Rect area);

// The prompt "> " with the query, then the matching rows with their match highlights and the
// selection, in a bordered box.
void render_install_picker(tui::Frame& frame, core::Rect box, const InstallRecipePicker& picker, const Theme& theme);

// `area` is the screen above the status line; nothing is drawn when it is empty.
void render_install_dialog(tui::Frame& frame, core::Rect area, const InstallDialog& dialog, const Theme& theme);

}  // namespace nembra::app
