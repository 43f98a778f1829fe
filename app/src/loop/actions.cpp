#include "app/src/loop/actions.hpp"

#include <array>
#include <utility>

#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/loop/ex_commands.hpp"
#include "app/src/loop/loop_handler.hpp"
#include "app/src/loop/state_parts.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/windows/window_panes.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;
using Handler = LoopHandler<void, ActionCall&>;

namespace debug_handlers {

// The debugger's key actions as the commands they stand for.
DebugCommand debug_command_of(ActionKind kind) {
    using debug_command::Control;
    switch (kind) {
        case K::DebugOpen: return debug_command::Open{};
        case K::DebugToggleBreakpoint: return debug_command::Breakpoint{};
        case K::DebugContinue: return Control{DebugControl::Continue};
        case K::DebugPause: return Control{DebugControl::Pause};
        case K::DebugNext: return Control{DebugControl::Next};
        case K::DebugStepIn: return Control{DebugControl::StepIn};
        case K::DebugStepOut: return Control{DebugControl::StepOut};
        case K::DebugRestart: return Control{DebugControl::Restart};
        default: return Control{DebugControl::Disconnect};
    }
}
void debug(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
           ActionCall& call) {
    run_debug_key_action(surfaces, editor, questions, services, debug_command_of(call.action.kind),
                         action_description(call.action, editor.aliases));
}

}  // namespace debug_handlers

// Scrolling by pages and the tooltip at the cursor.
namespace view_handlers {

// Page scrolling, by visual rows with soft wrap: without it the top line moves by at most `rows`,
// stopping at the first and last line, and the cursor moves by the lines actually scrolled.
void scroll_page(EditorState& editor, ViewState& view, const ServiceState& services, ActionCall& call) {
    const K kind = call.action.kind;
    const bool down = kind == K::ScrollPageDown || kind == K::ScrollHalfPageDown;
    const bool half = kind == K::ScrollHalfPageDown || kind == K::ScrollHalfPageUp;
    const std::uint64_t rows = half ? std::max<std::uint64_t>(1, page_height(view) / 2) : page_height(view);
    core::Window& window = focused_window(editor);
    scroll_window_by_lines(window, window_pane_context(editor, view, services, window, view.focused_pane_rect), down,
                           rows);
}

void toggle_diagnostic_tooltips(const EditorState& editor, QuestionQueue& questions, ViewState& view,
                                ActionCall& call) {
    close_tooltip_for_key(editor, view, false);
    action_handlers::toggle_diagnostic_tooltips(questions, view, call);
}

void show_hover(const EditorState& editor, ViewState& view, ServiceState& services, ActionCall&) {
    show_hover_tooltip(editor, view, services);
}

}  // namespace view_handlers

namespace format_handlers {

void format(EditorState& editor, QuestionQueue& questions, ServiceState& services, ActionCall& call) {
    core::Window& window = focused_window(editor);
    core::Buffer& buffer = *buffer_shown(editor, window);
    switch (call.action.kind) {
        case K::ToggleFormatOnSave:
            run_format_command(editor, questions, services, format_command::ToggleFormatOnSave{});
            break;
        case K::FormatBuffer:
            run_format_command(editor, questions, services,
                               format_command::Format{format_scope::WholeBuffer{}, buffer.id()});
            break;
        default: {  // FormatCurrentLine
            auto scope = build_current_line_format_request(buffer, core::cursor_line_col(window.cursor, buffer).line);
            if (scope)
                run_format_command(editor, questions, services, format_command::Format{std::move(*scope), buffer.id()});
            else
                questions.status_message = "Could not format line: " + scope.error().text;
            break;
        }
    }
}

}  // namespace format_handlers

// The handlers whose actions still reach functions that take the whole record.
namespace record_handlers {

void alias(RunLoopState& state, ActionCall& call) { call.result.quit = run_alias_action(state, call.action.alias_index); }
void quit_window(RunLoopState& state, ActionCall& call) {
    call.result.quit = execute_command_line(state, "q") == LoopControl::Quit;
}

}  // namespace record_handlers

namespace h = action_handlers;
namespace r = record_handlers;

struct ActionHandlerRow {
    ActionKind kind;
    Handler handler;
};

constexpr ActionHandlerRow kRows[] = {
    {K::Undo, with_parts<h::undo_redo>},
    {K::Redo, with_parts<h::undo_redo>},
    {K::IndentLines, with_parts<h::indent_lines>},
    {K::OutdentLines, with_parts<h::indent_lines>},
    {K::DeleteCharForward, with_parts<h::register_edit>},
    {K::DeleteCharBackward, with_parts<h::register_edit>},
    {K::DeleteToLineEnd, with_parts<h::register_edit>},
    {K::ChangeToLineEnd, with_parts<h::register_edit>},
    {K::YankLine, with_parts<h::register_edit>},
    {K::ChangeLine, with_parts<h::register_edit>},
    {K::SubstituteChar, with_parts<h::register_edit>},
    {K::JoinLines, with_parts<h::join_or_toggle_case>},
    {K::ToggleCase, with_parts<h::join_or_toggle_case>},
    {K::RepeatLastChange, with_parts<h::repeat_last_change>},
    {K::ToggleLineEnding, with_parts<h::toggle_line_ending>},
    {K::EnterInsert, with_parts<h::insert_entry>},
    {K::EnterInsertAtFirstNonBlank, with_parts<h::insert_entry>},
    {K::AppendAfterCursor, with_parts<h::insert_entry>},
    {K::AppendAtLineEnd, with_parts<h::insert_entry>},
    {K::OpenLineBelow, with_parts<h::insert_entry>},
    {K::OpenLineAbove, with_parts<h::insert_entry>},
    {K::EnterVisual, with_parts<h::visual_entry>},
    {K::EnterVisualLine, with_parts<h::visual_entry>},
    {K::EnterVisualBlock, with_parts<h::visual_entry>},
    {K::ReselectVisual, with_parts<h::reselect_visual>},
    {K::OpenExCommand, with_parts<h::open_command_prompt>},
    {K::SearchForward, with_parts<h::open_command_prompt>},
    {K::SearchBackward, with_parts<h::open_command_prompt>},
    {K::ToggleLineNumberMode, with_parts<h::toggle_line_number_mode>},
    {K::ScrollPageDown, with_parts<view_handlers::scroll_page>},
    {K::ScrollPageUp, with_parts<view_handlers::scroll_page>},
    {K::ScrollHalfPageDown, with_parts<view_handlers::scroll_page>},
    {K::ScrollHalfPageUp, with_parts<view_handlers::scroll_page>},
    {K::CursorToWindowTop, with_parts<h::cursor_to_window_line>},
    {K::CursorToWindowMiddle, with_parts<h::cursor_to_window_line>},
    {K::CursorToWindowBottom, with_parts<h::cursor_to_window_line>},
    {K::CenterCursor, with_parts<h::center_cursor>},
    {K::RepeatSearch, with_parts<h::search_repeat>},
    {K::RepeatSearchReverse, with_parts<h::search_repeat>},
    {K::SearchWordForward, with_parts<h::search_repeat>},
    {K::SearchWordBackward, with_parts<h::search_repeat>},
    {K::ReturnFromDefinition, with_parts<h::return_from_definition_jump>},
    {K::NextBuffer, with_parts<h::cycle_buffer>},
    {K::PreviousBuffer, with_parts<h::cycle_buffer>},
    {K::ToggleLineWrap, with_parts<h::toggle_line_wrap>},
    {K::ToggleMarkdownRenderer, with_parts<h::toggle_markdown_renderer>},
    {K::ToggleCursorLine, with_parts<h::toggle_cursor_line>},
    {K::ToggleStripTrailingWhitespace, with_parts<h::toggle_strip_trailing_whitespace>},
    {K::ToggleDiagnosticTooltips, with_parts<view_handlers::toggle_diagnostic_tooltips>},
    {K::ToggleInlayHints, with_parts<h::toggle_inlay_hints>},
    {K::OpenGitHunks, with_parts<h::open_git_hunks>},
    {K::OpenBufferPicker, with_parts<h::open_file_picker>},
    {K::OpenFilePicker, with_parts<h::open_file_picker>},
    {K::OpenRecentFiles, with_parts<h::open_file_picker>},
    {K::OpenDocumentOutline, with_parts<h::open_document_outline>},
    {K::OpenLogs, with_parts<h::open_logs>},
    {K::OpenLiveGrep, with_parts<h::open_live_grep>},
    {K::OpenSpellingReview, with_parts<h::open_spelling_review>},
    {K::OpenCommandPalette, with_parts<h::open_palette>},
    {K::OpenKeybindingPicker, with_parts<h::open_palette>},
    {K::OpenExplorer, with_parts<h::open_explorer>},
    {K::GotoDefinition, with_parts<h::goto_definition>},
    {K::ShowHover, with_parts<view_handlers::show_hover>},
    {K::OpenDiagnostics, with_parts<h::open_diagnostics>},
    {K::OpenHealthLspStatus, with_parts<h::open_health_lsp_status>},
    {K::NextDiagnostic, with_parts<h::step_diagnostic>},
    {K::PreviousDiagnostic, with_parts<h::step_diagnostic>},
    {K::ToggleFormatOnSave, with_parts<format_handlers::format>},
    {K::FormatBuffer, with_parts<format_handlers::format>},
    {K::FormatCurrentLine, with_parts<format_handlers::format>},
    {K::DebugOpen, with_parts<debug_handlers::debug>},
    {K::DebugToggleBreakpoint, with_parts<debug_handlers::debug>},
    {K::DebugContinue, with_parts<debug_handlers::debug>},
    {K::DebugPause, with_parts<debug_handlers::debug>},
    {K::DebugNext, with_parts<debug_handlers::debug>},
    {K::DebugStepIn, with_parts<debug_handlers::debug>},
    {K::DebugStepOut, with_parts<debug_handlers::debug>},
    {K::DebugRestart, with_parts<debug_handlers::debug>},
    {K::DebugStop, with_parts<debug_handlers::debug>},
    {K::Alias, r::alias},
    {K::QuitWindow, r::quit_window},
};

// The handler of each kind, by the kind's value; null for the kinds without a row.
constexpr auto kHandlers = [] {
    std::array<Handler, kActionKindCount> handlers{};
    for (const ActionHandlerRow& row : kRows) handlers[static_cast<std::size_t>(row.kind)] = row.handler;
    return handlers;
}();

core::RegisterName register_name(const std::optional<RegisterChoice>& reg) {
    return reg ? core::RegisterName(reg->name) : core::RegisterName();
}

}  // namespace

NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count) {
    return apply_normal_action(state, action, count, std::nullopt);
}

NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, NormalPendingState& pending) {
    switch (action.kind) {
        case K::RepeatSearch:
        case K::RepeatSearchReverse:
        case K::SearchWordForward:
        case K::SearchWordBackward: return apply_normal_action(state, action, std::nullopt);
        case K::CursorToWindowTop:
        case K::CursorToWindowBottom: {
            const auto count = take_effective_count(pending);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count);
        }
        default: {
            const auto count = std::exchange(pending.count, std::nullopt);
            const auto reg = std::exchange(pending.selected_register, std::nullopt);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count, reg);
        }
    }
}

NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count,
                                       std::optional<RegisterChoice> reg) {
    NormalActionResult result;
    const Handler handler = kHandlers[static_cast<std::size_t>(action.kind)];
    const core::Window* window = focused_window_of(state);
    if (handler == nullptr || window == nullptr || buffer_shown(state, *window) == nullptr) {
        result.handled = false;
        return result;
    }
    ActionCall call{action, count, register_name(reg), reg && reg->append, result};
    handler(state, call);
    return result;
}

}  // namespace nembra::app
