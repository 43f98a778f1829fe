#pragma once
// The editor part of the run loop's state: documents, windows and the focus, the mode and what
// has been typed of a command, registers and the settings of the run. Functions that edit text or
// move between windows take this part alone. Members whose types are heavy to read are held by
// handle: a file that uses one includes its own header.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/config/config_choices.hpp"
#include "app/src/editor/visual_state.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/view/popups.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/cursor.hpp"
#include "core/src/held.hpp"
#include "core/src/layout.hpp"
#include "core/src/registers.hpp"
#include "core/src/window.hpp"
#include "platform/src/console_size.hpp"

namespace nembra::core {
class Buffer;
}  // namespace nembra::core

namespace nembra::app {

struct BlockInsertState;
struct ChangeRecorder;
struct CommandHistory;
struct CommandLine;
struct EditFollowing;
struct CompletionState;
struct KeymapNode;
struct LastFind;
struct NormalKeyState;
struct SearchState;
struct VisualCommandOrigin;
enum class VisualFormatPrefix : std::uint8_t;

// A workspace id (equal when byte-identical) or a normalized directory path.
using ScopeKey = std::variant<std::string, std::filesystem::path>;

// Settings read once at set-up; the line-number mode and stripping on save are switched by
// their toggle actions until exit.
struct RunLoopSettings {
    LineNumberMode line_number_mode = LineNumberMode::Absolute;
    std::uint64_t tab_width = 2;  // 0 is stored as 1
    bool insert_spaces = true;
    bool auto_indent = true;
    bool spell_check_identifiers = true;
    bool format_on_save = false;             // in effect: a remembered toggle wins
    bool format_on_save_configured = false;  // `editor.format_on_save`
    bool strip_trailing_whitespace_on_save = false;
    bool completion_lsp = true;
    bool completion_copilot = true;
    bool completion_paths = true;
    bool completion_buffer_tokens = true;
    AiProvider ai_provider = AiProvider::Copilot;
    std::chrono::milliseconds yank_highlight_duration{200};
    std::chrono::milliseconds external_change_poll{1000};
};

// Where a buffer's cursor and view stood when a window last went to another buffer, so that
// opening the buffer again shows it as it was left.
struct BufferPlace {
    core::Cursor cursor;
    core::WindowViewport viewport;
};

struct EditorState {
    EditorState();
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;
    ~EditorState();

    // Documents and windows
    std::vector<core::Buffer> buffers;
    core::Layout layout;
    std::size_t focused_leaf = 0;  // read through `focused_window`, which keeps it in range
    platform::ConsoleSize screen_size;
    std::map<core::BufferId, std::vector<ScopeKey>> buffer_scopes;  // by buffer id
    ScopeKey scope_key;
    std::vector<std::string> recent_files;
    core::Held<EditFollowing> edit_following;  // where the windows stood at the last look, for `follow_edits`
    std::map<core::BufferId, BufferPlace> left_buffer_places;  // by buffer id

    // Mode and keys
    Mode mode = Mode::Normal;
    core::Held<KeymapNode> key_trie;
    const KeymapNode* key_node = nullptr;  // into key_trie; null means its root
    // Only the window-resize bindings: the surfaces with a preview split step their keys here.
    core::Held<KeymapNode> resize_trie;
    const KeymapNode* resize_node = nullptr;  // into resize_trie; null means its root
    core::Registers registers;
    std::vector<std::string> aliases;  // the `[aliases]` command texts; alias actions index them
    std::optional<LastVisualSelection> last_visual_selection;
    core::Held<ChangeRecorder> change_recorder;  // the keys of the change being typed and `last_change`
    bool replaying_change = false;   // while a repeat's batch is being delivered
    // The ':' '/' '?' line while it is open (none when closed), the ':' history and the search
    // state that n, N, * and # repeat.
    core::HeldOptional<CommandLine> command_prompt;
    Mode command_return_mode = Mode::Normal;  // the mode the command line goes back to
    core::Held<CommandHistory> command_history;
    core::Held<SearchState> search;
    KeyHintMap keymap_hints;  // command name → its keys, from `keymap_hint_table`
    core::Held<NormalKeyState> normal_keys;  // what has been typed of a Normal-mode command
    core::HeldOptional<LastFind> last_find;
    VisualState visual;  // its anchor is the selection's other end; none outside the Visual modes
    VisualFormatPrefix visual_format_prefix{};  // Idle
    // The selection ':' was typed on in a Visual mode, while that command line is open.
    core::HeldOptional<VisualCommandOrigin> visual_command_origin;
    core::Held<BlockInsertState> block_insert;
    core::Held<CompletionState> completion;  // the Insert-mode completion menu, while open
    std::optional<std::string> last_clipboard_paste;

    RunLoopSettings settings;
    Theme theme;
};

// The window the keys go to. The focus index is brought back in range here, and only here,
// after windows close; a layout always has at least one window.
core::Window& focused_window(EditorState& editor);
const core::Window& focused_window(const EditorState& editor);
// The tab width of the settings, at least 1.
std::uint32_t tab_width_of(const EditorState& editor);
// Splits the focused leaf with `window` after it and focuses the new window; false (nothing
// changed) when the focused leaf does not exist.
bool split_focused_window(EditorState& state, core::SplitDirection direction, core::Window window);
// The focused window when its buffer is live, else null.
core::Window* focused_window_of(EditorState& editor);
// The buffer a window shows (found by its id); null only once that buffer is closed.
core::Buffer* buffer_shown(EditorState& editor, const core::Window& window);
const core::Buffer* buffer_shown(const EditorState& editor, const core::Window& window);

}  // namespace nembra::app
