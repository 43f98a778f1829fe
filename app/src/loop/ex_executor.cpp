/*
 * Runs Ex commands on the run loop's state, whether they come as text, from an alias or from the
 * ':' prompt. A parsed command is looked up by its row: with a loop handler it runs as one of the
 * loop parts, otherwise as an editor command on the focused window and buffer. An editor command
 * leaves its wishes in a CommandRequests, which is then applied to the loop's slots, and may ask
 * for the window to be closed. Keys typed at the prompt end in these same two routes.
 */
#include "app/src/loop/ex_executor.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/src/ai/ai_text_action_loop.hpp"
#include "app/src/ai/claude_key_commands.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/clipboard/clipboard.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/command_line/command_mode.hpp"
#include "app/src/config/formatters.hpp"
#include "app/src/copilot/copilot_service.hpp"
#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/editor/buffer_search.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/loop_requests.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/files/config_file_commands.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/git/git_hunks_surface.hpp"
#include "app/src/installs/install_command_flow.hpp"
#include "app/src/language_servers/lsp_restart.hpp"
#include "app/src/loop/health_surface.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/modes/visual_loop_keys.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/spelling/spelling_surface.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/windows/window_actions.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

// Plain text is answered before the language table is asked, so status lines read "text" for it.
std::string_view display_name(core::Language language) {
    return language == core::Language::PlainText ? std::string_view("text") : language_spec(language).display_name;
}

std::string_view ending_name(core::LineEnding ending) { return ending == core::LineEnding::Crlf ? "CRLF" : "LF"; }

// Show returns before anything is converted, and any choice other than Crlf converts to LF. With
// no buffer in the focused window the old status stays.
void run_eol_command(EditorState& editor, std::optional<std::string>& status, EolChoice choice) {
    core::Buffer* buffer = buffer_shown(editor, focused_window(editor));
    if (buffer == nullptr) return;
    if (choice == EolChoice::Show) {
        status = fmt::format("Line endings: {}", ending_name(buffer->line_ending));
        return;
    }
    const auto ending = choice == EolChoice::Crlf ? core::LineEnding::Crlf : core::LineEnding::Lf;
    const bool changed = set_line_ending_keeping_cursors(*buffer, editor.layout, editor.focused_leaf, ending);
    status = line_ending_status_text(ending, changed);
}

}  // namespace

// "src/main.cpp" gives "main.cpp"; a path such as "/" has an empty filename(), so the whole path
// is used.
std::string syntax_override_name(const std::filesystem::path& path) {
    const auto name = path.filename();
    return core::utf8_lossy(name.empty() ? platform::path_text(path) : platform::path_text(name));
}

std::string run_syntax_command(const SyntaxChoice& choice, core::BufferId buffer_id, std::vector<core::Buffer>& buffers,
                               SyntaxOverrideMap& overrides, const std::optional<std::filesystem::path>& state_dir) {
    const core::Buffer* shown = core::buffer_for_id(buffers, buffer_id);
    // A choice is remembered by path, so a buffer without one is refused even for Show. An id that
    // is not in the list gets the same answer.
    if (!shown || !shown->path) return "E: cannot remember syntax for an unnamed buffer";
    const std::filesystem::path path = *shown->path;
    const std::string name = syntax_override_name(path);

    if (choice.kind == SyntaxChoice::Kind::Show) {
        // A remembered choice wins over detection from the path. For a file "notes" remembered as
        // plain text the status reads "Syntax: text (remembered for notes)".
        const auto remembered = syntax_override_for_path(overrides, path);
        const core::Language language = remembered ? *remembered : detect_language_from_path(std::string_view(platform::path_text(path)));
        return fmt::format("Syntax: {} ({} for {})", display_name(language), remembered ? "remembered" : "automatic",
                           name);
    }

    // Empty means Auto, no choice of its own, while Text is the real choice PlainText; the two
    // must not be merged.
    std::optional<core::Language> language;
    if (choice.kind == SyntaxChoice::Kind::Language) language = choice.language;
    if (choice.kind == SyntaxChoice::Kind::Text) language = core::Language::PlainText;
    // Storing comes first: if it fails, the error is returned before any open buffer's syntax is
    // touched.
    if (auto stored = set_syntax_override(overrides, path, language, state_dir); !stored)
        return fmt::format("E: could not remember syntax for {}: {}", name, stored.error());

    // Buffers are matched by file name alone, so a choice made on a/Makefile also reaches an open
    // b/Makefile. Each buffer's language is looked up again from its own path, which lets Auto
    // fall back to what that path gives. Plain text is applied by clearing the syntax, not by
    // setting a language.
    for (core::Buffer& buffer : buffers) {
        if (!buffer.path || buffer.path->filename() != path.filename()) continue;
        const core::Language chosen = language_for_path(overrides, *buffer.path);
        if (chosen == core::Language::PlainText)
            buffer.clear_buffer_syntax();
        else
            buffer.set_buffer_language(chosen);
    }
    // Show has returned above, so the default case is the Language choice.
    switch (choice.kind) {
        case SyntaxChoice::Kind::Auto: return "Syntax detection restored for " + name;
        case SyntaxChoice::Kind::Text: return "Syntax set to text for " + name;
        default: return fmt::format("Syntax set to {} for {}", display_name(choice.language), name);
    }
}

// Cursors are byte offsets, and a conversion can shift them: in "ab\r\ncd" the "c" is byte 4, with
// LF it is byte 3, yet it starts the second line in both. So each window's place is saved as line
// and column, the buffer is converted, and the places are turned back into bytes.
bool set_line_ending_keeping_cursors(core::Buffer& buffer, core::Layout& layout, std::size_t focused_leaf,
                                     core::LineEnding ending) {
    // What is needed to put one window back. The pointers stay good because the layout does not
    // change between the two loops.
    struct Kept {
        core::Window* window;
        core::LineCol cursor;
        core::LineIndex top_line;
        bool focused;
    };
    std::vector<Kept> kept;
    // Stays empty when the focused window shows another buffer; the conversion then gets no undo
    // cursors from here.
    std::optional<core::ByteOffset> focused_before;
    auto leaves = core::layout_leaves(layout);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        core::Window* window = leaves[i];
        // Several windows may show this buffer, each with its own cursor and scroll; windows on
        // other buffers are left alone.
        if (window->buffer_id != buffer.id()) continue;
        kept.push_back({window, core::cursor_line_col(window->cursor, buffer), window->viewport_scroll_top,
                        i == focused_leaf});
        // Has to be read before the conversion, as the cursor is overwritten afterwards.
        if (i == focused_leaf) focused_before = window->cursor.byte;
    }

    const bool changed = buffer.set_line_ending(ending);

    const core::LineIndex last_line = buffer.end_line() - 1;
    for (const Kept& k : kept) {
        const core::LineIndex line = std::min(k.cursor.line, last_line);
        core::place_cursor_normal(k.window->cursor, buffer, buffer.line_col_to_byte(line, k.cursor.col));
        k.window->viewport_scroll_top = std::min(k.top_line, last_line);
        // The sideways scroll is not saved, so the window starts again from the left edge.
        k.window->viewport_scroll_left = 0;
        // Undo cursors are recorded only if the buffer really changed, as the focused window's
        // byte before and after the conversion.
        if (k.focused && changed && focused_before)
            buffer.set_undo_cursors(*focused_before, k.window->cursor.byte);
    }
    return changed;
}

// A conversion to LF reads "Converted line endings to LF"; if the buffer was left unchanged it
// reads "Line endings: LF", the same text as for Show.
std::string line_ending_status_text(core::LineEnding ending, bool changed) {
    return fmt::format("{} {}", changed ? "Converted line endings to" : "Line endings:", ending_name(ending));
}

// The system clipboard is made on first use and then kept by the service state. A clipboard
// already put there is used as it is, so another implementation can be set beforehand.
ClipboardAccess& run_loop_clipboard(ServiceState& state) {
    if (!state.clipboard) state.clipboard = std::make_unique<SystemClipboard>();
    return *state.clipboard;
}

// The leaf count is taken at this moment, so make a fresh context for each command and don't keep
// one across layout changes.
CommandContext CommandRequests::context(EditorState& editor, ServiceState& services, core::Window& window,
                                        core::Buffer& buffer) {
    return CommandContext{editor.buffers, buffer, window, core::leaf_count(editor.layout), status, editor.registers,
                          run_loop_clipboard(services), unsaved_quit_prompt, format, save};
}

// An empty slot leaves the loop's own value as it was, so a command without a status does not wipe
// an earlier message. The status text is moved out, so a set of requests is meant to be applied
// once.
void apply_command_requests(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            PendingInput& pending, CommandRequests& requests) {
    if (!requests.status.empty()) questions.status_message = std::move(requests.status);
    if (requests.unsaved_quit_prompt) questions.unsaved_quit_question = requests.unsaved_quit_prompt;
    if (requests.save) {
        // When no save request can be made for the command's wish, nothing is queued.
        if (auto request = save_request_for(editor, *requests.save)) request_save(pending, *request);
    }
    // Formatting runs at once, after the status is handed over, so a message it writes follows the
    // command's own.
    if (requests.format) run_format_command(editor, questions, services, *requests.format);
}

namespace {

// The command's editor part on the focused window and buffer, its requests put into the run
// loop's slots; true when the command asks for the focused window to be closed.
bool run_editor_part(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending,
                     const ExCommand& command) {
    core::Window& window = focused_window(editor);
    core::Buffer* buffer = buffer_shown(editor, window);
    // Without a buffer the command is dropped and reported as not closing, so the caller carries
    // on.
    if (buffer == nullptr) return false;
    CommandRequests requests;
    CommandContext context = requests.context(editor, services, window, *buffer);
    const bool close = execute_ex_command(command, context);
    // Applied before the caller acts on `close`, so the status, question and save are already in
    // the loop's slots when the window goes.
    apply_command_requests(editor, questions, services, pending, requests);
    return close;
}

// True only for a Quit with its force flag set; another command that closes the window quits
// unforced.
bool forces_quit(const ExCommand& command) {
    const auto* quit = std::get_if<ex::Quit>(&command);
    return quit != nullptr && quit->force;
}

// The loop parts, each on the parts of the state it needs; leaving the mode Normal or on the
// surface it opened.
namespace loop_parts {

// From a Visual mode the selection saved when ':' was typed is formatted; otherwise the whole
// buffer, the general way.
void format(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending,
            const ExCommand& command, bool from_visual) {
    // Both conditions are needed: with no saved selection, even a line opened from Visual formats
    // in the general way.
    if (from_visual && editor.visual_command_origin) {
        // A copy, because the slot is emptied before the formatter runs.
        const VisualCommandOrigin origin = *editor.visual_command_origin;
        editor.visual_command_origin.reset();
        editor.visual.anchor.reset();
        run_command_line_selection_format(editor, questions, services, origin);
        return;
    }
    run_editor_part(editor, questions, services, pending, command);
}

void eol(EditorState& editor, QuestionQueue& questions, const ExCommand& command, bool) {
    if (const auto* c = std::get_if<ex::Eol>(&command)) run_eol_command(editor, questions.status_message, c->choice);
}

void syntax(EditorState& editor, QuestionQueue& questions, ViewState& view, const ServiceState& services,
            const ExCommand& command, bool) {
    const auto* c = std::get_if<ex::Syntax>(&command);
    // This lookup may give null, and then the command does nothing and sets no status.
    core::Window* window = focused_window_of(editor);
    if (c == nullptr || window == nullptr) return;
    questions.status_message = run_syntax_command(c->choice, window->buffer_id, editor.buffers,
                                                  view.syntax_overrides, services.state_dir);
}

void ai_text_action(EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
                    bool from_visual) {
    const auto* c = std::get_if<ex::AiTextAction>(&command);
    if (c == nullptr) return;
    // Read before the reset below, which would lose the selection. A line not opened from Visual
    // passes no selection, and an origin left in the slot is dropped either way.
    const std::optional<VisualCommandOrigin> origin = from_visual ? editor.visual_command_origin.optional() : std::nullopt;
    editor.visual_command_origin.reset();
    editor.visual.anchor.reset();
    questions.status_message = run_ai_text_action_command(editor, services, c->action, origin);
}

void spell_add(const EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
               bool) {
    // Without the spelling service the command does nothing, and no status is shown.
    if (!services.spell) return;
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return;
    const std::optional<std::string> word = spell_word_under_cursor(*services.spell, *buffer, window.cursor.byte.value());
    if (!word) {
        questions.status_message = "E: cursor is not on a word";
        return;
    }
    // Any command other than SpellAddGlobal adds to the workspace dictionary, so only the
    // spell-add commands may have this handler in their row. The last argument tells whether the
    // scope key holds a string.
    questions.status_message =
        std::holds_alternative<ex::SpellAddGlobal>(command)
            ? add_word_to_global_dictionary(*services.spell, *word)
            : add_word_to_workspace_dictionary(*services.spell, *word,
                                               std::holds_alternative<std::string>(editor.scope_key));
}

void spell_errors(SurfaceStates& surfaces, EditorState& editor, ServiceState& services, const ExCommand&, bool) {
    if (services.spell) open_spelling_review_surface(surfaces, editor, services);
}

void health(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services, const ExCommand&, bool) {
    open_health_surface(surfaces, editor, services, HealthOpening::Top);
}

void hunks(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
           const ExCommand&, bool) {
    // The hunks are opened from the focused window, so without one nothing happens.
    if (focused_window_of(editor) != nullptr) open_git_hunks_from_editor(surfaces, editor, questions, services);
}

void managed_install(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
                     const ExCommand& command, bool) {
    run_managed_install_command(surfaces, editor, questions, services, command);
}

void copilot_service(QuestionQueue& questions, ServiceState& services, const ExCommand&, bool) {
    questions.status_message = enable_copilot_service(services.copilot, services.copilot_launch,
                                                      services.launch_directory, {services.wakeup, {}});
}

// Serves both key commands: whatever is not ClaudeLogin counts as a logout, so no row for a third
// command may point here.
void claude_key(QuestionQueue& questions, ServiceState& services, const ExCommand& command, bool) {
    questions.status_message = run_claude_key_command(
        services, std::holds_alternative<ex::ClaudeLogin>(command) ? ClaudeKeyCommand::Login : ClaudeKeyCommand::Logout);
}

void config(EditorState& editor, QuestionQueue& questions, const ServiceState& services, const ExCommand&, bool) {
    open_config_file_command(editor, questions, services);
}

void config_dump(QuestionQueue& questions, const ServiceState& services, const ExCommand&, bool) {
    write_config_dump_command(questions, services.config_dump_text);
}


// A command holds one alternative at a time, so at most one of these two calls runs.
void split(EditorState& editor, QuestionQueue& questions, const ServiceState& services, const ExCommand& command,
           bool) {
    if (const auto* s = std::get_if<ex::Split>(&command)) run_split_command(editor, questions, services, *s);
    if (const auto* n = std::get_if<ex::New>(&command)) run_split_command(editor, questions, services, *n);
}

void debugging(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ServiceState& services,
               const ExCommand& command, bool) {
    if (const auto* debug = std::get_if<ex::Debug>(&command))
        run_debug_command_line(surfaces, editor, questions, services, debug->command);
}

void server_management(const EditorState& editor, QuestionQueue& questions, ViewState& view, ServiceState& services,
                       const ExCommand& command, bool) {
    if (std::holds_alternative<ex::LspRestart>(command)) run_lsp_restart(editor, questions, view, services);
}

}  // namespace loop_parts
}  // namespace

namespace ex_handlers {

// with_parts turns a loop part into a handler that is called with the whole state, the command and
// the from-Visual flag. That is why each part ends with the last two, used or not, and lists
// before them the state parts it wants. constinit makes these constants ready before any dynamic
// initialisation, so static tables can rely on them.
constinit const LoopExHandler split = with_parts<loop_parts::split>;
constinit const LoopExHandler format_in_loop = with_parts<loop_parts::format>;
constinit const LoopExHandler eol = with_parts<loop_parts::eol>;
constinit const LoopExHandler syntax = with_parts<loop_parts::syntax>;
constinit const LoopExHandler ai_text_action = with_parts<loop_parts::ai_text_action>;
constinit const LoopExHandler spell_errors = with_parts<loop_parts::spell_errors>;
constinit const LoopExHandler spell_add = with_parts<loop_parts::spell_add>;
constinit const LoopExHandler health = with_parts<loop_parts::health>;
constinit const LoopExHandler hunks = with_parts<loop_parts::hunks>;
constinit const LoopExHandler copilot_service = with_parts<loop_parts::copilot_service>;
constinit const LoopExHandler claude_key = with_parts<loop_parts::claude_key>;
constinit const LoopExHandler config = with_parts<loop_parts::config>;
constinit const LoopExHandler config_dump = with_parts<loop_parts::config_dump>;
constinit const LoopExHandler server_management = with_parts<loop_parts::server_management>;
constinit const LoopExHandler managed_install = with_parts<loop_parts::managed_install>;
constinit const LoopExHandler debugging = with_parts<loop_parts::debugging>;

}  // namespace ex_handlers

// Quit can only come from the editor part; a command with a loop handler always answers Continue.
LoopControl run_ex_command(RunLoopState& state, const ExCommand& command, ExOrigin origin) {
    const ExCommandRow* row = ex_command_row(command);
    // Checked before the handler is looked at, so a refused alias leaves the mode and status
    // alone. A command without a row passes this check and goes to the editor part.
    if (row != nullptr && origin == ExOrigin::Alias && !row->from_alias) return LoopControl::Continue;
    if (row != nullptr && row->loop != nullptr) {
        // Set before the handler runs, because a handler may open a surface with its own mode,
        // which a later reset would overwrite.
        state.mode = Mode::Normal;
        row->loop(state, command, origin == ExOrigin::VisualLine);
        return LoopControl::Continue;
    }
    // The one state is passed four times, as the editor, the questions, the services and the
    // pending input, each picked out by its parameter type.
    if (!run_editor_part(state, state, state, state, command)) return LoopControl::Continue;
    // The command closes the focused window; the last one ends the run.
    return quit_focused_window(state, state, forces_quit(command));
}

// Runs with origin Line, so the alias limit does not apply and no Visual selection is used. The
// text is not added to the command history.
LoopControl execute_command_line(RunLoopState& state, std::string_view text) {
    return run_ex_command(state, parse_ex_command(text), ExOrigin::Line);
}

// Indexes start at 0: with two aliases, 0 and 1 run, and 2 returns false, which keeps the run loop
// going.
bool run_alias_action(RunLoopState& state, std::uint64_t index) {
    if (index >= state.aliases.size()) return false;
    return run_ex_command(state, parse_ex_command(state.aliases[index]), ExOrigin::Alias) == LoopControl::Quit;
}

// Enter on a ':' command that needs the loop is finished in the early branch; other keys go
// through the command line's handler, and the code after it settles requests, search display,
// mode, view and closing.
LoopControl command_line_key(RunLoopState& state, const tui::KeyEvent& key) {
    core::Window& window = focused_window(state);
    core::Buffer* buffer = buffer_shown(state, window);
    if (!buffer) return LoopControl::Continue;

    // Any command run from a Visual prompt ends that selection; Esc, or Backspace on an empty
    // line, goes back to it below.
    const bool from_visual = key.code == tui::KeyCode::Enter && state.visual_command_origin;
    // The origin stays readable by the run loop's own command (":format" formats that selection)
    // and is dropped once it has run.
    if (from_visual) {
        // Clears the live selection only; the saved origin is a separate slot and still holds it.
        state.visual = VisualState{};
    }
    // Decided before the key is handled, since handling changes the prompt. With "w" typed,
    // Backspace only empties the line; the next Backspace cancels.
    const bool cancels = state.command_prompt &&
                         (key.code == tui::KeyCode::Esc ||
                          (key.code == tui::KeyCode::Backspace && state.command_prompt->input.empty()));
    const bool searching = state.command_prompt && state.command_prompt->is_search();
    // Copied now because the prompt may be gone when the cursor is compared with it below. The 0
    // is not used unless searching.
    const std::uint64_t search_opened_at = searching ? state.command_prompt->saved_cursor : 0;

    // A command with a loop part closes the line here and runs through the executor (it may open
    // buffers, so it returns here); the command line closes the line of the others and runs
    // their editor part.
    bool force_quit = false;
    if (key.code == tui::KeyCode::Enter && state.command_prompt && state.command_prompt->prompt == ':') {
        const ExCommand command = parse_ex_command(state.command_prompt->input);
        if (ex_command_needs_loop(command)) {
            // The command line's handler is skipped on this path, so its history entry is made
            // here, before the reset destroys the input text.
            push_command_history(state.command_history, state.command_prompt->input);
            state.command_prompt.reset();
            state.mode = Mode::Normal;
            // The previews belong to the line being typed and would otherwise stay after it
            // closes.
            state.search->substitute_preview.clear();
            state.substitute_preview_lines.clear();
            run_ex_command(state, command, from_visual ? ExOrigin::VisualLine : ExOrigin::Line);
            if (from_visual) state.visual_command_origin.reset();
            return LoopControl::Continue;
        }
        // Noted while the line can still be read; the handler below reports only that the window
        // should close. For a search prompt it stays false.
        force_quit = forces_quit(command);
    }
    // Only Enter gets here with from_visual set, so Esc and Backspace still find the origin for
    // the restore below.
    if (from_visual) state.visual_command_origin.reset();

    CommandRequests requests;
    CommandContext context = requests.context(state, state, window, *buffer);
    bool close = command_line_handle_key(key, state.command_prompt, state.mode, state.command_history, state.search,
                                         context);
    apply_command_requests(state, state, state, state, requests);
    show_search_state(state.search, state);
    // Covers a prompt that closed without choosing a mode; a mode set by the command itself is
    // kept.
    if (state.mode == Mode::Command && !state.command_prompt) state.mode = Mode::Normal;
    // Tested on each key of a search, against where the cursor stood when it opened: opened at
    // byte 120 with a match at 900, the view is asked to follow, but at 120 it stays.
    if (searching && window.cursor.byte != core::ByteOffset{search_opened_at}) state.view_request = ViewRequest::CentreIfOffscreen;
    // Needs the prompt to have really closed. It comes after the fallback to Normal, so the mode
    // it restores is the one that lasts.
    if (cancels && !state.command_prompt && state.visual_command_origin) {
        restore_visual_command_origin(state.visual_command_origin, *buffer, window.cursor, state.visual, state.mode);
    }
    if (!close) return LoopControl::Continue;
    return quit_focused_window(state, state, force_quit);
}

}  // namespace nembra::app
