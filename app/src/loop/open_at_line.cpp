/*
 * Reuses the focused window when it already shows the file, otherwise loads the file into a new
 * buffer and points the window at it. The window is replaced only after the load succeeded, so a
 * failure leaves it as it was.
 */
#include "app/src/loop/open_at_line.hpp"

#include <system_error>

#include "core/src/buffer_open.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {

std::expected<void, std::string> open_path_at_line_in_focused_window(EditorState& editor,
                                                                     const std::filesystem::path& path,
                                                                     std::uint64_t line) {
    core::Window& window = focused_window(editor);
    std::error_code ec;
    if (const core::Buffer* buffer = buffer_shown(editor, window)) {
        // An error from the comparison, such as a missing file, counts as a different file and
        // leads on to the load.
        if (buffer->path && std::filesystem::equivalent(*buffer->path, path, ec)) {
            core::goto_line(window.cursor, *buffer, line + 1);
            return {};
        }
    }
    auto loaded = core::load_buffer_from_path(path);
    if (!loaded) return std::unexpected(loaded.error().text());
    std::size_t index = core::push_buffer(editor.buffers, std::move(*loaded));
    core::Window replacement = core::make_window(editor.buffers[index].id());
    replacement.id = window.id;  // still the same window of the layout
    core::goto_line(replacement.cursor, editor.buffers[index], line + 1);
    window = replacement;
    if (editor.buffers[index].path) push_recent_file(editor.recent_files, *editor.buffers[index].path);
    return {};
}

}  // namespace nembra::app
