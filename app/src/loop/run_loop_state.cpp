// The parts' constructors and destructors, here where every type they hold by handle is whole,
// and the parts of the record as `with_parts` finds them.

#include "app/src/loop/run_loop_state.hpp"

#include "app/src/editor/ai_text_state.hpp"
#include "app/src/editor/command_history.hpp"
#include "app/src/editor/command_line.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/keys/keymap.hpp"

#include "app/src/ai/claude_provider.hpp"
#include "app/src/clipboard/clipboard.hpp"
#include "app/src/config/formatters.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/debugger/debug_panel.hpp"
#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/debugger/process_picker.hpp"
#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/change_record.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/completion_state.hpp"
#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/jump.hpp"
#include "app/src/editor/question_guard.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/explorer/explorer_memory.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/explorer/git_tab.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/health/health_screen.hpp"
#include "app/src/installs/install_dialog.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/logs/logs_screen.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/outline/outline_state.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/src/picker/file_picker_state.hpp"
#include "app/src/picker/live_grep.hpp"
#include "app/src/picker/live_grep_state.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/status_line.hpp"
#include "app/src/workspaces/workspace_workers.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/outline_cache.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {

// Defaulted here and not in the class, because destroying a part needs the full type of whatever
// its handles own. The constructors need it as well: when a later member throws, they destroy the
// members already built. An include above that looks unused may be the one that completes such a
// type, and a new handle member needs its type's header here.
EditorState::EditorState() = default;
// When the record is destroyed, `surfaces` goes first, then PendingInput, ServiceState, ViewState,
// QuestionQueue and last EditorState, the reverse of the order of construction. So the buffers are
// still there while the services go; reordering the bases of RunLoopState would change that.
EditorState::~EditorState() = default;
QuestionQueue::QuestionQueue() = default;
QuestionQueue::~QuestionQueue() = default;
ViewState::ViewState() = default;
ViewState::~ViewState() = default;
ServiceState::ServiceState() = default;
ServiceState::~ServiceState() = default;
PendingInput::PendingInput() = default;
PendingInput::~PendingInput() = default;
SurfaceStates::SurfaceStates() = default;
SurfaceStates::~SurfaceStates() = default;

namespace state_parts_detail {

// The second argument is a tag: its type picks the overload and its value is not read, so a null
// pointer of the part's type is enough. The record converts to its base class without a copy, so a
// write through the result reaches the live state. A further part needs an overload of its own
// here.
EditorState& part(RunLoopState& state, EditorState*) { return state; }
QuestionQueue& part(RunLoopState& state, QuestionQueue*) { return state; }
ViewState& part(RunLoopState& state, ViewState*) { return state; }
ServiceState& part(RunLoopState& state, ServiceState*) { return state; }
PendingInput& part(RunLoopState& state, PendingInput*) { return state; }
// SurfaceStates is a member of the record and not a base, so it has to be named; returning `state`
// as the overloads above do would not compile.
SurfaceStates& part(RunLoopState& state, SurfaceStates*) { return state.surfaces; }

}  // namespace state_parts_detail

}  // namespace nembra::app
