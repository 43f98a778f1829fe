/*
 * Ties each normal mode action to its name, default keys and handler in one compile-time table,
 * and runs actions through it. The table is checked while compiling, then flattened into an array
 * indexed by action kind, so a dispatch is a single lookup. Callers holding pending key state
 * enter through the overload that works out the count and register from it; the others pass a
 * count, or both values, directly. All end in the four-argument overload, which refuses kinds
 * without a handler and states without a focused buffer, and otherwise returns the result the
 * handler filled in.
 */
#include "app/src/loop/actions.hpp"

#include <array>
#include <utility>

#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/loop/ex_executor.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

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
        // DebugStop lands here, the one kind the table sends to `debug` that has no case of its
        // own. A new debugger kind added without a case would therefore disconnect instead of
        // failing to compile.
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
    // The four scroll kinds share this handler, so the kind is split into two independent choices,
    // direction and distance. ScrollHalfPageUp gives `down` false and `half` true; ScrollPageUp
    // gives false for both.
    const K kind = call.action.kind;
    const bool down = kind == K::ScrollPageDown || kind == K::ScrollHalfPageDown;
    const bool half = kind == K::ScrollHalfPageDown || kind == K::ScrollHalfPageUp;
    // Integer halving would turn a page of one row into zero and the key would do nothing, so half
    // a page is at least one row: a height of 25 gives 12, a height of 1 gives 1. A full page
    // takes the height as it is.
    const std::uint64_t rows = half ? std::max<std::uint64_t>(1, page_height(view) / 2) : page_height(view);
    core::Window& window = focused_window(editor);
    scroll_window_by_lines(window, window_pane_context(editor, view, services, window, view.focused_pane_rect), down,
                           rows);
}

void toggle_diagnostic_tooltips(const EditorState& editor, QuestionQueue& questions, ViewState& view,
                                ActionCall& call) {
    // An open tooltip is dealt with before the setting changes; the toggle itself is left to the
    // function of the same name in `action_handlers`.
    close_tooltip_for_key(editor, view, false);
    // The namespace is needed: the unqualified name would find this function itself, whose
    // parameters differ.
    action_handlers::toggle_diagnostic_tooltips(questions, view, call);
}

// The call is left unnamed because nothing in it is used: a count or register given with the key
// has no effect here.
void show_hover(const EditorState& editor, ViewState& view, ServiceState& services, ActionCall&) {
    show_hover_tooltip(editor, view, services);
}

}  // namespace view_handlers

namespace format_handlers {

// Serves three kinds. The buffer pointer is dereferenced without a test because
// `apply_normal_action` calls a handler only after it has found a focused window that shows a
// buffer; any other caller would have to make the same check first.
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
            // The cursor is converted to a line of this buffer, and building the request for that
            // line can fail; then no command is run and the reason goes to the status message. On
            // success the scope is moved into the command, so it must not be read afterwards.
            auto scope = build_current_line_format_request(buffer, core::cursor_line_col(window.cursor, buffer).line.value());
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

// The index comes from the action being run, not from the table, whose single alias row holds
// index 0 for the whole kind. Both handlers here already take the whole state and the call, so
// their rows name them without `with_parts`.
void alias(RunLoopState& state, ActionCall& call) { call.result.quit = run_alias_action(state, call.action.alias_index); }
void quit_window(RunLoopState& state, ActionCall& call) {
    // Runs the command line `q` and follows its answer: `quit` is true only when that returns
    // `LoopControl::Quit`.
    call.result.quit = execute_command_line(state, "q") == LoopControl::Quit;
}

}  // namespace record_handlers

namespace h = action_handlers;
namespace r = record_handlers;

using Cat = KeybindingCategory;
using M = MotionKind;

// Shortens the motion rows. `big` tells apart two rows of the same motion: `w` is WordForward with
// it false and `W` is WordForward with it true.
constexpr Action motion(M k, bool big = false) { return Action::move(Motion::of(k, big)); }
// For actions that the kind alone describes completely. Each such row must carry a description,
// which `rows_cover_every_kind_once` enforces.
constexpr Action plain(ActionKind k) { return Action::plain(k); }

// One row per action: the configuration names first, in their fixed order; then the actions
// only the defaults bind; then the alias kind, whose index each binding carries itself. Payload
// kinds build their descriptions from the payload, so their rows carry none.
constexpr ActionRow kRows[] = {
    {motion(M::Left), "motion.left", "", Cat::Motion, {"h", "<Left>"}, nullptr},
    {motion(M::Right), "motion.right", "", Cat::Motion, {"l", "<Right>"}, nullptr},
    {motion(M::Down), "motion.down", "", Cat::Motion, {"j", "<Down>"}, nullptr},
    {motion(M::Up), "motion.up", "", Cat::Motion, {"k", "<Up>"}, nullptr},
    {motion(M::WordForward), "motion.word_forward", "", Cat::Motion, {"w"}, nullptr},
    {motion(M::WordForward, true), "motion.word_forward_big", "", Cat::Motion, {"W"}, nullptr},
    {motion(M::WordBackward), "motion.word_backward", "", Cat::Motion, {"b"}, nullptr},
    {motion(M::WordBackward, true), "motion.word_backward_big", "", Cat::Motion, {"B"}, nullptr},
    {motion(M::WordEnd), "motion.word_end", "", Cat::Motion, {"e"}, nullptr},
    {motion(M::WordEnd, true), "motion.word_end_big", "", Cat::Motion, {"E"}, nullptr},
    {motion(M::LineStart), "motion.line_start", "", Cat::Motion, {"0", "<Home>"}, nullptr},
    {motion(M::FirstNonBlank), "motion.first_non_blank", "", Cat::Motion, {"^"}, nullptr},
    {motion(M::LineEnd), "motion.line_end", "", Cat::Motion, {"$", "<End>"}, nullptr},
    {motion(M::FirstLine), "motion.first_line", "", Cat::Motion, {"gg"}, nullptr},
    {motion(M::LastLine), "motion.last_line", "", Cat::Motion, {"G"}, nullptr},
    {Action::operate(Operator::Delete), "operator.delete", "", Cat::Operator, {"d"}, nullptr},
    {Action::operate(Operator::Change), "operator.change", "", Cat::Operator, {"c"}, nullptr},
    {Action::operate(Operator::Yank), "operator.yank", "", Cat::Operator, {"y"}, nullptr},
    {Action::operate(Operator::Reindent), "operator.reindent", "", Cat::Operator, {"="}, nullptr},
    {plain(K::SelectRegister), "select_register", "Select register", Cat::Editing, {"\""}, nullptr},
    {plain(K::PasteAfter), "paste_after", "Paste after cursor", Cat::Editing, {"p"}, nullptr},
    {plain(K::PasteBefore), "paste_before", "Paste before cursor", Cat::Editing, {"P"}, nullptr},
    {plain(K::ClipboardPasteAfter), "clipboard_paste_after", "Paste system clipboard after cursor", Cat::Editing, {},
     nullptr},
    {plain(K::ClipboardPasteBefore), "clipboard_paste_before", "Paste system clipboard before cursor", Cat::Editing, {},
     nullptr},
    {plain(K::Undo), "undo", "Undo", Cat::Editing, {"u"}, with_parts<h::undo_redo>},
    {plain(K::Redo), "redo", "Redo", Cat::Editing, {"<C-r>"}, with_parts<h::undo_redo>},
    {plain(K::IndentLines), "indent_lines", "Indent lines", Cat::Editing, {">>"}, with_parts<h::indent_lines>},
    {plain(K::OutdentLines), "outdent_lines", "Outdent lines", Cat::Editing, {"<lt><lt>"}, with_parts<h::indent_lines>},
    {plain(K::ToggleLineNumberMode), "toggle_line_number_mode", "Toggle line number mode", Cat::View, {"<Space>tn"},
     with_parts<h::toggle_line_number_mode>},
    {plain(K::ToggleMarkdownRenderer), "toggle_markdown_renderer", "Toggle Markdown Renderer", Cat::View, {"<Space>tm"},
     with_parts<h::toggle_markdown_renderer>},
    {plain(K::ToggleDiagnosticTooltips), "toggle_diagnostic_tooltips", "Toggle automatic diagnostic tooltips", Cat::View, {"<Space>th"},
     with_parts<view_handlers::toggle_diagnostic_tooltips>},
    {plain(K::ToggleInlayHints), "toggle_inlay_hints", "Toggle LSP inlay hints", Cat::View, {"<Space>ti"},
     with_parts<h::toggle_inlay_hints>},
    {plain(K::FormatBuffer), "format_buffer", "Format buffer", Cat::Editing, {"<Space>ff"},
     with_parts<format_handlers::format>},
    {plain(K::FormatCurrentLine), "format_line", "Format current line", Cat::Editing, {"<Space>fl"},
     with_parts<format_handlers::format>},
    {plain(K::ToggleFormatOnSave), "toggle_format_on_save", "Toggle format on save", Cat::Editing, {"<Space>tf"},
     with_parts<format_handlers::format>},
    {plain(K::ToggleLineEnding), "toggle_line_ending", "Toggle line endings (LF/CRLF)", Cat::Editing, {"<Space>te"},
     with_parts<h::toggle_line_ending>},
    {plain(K::DebugOpen), "debug.open", "Open Debug workspace", Cat::Debug, {"<Space>Do", "<F12>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugToggleBreakpoint), "debug.toggle_breakpoint", "Toggle debug breakpoint", Cat::Debug, {"<Space>Db", "<F9>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugContinue), "debug.continue", "Debug: continue", Cat::Debug, {"<Space>Dc", "<F5>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugPause), "debug.pause", "Debug: pause", Cat::Debug, {"<Space>Dp"}, with_parts<debug_handlers::debug>},
    {plain(K::DebugNext), "debug.next", "Debug: step over", Cat::Debug, {"<Space>Dn", "<F10>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugStepIn), "debug.step_in", "Debug: step in", Cat::Debug, {"<Space>Di", "<F11>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugStepOut), "debug.step_out", "Debug: step out", Cat::Debug, {"<Space>DO", "<S-F11>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugRestart), "debug.restart", "Debug: restart", Cat::Debug, {"<Space>Dr", "<C-S-F5>"},
     with_parts<debug_handlers::debug>},
    {plain(K::DebugStop), "debug.stop", "Debug: stop", Cat::Debug, {"<Space>Dx", "<S-F5>"},
     with_parts<debug_handlers::debug>},
    {Action::resize(Direction::Left), "window.resize_left", "", Cat::Window, {"<C-H>"}, nullptr},
    {Action::resize(Direction::Down), "window.resize_down", "", Cat::Window, {"<C-J>"}, nullptr},
    {Action::resize(Direction::Up), "window.resize_up", "", Cat::Window, {"<C-K>"}, nullptr},
    {Action::resize(Direction::Right), "window.resize_right", "", Cat::Window, {"<C-L>"}, nullptr},
    {Action::adjust(WindowDimension::Width, false), "window.decrease_width", "", Cat::Window, {"<C-w><lt>"}, nullptr},
    {Action::adjust(WindowDimension::Width, true), "window.increase_width", "", Cat::Window, {"<C-w>>"}, nullptr},
    {Action::adjust(WindowDimension::Height, false), "window.decrease_height", "", Cat::Window, {"<C-w>-"}, nullptr},
    {Action::adjust(WindowDimension::Height, true), "window.increase_height", "", Cat::Window, {"<C-w>+"}, nullptr},
    {plain(K::ScrollPageDown), "page_down", "Page down", Cat::Motion, {"<PageDown>", "<C-f>"},
     with_parts<view_handlers::scroll_page>},
    {plain(K::ScrollPageUp), "page_up", "Page up", Cat::Motion, {"<PageUp>", "<C-b>"},
     with_parts<view_handlers::scroll_page>},
    {plain(K::CenterCursor), "center_cursor", "Center cursor in window", Cat::Motion, {"zz"},
     with_parts<h::center_cursor>},
    {plain(K::EnterInsert), "enter_insert", "Enter insert mode", Cat::Mode, {"i"}, with_parts<h::insert_entry>},
    {plain(K::EnterInsertAtFirstNonBlank), "enter_insert_at_first_non_blank", "Enter insert mode at first non-blank", Cat::Mode, {"I"},
     with_parts<h::insert_entry>},
    {plain(K::AppendAfterCursor), "append_after_cursor", "Append after cursor", Cat::Mode, {"a"},
     with_parts<h::insert_entry>},
    {plain(K::AppendAtLineEnd), "append_at_line_end", "Append at end of line", Cat::Mode, {"A"},
     with_parts<h::insert_entry>},
    {plain(K::OpenLineBelow), "open_line_below", "Open line below", Cat::Mode, {"o"}, with_parts<h::insert_entry>},
    {plain(K::OpenLineAbove), "open_line_above", "Open line above", Cat::Mode, {"O"}, with_parts<h::insert_entry>},
    {plain(K::EnterVisual), "enter_visual", "Enter visual mode", Cat::Mode, {"v"}, with_parts<h::visual_entry>},
    {plain(K::EnterVisualLine), "enter_visual_line", "Enter visual line mode", Cat::Mode, {"V"},
     with_parts<h::visual_entry>},
    {plain(K::EnterVisualBlock), "enter_visual_block", "Enter visual block mode", Cat::Mode, {"<C-v>"},
     with_parts<h::visual_entry>},
    {plain(K::ReselectVisual), "reselect_visual", "Reselect last visual selection", Cat::Mode, {"gv"},
     with_parts<h::reselect_visual>},
    {plain(K::OpenExCommand), "open_ex_command", "Open command line", Cat::Mode, {":"},
     with_parts<h::open_command_prompt>},
    {plain(K::OpenGitHunks), "open_git_hunks", "Open Git hunk view", Cat::Git, {"<Space>h"},
     with_parts<h::open_git_hunks>},
    {plain(K::OpenDocumentOutline), "open_document_outline", "Open document outline", Cat::Lsp, {"<Space>o"},
     with_parts<h::open_document_outline>},
    {plain(K::SearchForward), "search_forward", "Search forward", Cat::Search, {"/"},
     with_parts<h::open_command_prompt>},
    {plain(K::SearchBackward), "search_backward", "Search backward", Cat::Search, {"?"},
     with_parts<h::open_command_prompt>},
    {plain(K::RepeatSearch), "repeat_search", "Repeat last search", Cat::Search, {"n"}, with_parts<h::search_repeat>},
    {plain(K::RepeatSearchReverse), "repeat_search_reverse", "Repeat last search (reversed)", Cat::Search, {"N"},
     with_parts<h::search_repeat>},
    {plain(K::ScrollHalfPageDown), "", "Half page down", Cat::Motion, {"<C-d>"},
     with_parts<view_handlers::scroll_page>},
    {plain(K::ScrollHalfPageUp), "", "Half page up", Cat::Motion, {"<C-u>"}, with_parts<view_handlers::scroll_page>},
    {plain(K::CursorToWindowTop), "", "To top of window", Cat::Motion, {"H"}, with_parts<h::cursor_to_window_line>},
    {plain(K::CursorToWindowMiddle), "", "To middle of window", Cat::Motion, {"M"},
     with_parts<h::cursor_to_window_line>},
    {plain(K::CursorToWindowBottom), "", "To bottom of window", Cat::Motion, {"L"},
     with_parts<h::cursor_to_window_line>},
    {plain(K::OpenExplorer), "", "Open file explorer", Cat::Explorer, {"-", "<Space>e"}, with_parts<h::open_explorer>},
    {plain(K::ShowHover), "", "Show hover documentation", Cat::Lsp, {"K"}, with_parts<view_handlers::show_hover>},
    {plain(K::GotoDefinition), "", "Go to definition", Cat::Lsp, {"gd"}, with_parts<h::goto_definition>},
    {plain(K::ReturnFromDefinition), "", "Return from definition", Cat::Lsp, {"gb"},
     with_parts<h::return_from_definition_jump>},
    {plain(K::OpenCommandPalette), "", "Open command palette", Cat::Picker, {"<Space>p"}, with_parts<h::open_palette>},
    {plain(K::OpenBufferPicker), "", "Open file picker on Buffer tab", Cat::Picker, {"<Space>b"},
     with_parts<h::open_file_picker>},
    {plain(K::OpenKeybindingPicker), "", "Open keybinding picker", Cat::Picker, {"<Space>k"},
     with_parts<h::open_palette>},
    {plain(K::OpenFilePicker), "", "Open file picker", Cat::Picker, {"<Space>sf"}, with_parts<h::open_file_picker>},
    {plain(K::OpenLiveGrep), "", "Live grep", Cat::Picker, {"<Space>g"}, with_parts<h::open_live_grep>},
    {plain(K::OpenHealthLspStatus), "", "Open Health at LSP status", Cat::Lsp, {"<Space>l"},
     with_parts<h::open_health_lsp_status>},
    {plain(K::OpenLogs), "", "Open logs screen", Cat::Logs, {"<Space>m"}, with_parts<h::open_logs>},
    {plain(K::OpenRecentFiles), "", "Open recent files", Cat::Picker, {"<Space>r"}, with_parts<h::open_file_picker>},
    {plain(K::RepeatFindChar), "", "Repeat last find/till char", Cat::Search, {";"}, nullptr},
    {plain(K::RepeatFindCharReverse), "", "Repeat last find/till char (reversed)", Cat::Search, {","}, nullptr},
    {plain(K::SearchWordForward), "", "Search word under cursor forward", Cat::Search, {"*"},
     with_parts<h::search_repeat>},
    {plain(K::SearchWordBackward), "", "Search word under cursor backward", Cat::Search, {"#"},
     with_parts<h::search_repeat>},
    {plain(K::NextBuffer), "", "Next buffer", Cat::Window, {"<Tab>"}, with_parts<h::cycle_buffer>},
    {plain(K::PreviousBuffer), "", "Previous buffer", Cat::Window, {"<S-Tab>"}, with_parts<h::cycle_buffer>},
    {plain(K::DeleteCharForward), "", "Delete char forward", Cat::Editing, {"x"}, with_parts<h::register_edit>},
    {plain(K::DeleteCharBackward), "", "Delete char backward", Cat::Editing, {"X"}, with_parts<h::register_edit>},
    {plain(K::ReplaceChar), "", "Replace char", Cat::Editing, {"r"}, nullptr},
    {plain(K::DeleteToLineEnd), "", "Delete to end of line", Cat::Editing, {"D"}, with_parts<h::register_edit>},
    {plain(K::ChangeToLineEnd), "", "Change to end of line", Cat::Editing, {"C"}, with_parts<h::register_edit>},
    {plain(K::YankLine), "", "Yank line", Cat::Editing, {"Y"}, with_parts<h::register_edit>},
    {plain(K::ChangeLine), "", "Change line", Cat::Editing, {"S"}, with_parts<h::register_edit>},
    {plain(K::SubstituteChar), "", "Substitute char", Cat::Editing, {"s"}, with_parts<h::register_edit>},
    {plain(K::JoinLines), "", "Join lines", Cat::Editing, {"J"}, with_parts<h::join_or_toggle_case>},
    {plain(K::ToggleCase), "", "Toggle case", Cat::Editing, {"~"}, with_parts<h::join_or_toggle_case>},
    {plain(K::ToggleLineWrap), "", "Toggle line wrap", Cat::View, {"<Space>tw"}, with_parts<h::toggle_line_wrap>},
    {plain(K::RepeatLastChange), "", "Repeat last change", Cat::Editing, {"."}, with_parts<h::repeat_last_change>},
    {plain(K::OpenDiagnostics), "", "Open diagnostics list", Cat::Diagnostics, {"<Space>d"},
     with_parts<h::open_diagnostics>},
    {plain(K::OpenSpellingReview), "", "Open spelling review", Cat::Diagnostics, {"<Space>ss"},
     with_parts<h::open_spelling_review>},
    {plain(K::NextDiagnostic), "", "Jump to next diagnostic", Cat::Diagnostics, {"]d"}, with_parts<h::step_diagnostic>},
    {plain(K::PreviousDiagnostic), "", "Jump to previous diagnostic", Cat::Diagnostics, {"[d"},
     with_parts<h::step_diagnostic>},
    {plain(K::CloseWindow), "", "Close focused window", Cat::Window, {"<Space>wd"}, nullptr},
    {plain(K::ToggleCursorLine), "", "Toggle cursor line highlight", Cat::View, {"<Space>tc"},
     with_parts<h::toggle_cursor_line>},
    {plain(K::QuitWindow), "", "Quit", Cat::Window, {"<Space>q"}, r::quit_window},
    {plain(K::ToggleStripTrailingWhitespace), "", "Toggle strip trailing whitespace on save", Cat::View, {"<Space>ts"},
     with_parts<h::toggle_strip_trailing_whitespace>},
    {motion(M::ParagraphForward), "", "", Cat::Motion, {"}"}, nullptr},
    {motion(M::ParagraphBackward), "", "", Cat::Motion, {"{"}, nullptr},
    {motion(M::MatchingBracket), "", "", Cat::Motion, {"%"}, nullptr},
    {Action::find_char(true, false), "", "", Cat::Search, {"f"}, nullptr},
    {Action::find_char(true, true), "", "", Cat::Search, {"t"}, nullptr},
    {Action::find_char(false, false), "", "", Cat::Search, {"F"}, nullptr},
    {Action::find_char(false, true), "", "", Cat::Search, {"T"}, nullptr},
    {Action::focus(Direction::Left), "", "", Cat::Window, {"<C-h>"}, nullptr},
    {Action::focus(Direction::Down), "", "", Cat::Window, {"<C-j>"}, nullptr},
    {Action::focus(Direction::Up), "", "", Cat::Window, {"<C-k>"}, nullptr},
    {Action::focus(Direction::Right), "", "", Cat::Window, {"<C-l>"}, nullptr},
    {Action::alias(0), "", "", Cat::Command, {}, r::alias},
};

// The kinds that are complete only with extra data such as a direction, an operator or a motion.
// One of these may have several rows, one per payload: Operator has four, for delete, change, yank
// and reindent. A new kind with a payload has to be added here, or its rows fail the check below
// for having no description.
constexpr bool payload_kind(ActionKind k) {
    return k == K::Motion || k == K::Operator || k == K::FocusWindow || k == K::ResizeWindow ||
           k == K::AdjustWindowSize || k == K::StartFindChar || k == K::Alias;
}

// Every kind has a row, a kind without a payload exactly one with its description; the rows of
// one kind agree on category and handler.
constexpr bool rows_cover_every_kind_once() {
    // Goes through the kinds by number and scans the whole table for each, so the order of the
    // rows does not matter to the check. It relies on the kinds being numbered from 0 without
    // gaps, since a number that no row has fails.
    for (int k = 0; k < kActionKindCount; ++k) {
        const ActionRow* first = nullptr;
        int rows = 0;
        for (const ActionRow& r : kRows) {
            if (static_cast<int>(r.action.kind) != k) continue;
            if (first == nullptr) first = &r;
            // The handler array keeps one pointer per kind, so two rows of one kind with different
            // handlers could not both be honoured.
            if (r.category != first->category || r.handler != first->handler) return false;
            // Fails in both directions: for a plain kind with an empty description and for a
            // payload kind with one written in. For Undo the two sides are false and false, for a
            // motion row true and true, so both pass.
            if (r.description.empty() != payload_kind(r.action.kind)) return false;
            ++rows;
        }
        // Having no row is an error for every kind, having a second one only for a kind without a
        // payload. Two Undo rows would give `rows` 2 and fail, while the four Operator rows pass.
        if (rows == 0 || (rows != 1 && !payload_kind(static_cast<ActionKind>(k)))) return false;
    }
    return true;
}
static_assert(rows_cover_every_kind_once());
// ToggleLineEnding has to stay the last kind the count covers. A kind numbered after it would be
// outside the check above and past the end of the handler array, so a new kind goes before it, or
// takes its place here with the count raised to match.
static_assert(static_cast<int>(ActionKind::ToggleLineEnding) == kActionKindCount - 1);

// Counts the default keys over all rows, skipping empty strings. The row with `h` and `<Left>`
// adds two, and a row with an empty list, such as the alias row, adds none.
constexpr std::size_t default_key_count() {
    std::size_t n = 0;
    for (const ActionRow& r : kRows)
        for (const std::string_view& keys : r.default_keys) n += keys.empty() ? 0 : 1;
    return n;
}
// Adding or removing a default key breaks the build until this total is changed too, which catches
// a binding lost or gained by accident while rows are edited. Replacing one key by another goes
// unnoticed.
static_assert(default_key_count() == 142);

// The handler of each kind, by the kind's value; null for the kinds the key machine runs.
constexpr auto kHandlers = [] {
    std::array<ActionHandler, kActionKindCount> handlers{};
    // A kind with several rows is written several times, but with the same pointer each time, as
    // the check above guarantees, so the order of the rows has no effect on the result.
    for (const ActionRow& row : kRows) handlers[static_cast<std::size_t>(row.action.kind)] = row.handler;
    return handlers;
}();

// Without a chosen register the default-constructed name is used. The append flag of the choice is
// not part of the name; `apply_normal_action` passes it on separately.
core::RegisterName register_name(const std::optional<RegisterChoice>& reg) {
    return reg ? core::RegisterName(reg->name) : core::RegisterName();
}

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole program; its
// order is the table's.
std::span<const ActionRow> action_rows() { return kRows; }

// For callers that have a count but no register; the empty optional later becomes the default
// register name and an append flag of false.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count) {
    return apply_normal_action(state, action, count, std::nullopt);
}

// Takes what the keys typed so far have gathered and hands it to the other overloads. The kinds
// differ in how much of `pending` they consume, so the three branches are not interchangeable.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, NormalPendingState& pending) {
    switch (action.kind) {
        case K::RepeatSearch:
        case K::RepeatSearchReverse:
        case K::SearchWordForward:
        // These four run with no count, and `pending` is neither read nor cleared on this path,
        // unlike on the other two.
        case K::SearchWordBackward: return apply_normal_action(state, action, std::nullopt);
        case K::CursorToWindowTop:
        case K::CursorToWindowBottom: {
            // The count has to be taken before the pending state is cleared. A selected register
            // is not passed on, since the overload called here has no parameter for it.
            // CursorToWindowMiddle is not in this group and takes the default branch.
            const auto count = take_effective_count(pending);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count);
        }
        default: {
            // Both values are moved out and leave empty optionals behind, so a later action cannot
            // inherit them. With a count of 3 and a register chosen, the handler gets both, and
            // `pending` has already been cleared by the time it runs.
            const auto count = std::exchange(pending.count, std::nullopt);
            const auto reg = std::exchange(pending.selected_register, std::nullopt);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count, reg);
        }
    }
}

// The overload the others end in. It runs the handler at most once, and sets `handled` to false
// when it runs none, so that the caller can tell a refused action from one that ran.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count,
                                       std::optional<RegisterChoice> reg) {
    NormalActionResult result;
    const ActionHandler handler = kHandlers[static_cast<std::size_t>(action.kind)];
    const core::Window* window = focused_window_of(state);
    // The order matters: the window is tested before it is dereferenced. A null handler is normal
    // for the kinds the key machine runs, such as ReplaceChar or CloseWindow. Without a window
    // showing a buffer no handler is called at all, and handlers such as `format` rely on that.
    if (handler == nullptr || window == nullptr || buffer_shown(state, *window) == nullptr) {
        result.handled = false;
        return result;
    }
    // `result` is handed over for the handler to fill in, as `quit_window` does with `quit`, and
    // is returned once the handler has run. The register is split into a name and an append flag;
    // testing `reg` before `reg->append` keeps an empty choice from being read and gives false.
    ActionCall call{action, count, register_name(reg), reg && reg->append, result};
    handler(state, call);
    return result;
}

}  // namespace nembra::app
