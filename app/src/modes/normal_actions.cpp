/*
 * Carries out Normal-mode actions on the focused window and its buffer. The overload taking the
 * pending state picks which typed count and register apply and passes them on; the main function
 * bundles them with window, buffer and cursor into a context and offers it to four groups in turn,
 * for edits, mode entries, view changes and services, until one claims the action. Effects land in
 * the run loop state, while the result tells the caller about yanks, quitting, unhandled actions
 * and changes not to record. Undo across windows and change replay have their own functions,
 * called by the edit group.
 */
#include "app/src/modes/normal_actions.hpp"
#include "app/src/git_hunks/git_hunks_surface.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/src/modes/insert.hpp"
#include "app/src/modes/jump.hpp"
#include "app/src/keys/key_count.hpp"
#include "app/src/config/language_catalog.hpp"
#include "app/src/search/buffer_search.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/loop/unavailable.hpp"
#include "app/src/picker/picker_panel.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/health/health_surface.hpp"
#include "app/src/logs/logs_surface.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/palette/palette_surface.hpp"
#include "app/src/spelling/spelling_surface.hpp"
#include "app/src/diagnostics/diagnostics_surface.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/windows/window_actions.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/windows/window_panes.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/indent.hpp"
#include "core/src/line_edit.hpp"
#include "core/src/motion.hpp"
#include "core/src/rope_text_replacement.hpp"
#include "core/src/text_replacement.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;


core::RegisterName register_name(const std::optional<RegisterChoice>& reg) {
    return reg ? core::RegisterName(reg->name) : core::RegisterName();
}
bool register_append(const std::optional<RegisterChoice>& reg) { return reg && reg->append; }

// Page scrolling, by visual rows with soft wrap: without it the top line moves by at most `rows`,
// stopping at the first and last line, and the cursor moves by the lines actually scrolled.
void scroll_focused_by(RunLoopState& state, core::Window& window, bool down, std::uint64_t rows) {
    scroll_window_by_lines(window, window_pane_context(state, window, state.focused_pane_rect), down, rows);
}

void cursor_to_window_line(RunLoopState& state, core::Window& window, ActionKind kind,
                           std::optional<std::uint64_t> count) {
    const core::Buffer& buffer = *buffer_shown(state, window);
    const std::uint64_t page = page_height(state);
    const std::uint64_t last_line = buffer.len_lines() - 1;
    const std::uint64_t top = std::min(window.viewport_scroll_top, last_line);
    const std::uint64_t last = std::min(last_line, top + (page - 1));
    std::uint64_t target = top;
    switch (kind) {
        case K::CursorToWindowTop:
            // Counts of 0 and 1 both mean the edge itself, and subtracting the smaller value keeps
            // the unsigned result from wrapping. The offset stays within one page.
            if (count) target = top + std::min(*count - std::min<std::uint64_t>(*count, 1), page - 1);
            break;
        case K::CursorToWindowMiddle: target = top + (last - top) / 2; break;
        default:  // to the bottom
            target = last;
            if (count) {
                const std::uint64_t up = *count - std::min<std::uint64_t>(*count, 1);
                // A count larger than the line number stops at 0 instead of wrapping, and the next
                // step raises the target to the window's top line.
                target = last >= up ? last - up : 0;
            }
            target = std::max(target, top);
            break;
    }
    // goto_line takes line numbers from 1, while target counts from 0.
    core::goto_line(window.cursor, buffer, target + 1);
}

// Restores the last selection if it was made in the buffer this window shows; otherwise mode and
// cursor stay as they are. Both ends are limited to the text's present length, which may be
// shorter than when they were taken.
void reselect_last_visual(EditorState& state, core::Window& window) {
    const auto& last = state.last_visual_selection;
    if (!last || last->buffer_id != window.buffer_id) return;
    const core::Buffer& buffer = *buffer_shown(state, window);
    state.visual = VisualState{};
    state.visual.anchor = std::min(last->anchor, buffer.len_bytes());
    core::place_cursor_normal(window.cursor, buffer, std::min(last->cursor, buffer.len_bytes()));
    state.mode = last->mode;
}

std::string enabled_text(bool on) { return on ? "Enabled" : "Disabled"; }

// The debugger's key actions as the commands they stand for.
DebugCommand debug_command_of(ActionKind kind) {
    using debug_command::Control;
    // DebugStop has no case of its own and takes the default, Disconnect. Any other kind would
    // too, so the caller passes debugger kinds alone.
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

}  // namespace

// The text rows of the focused pane: a height of 30 with a header row gives 29. The result is at
// least 1, which the callers that subtract 1 or scroll by it rely on.
std::uint64_t page_height(const ViewState& state) {
    const std::uint64_t height = state.focused_pane_rect.height;
    const std::uint64_t text = state.header_row && height > 0 ? height - 1 : height;
    return std::max<std::uint64_t>(text, 1);
}

std::string unavailable_action_message(const Action& action, std::span<const std::string> aliases) {
    return unavailable_feature_message(action_description(action, aliases));
}

// Steps the focused buffer through its undo history and keeps the windows showing it on the same
// text. Positions are taken before the steps, the total change is reduced to one edit, and the old
// offsets are mapped through it. Without a focused window, or when no step could be made, nothing
// changes.
void undo_redo_all_windows(EditorState& state, bool redo, std::optional<std::uint64_t> count) {
    core::Window* focused = focused_window_of(state);
    if (focused == nullptr) return;
    core::Buffer& buffer = *buffer_shown(state, *focused);
    const std::uint64_t version_before = buffer.version();
    const core::Rope old_text = buffer.text();  // a snapshot: shares the nodes

    // A window's cursor and the byte where its top line started, both measured in the old text; a
    // byte offset can be mapped through the edit, a line number could not.
    struct Kept {
        core::Window* window;
        std::uint64_t cursor;
        std::uint64_t top_start;
    };
    std::vector<Kept> kept;
    for (core::Window* window : core::layout_leaves(state.layout)) {
        if (window->buffer_id != buffer.id()) continue;
        const std::uint64_t top = std::min(window->viewport_scroll_top, buffer.len_lines() - 1);
        kept.push_back({window, window->cursor.byte, buffer.line_to_byte(top)});
    }

    const std::uint64_t steps = count.value_or(1);
    bool stepped = false;
    std::uint64_t cursor_after = 0;
    // Stops at the end of the history: a count of 5 with two steps left makes two, and a count of
    // 0 makes none.
    for (std::uint64_t i = 0; i < steps; ++i) {
        const auto [done, cursor] = redo ? buffer.redo_to_newest_child() : buffer.undo_to_parent();
        if (!done) break;
        stepped = true;
        cursor_after = cursor;
    }
    if (!stepped) return;

    // The steps' own raw edits locate the change; only when the log no longer reaches back to
    // the step's start are the whole texts compared.
    std::optional<core::RopeTextEdit> logged;
    // The first branch below fills logged, the other fills whole, and remap chooses between them
    // by testing logged.
    std::optional<core::FormatTextEdit> whole;
    if (const auto changes = buffer.changes_since(version_before))
        logged = core::rope_text_edit_through_changes(old_text, buffer.text(), *changes);
    else
        whole = core::text_edit_common_affixes(old_text.to_string(), core::fmt_buffer_text(buffer));
    const auto remap = [&](std::uint64_t offset) {
        return logged ? core::remap_offset_through_rope_edit(*logged, offset)
                      : core::remap_offset_through_format_edit(*whole, offset);
    };

    const std::uint64_t length = buffer.len_bytes();
    for (const Kept& k : kept) {
        // The focused cursor goes where the last step put it; cursors of other windows follow
        // their text through the edit.
        const std::uint64_t byte = k.window == focused ? cursor_after : remap(k.cursor);
        core::place_cursor_normal(k.window->cursor, buffer, std::min(byte, length));
        // Mapping may land in the middle of a line, so the top is turned back into a line number,
        // and the row offset within a wrapped line, which belonged to the old text, is dropped.
        const std::uint64_t top = std::min(remap(k.top_start), length);
        k.window->viewport_scroll_top = buffer.byte_to_line(top);
        k.window->viewport_scroll_top_visual_row = 0;
    }

    auto& last = state.last_visual_selection;
    // The remembered selection can be mapped only if it was taken in the very version the steps
    // started from; the edit says nothing about offsets of older versions. Its version is then
    // moved on, so that the next undo can map it again.
    if (last && last->buffer_id == buffer.id() && last->buffer_version == version_before) {
        last->anchor = std::min(remap(last->anchor), length);
        // A temporary cursor finds the valid Normal-mode position for the offset without moving
        // any window.
        core::Cursor placed;
        core::place_cursor_normal(placed, buffer, std::min(remap(last->cursor), length));
        last->cursor = placed.byte;
        last->buffer_version = buffer.version();
    }
}

// Splits the record at its first text entry. The key strokes before it go through
// replace_key_count_prefix with the new count, and the rest is copied unchanged: for key, key,
// text, key the prefix holds two strokes and the last two entries are appended as they are.
ChangeRecord build_change_replay(const ChangeRecord& last_change, std::optional<std::uint64_t> count) {
    std::vector<KeyStroke> prefix;
    std::size_t i = 0;
    for (; i < last_change.size(); ++i) {
        const auto* key = std::get_if<KeyStroke>(&last_change[i]);
        if (key == nullptr) break;
        prefix.push_back(*key);
    }
    ChangeRecord replay;
    for (const KeyStroke& key : replace_key_count_prefix(prefix, count.has_value(), count.value_or(0)))
        replay.emplace_back(key);
    replay.insert(replay.end(), last_change.begin() + static_cast<std::ptrdiff_t>(i), last_change.end());
    return replay;
}

// Queues the whole replay under one sequence number, taken once before the loop, so its entries
// can be told apart from another batch. Entries keep their order, which a replay depends on.
void queue_change_replay(RunLoopState& state, const ChangeRecord& replay) {
    const std::uint64_t batch = state.synthetic_sequence++;
    for (const ChangeRecordEntry& entry : replay) {
        SyntheticInput input;
        input.sequence = batch;
        if (const auto* key = std::get_if<KeyStroke>(&entry))
            input.input = *key;
        else
            input.input = std::get<std::string>(entry);
        state.synthetic_input.push_back(std::move(input));  // no surface: delivered in any mode
    }
    state.replaying_change = true;
}

// Returns the text for the status line in success and failure alike. The language and the path are
// checked before the toggle, so a buffer refused there leaves state.markdown_rendered untouched;
// the toggle's value is the new state, on or off.
std::string toggle_markdown_renderer_command(RunLoopState& state) {
    core::Window* window = focused_window_of(state);
    if (window == nullptr) return {};
    const core::Buffer& buffer = *buffer_shown(state, *window);
    if (buffer.language() != core::Language::Markdown) return "Markdown renderer is only available for Markdown buffers";
    if (!buffer.path) return "Markdown renderer requires a saved Markdown file";
    const auto rendered = toggle_markdown_rendered_file(state.markdown_rendered, buffer);
    if (!rendered) return "Markdown renderer requires a canonical file path: " + rendered.error().text;
    return *rendered ? "Markdown renderer: Enabled" : "Markdown renderer: Disabled";
}

NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count) {
    return apply_normal_action(state, action, count, std::nullopt);
}

NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, NormalPendingState& pending) {
    switch (action.kind) {
        // These searches run without a count, and the pending state is left as it is.
        case K::RepeatSearch:
        case K::RepeatSearchReverse:
        case K::SearchWordForward:
        case K::SearchWordBackward: return apply_normal_action(state, action, std::nullopt);
        // These two read the count through take_effective_count, and a chosen register is not
        // passed on.
        case K::CursorToWindowTop:
        case K::CursorToWindowBottom: {
            const auto count = take_effective_count(pending);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count);
        }
        default: {
            // Count and register are moved out before the clearing, which could otherwise lose
            // them, and the action then runs with the pending state already reset.
            const auto count = std::exchange(pending.count, std::nullopt);
            const auto reg = std::exchange(pending.selected_register, std::nullopt);
            clear_normal_pending(pending);
            return apply_normal_action(state, action, count, reg);
        }
    }
}

namespace {

// What the groups of actions below share: the focused window and buffer, the count and register
// the caller took, and the result being built.
struct ActionContext {
    RunLoopState& state;
    const Action& action;
    std::optional<std::uint64_t> count;
    core::Window* window;
    core::Buffer& buffer;
    // Refers to the cursor inside window, so a move made through either shows in both.
    core::Cursor& cursor;
    core::RegisterName name;
    bool append;
    NormalActionResult& result;
};

// Undo and redo, and the single-key edits of the text.
bool edit_action(ActionContext& c) {
    // A structured binding must name all members in their declared order, so a field added to
    // ActionContext has to be added here and in the three other groups.
    [[maybe_unused]] auto& [state, action, count, window, buffer, cursor, name, append, result] = c;
    switch (action.kind) {
        case K::Undo:
        case K::Redo:
            undo_redo_all_windows(state, action.kind == K::Redo, count);
            // Tells the caller that undo and redo are not to be recorded as a change.
            result.skip_change_record = true;
            break;
        case K::IndentLines:
        case K::OutdentLines: {
            const std::uint64_t first = core::cursor_line_col(cursor, buffer).line;
            // A missing count or 0 means one line. The range ends at the last line of the buffer:
            // with 100 lines, first at 97 and a count of 5, min(4, 2) = 2 makes last 99.
            const std::uint64_t lines = std::max<std::uint64_t>(count.value_or(1), 1);
            const std::uint64_t last = first + std::min(lines - 1, buffer.len_lines() - 1 - first);
            if (action.kind == K::IndentLines)
                core::indent_line_range(buffer, {first, last}, 1, tab_width_of(state), state.settings.insert_spaces);
            else
                core::outdent_line_range(buffer, {first, last}, 1, tab_width_of(state), state.settings.insert_spaces);
            // The cursor returns to the first line of the range, as that line's bytes may have
            // shifted under it.
            core::goto_line(cursor, buffer, first + 1);
            break;
        }
        case K::DeleteCharForward: core::delete_chars_at_cursor(buffer, cursor, count, state.registers, name, append); break;
        case K::DeleteCharBackward:
            core::delete_chars_before_cursor(buffer, cursor, count, state.registers, name, append);
            break;
        case K::DeleteToLineEnd:
            core::delete_motion(buffer, cursor, core::operator_target::Motion{core::motion::LineEnd{}}, count,
                                state.registers, name, append);
            break;
        case K::ChangeToLineEnd:
            core::change_motion(buffer, cursor, core::operator_target::Motion{core::motion::LineEnd{}}, count,
                                state.registers, name, append);
            // The core call is not given the mode, so the switch to Insert happens here, after the
            // edit.
            state.mode = Mode::Insert;
            break;
        case K::YankLine:
            result.yank = core::yank_motion(buffer, cursor, core::operator_target::Line{}, count, state.registers, name,
                                            append);
            break;
        case K::ChangeLine:
            core::change_motion(buffer, cursor, core::operator_target::Line{}, count, state.registers, name, append);
            state.mode = Mode::Insert;
            break;
        case K::SubstituteChar:
            core::substitute_chars(buffer, cursor, count, state.registers, name, append);
            state.mode = Mode::Insert;
            break;
        case K::JoinLines: core::join_lines(buffer, cursor, count); break;
        case K::ToggleCase: core::toggle_case_at_cursor(buffer, cursor, count); break;
        case K::RepeatLastChange:
            // The replay is queued, not run here; with no recorded change the action counts as
            // handled and does nothing.
            if (const auto& last = state.change_recorder.last_change)
                queue_change_replay(state, build_change_replay(*last, count));
            break;
        case K::ToggleLineEnding: {
            const auto ending =
                buffer.line_ending == core::LineEnding::Crlf ? core::LineEnding::Lf : core::LineEnding::Crlf;
            // The layout is passed along because CRLF and LF differ in length, so changing the
            // line ending shifts the byte offsets that windows hold.
            const bool changed = set_line_ending_keeping_cursors(buffer, state.layout, state.focused_leaf, ending);
            state.status_message = line_ending_status_text(ending, changed);
            break;
        }
        default: return false;
    }
    return true;
}

// The ways into Insert, Visual and the command line.
bool mode_entry_action(ActionContext& c) {
    [[maybe_unused]] auto& [state, action, count, window, buffer, cursor, name, append, result] = c;
    switch (action.kind) {
        case K::EnterInsert: enter_insert(InsertEntry::AtCursor, buffer, cursor, state.mode); break;
        case K::EnterInsertAtFirstNonBlank: enter_insert(InsertEntry::AtFirstNonBlank, buffer, cursor, state.mode); break;
        case K::AppendAfterCursor: enter_insert(InsertEntry::AfterCursor, buffer, cursor, state.mode); break;
        case K::AppendAtLineEnd: enter_insert(InsertEntry::AtLineEnd, buffer, cursor, state.mode); break;
        case K::OpenLineBelow:
        case K::OpenLineAbove:
            open_line(buffer, cursor, action.kind == K::OpenLineBelow, insert_settings_of(state));
            state.mode = Mode::Insert;
            break;
        case K::EnterVisual:
        case K::EnterVisualLine:
        case K::EnterVisualBlock:
            // A fresh VisualState drops whatever an earlier selection left, and the anchor is set
            // where the cursor stands, so both ends start at the same place.
            state.visual = VisualState{};
            state.visual.anchor = cursor.byte;
            state.mode = action.kind == K::EnterVisual       ? Mode::Visual
                         : action.kind == K::EnterVisualLine ? Mode::VisualLine
                                                             : Mode::VisualBlock;
            break;
        case K::ReselectVisual: reselect_last_visual(state, *window); break;
        case K::OpenExCommand:
        case K::SearchForward:
        case K::SearchBackward:
            open_command_line(state, action.kind == K::OpenExCommand   ? ':'
                                     : action.kind == K::SearchForward ? '/'
                                                                       : '?');
            break;
        default: return false;
    }
    return true;
}

// Scrolling, placing the cursor in the window, the search repeats, buffer switching and the view
// switches.
bool view_action(ActionContext& c) {
    [[maybe_unused]] auto& [state, action, count, window, buffer, cursor, name, append, result] = c;
    switch (action.kind) {
        case K::ToggleLineNumberMode:
            state.settings.line_number_mode = state.settings.line_number_mode == LineNumberMode::Relative
                                                  ? LineNumberMode::Absolute
                                                  : LineNumberMode::Relative;
            break;
        case K::ScrollPageDown:
        case K::ScrollPageUp:
            scroll_focused_by(state, *window, action.kind == K::ScrollPageDown, page_height(state));
            break;
        case K::ScrollHalfPageDown:
        case K::ScrollHalfPageUp:
            // A page of one line halves to 0, so at least one line is scrolled.
            scroll_focused_by(state, *window, action.kind == K::ScrollHalfPageDown,
                              std::max<std::uint64_t>(1, page_height(state) / 2));
            break;
        case K::CursorToWindowTop:
        case K::CursorToWindowMiddle:
        case K::CursorToWindowBottom: cursor_to_window_line(state, *window, action.kind, count); break;
        // Noted as a request, since the view itself is not moved here.
        case K::CenterCursor: state.view_request = ViewRequest::Centre; break;
        case K::RepeatSearch:
        case K::RepeatSearchReverse:
        case K::SearchWordForward:
        case K::SearchWordBackward: {
            // The old position is kept so that a search which did not move the cursor leaves the
            // view alone; one that reached a new place asks for centring when that place is off
            // screen.
            const std::uint64_t before = cursor.byte;
            std::string status;
            if (action.kind == K::RepeatSearch || action.kind == K::RepeatSearchReverse)
                repeat_last_search(action.kind == K::RepeatSearch ? RepeatDirection::Same : RepeatDirection::Reverse,
                                   buffer, *window, status, state.search);
            else
                search_word_under_cursor(action.kind == K::SearchWordForward ? WordSearchDirection::Forward
                                                                             : WordSearchDirection::Backward,
                                         buffer, *window, status, state.search);
            if (!status.empty()) state.status_message = std::move(status);
            if (cursor.byte != before) state.view_request = ViewRequest::CentreIfOffscreen;
            break;
        }
        case K::ReturnFromDefinition: {
            std::string status;
            return_from_definition(state.jump_stack, state.layout, state.buffers, state.focused_leaf,
                                   editor_area(state), status);
            if (!status.empty()) state.status_message = std::move(status);
            break;
        }
        case K::NextBuffer:
        case K::PreviousBuffer: {
            // If the window's buffer is not in the list, or there is no buffer to go to, the
            // window stays on what it shows.
            const auto current = core::buffer_index_for_id(state.buffers, window->buffer_id);
            if (auto next = current ? cycle_buffer_index(state.buffers.size(), *current,
                                                         action.kind == K::NextBuffer ? 1 : -1)
                                    : std::nullopt)
                core::show_buffer_from_start(*window, state.buffers[*next].id());
            break;
        }
        case K::ToggleLineWrap: state.soft_wrap = !state.soft_wrap; break;
        case K::ToggleMarkdownRenderer: state.status_message = toggle_markdown_renderer_command(state); break;
        case K::ToggleCursorLine: state.cursor_line_highlight = !state.cursor_line_highlight; break;
        case K::ToggleStripTrailingWhitespace:
            state.settings.strip_trailing_whitespace_on_save = !state.settings.strip_trailing_whitespace_on_save;
            break;
        case K::ToggleDiagnosticTooltips:
            // Closing the tooltip and dropping a pending request come before the switch, so
            // neither outlives it when tooltips are turned off.
            close_tooltip_for_key(state, false);
            state.tooltip.requested_at.reset();
            state.diagnostic_tooltips = !state.diagnostic_tooltips;
            state.status_message = "Automatic diagnostic tooltips: " + enabled_text(state.diagnostic_tooltips);
            break;
        case K::ToggleInlayHints:
            state.inlay_hints_enabled = !state.inlay_hints_enabled;
            state.status_message = "LSP inlay hints: " + enabled_text(state.inlay_hints_enabled);
            break;
        default: return false;
    }
    return true;
}

// Git, formatting, the debugger, aliases and quitting, and the services not part of the editor
// yet.
bool service_action(ActionContext& c) {
    [[maybe_unused]] auto& [state, action, count, window, buffer, cursor, name, append, result] = c;
    switch (action.kind) {
        case K::OpenGitHunks: open_git_hunks_from_editor(state.surfaces, state, state, state); break;
        case K::OpenBufferPicker:
            open_file_picker_surface(state.surfaces, state, state, FilePickerOpening::OpenBuffers);
            break;
        case K::OpenFilePicker:
            open_file_picker_surface(state.surfaces, state, state, FilePickerOpening::RememberedScope);
            break;
        case K::OpenRecentFiles:
            open_file_picker_surface(state.surfaces, state, state, FilePickerOpening::RecentFiles);
            break;
        case K::OpenDocumentOutline:
            show_document_outline(state.surfaces, state, state, state, state, std::nullopt);
            break;
        case K::OpenLogs: open_logs_surface(state.surfaces, state); break;
        case K::OpenLiveGrep: open_live_grep_surface(state.surfaces, state, state); break;
        case K::OpenSpellingReview: open_spelling_review_surface(state.surfaces, state, state); break;
        case K::OpenCommandPalette:
        case K::OpenKeybindingPicker: open_command_palette(state.surfaces, state, PaletteContext::normal()); break;
        case K::OpenExplorer: open_explorer_from_editor(state.surfaces, state, state); break;
        case K::GotoDefinition: request_definition_jump(state, state); break;
        case K::ShowHover: show_hover_tooltip(state); break;
        case K::OpenDiagnostics: open_diagnostics_surface(state.surfaces, state, state); break;
        case K::OpenHealthLspStatus:
            open_health_surface(state.surfaces, state, state, HealthOpening::LspSection);
            break;
        case K::NextDiagnostic:
        case K::PreviousDiagnostic:
            // Without a language server session the key is handled but has no effect; likewise,
            // when there is no diagnostic to go to, the cursor stays.
            if (!state.lsp) break;
            if (auto target = core::diagnostic_positions(state.lsp->manager(), buffer, cursor.byte,
                                                         action.kind == K::NextDiagnostic))
                core::place_cursor_normal(cursor, buffer, *target);
            break;
        case K::ToggleFormatOnSave: run_format_command(state, format_command::ToggleFormatOnSave{}); break;
        case K::FormatBuffer:
            run_format_command(state, format_command::Format{format_scope::WholeBuffer{}, buffer.id()});
            break;
        case K::FormatCurrentLine: {
            auto scope = build_current_line_format_request(buffer, core::cursor_line_col(cursor, buffer).line);
            if (scope)
                run_format_command(state, format_command::Format{std::move(*scope), buffer.id()});
            else
                state.status_message = "Could not format line: " + scope.error().text;
            break;
        }
        case K::DebugOpen:
        case K::DebugToggleBreakpoint:
        case K::DebugContinue:
        case K::DebugPause:
        case K::DebugNext:
        case K::DebugStepIn:
        case K::DebugStepOut:
        case K::DebugRestart:
        case K::DebugStop:
            run_debug_key_action(state, debug_command_of(action.kind), action_description(action, state.aliases));
            break;
        // An alias can lead to quitting, and the case after it runs the quit command, so window,
        // buffer and cursor are not read again after either call.
        case K::Alias: result.quit = run_alias_action(state, action.alias_index); break;
        case K::QuitWindow: result.quit = execute_command_line(state, "q") == LoopControl::Quit; break;
        default: return false;
    }
    return true;
}

}  // namespace

// Runs one action and fills its result. The handled flag turns false when there is no focused
// window or when none of the groups knows the kind. The context holds references and lives for
// this call alone, so it must not be stored.
NormalActionResult apply_normal_action(RunLoopState& state, const Action& action, std::optional<std::uint64_t> count,
                                       std::optional<RegisterChoice> reg) {
    NormalActionResult result;
    core::Window* window = focused_window_of(state);
    if (window == nullptr) {
        result.handled = false;
        return result;
    }
    core::Buffer& buffer = *buffer_shown(state, *window);
    ActionContext context{state,  action, count, window, buffer, window->cursor, register_name(reg), register_append(reg),
                          result};
    // The groups are tried in order and the first to return true stops the chain, so an action
    // kind belongs in one group: a second case further on would not be reached.
    if (!edit_action(context) && !mode_entry_action(context) && !view_action(context) && !service_action(context))
        result.handled = false;
    return result;
}

}  // namespace nembra::app
