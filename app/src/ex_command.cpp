/*
 * Turns command text into an ExCommand value, and supplies the completion list and the error
 * messages for such commands. parse_ex_command trims the text, looks it up whole in a fixed table,
 * then tries the forms that carry arguments, and otherwise returns ex::Invalid with the text. Bad
 * input is thus a command value too, from which ex_command_error_message makes the message. The
 * completion catalog and the parsing table are separate lists, so an entry added to one does not
 * appear in the other.
 */
#include "app/src/ex_command.hpp"

#include <array>
#include <charconv>
#include <limits>
#include <vector>

#include "app/src/language_catalog.hpp"
#include "app/src/white_space.hpp"

namespace nembra::app {
namespace {

using core::Language;

// PlainText doubles as the "no such language" answer of the lookup, so a key that maps to it is
// refused here. That is why the caller handles "text" itself before asking.
std::optional<Language> language_for_key(std::string_view key) {
    const Language l = language_from_config_key(key);
    if (l == Language::PlainText) return std::nullopt;
    return l;
}

// One command spelled without free arguments, with the value that parsing copies out for it.
struct ExactName {
    std::string_view text;
    ExCommand command;
};

// Commands that match as a whole, inner blanks included: "debug step-in" is found, while the same
// words with two blanks between them are not. Names that also take an argument, such as "lsp
// install", stand here in their bare form with an empty argument.
const std::vector<ExactName>& exact_names() {
    using namespace debug_command;
    static const std::vector<ExactName> names = {
        {"w", ex::Write{}},
        {"q", ex::Quit{false}},
        {"q!", ex::Quit{true}},
        {"wq", ex::WriteQuit{}},
        {"sp", ex::Split{false, std::nullopt}},
        {"vsp", ex::Split{true, std::nullopt}},
        {"new", ex::New{std::nullopt}},
        {"format", ex::Format{}},
        {"format-line", ex::FormatLine{}},
        {"format-on-save", ex::FormatOnSave{}},
        {"eol", ex::Eol{EolChoice::Show}},
        {"eol lf", ex::Eol{EolChoice::Lf}},
        {"eol crlf", ex::Eol{EolChoice::Crlf}},
        {"syntax", ex::Syntax{SyntaxChoice::show()}},
        {"syntax auto", ex::Syntax{SyntaxChoice::automatic()}},
        {"syntax text", ex::Syntax{SyntaxChoice::text()}},
        {"grammar", ex::AiTextAction{AiTextAction::GrammarCorrection}},
        {"clarity", ex::AiTextAction{AiTextAction::ClaritySuggestion}},
        {"spell-errors", ex::SpellErrors{}},
        {"spell-add-global", ex::SpellAddGlobal{}},
        {"spell-add-workspace", ex::SpellAddWorkspace{}},
        {"abspath", ex::CopyPath{true}},
        {"relpath", ex::CopyPath{false}},
        {"health", ex::Health{}},
        {"hunks", ex::Hunks{}},
        {"copilot", ex::Copilot{}},
        {"copilot install", ex::CopilotInstall{}},
        {"claude login", ex::ClaudeLogin{}},
        {"claude logout", ex::ClaudeLogout{}},
        {"config", ex::Config{}},
        {"config-dump", ex::ConfigDump{}},
        {"lsp install", ex::LspInstall{std::nullopt}},
        {"lsp update", ex::LspUpdate{std::nullopt}},
        {"lsp uninstall", ex::LspUninstall{std::nullopt}},
        {"lsp restart", ex::LspRestart{}},
        {"debug", ex::Debug{Open{}}},
        {"debug profiles", ex::Debug{Profiles{}}},
        {"debug start", ex::Debug{Start{}}},
        {"debug attach", ex::Debug{Attach{}}},
        {"debug breakpoint", ex::Debug{Breakpoint{}}},
        {"debug continue", ex::Debug{Control{DebugControl::Continue}}},
        {"debug pause", ex::Debug{Control{DebugControl::Pause}}},
        {"debug next", ex::Debug{Control{DebugControl::Next}}},
        {"debug step-in", ex::Debug{Control{DebugControl::StepIn}}},
        {"debug step-out", ex::Debug{Control{DebugControl::StepOut}}},
        {"debug restart", ex::Debug{Control{DebugControl::Restart}}},
        {"debug stop", ex::Debug{Control{DebugControl::Disconnect}}},
    };
    return names;
}

// The text after `prefix` and one blank, or none when `text` does not begin so.
std::optional<std::string_view> after_word(std::string_view text, std::string_view prefix) {
    // The size test comes first so that text[prefix.size()] is in range. With the prefix "eol",
    // the text "eol x" gives "x", while "eol" and "eolx" give none.
    if (text.size() <= prefix.size() || !text.starts_with(prefix) || text[prefix.size()] != ' ')
        return std::nullopt;
    // Just one blank is removed; further ones stay in the result, so callers trim or split it.
    return text.substr(prefix.size() + 1);
}

// Decimal digits with an optional leading "+", nothing else, within T's range.
template <typename T>
std::optional<T> parse_unsigned(std::string_view s) {
    // std::from_chars does not accept a leading plus. "+12" becomes "12", and a lone "+" becomes
    // empty and is refused next.
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Digits alone can still be too large: 4294967296 does not fit uint32_t, from_chars reports an
    // error and the result is none.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Exactly one word, with any white space around it dropped; blank text and "a b" both give none.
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
    // The field being filled, which is one more than the separators met so far: 1 is the pattern,
    // 2 the replacement, 3 the flags.
    std::size_t count = 1;

    // The closing slash is optional and the replacement may be empty, so "a/b" and "a/" are
    // complete. "a" lacks its separator and "/b" its pattern, so they are not.
    bool complete() const { return count >= 2 && !pattern.empty(); }
    // True for empty flags and for a repeated g as well, since only a character other than g is
    // refused.
    bool flags_supported() const { return flags.find_first_not_of('g') == std::string::npos; }
};

// Reads the text once from left to right. For "a\/b/c/g" the escaped slash joins the pattern,
// giving "a/b"; the next slash moves on to the replacement "c", and the one after it to the flags
// "g".
SubstituteFields split_substitute(std::string_view rest) {
    SubstituteFields f;
    for (size_t i = 0; i < rest.size(); ++i) {
        std::string& field = f.count == 1 ? f.pattern : f.replacement;
        const char c = rest[i];
        if (f.count >= 3) {
            // The flags are taken as one piece, without handling escapes. When nothing follows the
            // second slash the loop ends before reaching this, and the flags stay empty.
            f.flags = rest.substr(i);
            break;
        }
        if (c == '/') {
            ++f.count;
        } else if (c == '\\' && i + 1 < rest.size()) {
            // The backslash and its partner are consumed together. In "\\/" the second backslash
            // is therefore already used up and cannot escape the slash, which ends the field. A
            // backslash at the very end has no partner and is kept as an ordinary character.
            if (rest[i + 1] != '/') field += '\\';
            field += rest[++i];
        } else {
            field += c;
        }
    }
    return f;
}

// parse_substitute gives none both for missing parts and for unknown flags, so the text is split
// again to tell them apart. "a/b/x" becomes InvalidSubstituteFlags with "x"; "a" gives none, and
// the whole text is then reported as no command.
std::optional<ExCommand> parse_substitute_command(std::string_view rest, bool entire_buffer) {
    if (auto sub = parse_substitute(rest, entire_buffer)) return ex::Substitute{std::move(*sub)};
    SubstituteFields f = split_substitute(rest);
    if (f.complete()) return ex::InvalidSubstituteFlags{std::move(f.flags)};
    return std::nullopt;
}

// Expects trimmed text that the exact table did not match. Each word prefix must be followed by a
// blank, so "sp" does not catch "spell-errors". Once a prefix matches, its branch decides the
// outcome: a wrong number of words returns none at once instead of trying later forms.
std::optional<ExCommand> parse_argument_form(std::string_view text) {
    using namespace debug_command;
    if (auto rest = after_word(text, "lsp install")) {
        if (auto name = single_token(*rest)) return ex::LspInstall{std::move(name)};
        return std::nullopt;
    }
    // The accepted choices were matched in the exact table, so whatever reaches this point is
    // reported as a bad argument.
    if (auto rest = after_word(text, "eol")) return ex::InvalidEolArgument{std::string(*rest)};
    if (auto rest = after_word(text, "syntax")) {
        auto token = single_token(*rest);
        if (!token) return std::nullopt;
        // These two words are tested again because extra blanks, as in "syntax  auto", miss the
        // exact table.
        if (*token == "auto") return ex::Syntax{SyntaxChoice::automatic()};
        if (*token == "text") return ex::Syntax{SyntaxChoice::text()};
        if (auto language = language_for_key(*token)) return ex::Syntax{SyntaxChoice::of(*language)};
        return ex::InvalidSyntaxArgument{std::move(*token)};
    }
    if (auto rest = after_word(text, "lsp update")) {
        if (auto name = single_token(*rest)) return ex::LspUpdate{std::move(name)};
        return std::nullopt;
    }
    if (auto rest = after_word(text, "lsp uninstall")) {
        if (auto name = single_token(*rest)) return ex::LspUninstall{std::move(name)};
        return std::nullopt;
    }
    if (auto rest = after_word(text, "debug start")) {
        if (auto name = single_token(*rest)) return ex::Debug{StartProfile{std::move(*name)}};
        return std::nullopt;
    }
    if (auto rest = after_word(text, "debug attach")) {
        auto t = split_white_space(*rest);
        if (t.size() == 1) return ex::Debug{AttachProfile{std::string(t[0])}};
        if (t.size() == 2) {
            // The second word must be a process id from 1 to 4294967295: "debug attach app 42"
            // gives AttachProcess with "app" and 42, while 0 or a word that is no number is
            // refused.
            auto pid = parse_unsigned<uint32_t>(t[1]);
            if (pid && *pid > 0) return ex::Debug{AttachProcess{std::string(t[0]), *pid}};
        }
        return std::nullopt;
    }
    // The rest is one name, not split into words, so "sp my file.txt" opens the split with "my
    // file.txt".
    if (auto rest = after_word(text, "sp"))
        return ex::Split{false, std::string(trim_white_space(*rest))};
    if (auto rest = after_word(text, "vsp"))
        return ex::Split{true, std::string(trim_white_space(*rest))};
    if (auto rest = after_word(text, "new")) return ex::New{std::string(trim_white_space(*rest))};
    // The first slash belongs to the prefix: "%s/a/b/g" passes on "a/b/g", with the whole buffer
    // as its range.
    if (text.starts_with("%s/")) {
        return parse_substitute_command(text.substr(3), true);
    }
    if (text.starts_with("s/")) {
        return parse_substitute_command(text.substr(2), false);
    }
    // A bare number is a line to go to, with "+12" the same as "12". Zero is passed on unchanged.
    if (auto line = parse_unsigned<uint64_t>(text)) return ex::GoToLine{*line};
    return std::nullopt;
}

// Joins three tables in the order in which completion offers them, with the language rows in the
// middle. Those hold only the varying parts: the cpp row becomes "syntax cpp" with the description
// "Use C/C++ syntax coloring for this filename".
std::vector<ExCommandEntry> build_catalog() {
    struct Row {
        std::string_view name;
        std::string_view description;
    };
    static constexpr Row kHead[] = {
        {"w", "Write buffer"},
        {"q", "Quit window"},
        {"q!", "Quit window without saving"},
        {"wq", "Write and quit"},
        {"sp", "Split horizontally"},
        {"new", "Open a new buffer in a horizontal split"},
        {"vsp", "Split vertically"},
        {"format", "Format buffer"},
        {"format-line", "Format current line"},
        {"format-on-save", "Toggle format on save"},
        {"eol", "Show the buffer's line endings"},
        {"eol lf", "Convert the buffer to LF line endings"},
        {"eol crlf", "Convert the buffer to CRLF line endings"},
        {"syntax", "Show the buffer's syntax coloring"},
        {"syntax auto", "Detect syntax coloring from the filename"},
        {"syntax text", "Disable syntax coloring for this filename"},
    };
    // Completion order, which puts gitignore and gitattributes right after env.
    static constexpr Row kLanguages[] = {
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
    static constexpr Row kTail[] = {
        {"grammar", "Improve selected text grammar"},
        {"clarity", "Improve selected text clarity"},
        {"spell-errors", "Review spelling errors"},
        {"spell-add-global", "Add word to global dictionary"},
        {"spell-add-workspace", "Add word to workspace dictionary"},
        {"abspath", "Yank absolute file path"},
        {"relpath", "Yank relative file path"},
        {"health", "Open health report"},
        {"hunks", "Open Git hunk view"},
        {"copilot", "Enable Copilot service"},
        {"copilot install", "Install Copilot language server"},
        {"claude login", "Store Claude API key"},
        {"claude logout", "Remove Claude API key"},
        {"config", "Edit configuration"},
        {"config-dump", "Dump active configuration"},
        {"lsp install", "Install a language server"},
        {"lsp update", "Update language servers"},
        {"lsp uninstall", "Uninstall a language server"},
        {"lsp restart", "Restart active language servers"},
        {"debug", "Open debugger workspace"},
        {"debug start", "Pick or start a debug profile"},
        {"debug profiles", "Edit debug profiles"},
        {"debug attach", "Pick a profile and process, or attach to a PID"},
        {"debug breakpoint", "Toggle source breakpoint"},
        {"s/", "Substitute on current line"},
        {"%s/", "Substitute in entire buffer"},
    };
    std::vector<ExCommandEntry> out;
    for (const Row& r : kHead) out.push_back({std::string(r.name), std::string(r.description)});
    for (const Row& r : kLanguages)
        out.push_back({"syntax " + std::string(r.name),
                       "Use " + std::string(r.description) + " syntax coloring for this filename"});
    for (const Row& r : kTail) out.push_back({std::string(r.name), std::string(r.description)});
    return out;
}

}  // namespace

// The exact table has to come first: "eol lf" would otherwise reach the argument forms, where any
// text after "eol" is an error. Text that nothing accepts is kept in ex::Invalid for the message.
ExCommand parse_ex_command(std::string_view raw) {
    const std::string_view text = trim_white_space(raw);
    for (const ExactName& n : exact_names())
        if (n.text == text) return n.command;
    if (auto command = parse_argument_form(text)) return std::move(*command);
    return ex::Invalid{std::string(text)};
}

// Expects the text after the first slash. "a/b" replaces without the global flag and "a/b/g" with
// it; "a/b/i" and an empty pattern give none, and the caller must find out which it was.
std::optional<SubstituteCommand> parse_substitute(std::string_view rest, bool entire_buffer) {
    SubstituteFields f = split_substitute(rest);
    if (!f.complete() || !f.flags_supported()) return std::nullopt;
    const bool global = f.flags.find('g') != std::string_view::npos;
    return SubstituteCommand{std::move(f.pattern), std::move(f.replacement), entire_buffer, global};
}

// Has a message for the four invalid forms and none for other commands, so a result also tells
// that parsing failed.
std::optional<std::string> ex_command_error_message(const ExCommand& command) {
    if (const auto* invalid = std::get_if<ex::Invalid>(&command))
        return "E492: Not an editor command: " + invalid->text;
    if (const auto* eol = std::get_if<ex::InvalidEolArgument>(&command))
        return "E474: Invalid argument: eol " + eol->argument + " (expected lf or crlf)";
    if (const auto* sub = std::get_if<ex::InvalidSubstituteFlags>(&command))
        return "E: unsupported substitute flags: " + sub->flags + " (only g is supported)";
    if (const auto* syntax = std::get_if<ex::InvalidSyntaxArgument>(&command)) {
        // The two fixed words are followed by the catalog's keys, so a language added there shows
        // up in this message by itself.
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

// Decided by the command's type alone, not by its arguments. A type missing from the list gives
// false without a compile error, so a new command type needs a deliberate choice here.
bool ex_command_runs_in_event_loop(const ExCommand& command) {
    return std::visit(
        [](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            return std::is_same_v<T, ex::Format> || std::is_same_v<T, ex::Eol> ||
                   std::is_same_v<T, ex::Syntax> || std::is_same_v<T, ex::AiTextAction> ||
                   std::is_same_v<T, ex::SpellErrors> || std::is_same_v<T, ex::SpellAddGlobal> ||
                   std::is_same_v<T, ex::SpellAddWorkspace> || std::is_same_v<T, ex::Split> ||
                   std::is_same_v<T, ex::New> || std::is_same_v<T, ex::Health> ||
                   std::is_same_v<T, ex::Hunks> || std::is_same_v<T, ex::Copilot> ||
                   std::is_same_v<T, ex::CopilotInstall> || std::is_same_v<T, ex::ClaudeLogin> ||
                   std::is_same_v<T, ex::ClaudeLogout> || std::is_same_v<T, ex::Config> ||
                   std::is_same_v<T, ex::ConfigDump> || std::is_same_v<T, ex::LspInstall> ||
                   std::is_same_v<T, ex::LspUpdate> || std::is_same_v<T, ex::LspUninstall> ||
                   std::is_same_v<T, ex::LspRestart> || std::is_same_v<T, ex::Debug>;
        },
        command);
}

// The vector is static and not changed after the first call builds it, so the returned span stays
// valid between calls.
std::span<const ExCommandEntry> ex_command_catalog() {
    static const std::vector<ExCommandEntry> catalog = build_catalog();
    return catalog;
}

}  // namespace nembra::app
