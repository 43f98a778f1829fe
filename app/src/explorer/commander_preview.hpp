#pragma once
// The commander's workers each turn (the two panes' listings, file metadata and directory
// sizes, then the file preview), and the preview's scrolling. The preview follows the focused
// pane's cursor: at most one preview worker runs, and a file is read once while it stays wanted.

#include <cstddef>
#include <cstdint>

#include "app/src/explorer/explorer_state.hpp"

namespace nembra::app {

void poll_explorer_workers(ExplorerState& state);

// The text lines of the preview, or null for none, a binary file or an error.
const core::PreviewLines* preview_text(const ExplorerState& state);

enum class PreviewScroll : std::uint8_t { LineDown, LineUp, NextParagraph, PreviousParagraph };
void scroll_preview(ExplorerState& state, PreviewScroll how);
// By a signed number of lines, clamped to the text (the mouse wheel).
void scroll_preview_by(ExplorerState& state, std::int64_t lines);

}  // namespace nembra::app
