#include "app/src/command_line/loop_ex_commands.hpp"
#include "app/src/git_hunks/git_hunks_surface.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/src/ai_edit/ai_text_action_loop.hpp"
#include "app/src/claude/claude_key_commands.hpp"
#include "app/src/command_line/command_mode.hpp"
#include "app/src/formatting/format_commands.hpp"
#include "app/src/command_line/loop_ex_handlers.hpp"
#include "app/src/config/language_catalog.hpp"
#include "app/src/command_line/command_line_keys.hpp"
#include "app/src/config/config_file_commands.hpp"
#include "app/src/copilot/copilot_service.hpp"
#include "app/src/debugger/debug_command_flow.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/health/health_surface.hpp"
#include "app/src/installer/install_command_flow.hpp"
#include "app/src/language_servers/lsp_restart.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/spelling/spelling_surface.hpp"
#include "app/src/windows/window_actions.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::app {
namespace {


std::string_view display_name(core::Language language) {
    return language == core::Language::PlainText ? std::string_view("text") : language_spec(language).display_name;
}

std::string_view ending_name(core::LineEnding ending) { return ending == core::LineEnding::Crlf ? "CRLF" : "LF"; }

void run_eol_command(RunLoopState& state, EolChoice choice) {
    core::Buffer* buffer = buffer_shown(state, focused_window(state));
    if (buffer == nullptr) return;
    if (choice == EolChoice::Show) {
        state.status_message = fmt::format("Line endings: {}", ending_name(buffer->line_ending));
        return;
    }
    const auto ending = choice == EolChoice::Crlf ? core::LineEnding::Crlf : core::LineEnding::Lf;
    const bool changed = set_line_ending_keeping_cursors(*buffer, state.layout, state.focused_leaf, ending);
    state.status_message = line_ending_status_text(ending, changed);
}

void run_syntax(RunLoopState& state, const SyntaxChoice& choice) {
    core::Window* window = focused_window_of(state);
    if (window == nullptr) return;
    state.status_message =
        run_syntax_command(choice, window->buffer_id, state.buffers, state.syntax_overrides, state.state_dir);
}

void run_hunks(RunLoopState& state) {
    if (focused_window_of(state) == nullptr) return;
    open_git_hunks_from_editor(state.surfaces, state, state, state);
}

}  // namespace

std::string syntax_override_name(const std::filesystem::path& path) {
    const auto name = path.filename();
    return core::utf8_lossy(name.empty() ? path.native() : name.native());
}

std::string run_syntax_command(const SyntaxChoice& choice, core::BufferId buffer_id, std::vector<core::Buffer>& buffers,
                               SyntaxOverrideMap& overrides, const std::optional<std::filesystem::path>& state_dir) {
    const core::Buffer* shown = core::buffer_for_id(buffers, buffer_id);
    if (!shown || !shown->path) return "E: cannot remember syntax for an unnamed buffer";
    const std::filesystem::path path = *shown->path;
    const std::string name = syntax_override_name(path);

    if (choice.kind == SyntaxChoice::Kind::Show) {
        const auto remembered = syntax_override_for_path(overrides, path);
        const core::Language language = remembered ? *remembered : detect_language_from_path(std::string_view(path.native()));
        return fmt::format("Syntax: {} ({} for {})", display_name(language), remembered ? "remembered" : "automatic",
                           name);
    }

    std::optional<core::Language> language;
    if (choice.kind == SyntaxChoice::Kind::Language) language = choice.language;
    if (choice.kind == SyntaxChoice::Kind::Text) language = core::Language::PlainText;
    if (auto stored = set_syntax_override(overrides, path, language, state_dir); !stored)
        return fmt::format("E: could not remember syntax for {}: {}", name, stored.error());

    for (core::Buffer& buffer : buffers) {
        if (!buffer.path || buffer.path->filename() != path.filename()) continue;
        const core::Language chosen = language_for_path(overrides, *buffer.path);
        if (chosen == core::Language::PlainText)
            buffer.clear_buffer_syntax();
        else
            buffer.set_buffer_language(chosen);
    }
    switch (choice.kind) {
        case SyntaxChoice::Kind::Auto: return "Syntax detection restored for " + name;
        case SyntaxChoice::Kind::Text: return "Syntax set to text for " + name;
        default: return fmt::format("Syntax set to {} for {}", display_name(choice.language), name);
    }
}

bool set_line_ending_keeping_cursors(core::Buffer& buffer, core::Layout& layout, std::size_t focused_leaf,
                                     core::LineEnding ending) {
    struct Kept {
        core::Window* window;
        core::LineCol cursor;
        std::uint64_t top_line;
        bool focused;
    };
    std::vector<Kept> kept;
    std::optional<std::uint64_t> focused_before;
    auto leaves = core::layout_leaves(layout);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        core::Window* window = leaves[i];
        if (window->buffer_id != buffer.id()) continue;
        kept.push_back({window, core::cursor_line_col(window->cursor, buffer), window->viewport_scroll_top,
                        i == focused_leaf});
        if (i == focused_leaf) focused_before = window->cursor.byte;
    }

    const bool changed = buffer.set_line_ending(ending);

    const std::uint64_t last_line = buffer.len_lines() - 1;
    for (const Kept& k : kept) {
        const std::uint64_t line = std::min(k.cursor.line, last_line);
        core::place_cursor_normal(k.window->cursor, buffer, buffer.line_col_to_byte(line, k.cursor.col));
        k.window->viewport_scroll_top = std::min(k.top_line, last_line);
        k.window->viewport_scroll_left = 0;
        if (k.focused && changed && focused_before)
            buffer.set_undo_cursors(*focused_before, k.window->cursor.byte);
    }
    return changed;
}

std::string line_ending_status_text(core::LineEnding ending, bool changed) {
    return fmt::format("{} {}", changed ? "Converted line endings to" : "Line endings:", ending_name(ending));
}

namespace loop_ex {

void split(RunLoopState& state, const ExCommand& command, bool) {
    if (const auto* s = std::get_if<ex::Split>(&command)) run_split_command(state, *s);
    if (const auto* n = std::get_if<ex::New>(&command)) run_split_command(state, *n);
}

// From a Visual mode the selection saved when ':' was typed is formatted; otherwise the whole
// buffer, the general way.
void format(RunLoopState& state, const ExCommand& command, bool from_visual) {
    if (from_visual && state.visual_command_origin) {
        const VisualCommandOrigin origin = *state.visual_command_origin;
        state.visual_command_origin.reset();
        state.visual.anchor.reset();
        run_command_line_selection_format(state, origin);
        return;
    }
    run_general_ex_command(state, command);
}

void eol(RunLoopState& state, const ExCommand& command, bool) {
    if (const auto* c = std::get_if<ex::Eol>(&command)) run_eol_command(state, c->choice);
}

void syntax(RunLoopState& state, const ExCommand& command, bool) {
    if (const auto* c = std::get_if<ex::Syntax>(&command)) run_syntax(state, c->choice);
}

// Whether or not the line came from a Visual mode; the selection saved with ':' is the text.
void ai_text_action(RunLoopState& state, const ExCommand& command, bool from_visual) {
    const auto* c = std::get_if<ex::AiTextAction>(&command);
    if (c == nullptr) return;
    const std::optional<VisualCommandOrigin> origin = from_visual ? state.visual_command_origin : std::nullopt;
    state.visual_command_origin.reset();
    state.visual.anchor.reset();
    state.status_message = run_ai_text_action_command(state, state, c->action, origin);
}

void spelling(RunLoopState& state, const ExCommand& command, bool) {
    if (!state.spell) return;
    if (std::holds_alternative<ex::SpellErrors>(command)) {
        open_spelling_review_surface(state.surfaces, state, state);
        return;
    }
    const core::Window& window = focused_window(state);
    const core::Buffer* buffer = buffer_shown(state, window);
    if (!buffer) return;
    const std::optional<std::string> word = spell_word_under_cursor(*state.spell, *buffer, window.cursor.byte);
    if (!word) {
        state.status_message = "E: cursor is not on a word";
        return;
    }
    state.status_message = std::holds_alternative<ex::SpellAddGlobal>(command)
                               ? add_word_to_global_dictionary(*state.spell, *word)
                               : add_word_to_workspace_dictionary(*state.spell, *word,
                                                                  std::holds_alternative<std::string>(state.scope_key));
}
void health(RunLoopState& state, const ExCommand&, bool) {
    open_health_surface(state.surfaces, state, state, HealthOpening::Top);
}
void hunks(RunLoopState& state, const ExCommand&, bool) { run_hunks(state); }
void copilot_service(RunLoopState& state, const ExCommand&, bool) {
    state.status_message = enable_copilot_service(state.copilot, state.copilot_launch, state.launch_directory,
                                                  {state.wakeup, {}});
}
void claude_key(RunLoopState& state, const ExCommand& command, bool) {
    state.status_message = run_claude_key_command(
        state, std::holds_alternative<ex::ClaudeLogin>(command) ? ClaudeKeyCommand::Login : ClaudeKeyCommand::Logout);
}
void config(RunLoopState& state, const ExCommand&, bool) { open_config_file_command(state); }
void config_dump(RunLoopState& state, const ExCommand&, bool) { write_config_dump_command(state); }
void server_management(RunLoopState& state, const ExCommand& command, bool) {
    if (std::holds_alternative<ex::LspRestart>(command)) run_lsp_restart(state);
}
void managed_install(RunLoopState& state, const ExCommand& command, bool) {
    run_managed_install_command(state.surfaces, state, state, state, command);
}
void debugging(RunLoopState& state, const ExCommand& command, bool) {
    if (const auto* debug = std::get_if<ex::Debug>(&command)) run_debug_command_line(state, debug->command);
}

}  // namespace loop_ex

bool execute_loop_ex_command(RunLoopState& state, const ExCommand& command, bool from_visual) {
    const ExCommandRow* row = ex_command_row(command);
    if (row == nullptr || row->runs_in == ExRunsIn::Executor) return false;
    state.mode = Mode::Normal;
    row->handler(state, command, from_visual);
    return true;
}

bool run_alias_action(RunLoopState& state, std::uint64_t index) {
    if (index >= state.aliases.size()) return false;
    const ExCommand command = parse_ex_command(state.aliases[index]);
    const ExCommandRow* row = ex_command_row(command);
    switch (row ? row->runs_in : ExRunsIn::Executor) {
        case ExRunsIn::Loop: execute_loop_ex_command(state, command); return false;
        case ExRunsIn::LoopColon: return false;  // only from ':'
        case ExRunsIn::Executor: break;
    }
    return execute_command_line(state, state.aliases[index]) == LoopControl::Quit;
}

ClipboardAccess& run_loop_clipboard(ServiceState& state) {
    if (!state.clipboard) state.clipboard = std::make_unique<SystemClipboard>();
    return *state.clipboard;
}

CommandContext CommandRequests::context(RunLoopState& state, core::Window& window, core::Buffer& buffer) {
    return CommandContext{state.buffers, buffer, window, core::leaf_count(state.layout), status, state.registers,
                          run_loop_clipboard(state), unsaved_quit_prompt, format, save};
}

void apply_command_requests(RunLoopState& state, CommandRequests& requests) {
    if (!requests.status.empty()) state.status_message = std::move(requests.status);
    if (requests.unsaved_quit_prompt) state.unsaved_quit_question = requests.unsaved_quit_prompt;
    if (requests.save) {
        if (auto request = save_request_for(state, *requests.save)) request_save(state, *request);
    }
    if (requests.format) run_format_command(state, *requests.format);
}

bool run_general_ex_command(RunLoopState& state, const ExCommand& command) {
    core::Window& window = focused_window(state);
    core::Buffer* buffer = buffer_shown(state, window);
    if (buffer == nullptr) return false;
    CommandRequests requests;
    CommandContext context = requests.context(state, window, *buffer);
    const bool close = execute_ex_command(command, context);
    apply_command_requests(state, requests);
    return close;
}

}  // namespace nembra::app
