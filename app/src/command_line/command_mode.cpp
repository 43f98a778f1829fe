/*
 * Handles keys while a prompt is open and executes what Enter submits. Edits change the input and
 * refresh a live search or substitute preview; Enter and cancelling both go through close_prompt,
 * so the mode and the search display are reset before anything else happens. A submitted ":" line
 * is parsed into a command and then dispatched through its table row, or handled directly when its
 * kind has none. Handlers report through the status text and the request slots, and a true result
 * asks the caller to close the window.
 */
#include "app/src/command_line/command_mode.hpp"

#include <fmt/format.h>

#include "app/src/command_line/command_completion.hpp"
#include "app/src/command_line/relative_path.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/edit_placement.hpp"
#include "core/src/motion.hpp"
#include "core/src/pop_grapheme.hpp"
#include "core/src/substitute.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

std::string plural(uint64_t n, std::string_view word) {
    return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s");
}

// A text that would lose when the last window closed: another buffer with unsaved changes.
// The dialog names only the window's own buffer, so those are refused by name instead.
bool refuse_last_window_over_hidden_changes(CommandContext& ctx) {
    // With further windows open, closing this one does not end the program, so hidden changes are
    // not at stake yet.
    if (ctx.window_count > 1) return false;
    const core::Buffer* other = first_modified_buffer(ctx.buffers, ctx.buffer.id());
    if (!other) return false;
    ctx.status = no_write_since_last_change_message(*other);
    return true;
}

// Works on the half-open line range [first, end). With the cursor on line index 4, ":s/" covers
// [4, 5), while ":%s/" covers [0, len_lines).
void substitute(const SubstituteCommand& command, CommandContext& ctx) {
    core::Buffer& buffer = ctx.buffer;
    uint64_t first = 0, end = buffer.len_lines();
    if (!command.entire_buffer) {
        first = core::cursor_line_col(ctx.window.cursor, buffer).line.value();
        end = first + 1;
    }
    auto summary = core::substitute_lines(buffer, first, end, command.pattern, command.replacement, command.global);
    if (!summary) {
        ctx.status = "E: " + regex_error_text(summary.error());
        return;
    }
    if (summary->substitution_count == 0) {
        ctx.status = "E486: Pattern not found: " + command.pattern;
        return;
    }
    // The cursor moves only when the text changed. The status below is still written for matches
    // that left the text as it was.
    if (summary->changed) core::place_first_non_blank(ctx.window.cursor, buffer, core::LineIndex{summary->last_line});
    ctx.status = plural(summary->substitution_count, "substitution") + " on " + plural(summary->line_count, "line");
}

void copy_buffer_path(bool absolute, CommandContext& ctx) {
    const core::Buffer& buffer = ctx.buffer;
    if (!buffer.path) {
        ctx.status = "E: no file name";
        return;
    }
    copy_path_to_registers(copy_path_text(*buffer.path, absolute), ctx.registers, ctx.clipboard, ctx.status);
}

bool is_typed_character(const tui::KeyEvent& key) {
    using namespace tui::modifier;
    // Shift is left out of the mask so that shifted characters still count as typed. Control codes
    // below 0x20 and DEL (0x7F) are refused even when they arrive as Char keys.
    return key.code == tui::KeyCode::Char && (key.modifiers & (Control | Alt | Super | Meta)) == 0 &&
           key.character >= 0x20 && key.character != 0x7F;
}

// Esc, Backspace on an empty input and Enter all close the prompt the same way; only a
// cancelled search puts the cursor and the view back.
CommandLine close_prompt(std::optional<CommandLine>& line, Mode& mode, SearchState& search) {
    // Moving out of an optional leaves it engaged, so the reset is what actually marks the prompt
    // as closed. Callers must go on with the returned line, because `line` is empty from here on.
    CommandLine closed = std::move(*line);
    line.reset();
    mode = Mode::Normal;
    search.search_matches.clear();
    search.substitute_preview.clear();
    return closed;
}

void cancel_prompt(std::optional<CommandLine>& line, Mode& mode, SearchState& search, CommandContext& ctx) {
    CommandLine closed = close_prompt(line, mode, search);
    if (!closed.is_search()) return;
    const core::Buffer& buffer = ctx.buffer;
    // The buffer can have changed under the open prompt, so the saved byte offset is clamped to
    // the present length before the cursor is placed.
    core::place_cursor_normal(ctx.window.cursor, buffer, core::ByteOffset{std::min(closed.saved_cursor, buffer.len_bytes())});
    if (closed.saved_viewport) core::restore_viewport(ctx.window, *closed.saved_viewport);
}

}  // namespace

void copy_path_to_registers(std::string_view text, core::Registers& registers, ClipboardAccess& clipboard,
                            std::string& status) {
    // The register is written first, so a clipboard failure does not lose the text.
    core::write_register(registers, std::nullopt, false, core::RegisterContent{std::string(text), false});
    auto written = write_system_clipboard(clipboard, text);
    if (!written) {
        report_clipboard_error("path was copied to the unnamed register, but clipboard write failed", written.error(),
                               status);
        return;
    }
    status = "Copied: " + std::string(text);
}

namespace ex_handlers {

bool write(const ExCommand&, CommandContext& ctx) {
    ctx.save_request = CommandSaveRequest{CommandSaveRequest::Kind::Write, ctx.buffer.id(), ctx.window.id};
    return false;
}

// The order of the checks decides the outcome: force closes at once, then hidden changes are
// refused when this is the last window, and only then does the window's own buffer count. An
// unmodified buffer closes at once; a modified one leaves a dialog request and keeps the window
// open for now.
bool quit(const ExCommand& command, CommandContext& ctx) {
    const auto* c = std::get_if<ex::Quit>(&command);
    if (c == nullptr) return false;
    if (c->force) return true;
    if (refuse_last_window_over_hidden_changes(ctx)) return false;
    if (!ctx.buffer.modified) return true;
    ctx.unsaved_quit_prompt = UnsavedQuitPrompt{ctx.buffer.id(), ctx.window.id};
    return false;
}

bool write_quit(const ExCommand&, CommandContext& ctx) {
    if (refuse_last_window_over_hidden_changes(ctx)) return false;
    // The close travels with the save request instead of being returned as true, so the window is
    // not closed before the write has been handled.
    ctx.save_request = CommandSaveRequest{CommandSaveRequest::Kind::WriteThenClose, ctx.buffer.id(), ctx.window.id};
    return false;
}

bool format(const ExCommand&, CommandContext& ctx) {
    ctx.format_command = format_command::Format{format_scope::WholeBuffer{}, ctx.buffer.id()};
    return false;
}

bool format_line(const ExCommand&, CommandContext& ctx) {
    const uint64_t line = core::cursor_line_col(ctx.window.cursor, ctx.buffer).line.value();
    // A line that yields no format scope leaves the request slot untouched and reports the reason
    // in the status.
    auto scope = build_current_line_format_request(ctx.buffer, line);
    if (scope) ctx.format_command = format_command::Format{std::move(*scope), ctx.buffer.id()};
    else ctx.status = "Could not format line: " + scope.error().text;
    return false;
}

bool format_on_save(const ExCommand&, CommandContext& ctx) {
    ctx.format_command = format_command::ToggleFormatOnSave{};
    return false;
}

bool copy_path(const ExCommand& command, CommandContext& ctx) {
    if (const auto* c = std::get_if<ex::CopyPath>(&command)) copy_buffer_path(c->absolute, ctx);
    return false;
}

}  // namespace ex_handlers

bool execute_ex_command(const ExCommand& command, CommandContext& ctx) {
    // The lookup goes by command kind, not by its values. A row without an editor handler gives
    // false here, since its work belongs to the run loop. Substitutions reach the branches below
    // because their stem rows hold no command and so are not found by the lookup.
    if (const ExCommandRow* row = ex_command_row(command)) return row->editor != nullptr && row->editor(command, ctx);
    // The kinds without a row: line numbers, substitutions and the user errors.
    if (const auto* line = std::get_if<ex::GoToLine>(&command)) {
        core::goto_line(ctx.window.cursor, ctx.buffer, core::line_of_number(line->line));
    } else if (const auto* sub = std::get_if<ex::Substitute>(&command)) {
        substitute(sub->command, ctx);
    } else if (auto message = ex_command_error_message(command)) {
        ctx.status = std::move(*message);
    }
    return false;
}

void run_live_update(const CommandLine& line, const core::Buffer& buffer, core::Window& window,
                     SearchState& search) {
    if (line.is_search()) execute_search_pattern(line, buffer, window, search);
    else update_substitute_preview(line, buffer, window, search);
}

bool command_line_handle_key(const tui::KeyEvent& key, std::optional<CommandLine>& line, Mode& mode,
                             CommandHistory& history, SearchState& search, CommandContext& ctx) {
    if (!line) {
        mode = Mode::Normal;
        return false;
    }
    using tui::KeyCode;
    const bool colon = line->prompt == ':';
    switch (key.code) {
    case KeyCode::Char:
        if (!is_typed_character(key)) return false;
        // Typing ends both history browsing and a completion cycle. If the old completion prefix
        // stayed, the next Tab would complete that prefix instead of the text now in the input.
        line->stashed_input.reset();
        line->completion_prefix.reset();
        core::append_utf8(line->input, key.character);
        run_live_update(*line, ctx.buffer, ctx.window, search);
        return false;
    case KeyCode::Backspace:
        // Backspace on an empty input counts as cancelling, so a search also gets its old cursor
        // and view back.
        if (line->input.empty()) {
            cancel_prompt(line, mode, search, ctx);
            return false;
        }
        line->stashed_input.reset();
        // Removes a whole grapheme, not one byte, so a multi-byte character is not cut in half.
        core::pop_grapheme(line->input);
        line->completion_prefix.reset();
        run_live_update(*line, ctx.buffer, ctx.window, search);
        return false;
    case KeyCode::Esc:
        cancel_prompt(line, mode, search, ctx);
        return false;
    case KeyCode::Enter: {
        // Closing first means that the command runs in NORMAL mode with no prompt open. It also
        // clears the old matches before submit_search runs, so whatever that call stores in the
        // search state is kept.
        CommandLine closed = close_prompt(line, mode, search);
        if (closed.is_search()) {
            submit_search(closed, ctx.buffer, ctx.window, ctx.status, search);
            return false;
        }
        // Recorded before parsing, so a mistyped command can also be recalled and corrected.
        push_command_history(history, closed.input);
        return execute_ex_command(parse_ex_command(closed.input), ctx);
    }
    case KeyCode::Up:
    case KeyCode::Down:
        if (!colon) return false;
        navigate_command_history(*line, history,
                                 key.code == KeyCode::Up ? HistoryDirection::Older : HistoryDirection::Newer);
        // The recalled entry replaces the input, so the preview has to be recomputed for it. The
        // prompt is known to be ":" here, so the search branch of run_live_update is not needed.
        update_substitute_preview(*line, ctx.buffer, ctx.window, search);
        return false;
    case KeyCode::Tab:
    case KeyCode::BackTab:
        if (!colon) return false;
        // Shift-Tab can arrive as its own key code or as Tab with the Shift modifier; both go
        // backward.
        complete_command_line(*line, key.code == KeyCode::BackTab || (key.modifiers & tui::modifier::Shift) != 0
                                         ? CompletionDirection::Backward
                                         : CompletionDirection::Forward);
        return false;
    default:
        return false;
    }
}

}  // namespace nembra::app
