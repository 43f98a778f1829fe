#pragma once
// The Ex command language: the text typed after ":" (also the text of aliases and of palette
// entries), parsed into an ExCommand. Parsing is pure and total; text that names no command is
// `ex::Invalid`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/src/keys/action.hpp"
#include "app/src/keys/ai_text_action_kind.hpp"
#include "app/src/keys/loop_handler.hpp"
#include "core/src/language.hpp"

namespace nembra::app {

enum class EolChoice : uint8_t { Lf, Crlf, Show };

struct SyntaxChoice {
    enum class Kind : uint8_t { Language, Show, Auto, Text };
    Kind kind = Kind::Show;
    core::Language language = core::Language::PlainText;  // only for Kind::Language

    static SyntaxChoice of(core::Language l) { return {Kind::Language, l}; }
    static SyntaxChoice show() { return {Kind::Show}; }
    static SyntaxChoice automatic() { return {Kind::Auto}; }
    static SyntaxChoice text() { return {Kind::Text}; }
    friend bool operator==(const SyntaxChoice&, const SyntaxChoice&) = default;
};

struct SubstituteCommand {
    std::string pattern;  // never empty
    std::string replacement;
    bool entire_buffer = false;  // %s/ rather than s/
    bool global = false;         // every match of a line, not only the first
    friend bool operator==(const SubstituteCommand&, const SubstituteCommand&) = default;
};

enum class DebugControl : uint8_t { Continue, Pause, Next, StepIn, StepOut, Restart, Disconnect };

namespace debug_command {
struct Open {
    friend bool operator==(const Open&, const Open&) = default;
};
struct Profiles {
    friend bool operator==(const Profiles&, const Profiles&) = default;
};
struct Start {
    friend bool operator==(const Start&, const Start&) = default;
};
struct StartProfile {
    std::string profile;
    friend bool operator==(const StartProfile&, const StartProfile&) = default;
};
struct Attach {
    friend bool operator==(const Attach&, const Attach&) = default;
};
struct AttachProfile {
    std::string profile;
    friend bool operator==(const AttachProfile&, const AttachProfile&) = default;
};
struct AttachProcess {
    std::string profile;
    uint32_t pid;  // never 0
    friend bool operator==(const AttachProcess&, const AttachProcess&) = default;
};
struct Breakpoint {
    friend bool operator==(const Breakpoint&, const Breakpoint&) = default;
};
struct Control {
    DebugControl control;
    friend bool operator==(const Control&, const Control&) = default;
};
}  // namespace debug_command

using DebugCommand =
    std::variant<debug_command::Open, debug_command::Profiles, debug_command::Start,
                 debug_command::StartProfile, debug_command::Attach, debug_command::AttachProfile,
                 debug_command::AttachProcess, debug_command::Breakpoint, debug_command::Control>;

namespace ex {
struct Write {
    friend bool operator==(const Write&, const Write&) = default;
};
struct Quit {
    bool force;
    friend bool operator==(const Quit&, const Quit&) = default;
};
struct WriteQuit {
    friend bool operator==(const WriteQuit&, const WriteQuit&) = default;
};
struct Format {
    friend bool operator==(const Format&, const Format&) = default;
};
struct FormatLine {
    friend bool operator==(const FormatLine&, const FormatLine&) = default;
};
struct FormatOnSave {
    friend bool operator==(const FormatOnSave&, const FormatOnSave&) = default;
};
struct Eol {
    EolChoice choice;
    friend bool operator==(const Eol&, const Eol&) = default;
};
struct InvalidEolArgument {
    std::string argument;  // what followed "eol ", as typed
    friend bool operator==(const InvalidEolArgument&, const InvalidEolArgument&) = default;
};
struct Syntax {
    SyntaxChoice choice;
    friend bool operator==(const Syntax&, const Syntax&) = default;
};
struct InvalidSyntaxArgument {
    std::string token;
    friend bool operator==(const InvalidSyntaxArgument&, const InvalidSyntaxArgument&) = default;
};
struct AiTextAction {
    app::AiTextAction action;
    friend bool operator==(const AiTextAction&, const AiTextAction&) = default;
};
struct SpellErrors {
    friend bool operator==(const SpellErrors&, const SpellErrors&) = default;
};
struct SpellAddGlobal {
    friend bool operator==(const SpellAddGlobal&, const SpellAddGlobal&) = default;
};
struct SpellAddWorkspace {
    friend bool operator==(const SpellAddWorkspace&, const SpellAddWorkspace&) = default;
};
struct GoToLine {
    uint64_t line;  // 1-based as typed; 0 stays 0
    friend bool operator==(const GoToLine&, const GoToLine&) = default;
};
struct Substitute {
    SubstituteCommand command;
    friend bool operator==(const Substitute&, const Substitute&) = default;
};
struct Split {
    bool vertical;
    std::optional<std::string> path;
    friend bool operator==(const Split&, const Split&) = default;
};
struct New {
    std::optional<std::string> path;
    friend bool operator==(const New&, const New&) = default;
};
struct CopyPath {
    bool absolute;
    friend bool operator==(const CopyPath&, const CopyPath&) = default;
};
struct Health {
    friend bool operator==(const Health&, const Health&) = default;
};
struct Hunks {
    friend bool operator==(const Hunks&, const Hunks&) = default;
};
struct Copilot {
    friend bool operator==(const Copilot&, const Copilot&) = default;
};
struct CopilotInstall {
    friend bool operator==(const CopilotInstall&, const CopilotInstall&) = default;
};
struct ClaudeLogin {
    friend bool operator==(const ClaudeLogin&, const ClaudeLogin&) = default;
};
struct ClaudeLogout {
    friend bool operator==(const ClaudeLogout&, const ClaudeLogout&) = default;
};
struct ConfigDump {
    friend bool operator==(const ConfigDump&, const ConfigDump&) = default;
};
struct Config {
    friend bool operator==(const Config&, const Config&) = default;
};
struct LspInstall {
    std::optional<std::string> server;
    friend bool operator==(const LspInstall&, const LspInstall&) = default;
};
struct LspUpdate {
    std::optional<std::string> server;
    friend bool operator==(const LspUpdate&, const LspUpdate&) = default;
};
struct LspUninstall {
    std::optional<std::string> server;
    friend bool operator==(const LspUninstall&, const LspUninstall&) = default;
};
struct LspRestart {
    friend bool operator==(const LspRestart&, const LspRestart&) = default;
};
struct LspCancel {
    friend bool operator==(const LspCancel&, const LspCancel&) = default;
};
struct Debug {
    DebugCommand command;
    friend bool operator==(const Debug&, const Debug&) = default;
};
struct InvalidSubstituteFlags {
    std::string flags;  // everything after the replacement's closing "/", as typed
    friend bool operator==(const InvalidSubstituteFlags&, const InvalidSubstituteFlags&) = default;
};
struct Invalid {
    std::string text;  // the whole trimmed input
    friend bool operator==(const Invalid&, const Invalid&) = default;
};
}  // namespace ex

using ExCommand =
    std::variant<ex::Write, ex::Quit, ex::WriteQuit, ex::Format, ex::FormatLine, ex::FormatOnSave,
                 ex::Eol, ex::InvalidEolArgument, ex::Syntax, ex::InvalidSyntaxArgument,
                 ex::AiTextAction, ex::SpellErrors, ex::SpellAddGlobal, ex::SpellAddWorkspace,
                 ex::GoToLine, ex::Substitute, ex::Split, ex::New, ex::CopyPath, ex::Health,
                 ex::Hunks, ex::Copilot, ex::CopilotInstall, ex::ClaudeLogin, ex::ClaudeLogout,
                 ex::ConfigDump, ex::Config, ex::LspInstall, ex::LspUpdate, ex::LspUninstall,
                 ex::LspRestart, ex::LspCancel, ex::Debug, ex::InvalidSubstituteFlags, ex::Invalid>;
static_assert(std::variant_size_v<ExCommand> == 35);

// `text` is the command line without its leading ":".
ExCommand parse_ex_command(std::string_view text);

// `rest` is the text after "s/" or "%s/". None without a non-empty pattern and a replacement
// field, and none when the flags hold anything but g: a flag the command cannot honour (c, i,
// n, ...) must not run a substitution the user did not ask for.
std::optional<SubstituteCommand> parse_substitute(std::string_view rest, bool entire_buffer);

// The status message of the variants that carry a user error; none for the others.
std::optional<std::string> ex_command_error_message(const ExCommand& command);

struct CommandContext;

// A command's part that needs only the focused buffer and window (`CommandContext`); true when
// that window is to close.
using EditorExHandler = bool (*)(const ExCommand& command, CommandContext& context);
// A command's part that needs the run loop's state. `from_visual`: the line was opened from a
// Visual mode, whose selection the AI text actions act on.
using LoopExHandler = LoopHandler<void, const ExCommand&, bool>;
// Parses what follows a command's name and one blank (for a stem, what follows the stem); none
// makes the whole line `ex::Invalid`.
using ExArgumentParser = std::optional<ExCommand> (*)(std::string_view rest);

// How the command palette lists a command: its own, shorter description and its category.
struct ExPaletteListing {
    std::string description;
    KeybindingCategory category = KeybindingCategory::Command;
};

// One Ex command: the name that selects it, the description completion shows (empty for the
// names completion does not offer), what the name alone means (none for a stem such as "s/"
// that needs its argument), the parser of its argument form, its handlers, whether an alias may
// run it, the action that does the same thing (for showing its keys next to it) and how the
// palette lists it. The parser, completion, the key hints, the palette, the aliases and the
// executor all read these rows; a command is one row.
//
// The executor (`run_ex_command`) runs the loop part when the row has one, else the editor part;
// `execute_ex_command` is the editor part alone, which a loop part may hand over to.
struct ExCommandRow {
    std::string name;
    std::string description;
    std::optional<ExCommand> command;
    ExArgumentParser argument = nullptr;
    bool stem = false;  // the argument follows the name directly, without a blank
    EditorExHandler editor = nullptr;
    LoopExHandler loop = nullptr;
    bool from_alias = true;  // false: only the ':' line runs it; an alias naming it does nothing
    std::optional<ActionKind> action;
    std::optional<ExPaletteListing> palette;  // none: the palette does not offer it
};

// Whether the command's row has a loop part, which the run loop runs itself.
bool ex_command_needs_loop(const ExCommand& command);

// The handlers the rows name: the editor parts are the command line's (command_mode.cpp), the
// loop parts the executor's (ex_executor.cpp).
namespace ex_handlers {
bool write(const ExCommand& command, CommandContext& context);
bool quit(const ExCommand& command, CommandContext& context);
bool write_quit(const ExCommand& command, CommandContext& context);
bool format(const ExCommand& command, CommandContext& context);
bool format_line(const ExCommand& command, CommandContext& context);
bool format_on_save(const ExCommand& command, CommandContext& context);
bool copy_path(const ExCommand& command, CommandContext& context);

extern const LoopExHandler split;
extern const LoopExHandler format_in_loop;
extern const LoopExHandler eol;
extern const LoopExHandler syntax;
extern const LoopExHandler ai_text_action;
extern const LoopExHandler spell_errors;
extern const LoopExHandler spell_add;
extern const LoopExHandler health;
extern const LoopExHandler hunks;
extern const LoopExHandler copilot_service;
extern const LoopExHandler claude_key;
extern const LoopExHandler config;
extern const LoopExHandler config_dump;
extern const LoopExHandler server_management;
extern const LoopExHandler managed_install;
extern const LoopExHandler debugging;
}  // namespace ex_handlers

// A language word of `:syntax` and the name its description shows.
struct SyntaxLanguageName {
    std::string_view key;
    std::string_view display;
};
// In completion order.
std::span<const SyntaxLanguageName> syntax_language_names();

// Every command, the described ones in completion order.
std::span<const ExCommandRow> ex_command_rows();
// The row of the command's kind (the first row whose own command is of the same variant); none
// for the argument errors, line numbers and substitutions, which `execute_ex_command` handles.
const ExCommandRow* ex_command_row(const ExCommand& command);

struct ExCommandEntry {
    std::string name;
    std::string description;
};

// The 66 command names with descriptions, in completion order.
std::span<const ExCommandEntry> ex_command_catalog();

}  // namespace nembra::app
