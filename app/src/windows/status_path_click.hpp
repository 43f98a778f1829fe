#pragma once
// A left press on the file part of the focused window's status line copies the file's absolute
// path, its directory or its name to the system clipboard and confirms it in a short tooltip.

#include <expected>
#include <string>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/view/status_line.hpp"
#include "core/src/buffer.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct StatusPathCopyFailure {
    enum class Kind { Path, Clipboard } kind;
    std::string text;  // "buffer has no file path", … or the clipboard's error
};

// The icon copies the whole path made absolute (links kept), the directory its parent, the
// file name its last component.
std::expected<std::string, StatusPathCopyFailure> copy_status_path_to_clipboard(const core::Buffer& buffer,
                                                                                 StatusLineSegment segment,
                                                                                 ClipboardAccess& clipboard);

// True when the press was on a path segment and so taken (copied, or the failure reported).
bool status_line_click(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services,
                       const tui::MouseEvent& event);

}  // namespace nembra::app
