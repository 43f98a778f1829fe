#pragma once
// All live editor state of one run, in parts by owner. `run_event_loop` creates it at set-up and
// owns it on the UI thread until it returns; no other thread touches it. Workers get copies and
// answer over channels held by the service part.
//
// Several people extend this record: keep each member in the part it belongs to, with the name
// the rest of the code base uses for it.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/src/loop/synthetic_input.hpp"
#include "app/src/modes/change_record.hpp"
#include "app/src/clipboard/clipboard.hpp"
#include "app/src/config/config.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/modes/jump.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/command_line/command_history.hpp"
#include "app/src/command_line/command_line.hpp"
#include "app/src/command_line/command_requests.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/windows/companion_panes.hpp"
#include "app/src/windows/edit_following.hpp"
#include "app/src/loop/frame_keep.hpp"
#include "app/src/loop/question_guard.hpp"
#include "app/src/loop/run_loop_io.hpp"
#include "app/src/loop/surface_states.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/files/save_queues.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/popups.hpp"
#include "app/src/view/status_line.hpp"
#include "app/src/search/buffer_search.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/copilot/copilot_client.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/ai_edit/ai_text_action.hpp"
#include "app/src/claude/claude_provider.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/windows/status_tooltip.hpp"
#include "app/src/language_servers/language_servers.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/view/theme.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/modes/visual.hpp"
#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/git/hunk_view.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/language.hpp"
#include "core/src/layout.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/outline_cache.hpp"
#include "core/src/rect.hpp"
#include "core/src/registers.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// A workspace id (equal when byte-identical) or a normalized directory path.
using ScopeKey = std::variant<std::string, std::filesystem::path>;

// The question before a Git hunk is discarded from the worktree file.
struct DiscardHunkPrompt {
    std::filesystem::path path;
    std::size_t hunk_number = 1;  // 1-based, of hunk_count
    std::size_t hunk_count = 1;
    std::uint64_t old_start = 1;  // 1-based
    std::uint64_t old_lines = 0;
    std::uint64_t new_start = 1;  // 1-based
    std::uint64_t new_lines = 0;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    std::shared_ptr<const core::GitHunkView> view;  // what the question was asked about
    core::GitHunkId hunk_key{};
    std::uint64_t generation = 0;
};

// How input asks the view to follow the cursor on the next view-following step.
enum class ViewRequest : std::uint8_t {
    CentreIfOffscreen = 0,  // a search moved the cursor
    Centre = 1,             // the centre-cursor action
    None = 2,
};

// The one save request a key may leave for the end of its handling.
struct SaveRequest {
    // Write: a plain save; WriteThenClose: close `window_id` once written; OverwriteExternal:
    // the overwrite answer to an external-change question, over `expected_snapshot`.
    enum class Kind : std::uint8_t { Write, WriteThenClose, OverwriteExternal };
    Kind kind = Kind::Write;
    core::BufferId buffer_id;  // the buffer's unique id, never its list index
    std::optional<core::WindowId> window_id;
    std::optional<DiskSnapshot> expected_snapshot;
};

// Where the tooltip float was drawn this turn, for the wheel over it in the input phase.
struct TooltipFloatGeometry {
    core::Rect rect;
    std::uint64_t scroll = 0;
    std::uint64_t max_scroll = 0;
};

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

// The editor proper: documents, windows and the focus, the mode and what has been typed of a
// command, registers and the settings of the run. Functions that edit text or move between
// windows take this part alone.
struct EditorState {
    // Documents and windows
    std::vector<core::Buffer> buffers;
    core::Layout layout;
    std::size_t focused_leaf = 0;  // read through `focused_window`, which keeps it in range
    platform::ConsoleSize screen_size;
    std::map<core::BufferId, std::vector<ScopeKey>> buffer_scopes;  // by buffer id
    ScopeKey scope_key;
    std::vector<std::string> recent_files;
    EditFollowing edit_following;  // where the windows stood at the last look, for `follow_edits`
    std::map<core::BufferId, BufferPlace> left_buffer_places;  // by buffer id

    // Mode and keys
    Mode mode = Mode::Normal;
    KeymapNode key_trie;
    const KeymapNode* key_node = nullptr;  // into key_trie; null means its root
    // Only the window-resize bindings: the surfaces with a preview split step their keys here.
    KeymapNode resize_trie;
    const KeymapNode* resize_node = nullptr;  // into resize_trie; null means its root
    core::Registers registers;
    std::vector<std::string> aliases;  // the `[aliases]` command texts; alias actions index them
    std::optional<LastVisualSelection> last_visual_selection;
    ChangeRecorder change_recorder;  // the keys of the change being typed and `last_change`
    bool replaying_change = false;   // while a repeat's batch is being delivered
    // The ':' '/' '?' line while it is open (none when closed), the ':' history and the search
    // state that n, N, * and # repeat.
    std::optional<CommandLine> command_prompt;
    Mode command_return_mode = Mode::Normal;  // the mode the command line goes back to
    CommandHistory command_history;
    SearchState search;
    KeyHintMap keymap_hints;  // command name → its keys, from `keymap_hint_table`
    NormalKeyState normal_keys;  // what has been typed of a Normal-mode command
    std::optional<LastFind> last_find;
    VisualState visual;  // its anchor is the selection's other end; none outside the Visual modes
    VisualFormatPrefix visual_format_prefix = VisualFormatPrefix::Idle;
    // The selection ':' was typed on in a Visual mode, while that command line is open.
    std::optional<VisualCommandOrigin> visual_command_origin;
    BlockInsertState block_insert;
    CompletionState completion;  // the Insert-mode completion menu, while open
    std::optional<std::string> last_clipboard_paste;

    RunLoopSettings settings;
    Theme theme;
};

// The window the keys go to. The focus index is brought back in range here, and only here,
// after windows close; a layout always has at least one window.
core::Window& focused_window(EditorState& editor);
const core::Window& focused_window(const EditorState& editor);
// The tab width of the settings, at least 1; and the settings Insert mode types with.
std::uint32_t tab_width_of(const EditorState& editor);
InsertSettings insert_settings_of(const EditorState& editor);
// The focused window when its buffer is live, else null.
core::Window* focused_window_of(EditorState& editor);
// The buffer a window shows (found by its id); null only once that buffer is closed.
core::Buffer* buffer_shown(EditorState& editor, const core::Window& window);
const core::Buffer* buffer_shown(const EditorState& editor, const core::Window& window);

// What the user is told and asked: the status line's message and the questions that wait for
// an answer, each absent while not asked.
struct QuestionQueue {
    std::optional<std::string> status_message;
    // The status message last handed to the log, and the log's last entry then: a message set
    // again on every turn is one entry, and one its maker logged already is not logged twice.
    std::optional<std::string> logged_status;
    std::uint64_t logged_sequence = 0;
    std::optional<UnsavedQuitPrompt> unsaved_quit_question;
    std::optional<std::filesystem::path> overwrite_config_prompt;  // the file a dump would replace
    std::optional<DiscardHunkPrompt> discard_hunk_prompt;
    std::optional<CopilotPromptDialog> copilot_prompt;  // the Copilot server's oldest question
    std::deque<ExternalChangeQuestion> external_change_prompts;  // the front one is shown
    // Buffers whose changes the user chose to discard when asked at a quit (by buffer id).
    std::set<core::BufferId> quit_discarded_buffers;
    bool quit_after_save = false;
    QuestionGuard question_guard;  // the question last drawn, and whether keys wait for it
};

// How the editor is drawn: switches, what the last turn measured and the caches kept between
// turns (everything drawn is drawn afresh).
struct ViewState {
    // Values recomputed every turn
    core::Rect focused_pane_rect;
    bool header_row = false;
    RunLoopClockTime turn_time{};  // taken before the turn's input is handled
    bool frame_presented = false;   // the first frame is out
    std::optional<TooltipFloatGeometry> tooltip_float_geometry;
    std::uint64_t spinner_tick = 0;
    RunLoopClockTime next_spinner_tick{};

    // View state and view switches (the switches keep their toggled value until exit)
    ViewRequest view_request = ViewRequest::None;
    bool soft_wrap = true;
    bool cursor_line_highlight = true;
    bool inlay_hints_enabled = false;
    bool diagnostic_tooltips = true;
    CursorTooltip tooltip;  // the documentation and diagnostics float at the cursor
    std::vector<ByteRange> search_matches;            // of the last search, in the focused buffer
    std::vector<PreviewLine> substitute_preview_lines;  // while a ':s' command is typed
    std::optional<YankHighlight> yank_highlight;
    std::optional<StatusTooltip> status_tooltip;  // set by a copying click on the status line
    bool view_detached_by_mouse = false;  // the mouse moved the view away from the cursor
    ScrollbarState scrollbar;  // the thumb drag (ScrollbarDrag) and each window's row counts behind it
    std::optional<DividerDrag> divider_drag;
    WheelColumnMemory wheel_memory;
    MarkdownRenderState markdown_rendered;
    SyntaxOverrideMap syntax_overrides;  // file name → language

    // Render caches
    core::HighlightCaches highlight_caches;  // configurations by language, recent visible spans
    std::map<core::WindowId, ProjectionCache> pane_render_caches;  // by window id
    TableGeometryCache table_geometry;
    core::SyntaxOutlineCache outline_cache;  // the focused buffer's, refreshed once a turn
    // What the last frame's header row was drawn from: none when it drew none.
    std::optional<core::DrawnBreadcrumbs> drawn_header_row;
    std::optional<DrawnStatusRow> drawn_status_row;  // the last frame's status row, as drawn
    tui::Frame frame_cells;  // the cells of the last frame drawn, drawn over by the next
    FrameKeep frame_keep;    // whether the next turn composes a frame
};

// The services and workers the editor talks to, the saves in flight, and where the run is.
struct ServiceState {
    // Signalled by the workers' channels so the loop's wait ends when a result arrives; none when
    // the eventfd could not be made, and the poll timeout alone bounds the delay.
    std::shared_ptr<platform::Wakeup> wakeup;
    std::unique_ptr<ExternalChangeWatcher> external_changes;
    std::unique_ptr<ClipboardAccess> clipboard;  // the system clipboard; tests inject their own
    DefinitionJumpStack jump_stack;
    std::optional<PendingDefinition> pending_definition;  // a definition asked for, not answered yet
    std::optional<LanguageServers> lsp;
    std::optional<DebuggerState> debugger;
    std::optional<DebugStopLocation> last_followed_stop;
    ManagedInstalls managed_installs;
    CopilotLaunch copilot_launch;  // how `:copilot` starts the client
    std::optional<CopilotClient> copilot;
    // The prompt providers, both built at set-up; `settings.ai_provider` chooses which one the
    // grammar and clarity actions use (`configured_ai_provider`).
    std::unique_ptr<core::AiPromptProvider> copilot_cli;
    std::unique_ptr<claude::ClaudeProvider> claude;
    // The one store or removal of the Claude key in flight (`:claude login`, `:claude logout`).
    std::optional<platform::Receiver<claude::ClaudeCredentialOutcome>> claude_credential;
    AiTextActionState ai_text_action;
    std::optional<formatting::FormatterExecutor> formatter;
    std::unique_ptr<SpellChecker> spell;
    GitGutterState git_gutter;
    CompanionPanes* companion_panes = nullptr;  // the terminal's when null; tests record requests

    // Saves, keyed by buffer id
    std::map<core::BufferId, PendingWrite> pending_writes;
    std::deque<FailedCloseSave> failed_close_saves;
    std::vector<SaveFailure> save_failures;

    // Workspace and remembered state
    std::filesystem::path launch_directory;
    std::filesystem::path start_directory;
    bool started_on_directory = false;
    std::filesystem::path root;
    // `root` as scope keys compare it, with the root it was made from: resolving its links reads
    // the file system, and every turn asks.
    mutable std::optional<std::pair<std::filesystem::path, std::filesystem::path>> root_scope_key;
    std::optional<std::filesystem::path> state_dir;
    std::string config_dump_text;
    RememberedState remembered;  // last positions, UI state, syntax overrides, catalog
    // The workspace workers, each present while it has not reported; at most one runs.
    std::optional<platform::Receiver<WorkspaceSwitchOutcome>> switch_worker;
    std::optional<platform::Receiver<WorkspaceCatalogOutcome>> catalog_worker;
};

// Input produced by the editor itself for the next steps of the turn.
struct PendingInput {
    std::deque<SyntheticInput> synthetic_input;
    std::uint64_t synthetic_sequence = 0;
    std::optional<std::u32string> pending_text;
    // The second of two keys the terminal ran together (Esc and the key after it), read as the
    // next turn's input before anything else.
    std::optional<tui::KeyEvent> held_key;
    std::optional<SaveRequest> save_request;
};

// The whole record, owned by the run loop's own files. Everything else takes the part it needs;
// the parts are bases so that a function taking one is called with the record as it stands.
struct RunLoopState : EditorState, QuestionQueue, ViewState, ServiceState, PendingInput {
    // Full-screen surfaces and overlays (each absent while closed) and what they remember
    SurfaceStates surfaces;

    // Tests point this at a list to see which drain steps ran, in order.
    std::vector<std::string_view>* drain_trace = nullptr;
};

}  // namespace nembra::app
