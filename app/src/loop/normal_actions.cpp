/*
 * Carries out normal-mode actions on the focused window, its buffer and the editor's settings. A
 * handler in `action_handlers` gets an `ActionCall` with the action, its count and register, reads
 * the exact action kind to choose a variant, and leaves its outcome in the editor state, the
 * status message, a view request or `call.result`. Undo and redo step the buffer's history once,
 * then carry the cursors and scroll positions of the windows showing that buffer into the new
 * text. Repeating a change runs nothing directly: it puts the recorded input on the synthetic
 * queue, which the input phase reads in later turns. Other handlers open a surface or ask a
 * service.
 */
#include "app/src/loop/normal_actions.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/src/base/language_catalog.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/diagnostics/diagnostics_surface.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_services.hpp"
#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/jump.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/unavailable.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/git/git_hunks_surface.hpp"
#include "app/src/keys/key_count.hpp"
#include "app/src/language_servers/cursor_tooltip.hpp"
#include "app/src/language_servers/definition_jump.hpp"
#include "app/src/logs/logs_surface.hpp"
#include "app/src/loop/health_surface.hpp"
#include "app/src/loop/window_panes.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/modes/visual.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/palette/palette_surface.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/spelling_review.hpp"
#include "app/src/spelling/spelling_surface.hpp"
#include "app/src/state/markdown_rendered_files.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "app/src/view/picker_panel.hpp"
#include "app/src/windows/window_actions.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/indent.hpp"
#include "core/src/line_edit.hpp"
#include "core/src/motion.hpp"
#include "core/src/picker/file_search.hpp"
#include "core/src/rope_text_replacement.hpp"
#include "core/src/text_replacement.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

// Brings back the last visual selection, but only while the window still shows the buffer it was
// made in; otherwise nothing changes, the mode included. Both ends are byte offsets from an
// earlier text, so they are cut to the buffer's present end before use: an anchor at byte 900
// lands on 700 if the buffer now ends there.
void reselect_last_visual(EditorState& state, core::Window& window) {
    const auto& last = state.last_visual_selection;
    if (!last || last->buffer_id != window.buffer_id) return;
    const core::Buffer& buffer = *buffer_shown(state, window);
    // Starts from a fresh state, so that nothing of an earlier selection survives beside the
    // restored anchor.
    state.visual = VisualState{};
    state.visual.anchor = std::min(last->anchor, buffer.end_byte());
    core::place_cursor_normal(window.cursor, buffer, std::min(last->cursor, buffer.end_byte()));
    state.mode = last->mode;
}

std::string enabled_text(bool on) { return on ? "Enabled" : "Disabled"; }

}  // namespace

// Rows of text in the focused pane, without the header row when one is shown: height 24 gives 23.
// The result is at least 1, even for a pane of height 0 or one holding just the header, so callers
// can subtract 1 from this unsigned value without wrapping around.
std::uint64_t page_height(const ViewState& state) {
    const std::uint64_t height = state.focused_pane_rect.height;
    const std::uint64_t text = state.header_row && height > 0 ? height - 1 : height;
    return std::max<std::uint64_t>(text, 1);
}

std::string unavailable_action_message(const Action& action, std::span<const std::string> aliases) {
    return unavailable_feature_message(action_description(action, aliases));
}

// Steps the focused buffer through its history, `count` times or once without a count, and keeps
// the windows showing it in place. Positions must be collected before the first step, because the
// remapping below translates offsets of the old text into offsets of the new one. A count of 0
// takes no step and changes nothing.
void undo_redo_all_windows(EditorState& state, bool redo, std::optional<std::uint64_t> count) {
    core::Window* focused = focused_window_of(state);
    if (focused == nullptr) return;
    core::Buffer& buffer = *buffer_shown(state, *focused);
    // Needed twice after the steps: to ask the change log what happened since, and to tell whether
    // the saved visual selection was measured in exactly this text.
    const std::uint64_t version_before = buffer.version();
    const core::Rope old_text = buffer.text();  // a snapshot: shares the nodes

    // A window's position in the old text. The top line is held as the byte where it starts, since
    // a line number would point at other text once lines above it come or go.
    struct Kept {
        core::Window* window;
        core::ByteOffset cursor;
        core::ByteOffset top_start;
    };
    std::vector<Kept> kept;
    for (core::Window* window : core::layout_leaves(state.layout)) {
        if (window->buffer_id != buffer.id()) continue;
        // A scroll top past the end is brought back to the last line first, so that `line_to_byte`
        // is asked about a line that exists.
        const core::LineIndex top = std::min(window->viewport_scroll_top, buffer.end_line() - 1);
        kept.push_back({window, window->cursor.byte, buffer.line_to_byte(top)});
    }

    const std::uint64_t steps = count.value_or(1);
    bool stepped = false;
    core::ByteOffset cursor_after;
    // Stops early when the history has no further step, keeping those already taken: a count of 5
    // with 3 steps left takes 3. `cursor_after` then comes from the last step that succeeded.
    for (std::uint64_t i = 0; i < steps; ++i) {
        const auto [done, cursor] = redo ? buffer.redo_to_newest_child() : buffer.undo_to_parent();
        if (!done) break;
        stepped = true;
        cursor_after = cursor;
    }
    // Nothing moved, so cursors, scroll positions and the saved selection must stay untouched.
    if (!stepped) return;

    // The steps' own raw edits locate the change; only when the log no longer reaches back to
    // the step's start are the whole texts compared.
    std::optional<core::RopeTextEdit> logged;
    std::optional<core::FormatTextEdit> whole;
    if (const auto changes = buffer.changes_since(version_before))
        logged = core::rope_text_edit_through_changes(old_text, buffer.text(), *changes);
    else
        whole = core::text_edit_common_affixes(old_text.to_string(), core::fmt_buffer_text(buffer));
    // Translates an offset of the old text into the new one. Several steps count as one combined
    // edit here, so an offset is passed through once, not once per step.
    const auto remap = [&](core::ByteOffset offset) {
        return logged ? core::remap_offset_through_rope_edit(*logged, offset)
                      : core::remap_offset_through_format_edit(*whole, offset);
    };

    const core::ByteOffset end = buffer.end_byte();
    for (const Kept& k : kept) {
        // The focused window goes where the history puts the cursor, at the change itself. Other
        // windows keep their cursor on the text it was on, so an undo made here does not pull them
        // to the change.
        const core::ByteOffset byte = k.window == focused ? cursor_after : remap(k.cursor);
        core::place_cursor_normal(k.window->cursor, buffer, std::min(byte, end));
        const core::ByteOffset top = std::min(remap(k.top_start), end);
        k.window->viewport_scroll_top = buffer.byte_to_line(top);
        // The row offset belonged to a line as it was wrapped in the old text, so the view
        // restarts at the line's first row.
        k.window->viewport_scroll_top_visual_row = 0;
        // Placed in the new text: the loop's next look must not carry it through the step again.
        state.edit_following->placed.push_back(k.window->id);
    }

    auto& last = state.last_visual_selection;
    // The selection is carried along only if its offsets were measured in the text just before
    // these steps. Offsets from any other version would be shifted by an edit that does not apply
    // to them.
    if (last && last->buffer_id == buffer.id() && last->buffer_version == version_before) {
        last->anchor = std::min(remap(last->anchor), end);
        // A scratch cursor: `place_cursor_normal` turns the remapped offset into a normal-mode
        // position without moving a window's cursor.
        core::Cursor placed;
        core::place_cursor_normal(placed, buffer, std::min(remap(last->cursor), end));
        last->cursor = placed.byte;
        // Marks the offsets as belonging to the new text; without this the next undo or redo would
        // fail the version test above and leave them behind.
        last->buffer_version = buffer.version();
    }
}

// Builds the input that repeats a change. Only the key strokes before the first text entry can
// hold the change's count, so only they go through the count replacement. For a record of two
// keys, a text and a key, the prefix is the first two keys, and the text and last key are copied
// as they are.
ChangeRecord build_change_replay(const ChangeRecord& last_change, std::optional<std::uint64_t> count) {
    std::vector<KeyStroke> prefix;
    std::size_t i = 0;
    for (; i < last_change.size(); ++i) {
        const auto* key = std::get_if<KeyStroke>(&last_change[i]);
        if (key == nullptr) break;
        prefix.push_back(*key);
    }
    ChangeRecord replay;
    // The flag says whether a new count was given; the 0 passed without one is just a filler. The
    // new prefix may differ in length from the old one, which is why the replay is built as a new
    // record instead of being changed in place.
    for (const KeyStroke& key : replace_key_count_prefix(prefix, count.has_value(), count.value_or(0)))
        replay.emplace_back(key);
    // Starts at the entry that ended the loop, so the first text is included. If the record holds
    // keys only, this range is empty.
    replay.insert(replay.end(), last_change.begin() + static_cast<std::ptrdiff_t>(i), last_change.end());
    return replay;
}

// Appends a replay to the synthetic queue, behind whatever is already waiting there. Nothing is
// executed here; the input phase delivers the entries one per turn.
void queue_change_replay(EditorState& editor, PendingInput& pending, const ChangeRecord& replay) {
    // One number for the whole replay, taken before the counter moves on: with the counter at 7,
    // all of its entries get 7 and the next batch gets 8.
    const std::uint64_t batch = pending.synthetic_sequence++;
    for (const ChangeRecordEntry& entry : replay) {
        SyntheticInput input;
        input.sequence = batch;
        if (const auto* key = std::get_if<KeyStroke>(&entry))
            input.input = *key;
        else
            input.input = std::get<std::string>(entry);
        pending.synthetic_input.push_back(std::move(input));  // no surface: delivered in any mode
    }
    editor.replaying_change = true;
}

// Switches the rendered view for the focused buffer's file and returns the text to show. The
// refusals come before the toggle, so a refused call leaves `view.markdown_rendered` alone. The
// choice is kept per file, which is why a buffer without a path cannot have one. The result is
// empty only when no buffer is shown.
std::string toggle_markdown_renderer_command(const EditorState& editor, ViewState& view) {
    const core::Buffer* buffer = buffer_shown(editor, focused_window(editor));
    if (buffer == nullptr) return {};
    if (buffer->language() != core::Language::Markdown) return "Markdown renderer is only available for Markdown buffers";
    if (!buffer->path) return "Markdown renderer requires a saved Markdown file";
    const auto rendered = toggle_markdown_rendered_file(view.markdown_rendered, *buffer);
    if (!rendered) return "Markdown renderer requires a canonical file path: " + rendered.error().text;
    return *rendered ? "Markdown renderer: Enabled" : "Markdown renderer: Disabled";
}

namespace action_handlers {
namespace {

// References into the live editor state, not copies: moving `cursor` moves the window's own
// cursor. They must not outlive a change that removes the window or the buffer.
struct Focus {
    core::Window& window;
    core::Buffer& buffer;
    core::Cursor& cursor;
};
// The action table calls a handler only while the focused window shows a live buffer.
Focus focus_of(EditorState& editor) {
    core::Window& window = focused_window(editor);
    return {window, *buffer_shown(editor, window), window.cursor};
}

// An empty status means there is nothing to report, so the message already on show stays instead
// of being wiped.
void set_status(QuestionQueue& questions, std::string status) {
    if (!status.empty()) questions.status_message = std::move(status);
}

}  // namespace

void undo_redo(EditorState& editor, ActionCall& call) {
    undo_redo_all_windows(editor, call.action.kind == K::Redo, call.count);
    // Keeps undo and redo out of the change record, so a later repeat still finds the last real
    // edit.
    call.result.skip_change_record = true;
}

// Shifts `count` lines by one level, starting at the cursor's line. A count of 0 acts as 1.
void indent_lines(EditorState& editor, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    const core::LineIndex first = core::cursor_line_col(cursor, buffer).line;
    const std::uint64_t lines = std::max<std::uint64_t>(call.count.value_or(1), 1);
    const core::LineIndex last = first + std::min(lines - 1, (buffer.end_line() - 1) - first);
    const bool spaces = editor.settings.insert_spaces;
    if (call.action.kind == K::IndentLines)
        core::indent_line_range(buffer, {first, last}, 1, tab_width_of(editor), spaces);
    else
        core::outdent_line_range(buffer, {first, last}, 1, tab_width_of(editor), spaces);
    // The shift changes the leading whitespace, so the cursor is placed anew on the first line
    // instead of keeping its old byte.
    core::goto_line(cursor, buffer, first);
}

// Runs the edits that take a register, passing on its name and whether to append. The change and
// substitute kinds also switch to Insert mode, after the text is removed. Yanking changes no text
// and hands its outcome back through `result.yank`.
void register_edit(EditorState& editor, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    auto& [action, count, name, append, result] = call;
    core::Registers& registers = editor.registers;
    const core::operator_target::Motion to_line_end{core::motion::LineEnd{}};
    switch (action.kind) {
        case K::DeleteCharForward: core::delete_chars_at_cursor(buffer, cursor, count, registers, name, append); break;
        case K::DeleteCharBackward:
            core::delete_chars_before_cursor(buffer, cursor, count, registers, name, append);
            break;
        case K::DeleteToLineEnd: core::delete_motion(buffer, cursor, to_line_end, count, registers, name, append); break;
        case K::ChangeToLineEnd:
            core::change_motion(buffer, cursor, to_line_end, count, registers, name, append);
            editor.mode = Mode::Insert;
            break;
        case K::YankLine:
            result.yank = core::yank_motion(buffer, cursor, core::operator_target::Line{}, count, registers, name, append);
            break;
        case K::ChangeLine:
            core::change_motion(buffer, cursor, core::operator_target::Line{}, count, registers, name, append);
            editor.mode = Mode::Insert;
            break;
        // Any kind without a case of its own ends up here, so a new action routed to this handler
        // needs its case added or it will substitute characters.
        default:  // SubstituteChar
            core::substitute_chars(buffer, cursor, count, registers, name, append);
            editor.mode = Mode::Insert;
            break;
    }
}

void join_or_toggle_case(EditorState& editor, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    if (call.action.kind == K::JoinLines)
        core::join_lines(buffer, cursor, call.count);
    else
        core::toggle_case_at_cursor(buffer, cursor, call.count);
}

// Does nothing until a change has been recorded. A count typed before the repeat is passed on to
// replace the recorded one.
void repeat_last_change(EditorState& editor, PendingInput& pending, ActionCall& call) {
    if (const auto& last = editor.change_recorder->last_change)
        queue_change_replay(editor, pending, build_change_replay(*last, call.count));
}

void toggle_line_ending(EditorState& editor, QuestionQueue& questions, ActionCall&) {
    auto [window, buffer, cursor] = focus_of(editor);
    const auto ending = buffer.line_ending == core::LineEnding::Crlf ? core::LineEnding::Lf : core::LineEnding::Crlf;
    // Gets the layout and the focused leaf as well as the buffer, because other windows may show
    // the same buffer and their cursors have to be kept too.
    const bool changed = set_line_ending_keeping_cursors(buffer, editor.layout, editor.focused_leaf, ending);
    questions.status_message = line_ending_status_text(ending, changed);
}

void insert_entry(EditorState& editor, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    switch (call.action.kind) {
        case K::EnterInsert: enter_insert(InsertEntry::AtCursor, buffer, cursor, editor.mode); break;
        case K::EnterInsertAtFirstNonBlank: enter_insert(InsertEntry::AtFirstNonBlank, buffer, cursor, editor.mode); break;
        case K::AppendAfterCursor: enter_insert(InsertEntry::AfterCursor, buffer, cursor, editor.mode); break;
        case K::AppendAtLineEnd: enter_insert(InsertEntry::AtLineEnd, buffer, cursor, editor.mode); break;
        default:  // OpenLineBelow, OpenLineAbove
            // Unlike `enter_insert`, which gets the mode by reference, `open_line` only edits the
            // text, so the mode is set here afterwards.
            open_line(buffer, cursor, call.action.kind == K::OpenLineBelow, insert_settings_of(editor));
            editor.mode = Mode::Insert;
            break;
    }
}

void visual_entry(EditorState& editor, ActionCall& call) {
    const K kind = call.action.kind;
    // The old visual state is dropped before the anchor is set. The anchor starts at the cursor,
    // so the selection begins there and grows as the cursor moves.
    editor.visual = VisualState{};
    editor.visual.anchor = focus_of(editor).cursor.byte;
    editor.mode = kind == K::EnterVisual ? Mode::Visual : kind == K::EnterVisualLine ? Mode::VisualLine : Mode::VisualBlock;
}

void reselect_visual(EditorState& editor, ActionCall&) { reselect_last_visual(editor, focus_of(editor).window); }

void open_command_prompt(EditorState& editor, ActionCall& call) {
    const K kind = call.action.kind;
    open_command_line(editor, kind == K::OpenExCommand ? ':' : kind == K::SearchForward ? '/' : '?');
}

void toggle_line_number_mode(EditorState& editor, ActionCall&) {
    LineNumberMode& mode = editor.settings.line_number_mode;
    mode = mode == LineNumberMode::Relative ? LineNumberMode::Absolute : LineNumberMode::Relative;
}

// Moves the cursor to the top, middle or bottom line of the window. A count moves the target
// inwards from the top or bottom edge and is ignored for the middle. Positions are counted in
// buffer lines from the scroll top, not in wrapped screen rows.
void cursor_to_window_line(EditorState& editor, const ViewState& view, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    const std::optional<std::uint64_t> count = call.count;
    const std::uint64_t page = page_height(view);
    const std::uint64_t last_line = buffer.len_lines() - 1;
    // The scroll top may lie past the end of a buffer that has become shorter, so it is limited to
    // the last line.
    const std::uint64_t top = std::min(window.viewport_scroll_top.value(), last_line);
    const std::uint64_t last = std::min(last_line, top + (page - 1));
    std::uint64_t target = top;
    switch (call.action.kind) {
        case K::CursorToWindowTop:
            if (count) target = top + std::min(*count - std::min<std::uint64_t>(*count, 1), page - 1);
            break;
        // Halves the lines actually shown, so in a buffer shorter than the page this is the middle
        // of the text, not of the pane. From top 10 to last 33 it gives 21.
        case K::CursorToWindowMiddle: target = top + (last - top) / 2; break;
        default:  // to the bottom
            target = last;
            if (count) {
                const std::uint64_t up = *count - std::min<std::uint64_t>(*count, 1);
                // Avoids unsigned wrap-around when the count exceeds the line number; the limit to
                // `top` below then applies. With top 10, last 33 and a count of 50, this gives 0
                // and the target ends up at 10.
                target = last >= up ? last - up : 0;
            }
            target = std::max(target, top);
            break;
    }
    core::goto_line(cursor, buffer, core::LineIndex{target});
}

// Only leaves a request in the view state; the scroll position is not changed here.
void center_cursor(ViewState& view, ActionCall&) { view.view_request = ViewRequest::Centre; }

void search_repeat(EditorState& editor, QuestionQueue& questions, ViewState& view, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    const K kind = call.action.kind;
    // Remembered so that a search that leaves the cursor in place, such as one without a match,
    // does not ask for the view to move.
    const core::ByteOffset before = cursor.byte;
    std::string status;
    if (kind == K::RepeatSearch || kind == K::RepeatSearchReverse)
        repeat_last_search(kind == K::RepeatSearch ? RepeatDirection::Same : RepeatDirection::Reverse, buffer, window,
                           status, editor.search);
    else
        search_word_under_cursor(kind == K::SearchWordForward ? WordSearchDirection::Forward
                                                              : WordSearchDirection::Backward,
                                 buffer, window, status, editor.search);
    set_status(questions, std::move(status));
    if (cursor.byte != before) view.view_request = ViewRequest::CentreIfOffscreen;
}

void return_from_definition_jump(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                 ActionCall&) {
    std::string status;
    return_from_definition(services.jump_stack, editor.layout, editor.buffers, editor.focused_leaf, editor_area(editor),
                           status);
    set_status(questions, std::move(status));
}

// Shows the next or previous buffer in the order of `editor.buffers`. The window stays as it is if
// its buffer is not in that list or `cycle_buffer_index` offers no other index. The new buffer is
// shown from its start, not from where it was last viewed.
void cycle_buffer(EditorState& editor, ActionCall& call) {
    core::Window& window = focus_of(editor).window;
    const int step = call.action.kind == K::NextBuffer ? 1 : -1;
    const auto current = core::buffer_index_for_id(editor.buffers, window.buffer_id);
    if (auto next = current ? cycle_buffer_index(editor.buffers.size(), *current, step) : std::nullopt)
        core::show_buffer_from_start(window, editor.buffers[*next].id());
}

void toggle_line_wrap(ViewState& view, ActionCall&) { view.soft_wrap = !view.soft_wrap; }

void toggle_markdown_renderer(const EditorState& editor, QuestionQueue& questions, ViewState& view, ActionCall&) {
    questions.status_message = toggle_markdown_renderer_command(editor, view);
}

void toggle_cursor_line(ViewState& view, ActionCall&) { view.cursor_line_highlight = !view.cursor_line_highlight; }

void toggle_strip_trailing_whitespace(EditorState& editor, ActionCall&) {
    bool& strip = editor.settings.strip_trailing_whitespace_on_save;
    strip = !strip;
}

void toggle_inlay_hints(QuestionQueue& questions, ViewState& view, ActionCall&) {
    view.inlay_hints_enabled = !view.inlay_hints_enabled;
    questions.status_message = "LSP inlay hints: " + enabled_text(view.inlay_hints_enabled);
}

void toggle_diagnostic_tooltips(QuestionQueue& questions, ViewState& view, ActionCall&) {
    // Drops the time of a pending tooltip request whichever way the switch goes, so a request made
    // under the old setting does not carry over.
    view.tooltip->requested_at.reset();
    view.diagnostic_tooltips = !view.diagnostic_tooltips;
    questions.status_message = "Automatic diagnostic tooltips: " + enabled_text(view.diagnostic_tooltips);
}

void open_logs(SurfaceStates& surfaces, EditorState& editor, ActionCall&) { open_logs_surface(surfaces, editor); }

void open_git_hunks(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                    ActionCall&) {
    open_git_hunks_from_editor(surfaces, editor, questions, services);
}

void open_file_picker(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall& call) {
    const K kind = call.action.kind;
    open_file_picker_surface(surfaces, editor, services,
                             kind == K::OpenBufferPicker ? FilePickerOpening::OpenBuffers
                             : kind == K::OpenFilePicker ? FilePickerOpening::RememberedScope
                                                         : FilePickerOpening::RecentFiles);
}

void open_document_outline(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                           const ServiceState& services, ActionCall&) {
    show_document_outline(surfaces, editor, questions, view, services, std::nullopt);
}

void open_live_grep(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall&) {
    open_live_grep_surface(surfaces, editor, services);
}

void open_spelling_review(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, ActionCall&) {
    open_spelling_review_surface(surfaces, editor, services);
}

void open_palette(SurfaceStates& surfaces, EditorState& editor, ActionCall&) {
    open_command_palette(surfaces, editor, PaletteContext::normal());
}

void open_explorer(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall&) {
    open_explorer_from_editor(surfaces, editor, services);
}

void open_diagnostics(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, ActionCall&) {
    open_diagnostics_surface(surfaces, editor, services);
}

void open_health_lsp_status(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                            ActionCall&) {
    open_health_surface(surfaces, editor, services, HealthOpening::LspSection);
}

void goto_definition(const EditorState& editor, ServiceState& services, ActionCall&) {
    request_definition_jump(editor, services);
}

// Moves the cursor to the next or previous diagnostic of the buffer. Without language servers, or
// when no position is found in that direction, the cursor stays and no message is set.
void step_diagnostic(EditorState& editor, const ServiceState& services, ActionCall& call) {
    auto [window, buffer, cursor] = focus_of(editor);
    if (!services.lsp) return;
    if (auto target = core::diagnostic_positions(services.lsp->manager(), buffer, cursor.byte.value(),
                                                 call.action.kind == K::NextDiagnostic))
        core::place_cursor_normal(cursor, buffer, core::ByteOffset{*target});
}

}  // namespace action_handlers

}  // namespace nembra::app
