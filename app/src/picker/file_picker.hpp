#pragma once
// The file picker's panel and keys over the search state of the core: the query row with the
// walk's status, the scope tabs and the "ignored" chip on the rule, and one row per shown file
// with its icon and matched characters.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <variant>

#include "app/src/view/theme.hpp"
#include "core/src/picker/file_search.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct OpenPathAnswer {
    std::filesystem::path path;
    friend bool operator==(const OpenPathAnswer&, const OpenPathAnswer&) = default;
};
struct SwitchBufferAnswer {
    core::BufferId buffer_id;
    friend bool operator==(const SwitchBufferAnswer&, const SwitchBufferAnswer&) = default;
};
using FilePickerAnswer = std::variant<std::monostate, OpenPathAnswer, SwitchBufferAnswer>;

struct FilePickerKeyResult {
    FilePickerAnswer answer;
    bool closed = false;  // Enter or Esc: the walk is cancelled and the mode goes back to Normal
};

// The tab label of a scope ("Workspace", "Git", "Current", "Recent", "Buffer").
std::string_view file_picker_scope_label(core::FilePickerScope scope);

void render_file_picker(tui::Frame& frame, core::Rect area, const core::FileSearch& search, const Theme& theme);

FilePickerKeyResult handle_file_picker_key(const tui::KeyEvent& key, core::FileSearch& search, std::size_t page,
                                           const core::RepositoryRootLookup& repository_root);

}  // namespace nembra::app
