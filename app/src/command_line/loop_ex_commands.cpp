/*
 * Carries out the Ex commands that need the run loop's own state. The handlers in ex_handlers take
 * the parsed command and the parts of the state they act on, and many of them answer by setting
 * questions.status_message. Commands that go the general way pass through run_general_ex_command:
 * execute_ex_command leaves its wishes in a CommandRequests, and apply_command_requests then turns
 * them into a status text, a quit question, a queued save or a format run. The syntax and
 * line-ending functions stand outside the handlers, take plain buffers and layouts, and hand back
 * a text or a flag.
 */
#include "app/src/command_line/loop_ex_commands.hpp"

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
#include "app/src/git_hunks/git_hunks_surface.hpp"
#include "app/src/health/health_surface.hpp"
#include "app/src/installer/install_command_flow.hpp"
#include "app/src/command_line/loop_ex_handlers.hpp"
#include "app/src/config/config_file_commands.hpp"
#include "app/src/config/language_catalog.hpp"
#include "app/src/copilot/copilot_service.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/spelling/spelling_service.hpp"
#include "app/src/spelling/spelling_surface.hpp"
#include "app/src/windows/window_actions.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/motion.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {


// PlainText is answered before language_spec is asked, so the name shown for it is the same word
// that the "Syntax set to text" answer uses.
std::string_view display_name(core::Language language) {
    return language == core::Language::PlainText ? std::string_view("text") : language_spec(language).display_name;
}

std::string_view ending_name(core::LineEnding ending) { return ending == core::LineEnding::Crlf ? "CRLF" : "LF"; }

// Show only reads the buffer and reports its ending; the other choices convert. Without a buffer
// in the focused window the status stays as it was.
void run_eol_command(EditorState& editor, std::optional<std::string>& status, EolChoice choice) {
    core::Buffer* buffer = buffer_shown(editor, focused_window(editor));
    if (buffer == nullptr) return;
    if (choice == EolChoice::Show) {
        status = fmt::format("Line endings: {}", ending_name(buffer->line_ending));
        return;
    }
    // Show has returned above, so whatever is not Crlf here means LF.
    const auto ending = choice == EolChoice::Crlf ? core::LineEnding::Crlf : core::LineEnding::Lf;
    const bool changed = set_line_ending_keeping_cursors(*buffer, editor.layout, editor.focused_leaf, ending);
    status = line_ending_status_text(ending, changed);
}

}  // namespace

// The last component is enough for a message, but filename() is empty for a path that ends in a
// separator, such as "src/", and then the whole path is used. The lossy conversion keeps the
// result valid UTF-8 even when the file name is not.
std::string syntax_override_name(const std::filesystem::path& path) {
    const auto name = path.filename();
    return core::utf8_lossy(name.empty() ? platform::path_text(path) : platform::path_text(name));
}

// Returns the status text for every outcome, failures starting with "E:". A change is stored first
// and the open buffers are updated only after that succeeded, so a failed store leaves their
// highlighting as it was. A buffer without a path is refused because the choice is remembered by
// path.
std::string run_syntax_command(const SyntaxChoice& choice, core::BufferId buffer_id, std::vector<core::Buffer>& buffers,
                               SyntaxOverrideMap& overrides, const std::optional<std::filesystem::path>& state_dir) {
    const core::Buffer* shown = core::buffer_for_id(buffers, buffer_id);
    if (!shown || !shown->path) return "E: cannot remember syntax for an unnamed buffer";
    const std::filesystem::path path = *shown->path;
    const std::string name = syntax_override_name(path);

    if (choice.kind == SyntaxChoice::Kind::Show) {
        // A remembered choice wins over detection, and the answer tells the user which of the two
        // applied. Nothing is stored on this branch.
        const auto remembered = syntax_override_for_path(overrides, path);
        const core::Language language = remembered ? *remembered : detect_language_from_path(std::string_view(platform::path_text(path)));
        return fmt::format("Syntax: {} ({} for {})", display_name(language), remembered ? "remembered" : "automatic",
                           name);
    }

    // Auto leaves this empty, so no language is handed to the store; Text hands over PlainText,
    // which is a choice of its own and not the absence of one.
    std::optional<core::Language> language;
    if (choice.kind == SyntaxChoice::Kind::Language) language = choice.language;
    if (choice.kind == SyntaxChoice::Kind::Text) language = core::Language::PlainText;
    if (auto stored = set_syntax_override(overrides, path, language, state_dir); !stored)
        return fmt::format("E: could not remember syntax for {}: {}", name, stored.error());

    // Every open buffer with the same file name is looked at again, not just the focused one: a
    // choice made in a/Makefile also revisits b/Makefile. The language is then looked up by each
    // buffer's own full path, so the overrides decide what each one gets.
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

// Converts the buffer while each window showing it stays on its line and column. Byte offsets
// cannot be kept: in "a", LF, "b" the second letter is at byte 2, after conversion to CRLF it is
// at byte 3. Returns what the buffer reports about whether the text changed.
bool set_line_ending_keeping_cursors(core::Buffer& buffer, core::Layout& layout, std::size_t focused_leaf,
                                     core::LineEnding ending) {
    struct Kept {
        core::Window* window;
        core::LineCol cursor;
        std::uint64_t top_line;
        bool focused;
    };
    // Positions must be collected before the conversion, since line and column are worked out from
    // the old bytes. The window pointers stay usable because the layout itself is not changed in
    // between.
    std::vector<Kept> kept;
    std::optional<std::uint64_t> focused_before;
    auto leaves = core::layout_leaves(layout);
    // The index in this list is compared with focused_leaf, so both must count the leaves in the
    // same order.
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        core::Window* window = leaves[i];
        if (window->buffer_id != buffer.id()) continue;
        kept.push_back({window, core::cursor_line_col(window->cursor, buffer), window->viewport_scroll_top,
                        i == focused_leaf});
        // The old byte offset is kept beside line and column because the undo record needs the
        // cursor as it was in the old text.
        if (i == focused_leaf) focused_before = window->cursor.byte;
    }

    const bool changed = buffer.set_line_ending(ending);

    // The subtraction is unsigned and relies on the buffer counting at least one line, even when
    // it is empty.
    const std::uint64_t last_line = buffer.len_lines() - 1;
    for (const Kept& k : kept) {
        // Line and scroll position are both clamped to the last line, so neither can point past
        // the converted text.
        const std::uint64_t line = std::min(k.cursor.line, last_line);
        core::place_cursor_normal(k.window->cursor, buffer, buffer.line_col_to_byte(line, k.cursor.col));
        k.window->viewport_scroll_top = std::min(k.top_line, last_line);
        k.window->viewport_scroll_left = 0;
        // The cursor pair belongs to the conversion's undo step. Without a change there is no such
        // step, and only the focused window's cursor is recorded.
        if (k.focused && changed && focused_before)
            buffer.set_undo_cursors(*focused_before, k.window->cursor.byte);
    }
    return changed;
}

// With CRLF this reads "Converted line endings to CRLF" after a change and "Line endings: CRLF"
// when the buffer already had them.
std::string line_ending_status_text(core::LineEnding ending, bool changed) {
    return fmt::format("{} {}", changed ? "Converted line endings to" : "Line endings:", ending_name(ending));
}

namespace ex_handlers {

// From a Visual mode the selection saved when ':' was typed is formatted; otherwise the whole
// buffer, the general way.
void format(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending,
            const ExCommand& command, bool from_visual) {
    // Both conditions are needed: a Visual line without a saved selection falls through to the
    // general way. The selection is copied before the reset that destroys it, and the anchor is
    // cleared with it, so a later command cannot pick up the same selection again.
    if (from_visual && editor.visual_command_origin) {
        const VisualCommandOrigin origin = *editor.visual_command_origin;
        editor.visual_command_origin.reset();
        editor.visual.anchor.reset();
        run_command_line_selection_format(editor, questions, services, origin);
        return;
    }
    run_general_ex_command(editor, questions, services, pending, command);
}

void eol(EditorState& editor, QuestionQueue& questions, const ExCommand& command, bool) {
    if (const auto* c = std::get_if<ex::Eol>(&command)) run_eol_command(editor, questions.status_message, c->choice);
}

// The override map lives in the view state and the directory it is saved under in the services,
// which is why this handler needs both. A missing focused window leaves the status untouched.
void syntax(EditorState& editor, QuestionQueue& questions, ViewState& view, const ServiceState& services,
            const ExCommand& command, bool) {
    const auto* c = std::get_if<ex::Syntax>(&command);
    core::Window* window = focused_window_of(editor);
    if (c == nullptr || window == nullptr) return;
    questions.status_message = run_syntax_command(c->choice, window->buffer_id, editor.buffers,
                                                  view.syntax_overrides, services.state_dir);
}

void ai_text_action(EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
                    bool from_visual) {
    const auto* c = std::get_if<ex::AiTextAction>(&command);
    if (c == nullptr) return;
    // The selection is passed on only for a line from a Visual mode, but it is cleared together
    // with the anchor in either case. The copy has to come first.
    const std::optional<VisualCommandOrigin> origin = from_visual ? editor.visual_command_origin : std::nullopt;
    editor.visual_command_origin.reset();
    editor.visual.anchor.reset();
    questions.status_message = run_ai_text_action_command(editor, services, c->action, origin);
}

// Does nothing while there is no spelling service or no shown buffer. The word is the one at the
// focused window's cursor byte, and a cursor outside any word gives an error text instead of an
// entry.
void spell_add(const EditorState& editor, QuestionQueue& questions, ServiceState& services, const ExCommand& command,
               bool) {
    if (!services.spell) return;
    const core::Window& window = focused_window(editor);
    const core::Buffer* buffer = buffer_shown(editor, window);
    if (!buffer) return;
    const std::optional<std::string> word = spell_word_under_cursor(*services.spell, *buffer, window.cursor.byte);
    if (!word) {
        questions.status_message = "E: cursor is not on a word";
        return;
    }
    // Any command other than SpellAddGlobal goes to the workspace dictionary. That call is also
    // told whether scope_key holds a string.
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

// Whatever is not ClaudeLogin counts as a logout, so only the login and logout commands may be
// bound to this handler.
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

}  // namespace ex_handlers

// The system clipboard is created on first use and then kept in the state. One that is already set
// is used as it is, and the returned reference is good until state.clipboard is replaced.
ClipboardAccess& run_loop_clipboard(ServiceState& state) {
    if (!state.clipboard) state.clipboard = std::make_unique<SystemClipboard>();
    return *state.clipboard;
}

// Ties a command's context to this object's status, quit prompt, format and save fields. They are
// read back after the command has run, so the CommandRequests has to outlive the context.
CommandContext CommandRequests::context(EditorState& editor, ServiceState& services, core::Window& window,
                                        core::Buffer& buffer) {
    return CommandContext{editor.buffers, buffer, window, core::leaf_count(editor.layout), status, editor.registers,
                          run_loop_clipboard(services), unsaved_quit_prompt, format, save};
}

// An empty status leaves the present message alone. The command's own text goes in first and
// formatting runs last with access to the same questions, so it can still replace that text. A
// save is queued only if save_request_for comes up with a request.
void apply_command_requests(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            PendingInput& pending, CommandRequests& requests) {
    if (!requests.status.empty()) questions.status_message = std::move(requests.status);
    if (requests.unsaved_quit_prompt) questions.unsaved_quit_question = requests.unsaved_quit_prompt;
    if (requests.save) {
        if (auto request = save_request_for(editor, *requests.save)) request_save(pending, *request);
    }
    if (requests.format) run_format_command(editor, questions, services, *requests.format);
}

// The result is what execute_ex_command says about closing. It is false, with nothing run, when
// the focused window shows no buffer.
bool run_general_ex_command(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            PendingInput& pending, const ExCommand& command) {
    core::Window& window = focused_window(editor);
    core::Buffer* buffer = buffer_shown(editor, window);
    if (buffer == nullptr) return false;
    CommandRequests requests;
    CommandContext context = requests.context(editor, services, window, *buffer);
    const bool close = execute_ex_command(command, context);
    apply_command_requests(editor, questions, services, pending, requests);
    return close;
}

}  // namespace nembra::app
