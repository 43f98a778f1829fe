#include "app/src/files/open_files.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/windows/window_actions.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {

std::expected<core::Window, platform::IoError> open_window_for_path(EditorState& editor,
                                                                   const ServiceState& services,
                                                                   const std::filesystem::path& path,
                                                                   std::optional<std::uint64_t> line) {
    auto loaded = core::load_buffer_from_path(path);
    if (!loaded) return std::unexpected(loaded.error());
    const bool is_new = loaded->is_new_file;
    const std::size_t index = core::push_buffer(editor.buffers, std::move(*loaded));
    const core::Buffer& buffer = editor.buffers[index];
    core::Cursor cursor;
    if (line)
        core::goto_line(cursor, buffer, *line);
    else
        restore_last_position(cursor, buffer, services.remembered.last_positions);
    if (!is_new) push_recent_file(editor.recent_files, path);
    return core::make_window(buffer.id(), cursor);
}

void place_window(EditorState& state, core::Window window, WindowPlacement placement) {
    if (placement == WindowPlacement::Focused) {
        core::Window& focused = focused_window(state);
        const core::WindowId id = focused.id;
        focused = window;
        focused.id = id;
        return;
    }
    split_focused_window(state,
                         placement == WindowPlacement::SplitVertical ? core::SplitDirection::Vertical
                                                                     : core::SplitDirection::Horizontal,
                         std::move(window));
}

bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::optional<std::size_t> find_buffer_for_path(const EditorState& state, const std::filesystem::path& normalized) {
    std::optional<std::size_t> first;
    for (std::size_t k = 0; k < state.buffers.size(); ++k) {
        const core::Buffer& b = state.buffers[k];
        bool same = false;
        if (b.disk_identity && b.disk_path)
            same = std::ranges::equal(*b.disk_path, normalized);
        else if (b.path)
            same = std::ranges::equal(core::normalized_buffer_path(*b.path), normalized);
        if (!same) continue;
        if (b.modified) return k;
        if (!first) first = k;
    }
    return first;
}

std::expected<void, std::string> open_repository_file_in_window(EditorState& editor,
                                                                const ServiceState& services,
                                                                const std::filesystem::path& path,
                                                                const std::filesystem::path& root,
                                                                WindowPlacement placement) {
    const std::filesystem::path normalized = core::normalized_buffer_path(path);
    const std::filesystem::path normalized_root = core::normalized_buffer_path(root);
    if (!path_is_within(normalized, normalized_root))
        return std::unexpected(fmt::format("resolved path {} escapes repository root {}", normalized.string(),
                                           normalized_root.string()));
    const std::optional<std::size_t> found = find_buffer_for_path(editor, normalized);
    if (placement == WindowPlacement::Focused && found) {
        auto leaves = core::layout_leaves(editor.layout);
        for (std::size_t k = 0; k < leaves.size(); ++k) {
            if (leaves[k]->buffer_id != editor.buffers[*found].id()) continue;
            editor.focused_leaf = k;
            push_recent_file(editor.recent_files, path);
            return {};
        }
    }
    std::size_t index = 0;
    if (found) {
        index = *found;
        push_recent_file(editor.recent_files, path);
    } else {
        // The verified read refuses links, so the resolved path is what is read.
        auto loaded = core::open_path_in_new_buffer(normalized, normalized_root);
        if (!loaded) return std::unexpected(loaded.error().text());
        const bool is_new = loaded->is_new_file;
        index = core::push_buffer(editor.buffers, std::move(*loaded));
        if (!is_new) push_recent_file(editor.recent_files, path);
    }
    core::Cursor cursor;
    restore_last_position(cursor, editor.buffers[index], services.remembered.last_positions);
    place_window(editor, core::make_window(editor.buffers[index].id(), cursor), placement);
    return {};
}

}  // namespace nembra::app
