/*
 * Turns the text of an Ex command line into a typed command and keeps the one table of commands
 * that parsing, completion, the palette and handler lookup share. The table is built on first use
 * and does not change afterwards. Parsing first looks for a row whose whole name is the text, then
 * for a row that takes an argument, and last for a line number; what fits none of these becomes an
 * Invalid command holding the text. Wrong arguments with an error of their own become commands
 * too, and ex_command_error_message words them. Going back from a command to its row uses the
 * command's type alone, so rows of one type must agree on their handlers.
 */
#include "app/src/keys/ex_command.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "app/src/base/language_catalog.hpp"
#include "app/src/base/white_space.hpp"

namespace nembra::app {
namespace {

using core::Language;

// PlainText counts as no match, so a key that maps to it is reported as a wrong argument instead
// of switching the coloring off; the word "text" does that.
std::optional<Language> language_for_key(std::string_view key) {
    const Language l = language_from_config_key(key);
    if (l == Language::PlainText) return std::nullopt;
    return l;
}

// The text after `prefix` and one blank, or none when `text` does not begin so.
std::optional<std::string_view> after_word(std::string_view text, std::string_view prefix) {
    // The size test comes first so that the index after the prefix is in range. With the prefix
    // "eol", the text "eol lf" gives "lf", while "eol" and "eolx" give none.
    if (text.size() <= prefix.size() || !text.starts_with(prefix) || text[prefix.size()] != ' ')
        return std::nullopt;
    return text.substr(prefix.size() + 1);
}

// Decimal digits with an optional leading "+", nothing else, within T's range.
template <typename T>
std::optional<T> parse_unsigned(std::string_view s) {
    // One plus sign is dropped; a second one fails the digit test below, and a lone "+" leaves
    // nothing and is refused.
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The digits are checked already, so what can still fail here is the range: 4294967296 is
    // refused for uint32_t and accepted for uint64_t.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<std::string> single_token(std::string_view rest) {
    auto t = split_white_space(rest);
    // No word and several words are both refused, so "lsp install a b" ends as an invalid command
    // and the extra word is not dropped silently.
    if (t.size() != 1) return std::nullopt;
    return std::string(t[0]);
}

// The fields of "pattern/replacement/flags": an unescaped "/" ends a field, "\\/" is a plain
// slash, and any other escape reaches the pattern intact.
struct SubstituteFields {
    std::string pattern;
    std::string replacement;
    std::string flags;  // everything after the second unescaped "/", further slashes included
    // The number of fields begun. It starts at 1 because the text before any slash already belongs
    // to the pattern.
    std::size_t count = 1;

    // One unescaped slash is enough: "foo/" replaces foo with nothing, "foo" alone is incomplete,
    // and "/x" fails for its empty pattern.
    bool complete() const { return count >= 2 && !pattern.empty(); }
    // Empty flags pass, and so does a repeated "gg".
    bool flags_supported() const { return flags.find_first_not_of('g') == std::string::npos; }
};

// For the input a\/b/c/g the escaped slash joins the pattern, giving "a/b"; the next slash starts
// the replacement "c", the one after it raises the count to 3, and the following round takes "g"
// as the flags.
SubstituteFields split_substitute(std::string_view rest) {
    SubstituteFields f;
    for (size_t i = 0; i < rest.size(); ++i) {
        std::string& field = f.count == 1 ? f.pattern : f.replacement;
        const char c = rest[i];
        // Tested before the slash, so slashes within the flags are not counted as separators:
        // "a/b/g/x" has the flags "g/x". When nothing follows the second slash, the loop ends
        // first and the flags stay empty.
        if (f.count >= 3) {
            f.flags = rest.substr(i);
            break;
        }
        if (c == '/') {
            ++f.count;
        } else if (c == '\\' && i + 1 < rest.size()) {
            // The backslash is dropped only before a slash, so \d stays \d. Both characters are
            // consumed together, which makes the slash in \\/ a separator, since its backslash
            // belongs to the pair before it. A backslash at the very end has no partner and is
            // kept as it is.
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
    // The failed parse does not say why it failed, so the text is split again. If the fields are
    // complete, only the flags can have been refused, and they get an error of their own;
    // otherwise the caller reports the whole line as invalid.
    SubstituteFields f = split_substitute(rest);
    if (f.complete()) return ex::InvalidSubstituteFlags{std::move(f.flags)};
    return std::nullopt;
}

// The argument forms, by command.
std::optional<ExCommand> lsp_install_argument(std::string_view rest) {
    // The row's own command has no name; this form fills it in. The name is not looked up here, so
    // an unknown one still parses and is left to the handler.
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
// The rows "eol lf" and "eol crlf" match as whole names before any argument is parsed, so what
// arrives here is reported as wrong. "eol LF" is an example, as case counts.
std::optional<ExCommand> eol_argument(std::string_view rest) { return ex::InvalidEolArgument{std::string(rest)}; }
std::optional<ExCommand> syntax_argument(std::string_view rest) {
    // More than one word gives none and so the general error, while a single unknown word gets the
    // error that lists the accepted ones.
    auto token = single_token(rest);
    if (!token) return std::nullopt;
    // The exact rows catch "syntax auto" first; this test serves the same word after extra blanks.
    // The same holds for "text" and the language keys that have rows.
    if (*token == "auto") return ex::Syntax{SyntaxChoice::automatic()};
    if (*token == "text") return ex::Syntax{SyntaxChoice::text()};
    if (auto language = language_for_key(*token)) return ex::Syntax{SyntaxChoice::of(*language)};
    return ex::InvalidSyntaxArgument{std::move(*token)};
}
std::optional<ExCommand> debug_start_argument(std::string_view rest) {
    // A profile name is one word, so a name with blanks cannot be started by this form.
    if (auto name = single_token(rest)) return ex::Debug{debug_command::StartProfile{std::move(*name)}};
    return std::nullopt;
}
std::optional<ExCommand> debug_attach_argument(std::string_view rest) {
    using namespace debug_command;
    auto t = split_white_space(rest);
    if (t.size() == 1) return ex::Debug{AttachProfile{std::string(t[0])}};
    if (t.size() == 2) {
        // Zero, a value beyond 32 bits and anything but digits after an optional plus are refused,
        // and the whole line is then invalid: "debug attach app 0" does not fall back to attaching
        // by profile alone.
        auto pid = parse_unsigned<uint32_t>(t[1]);
        if (pid && *pid > 0) return ex::Debug{AttachProcess{std::string(t[0]), *pid}};
    }
    return std::nullopt;
}
std::optional<ExCommand> split_argument(std::string_view rest) {
    // The text is trimmed but not split into words, so a path may hold blanks: "sp my file.txt"
    // opens "my file.txt". The flag is false for a horizontal split and true for a vertical one.
    return ex::Split{false, std::string(trim_white_space(rest))};
}
std::optional<ExCommand> vsplit_argument(std::string_view rest) {
    return ex::Split{true, std::string(trim_white_space(rest))};
}
std::optional<ExCommand> new_argument(std::string_view rest) { return ex::New{std::string(trim_white_space(rest))}; }
// The flag tells the two substitute forms apart: false keeps the command to the current line, true
// covers the entire buffer.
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

// Builds the rows in three runs, the general commands, the languages of "syntax" and the tail,
// then attaches the palette listings by name. Row order is the order of the completion catalog,
// and it decides which row stands for a command type, so the plain form of a family comes before
// its variants, as "eol" does before "eol lf".
std::vector<ExCommandRow> build_rows() {
    using namespace debug_command;
    using K = ActionKind;
    using Cat = KeybindingCategory;
    namespace h = ex_handlers;
    // A command of the focused buffer and window; one the run loop runs, from ':' and from an
    // alias; one the run loop runs from ':' only.
    const auto editor = [](std::string_view name, std::string_view description, ExCommand command,
                           EditorExHandler handler, std::optional<ActionKind> action = std::nullopt) {
        // The values are positional and must follow the member order of ExCommandRow. Name and
        // description are copied into strings, because the language rows pass temporaries that are
        // gone once the row is made.
        return ExCommandRow{std::string(name), std::string(description), std::move(command), nullptr, false, handler,
                            nullptr, true, action, std::nullopt};
    };
    const auto loop = [](std::string_view name, std::string_view description, ExCommand command,
                         LoopExHandler handler, std::optional<ActionKind> action = std::nullopt,
                         ExArgumentParser argument = nullptr) {
        return ExCommandRow{std::string(name), std::string(description), std::move(command), argument, false, nullptr,
                            handler, true, action, std::nullopt};
    };
    const auto colon = [&loop](std::string_view name, std::string_view description, ExCommand command,
                               LoopExHandler handler, std::optional<ActionKind> action = std::nullopt,
                               ExArgumentParser argument = nullptr) {
        // The same row as the loop form in all but the alias flag, so a change to that form
        // carries over here.
        ExCommandRow row = loop(name, description, std::move(command), handler, action, argument);
        row.from_alias = false;
        return row;
    };
    // A stem's command is its argument's (a substitution, or its flag error), which
    // `execute_ex_command` runs.
    const auto stem = [](std::string_view name, std::string_view description, ExArgumentParser argument) {
        // Without a command of its own the row is passed over by the exact match and by
        // ex_command_row; it is reached through its argument parser alone.
        return ExCommandRow{std::string(name), std::string(description), std::nullopt, argument, true, nullptr,
                            nullptr, true, std::nullopt, std::nullopt};
    };
    // Made apart from the list because it is the one row with both handlers. Since its loop
    // handler is set, ex_command_needs_loop answers true for it.
    ExCommandRow format = loop("format", "Format buffer", ex::Format{}, h::format_in_loop, K::FormatBuffer);
    format.editor = h::format;  // what the loop part does outside a Visual selection
    std::vector<ExCommandRow> rows = {
        editor("w", "Write buffer", ex::Write{}, h::write),
        editor("q", "Quit window", ex::Quit{false}, h::quit, K::QuitWindow),
        editor("q!", "Quit window without saving", ex::Quit{true}, h::quit),
        editor("wq", "Write and quit", ex::WriteQuit{}, h::write_quit),
        colon("sp", "Split horizontally", ex::Split{false, std::nullopt}, h::split, {}, split_argument),
        colon("new", "Open a new buffer in a horizontal split", ex::New{std::nullopt}, h::split, {}, new_argument),
        colon("vsp", "Split vertically", ex::Split{true, std::nullopt}, h::split, {}, vsplit_argument),
        std::move(format),
        editor("format-line", "Format current line", ex::FormatLine{}, h::format_line, K::FormatCurrentLine),
        editor("format-on-save", "Toggle format on save", ex::FormatOnSave{}, h::format_on_save,
               K::ToggleFormatOnSave),
        loop("eol", "Show the buffer's line endings", ex::Eol{EolChoice::Show}, h::eol, {}, eol_argument),
        loop("eol lf", "Convert the buffer to LF line endings", ex::Eol{EolChoice::Lf}, h::eol),
        loop("eol crlf", "Convert the buffer to CRLF line endings", ex::Eol{EolChoice::Crlf}, h::eol),
        loop("syntax", "Show the buffer's syntax coloring", ex::Syntax{SyntaxChoice::show()}, h::syntax, {},
             syntax_argument),
        loop("syntax auto", "Detect syntax coloring from the filename", ex::Syntax{SyntaxChoice::automatic()},
             h::syntax),
        loop("syntax text", "Disable syntax coloring for this filename", ex::Syntax{SyntaxChoice::text()},
             h::syntax),
    };
    // Each language gets a full row of its own, so it matches as a whole name and shows up in
    // completion. The entry for cpp becomes "syntax cpp", described as "Use C/C++ syntax coloring
    // for this filename".
    for (const SyntaxLanguageName& l : kCompletionLanguages) {
        const Language language = language_from_config_key(l.key);
        rows.push_back(loop("syntax " + std::string(l.key),
                            "Use " + std::string(l.display) + " syntax coloring for this filename",
                            ex::Syntax{SyntaxChoice::of(language)}, h::syntax));
        // The file kinds git reads are chosen by name alone; the palette offers the languages.
        if (l.key != "gitignore" && l.key != "gitattributes")
            rows.back().palette = ExPaletteListing{"Use " + std::string(l.display) + " syntax for this filename",
                                                   KeybindingCategory::Editing};
    }
    // Kept apart from the first list so that the language rows stand between them, directly after
    // the other "syntax" rows.
    const ExCommandRow tail[] = {
        colon("grammar", "Improve selected text grammar", ex::AiTextAction{AiTextAction::GrammarCorrection},
              h::ai_text_action),
        colon("clarity", "Improve selected text clarity", ex::AiTextAction{AiTextAction::ClaritySuggestion},
              h::ai_text_action),
        loop("spell-errors", "Review spelling errors", ex::SpellErrors{}, h::spell_errors, K::OpenSpellingReview),
        colon("spell-add-global", "Add word to global dictionary", ex::SpellAddGlobal{}, h::spell_add),
        colon("spell-add-workspace", "Add word to workspace dictionary", ex::SpellAddWorkspace{}, h::spell_add),
        editor("abspath", "Yank absolute file path", ex::CopyPath{true}, h::copy_path),
        editor("relpath", "Yank relative file path", ex::CopyPath{false}, h::copy_path),
        loop("health", "Open health report", ex::Health{}, h::health),
        loop("hunks", "Open Git hunk view", ex::Hunks{}, h::hunks, K::OpenGitHunks),
        loop("copilot", "Enable Copilot service", ex::Copilot{}, h::copilot_service),
        colon("copilot install", "Install Copilot language server", ex::CopilotInstall{}, h::managed_install),
        loop("claude login", "Store Claude API key", ex::ClaudeLogin{}, h::claude_key),
        loop("claude logout", "Remove Claude API key", ex::ClaudeLogout{}, h::claude_key),
        loop("config", "Edit configuration", ex::Config{}, h::config),
        loop("config-dump", "Dump active configuration", ex::ConfigDump{}, h::config_dump),
        colon("lsp install", "Install a language server", ex::LspInstall{std::nullopt}, h::managed_install, {},
              lsp_install_argument),
        colon("lsp update", "Update language servers", ex::LspUpdate{std::nullopt}, h::managed_install, {},
              lsp_update_argument),
        colon("lsp uninstall", "Uninstall a language server", ex::LspUninstall{std::nullopt}, h::managed_install, {},
              lsp_uninstall_argument),
        colon("lsp restart", "Restart active language servers", ex::LspRestart{}, h::server_management),
        colon("lsp cancel", "Cancel the running managed install", ex::LspCancel{}, h::managed_install),
        colon("debug", "Open debugger workspace", ex::Debug{Open{}}, h::debugging, K::DebugOpen),
        colon("debug start", "Pick or start a debug profile", ex::Debug{Start{}}, h::debugging, {},
              debug_start_argument),
        colon("debug profiles", "Edit debug profiles", ex::Debug{Profiles{}}, h::debugging),
        colon("debug attach", "Pick a profile and process, or attach to a PID", ex::Debug{Attach{}}, h::debugging, {},
              debug_attach_argument),
        colon("debug breakpoint", "Toggle source breakpoint", ex::Debug{Breakpoint{}}, h::debugging,
              K::DebugToggleBreakpoint),
        stem("s/", "Substitute on current line", substitute_line_argument),
        stem("%s/", "Substitute in entire buffer", substitute_buffer_argument),
        // The debug control words: commands of their own that completion does not offer.
        colon("debug continue", "", ex::Debug{Control{DebugControl::Continue}}, h::debugging, K::DebugContinue),
        colon("debug pause", "", ex::Debug{Control{DebugControl::Pause}}, h::debugging, K::DebugPause),
        colon("debug next", "", ex::Debug{Control{DebugControl::Next}}, h::debugging, K::DebugNext),
        colon("debug step-in", "", ex::Debug{Control{DebugControl::StepIn}}, h::debugging, K::DebugStepIn),
        colon("debug step-out", "", ex::Debug{Control{DebugControl::StepOut}}, h::debugging, K::DebugStepOut),
        colon("debug restart", "", ex::Debug{Control{DebugControl::Restart}}, h::debugging, K::DebugRestart),
        colon("debug stop", "", ex::Debug{Control{DebugControl::Disconnect}}, h::debugging, K::DebugStop),
    };
    rows.insert(rows.end(), std::begin(tail), std::end(tail));
    // How the palette lists the commands it offers.
    const std::pair<std::string_view, ExPaletteListing> listed[] = {
        {"w", {"Write buffer", Cat::Command}},
        {"q", {"Quit window", Cat::Window}},
        {"q!", {"Quit window (discard changes)", Cat::Window}},
        {"wq", {"Write and quit", Cat::Window}},
        {"sp", {"Split horizontal", Cat::Window}},
        {"vsp", {"Split vertical", Cat::Window}},
        {"abspath", {"Yank absolute file path", Cat::Command}},
        {"relpath", {"Yank relative file path", Cat::Command}},
        {"hunks", {"Open Git hunk view", Cat::Git}},
        {"format", {"Format buffer", Cat::Editing}},
        {"format-line", {"Format current line", Cat::Editing}},
        {"format-on-save", {"Toggle format on save", Cat::Editing}},
        {"eol", {"Show buffer line endings", Cat::Editing}},
        {"eol lf", {"Convert buffer line endings to LF", Cat::Editing}},
        {"eol crlf", {"Convert buffer line endings to CRLF", Cat::Editing}},
        {"syntax", {"Show buffer syntax coloring", Cat::Editing}},
        {"syntax auto", {"Detect syntax from filename", Cat::Editing}},
        {"syntax text", {"Disable syntax for this filename", Cat::Editing}},
        {"spell-add-global", {"Add cursor word to global dictionary", Cat::Editing}},
        {"spell-add-workspace", {"Add cursor word to workspace dictionary", Cat::Editing}},
        {"health", {"Open health report", Cat::Health}},
        {"copilot", {"Enable Copilot service", Cat::Lsp}},
        {"claude login", {"Store Claude API key from clipboard", Cat::Command}},
        {"claude logout", {"Remove Claude API key", Cat::Command}},
        {"config", {"Edit configuration", Cat::Command}},
        {"config-dump", {"Dump documented active configuration", Cat::Command}},
        {"lsp install", {"Install a managed language server", Cat::Lsp}},
        {"lsp update", {"Update managed language servers", Cat::Lsp}},
        {"lsp uninstall", {"Uninstall a managed language server", Cat::Lsp}},
        {"lsp restart", {"Restart active language servers", Cat::Lsp}},
    };
    for (ExCommandRow& row : rows) {
        // Names must match exactly; an entry that fits no row has no effect and raises no error.
        // Rows without an entry keep what they had, which is the listing set above for most
        // languages and none for commands such as "new".
        for (const auto& [name, listing] : listed)
            if (row.name == name) row.palette = listing;
    }
    return rows;
}

// The argument form of `row` in `text`, when `text` has one.
std::optional<std::string_view> argument_text(const ExCommandRow& row, std::string_view text) {
    // A stem ends in its own separator, so no blank is asked for: "s/a/b" leaves "a/b". A bare
    // "s/" leaves empty text, which the substitute parser then refuses.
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
    // Whole names go first, over all rows, so that "eol lf" becomes the conversion before the
    // "eol" row can take "lf" as a wrong argument. Rows without a command, the stems, are skipped.
    for (const ExCommandRow& row : rows)
        if (row.command && row.name == text) return *row.command;
    for (const ExCommandRow& row : rows) {
        if (!row.argument) continue;
        if (auto rest = argument_text(row, text)) {
            // The first row whose form fits settles the result, even when its parser refuses the
            // argument; later rows and the line number are not tried. A new argument row whose
            // name begins with another one's name and a blank must therefore stand before it.
            if (auto command = row.argument(*rest)) return std::move(*command);
            return ex::Invalid{std::string(text)};
        }
    }
    if (auto line = parse_unsigned<uint64_t>(text)) return ex::GoToLine{*line};
    return ex::Invalid{std::string(text)};
}

std::optional<SubstituteCommand> parse_substitute(std::string_view rest, bool entire_buffer) {
    SubstituteFields f = split_substitute(rest);
    // Missing fields and unsupported flags both give none; parse_substitute_command tells them
    // apart. "a/b" yields a command without the global flag, "a/b/g" one with it.
    if (!f.complete() || !f.flags_supported()) return std::nullopt;
    const bool global = f.flags.find('g') != std::string_view::npos;
    return SubstituteCommand{std::move(f.pattern), std::move(f.replacement), entire_buffer, global};
}

std::optional<std::string> ex_command_error_message(const ExCommand& command) {
    // Tests the error types one by one; every other command falls through to none, which tells the
    // caller there is nothing to report. A new error type needs its own branch here.
    if (const auto* invalid = std::get_if<ex::Invalid>(&command))
        return "E492: Not an editor command: " + invalid->text;
    if (const auto* eol = std::get_if<ex::InvalidEolArgument>(&command))
        return "E474: Invalid argument: eol " + eol->argument + " (expected lf or crlf)";
    if (const auto* sub = std::get_if<ex::InvalidSubstituteFlags>(&command))
        return "E: unsupported substitute flags: " + sub->flags + " (only g is supported)";
    if (const auto* syntax = std::get_if<ex::InvalidSyntaxArgument>(&command)) {
        // The list is put together from the language catalog, so a language added there appears in
        // the message without a change here.
        std::string list = "text, auto";
        for (const LanguageSpec& spec : language_catalog()) {
            list += ", ";
            list += spec.config_key;
        }
        return "E474: Invalid argument: syntax " + syntax->token + " (expected one of: " + list +
               ")";
    }
    return std::nullopt;
}

bool ex_command_needs_loop(const ExCommand& command) {
    // Commands without a row, such as a substitution, a line number or the error types, give null
    // and so answer false.
    const ExCommandRow* row = ex_command_row(command);
    return row != nullptr && row->loop != nullptr;
}

// The array has static storage, so the span stays valid.
std::span<const SyntaxLanguageName> syntax_language_names() { return kCompletionLanguages; }

std::span<const ExCommandRow> ex_command_rows() {
    // Built once and never changed, which keeps the returned span and the row pointers from
    // ex_command_row valid. build_rows must not call this function, as that would re-enter the
    // initialization.
    static const std::vector<ExCommandRow> rows = build_rows();
    return rows;
}

const ExCommandRow* ex_command_row(const ExCommand& command) {
    // Compares the type of the command, not its values, so a forced quit finds the row "q" and a
    // debug step the row "debug". Handlers and the alias flag agree within such families, but name
    // and action are those of the first row.
    for (const ExCommandRow& row : ex_command_rows())
        if (row.command && row.command->index() == command.index()) return &row;
    return nullptr;
}

std::span<const ExCommandEntry> ex_command_catalog() {
    static const std::vector<ExCommandEntry> catalog = [] {
        std::vector<ExCommandEntry> out;
        // An empty description keeps a row out, which is how the debug control words stay
        // parseable without being offered.
        for (const ExCommandRow& row : ex_command_rows())
            if (!row.description.empty()) out.push_back({row.name, row.description});
        return out;
    }();
    return catalog;
}

}  // namespace nembra::app
