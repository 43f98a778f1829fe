/*
 * Turns the text of a ":" line into a command value, driven by one table of rows that is built on
 * first use. The same rows feed completion, tell whether a command runs in the event loop, and
 * give the dispatcher its handler, so a new command starts with a new row. Parsing tries exact
 * names first, then argument forms, then a bare line number, and whatever is left becomes an
 * Invalid command. Nothing is executed here: errors are command values too, and are turned into
 * messages later.
 */
#include "app/src/command_line/ex_command.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "app/src/config/language_catalog.hpp"
#include "app/src/loop/ex_command_handlers.hpp"
#include "app/src/command_line/white_space.hpp"

namespace nembra::app {
namespace {

using core::Language;

std::optional<Language> language_for_key(std::string_view key) {
    const Language l = language_from_config_key(key);
    // PlainText counts as no match, so a key that maps to it is reported as an invalid argument.
    // The word "text" is handled by the caller before it gets here.
    if (l == Language::PlainText) return std::nullopt;
    return l;
}

// The text after `prefix` and one blank, or none when `text` does not begin so.
std::optional<std::string_view> after_word(std::string_view text, std::string_view prefix) {
    // The size test comes first so that the index of the blank is in range. For the prefix "eol",
    // the text "eol lf" gives "lf", while "eol" and "eolx" give none.
    if (text.size() <= prefix.size() || !text.starts_with(prefix) || text[prefix.size()] != ' ')
        return std::nullopt;
    return text.substr(prefix.size() + 1);
}

// Decimal digits with an optional leading "+", nothing else, within T's range.
template <typename T>
std::optional<T> parse_unsigned(std::string_view s) {
    // from_chars does not accept a leading "+", so it is stripped here, once: "+12" gives 12 but
    // "++12" fails the digit check.
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // An out-of-range number is refused, not clamped: 4294967296 does not parse as uint32_t.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// No token and more than one token are both refused, so names with blanks in them cannot be passed
// this way.
std::optional<std::string> single_token(std::string_view rest) {
    auto t = split_white_space(rest);
    if (t.size() != 1) return std::nullopt;
    return std::string(t[0]);
}

// The fields of "pattern/replacement/flags": an unescaped "/" ends a field, "\\/" is a plain
// slash, and any other escape reaches the pattern intact.
struct SubstituteFields {
    std::string pattern;
    std::string replacement;
    std::string flags;  // everything after the second unescaped "/", further slashes included
    // The number of fields begun, which is one more than the unescaped slashes counted so far. It
    // starts at 1 because the pattern is open from the beginning.
    std::size_t count = 1;

    // "foo" has only one field and is incomplete. "foo/" is complete with an empty replacement,
    // which deletes the match, and "/bar" fails on its empty pattern.
    bool complete() const { return count >= 2 && !pattern.empty(); }
    // Empty flags pass as well, since find_first_not_of then finds nothing; repeated letters such
    // as "gg" are also accepted.
    bool flags_supported() const { return flags.find_first_not_of('g') == std::string::npos; }
};

// Splits in one pass. The input a\/b/c/g gives the pattern a/b, the replacement c and the flags g.
SubstituteFields split_substitute(std::string_view rest) {
    SubstituteFields f;
    for (size_t i = 0; i < rest.size(); ++i) {
        std::string& field = f.count == 1 ? f.pattern : f.replacement;
        const char c = rest[i];
        // Reached at the first character after the second unescaped slash. The rest is taken
        // whole, without treating escapes, and when nothing follows the slash the flags stay
        // empty.
        if (f.count >= 3) {
            f.flags = rest.substr(i);
            break;
        }
        if (c == '/') {
            ++f.count;
        } else if (c == '\\' && i + 1 < rest.size()) {
            // The backslash is dropped only before a slash; \d keeps both characters. The escaped
            // character is consumed together with its backslash, so in \\/ the second backslash
            // does not escape the slash, which ends the field. A lone backslash at the very end
            // takes the last branch and is kept.
            if (rest[i + 1] != '/') field += '\\';
            field += rest[++i];
        } else {
            field += c;
        }
    }
    return f;
}

std::optional<ExCommand> parse_substitute_command(std::string_view rest, bool entire_buffer) {
    if (auto sub = parse_substitute(rest, entire_buffer)) return ex::Substitute{std::move(*sub)};
    // Splitting again tells the two failures apart. A complete command can have been refused only
    // for its flags, and so gets its own message; an incomplete one gives none and ends up as
    // Invalid.
    SubstituteFields f = split_substitute(rest);
    if (f.complete()) return ex::InvalidSubstituteFlags{std::move(f.flags)};
    return std::nullopt;
}

// The argument forms, by command.
std::optional<ExCommand> lsp_install_argument(std::string_view rest) {
    if (auto name = single_token(rest)) return ex::LspInstall{std::move(name)};
    return std::nullopt;
}
std::optional<ExCommand> lsp_update_argument(std::string_view rest) {
    if (auto name = single_token(rest)) return ex::LspUpdate{std::move(name)};
    return std::nullopt;
}
std::optional<ExCommand> lsp_uninstall_argument(std::string_view rest) {
    if (auto name = single_token(rest)) return ex::LspUninstall{std::move(name)};
    return std::nullopt;
}
// This never refuses. The valid forms "eol lf" and "eol crlf" have rows of their own that match
// first by exact name, so text that arrives here is reported as a bad argument.
std::optional<ExCommand> eol_argument(std::string_view rest) { return ex::InvalidEolArgument{std::string(rest)}; }
// A single unknown word gives a specific error that lists the valid names. Several words give
// none, which the parser turns into the general Invalid command.
std::optional<ExCommand> syntax_argument(std::string_view rest) {
    auto token = single_token(rest);
    if (!token) return std::nullopt;
    if (*token == "auto") return ex::Syntax{SyntaxChoice::automatic()};
    if (*token == "text") return ex::Syntax{SyntaxChoice::text()};
    if (auto language = language_for_key(*token)) return ex::Syntax{SyntaxChoice::of(*language)};
    return ex::InvalidSyntaxArgument{std::move(*token)};
}
std::optional<ExCommand> debug_start_argument(std::string_view rest) {
    if (auto name = single_token(rest)) return ex::Debug{debug_command::StartProfile{std::move(*name)}};
    return std::nullopt;
}
// One word names a profile; two are a profile and a process id. An id that is zero, not a number
// or beyond 32 bits gives none, as does a third word.
std::optional<ExCommand> debug_attach_argument(std::string_view rest) {
    using namespace debug_command;
    auto t = split_white_space(rest);
    if (t.size() == 1) return ex::Debug{AttachProfile{std::string(t[0])}};
    if (t.size() == 2) {
        auto pid = parse_unsigned<uint32_t>(t[1]);
        if (pid && *pid > 0) return ex::Debug{AttachProcess{std::string(t[0]), *pid}};
    }
    return std::nullopt;
}
// The whole rest is one argument, so blanks inside it are kept and only those at the ends are
// trimmed.
std::optional<ExCommand> split_argument(std::string_view rest) {
    return ex::Split{false, std::string(trim_white_space(rest))};
}
std::optional<ExCommand> vsplit_argument(std::string_view rest) {
    return ex::Split{true, std::string(trim_white_space(rest))};
}
std::optional<ExCommand> new_argument(std::string_view rest) { return ex::New{std::string(trim_white_space(rest))}; }
std::optional<ExCommand> substitute_line_argument(std::string_view rest) { return parse_substitute_command(rest, false); }
std::optional<ExCommand> substitute_buffer_argument(std::string_view rest) {
    return parse_substitute_command(rest, true);
}

// The language rows of `:syntax`, in completion order, which puts gitignore and gitattributes
// right after env.
constexpr SyntaxLanguageName kCompletionLanguages[] = {
    {"rust", "Rust"},
    {"typescript", "TypeScript"},
    {"tsx", "TSX"},
    {"javascript", "JavaScript"},
    {"groovy", "Groovy"},
    {"cpp", "C/C++"},
    {"rc", "Windows resource"},
    {"markdown", "Markdown"},
    {"toml", "TOML"},
    {"json", "JSON"},
    {"yaml", "YAML"},
    {"python", "Python"},
    {"html", "HTML"},
    {"xml", "XML"},
    {"ini", "INI"},
    {"powershell", "PowerShell"},
    {"bash", "Bash"},
    {"env", "dotenv"},
    {"gitignore", "Gitignore"},
    {"gitattributes", "Git attributes"},
    {"cmake", "CMake"},
    {"css", "CSS"},
    {"scss", "SCSS"},
    {"http", "HTTP"},
};

// Row order matters in three places: completion offers names in this order, the parser takes the
// first argument form that fits, and ex_command_row returns the first row of a kind. Rows that
// share a command kind must therefore agree on where they run and which handler they use, as all
// the debug rows do.
std::vector<ExCommandRow> build_rows() {
    using namespace debug_command;
    using R = ExRunsIn;
    using K = ActionKind;
    namespace h = loop_ex;
    // The defaults describe a plain command that runs in the executor, has no loop handler or key
    // action, and takes no argument.
    const auto row = [](std::string_view name, std::string_view description, std::optional<ExCommand> command,
                        R runs_in = R::Executor, LoopExHandler handler = nullptr,
                        std::optional<ActionKind> action = std::nullopt, ExArgumentParser argument = nullptr) {
        return ExCommandRow{std::string(name), std::string(description), std::move(command), argument, false,
                            runs_in, handler, action};
    };
    // A stem row carries no command, so it cannot match by exact name and is reached only through
    // its argument parser.
    const auto stem = [](std::string_view name, std::string_view description, ExArgumentParser argument) {
        return ExCommandRow{std::string(name), std::string(description), std::nullopt, argument, true,
                            R::Executor, nullptr, std::nullopt};
    };
    std::vector<ExCommandRow> rows = {
        row("w", "Write buffer", ex::Write{}),
        row("q", "Quit window", ex::Quit{false}, R::Executor, nullptr, K::QuitWindow),
        row("q!", "Quit window without saving", ex::Quit{true}),
        row("wq", "Write and quit", ex::WriteQuit{}),
        row("sp", "Split horizontally", ex::Split{false, std::nullopt}, R::LoopColon, h::split, {}, split_argument),
        row("new", "Open a new buffer in a horizontal split", ex::New{std::nullopt}, R::LoopColon, h::split, {},
            new_argument),
        row("vsp", "Split vertically", ex::Split{true, std::nullopt}, R::LoopColon, h::split, {}, vsplit_argument),
        row("format", "Format buffer", ex::Format{}, R::Loop, h::format, K::FormatBuffer),
        row("format-line", "Format current line", ex::FormatLine{}, R::Executor, nullptr, K::FormatCurrentLine),
        row("format-on-save", "Toggle format on save", ex::FormatOnSave{}, R::Executor, nullptr,
            K::ToggleFormatOnSave),
        row("eol", "Show the buffer's line endings", ex::Eol{EolChoice::Show}, R::Loop, h::eol, {}, eol_argument),
        row("eol lf", "Convert the buffer to LF line endings", ex::Eol{EolChoice::Lf}, R::Loop, h::eol),
        row("eol crlf", "Convert the buffer to CRLF line endings", ex::Eol{EolChoice::Crlf}, R::Loop, h::eol),
        row("syntax", "Show the buffer's syntax coloring", ex::Syntax{SyntaxChoice::show()}, R::Loop, h::syntax, {},
            syntax_argument),
        row("syntax auto", "Detect syntax coloring from the filename", ex::Syntax{SyntaxChoice::automatic()},
            R::Loop, h::syntax),
        row("syntax text", "Disable syntax coloring for this filename", ex::Syntax{SyntaxChoice::text()}, R::Loop,
            h::syntax),
    };
    // Generates one exact-name row per language, such as "syntax rust". The key is not checked for
    // PlainText here, so each entry of the list must be a key that language_from_config_key knows.
    for (const SyntaxLanguageName& l : kCompletionLanguages) {
        const Language language = language_from_config_key(l.key);
        rows.push_back(row("syntax " + std::string(l.key),
                           "Use " + std::string(l.display) + " syntax coloring for this filename",
                           ex::Syntax{SyntaxChoice::of(language)}, R::Loop, h::syntax));
    }
    // Kept apart from the first list so that the generated language rows stand right after the
    // other syntax rows in completion.
    const ExCommandRow tail[] = {
        row("grammar", "Improve selected text grammar", ex::AiTextAction{AiTextAction::GrammarCorrection},
            R::LoopColon, h::ai_text_action),
        row("clarity", "Improve selected text clarity", ex::AiTextAction{AiTextAction::ClaritySuggestion},
            R::LoopColon, h::ai_text_action),
        row("spell-errors", "Review spelling errors", ex::SpellErrors{}, R::Loop, h::spell_errors,
            K::OpenSpellingReview),
        row("spell-add-global", "Add word to global dictionary", ex::SpellAddGlobal{}, R::LoopColon, h::spell_add),
        row("spell-add-workspace", "Add word to workspace dictionary", ex::SpellAddWorkspace{}, R::LoopColon,
            h::spell_add),
        row("abspath", "Yank absolute file path", ex::CopyPath{true}),
        row("relpath", "Yank relative file path", ex::CopyPath{false}),
        row("health", "Open health report", ex::Health{}, R::Loop, h::health),
        row("hunks", "Open Git hunk view", ex::Hunks{}, R::Loop, h::hunks, K::OpenGitHunks),
        row("copilot", "Enable Copilot service", ex::Copilot{}, R::Loop, h::copilot_service),
        row("copilot install", "Install Copilot language server", ex::CopilotInstall{}, R::LoopColon,
            h::managed_install),
        row("claude login", "Store Claude API key", ex::ClaudeLogin{}, R::Loop, h::claude_key),
        row("claude logout", "Remove Claude API key", ex::ClaudeLogout{}, R::Loop, h::claude_key),
        row("config", "Edit configuration", ex::Config{}, R::Loop, h::config),
        row("config-dump", "Dump active configuration", ex::ConfigDump{}, R::Loop, h::config_dump),
        row("lsp install", "Install a language server", ex::LspInstall{std::nullopt}, R::LoopColon,
            h::managed_install, {}, lsp_install_argument),
        row("lsp update", "Update language servers", ex::LspUpdate{std::nullopt}, R::LoopColon,
            h::managed_install, {}, lsp_update_argument),
        row("lsp uninstall", "Uninstall a language server", ex::LspUninstall{std::nullopt}, R::LoopColon,
            h::managed_install, {}, lsp_uninstall_argument),
        row("lsp restart", "Restart active language servers", ex::LspRestart{}, R::LoopColon, h::server_management),
        row("lsp cancel", "Cancel the running managed install", ex::LspCancel{}, R::LoopColon, h::managed_install),
        row("debug", "Open debugger workspace", ex::Debug{Open{}}, R::LoopColon, h::debugging, K::DebugOpen),
        row("debug start", "Pick or start a debug profile", ex::Debug{Start{}}, R::LoopColon, h::debugging, {},
            debug_start_argument),
        row("debug profiles", "Edit debug profiles", ex::Debug{Profiles{}}, R::LoopColon, h::debugging),
        row("debug attach", "Pick a profile and process, or attach to a PID", ex::Debug{Attach{}}, R::LoopColon,
            h::debugging, {}, debug_attach_argument),
        row("debug breakpoint", "Toggle source breakpoint", ex::Debug{Breakpoint{}}, R::LoopColon, h::debugging,
            K::DebugToggleBreakpoint),
        stem("s/", "Substitute on current line", substitute_line_argument),
        stem("%s/", "Substitute in entire buffer", substitute_buffer_argument),
        // The debug control words: commands of their own that completion does not offer.
        row("debug continue", "", ex::Debug{Control{DebugControl::Continue}}, R::LoopColon, h::debugging,
            K::DebugContinue),
        row("debug pause", "", ex::Debug{Control{DebugControl::Pause}}, R::LoopColon, h::debugging, K::DebugPause),
        row("debug next", "", ex::Debug{Control{DebugControl::Next}}, R::LoopColon, h::debugging, K::DebugNext),
        row("debug step-in", "", ex::Debug{Control{DebugControl::StepIn}}, R::LoopColon, h::debugging,
            K::DebugStepIn),
        row("debug step-out", "", ex::Debug{Control{DebugControl::StepOut}}, R::LoopColon, h::debugging,
            K::DebugStepOut),
        row("debug restart", "", ex::Debug{Control{DebugControl::Restart}}, R::LoopColon, h::debugging,
            K::DebugRestart),
        row("debug stop", "", ex::Debug{Control{DebugControl::Disconnect}}, R::LoopColon, h::debugging,
            K::DebugStop),
    };
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    return rows;
}

// The argument form of `row` in `text`, when `text` has one.
std::optional<std::string_view> argument_text(const ExCommandRow& row, std::string_view text) {
    // A stem's argument follows its name directly: "s/a/b" against the stem "s/" leaves "a/b".
    // Other rows need a blank between name and argument.
    if (row.stem) {
        if (!text.starts_with(row.name)) return std::nullopt;
        return text.substr(row.name.size());
    }
    return after_word(text, row.name);
}

}  // namespace

ExCommand parse_ex_command(std::string_view raw) {
    const std::string_view text = trim_white_space(raw);
    const auto rows = ex_command_rows();
    // Exact names are tried over the whole table before any argument form. Otherwise "eol lf"
    // would match the "eol" row with the argument "lf" and come out as an error.
    for (const ExCommandRow& row : rows)
        if (row.command && row.name == text) return *row.command;
    for (const ExCommandRow& row : rows) {
        if (!row.argument) continue;
        if (auto rest = argument_text(row, text)) {
            // The first row whose form fits decides. If its parser refuses the argument, the text
            // is Invalid at once, and neither later rows nor the line number are tried.
            if (auto command = row.argument(*rest)) return std::move(*command);
            return ex::Invalid{std::string(text)};
        }
    }
    if (auto line = parse_unsigned<uint64_t>(text)) return ex::GoToLine{*line};
    return ex::Invalid{std::string(text)};
}

std::optional<SubstituteCommand> parse_substitute(std::string_view rest, bool entire_buffer) {
    SubstituteFields f = split_substitute(rest);
    // Gives none both for an incomplete command and for unknown flags; parse_substitute_command
    // works out which it was.
    if (!f.complete() || !f.flags_supported()) return std::nullopt;
    const bool global = f.flags.find('g') != std::string_view::npos;
    return SubstituteCommand{std::move(f.pattern), std::move(f.replacement), entire_buffer, global};
}

// Returns none for a command that is not an error, so the caller can use the result as the test.
std::optional<std::string> ex_command_error_message(const ExCommand& command) {
    if (const auto* invalid = std::get_if<ex::Invalid>(&command))
        return "E492: Not an editor command: " + invalid->text;
    if (const auto* eol = std::get_if<ex::InvalidEolArgument>(&command))
        return "E474: Invalid argument: eol " + eol->argument + " (expected lf or crlf)";
    if (const auto* sub = std::get_if<ex::InvalidSubstituteFlags>(&command))
        return "E: unsupported substitute flags: " + sub->flags + " (only g is supported)";
    if (const auto* syntax = std::get_if<ex::InvalidSyntaxArgument>(&command)) {
        std::string list = "text, auto";
        // This list comes from the language catalogue, whereas completion uses
        // kCompletionLanguages. A new language has to be added to both to be listed here and
        // offered on Tab.
        for (const LanguageSpec& spec : language_catalog()) {
            list += ", ";
            list += spec.config_key;
        }
        return "E474: Invalid argument: syntax " + syntax->token + " (expected one of: " + list +
               ")";
    }
    return std::nullopt;
}

bool ex_command_runs_in_event_loop(const ExCommand& command) {
    const ExCommandRow* row = ex_command_row(command);
    // Kinds without a row, such as line numbers, substitutions and user errors, give false and are
    // left to execute_ex_command.
    return row != nullptr && row->runs_in != ExRunsIn::Executor;
}

std::span<const SyntaxLanguageName> syntax_language_names() { return kCompletionLanguages; }

std::span<const ExCommandRow> ex_command_rows() {
    // Built once and not changed afterwards, so the spans and row pointers handed out stay valid
    // between calls.
    static const std::vector<ExCommandRow> rows = build_rows();
    return rows;
}

// Compares only which alternative the variants hold, not their contents. Any debug command
// therefore finds the plain "debug" row, so the name and key action of the result may belong to a
// sibling command.
const ExCommandRow* ex_command_row(const ExCommand& command) {
    for (const ExCommandRow& row : ex_command_rows())
        if (row.command && row.command->index() == command.index()) return &row;
    return nullptr;
}

std::span<const ExCommandEntry> ex_command_catalog() {
    // Static because complete_command_line collects pointers to these entries while it picks one.
    // An empty description is what keeps a row out of completion.
    static const std::vector<ExCommandEntry> catalog = [] {
        std::vector<ExCommandEntry> out;
        for (const ExCommandRow& row : ex_command_rows())
            if (!row.description.empty()) out.push_back({row.name, row.description});
        return out;
    }();
    return catalog;
}

}  // namespace nembra::app
