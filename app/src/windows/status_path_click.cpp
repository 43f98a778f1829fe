/*
 * Turns a left press on the status line's path into a clipboard copy with feedback.
 * status_line_click filters the event, finds the segment under the pointer and hands it to
 * copy_status_path_to_clipboard, which builds the text and then writes it. The failure's kind
 * travels back with its text and selects how it is reported. A false result means that nothing was
 * copied or reported here.
 */
#include "app/src/windows/status_path_click.hpp"

#include <filesystem>
#include <system_error>

#include "app/src/editor/command_line.hpp"
#include "app/src/editor/command_services.hpp"
#include "app/src/editor/diagnostic_counts.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/frame_areas.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

std::expected<std::string, std::string> status_path_text(const core::Buffer& buffer, StatusLineSegment segment) {
    if (!buffer.path) return std::unexpected("buffer has no file path");
    std::error_code ec;
    // Made absolute lexically: a link in the path stays what the user opened.
    std::filesystem::path path = std::filesystem::absolute(*buffer.path, ec);
    // The error_code overload reports failure without a filesystem exception; the path is then
    // used as the buffer stores it.
    if (ec) path = *buffer.path;
    switch (segment) {
        case StatusLineSegment::Directory:
            // A bare root such as "/" is its own parent_path, so it has to be caught here or it
            // would be returned as a directory.
            if (!path.has_relative_path()) return std::unexpected("file has no parent directory");
            return path.parent_path().string();
        case StatusLineSegment::FileName:
            // A path that ends in a separator, such as "/a/b/", has an empty last component.
            if (path.filename().empty()) return std::unexpected("file has no name");
            return path.filename().string();
        // The icon takes the full path below the switch. None would too, but status_line_click
        // returns before copying in that case.
        case StatusLineSegment::Icon:
        case StatusLineSegment::None: break;
    }
    return path.string();
}

}  // namespace

std::expected<std::string, StatusPathCopyFailure> copy_status_path_to_clipboard(const core::Buffer& buffer,
                                                                                 StatusLineSegment segment,
                                                                                 ClipboardAccess& clipboard) {
    auto text = status_path_text(buffer, segment);
    if (!text) return std::unexpected(StatusPathCopyFailure{StatusPathCopyFailure::Kind::Path, text.error()});
    if (auto written = write_system_clipboard(clipboard, *text); !written)
        return std::unexpected(StatusPathCopyFailure{StatusPathCopyFailure::Kind::Clipboard, written.error()});
    // The text is handed back only after the write succeeded, so a caller can show exactly what
    // was sent to the clipboard.
    return std::move(*text);
}

bool status_line_click(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services,
                       const tui::MouseEvent& event) {
    if (event.kind != tui::MouseEventKind::Down || event.button != tui::MouseButton::Left) return false;
    // A failure reported below sets status_message itself, so later presses are declined until
    // that message is cleared.
    if (editor.command_prompt || questions.status_message) return false;
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return false;
    const StatusBufferInfo info = status_buffer_info(*buffer, window);
    const DiagnosticCounts diagnostics = buffer_diagnostic_counts(services, *buffer);
    const StatusLineSegment segment = status_line_segment_at(frame_areas(editor.screen_size).status_row, info,
                                                             editor.mode, diagnostics, event.column, event.row);
    if (segment == StatusLineSegment::None) return false;
    auto copied = copy_status_path_to_clipboard(*buffer, segment, run_loop_clipboard(services));
    if (copied) {
        // Stamped with the turn's time and the pressed column, which place the tooltip in time and
        // on the row.
        view.status_tooltip = StatusTooltip{{"Copied to clipboard: " + *copied}, view.turn_time, event.column};
    } else if (copied.error().kind == StatusPathCopyFailure::Kind::Path) {
        const std::string line = "status path copy failed: " + copied.error().text;
        log_error("clipboard", line);
        questions.status_message = "E: " + line;
    } else {
        // Clipboard errors go through their own reporter, which is handed the string that then
        // becomes the status message; path errors are logged and worded above.
        std::string message;
        report_clipboard_error("status path copy failed", copied.error().text, message);
        questions.status_message = std::move(message);
    }
    return true;
}

}  // namespace nembra::app
