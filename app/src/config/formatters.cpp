/*
 * Holds the built-in formatter commands, the languages each one serves, and the `{name}`
 * placeholders their arguments may contain. One name table drives parsing, printing and the list
 * quoted in warnings, so the three cannot disagree. `check_formatter_template` checks an argument
 * against that table and reports a problem as a warning instead of throwing.
 */
#include "app/src/config/formatters.hpp"

#include <array>

#include "app/src/base/text_escape.hpp"

namespace nembra::app {
namespace {

// A name's index is cast to and from `FormatterPlaceholder`, so the order here must match the
// enumerators; a swap would silently give a placeholder another one's meaning.
constexpr std::array<std::string_view, 12> kPlaceholderNames = {
    "path",          "language",         "range_start_byte",   "range_end_byte",
    "range_length_byte", "range_start_utf16", "range_end_utf16", "range_start_line",
    "range_start_column", "range_end_line",  "range_end_column",   "rust_edition",
};

}  // namespace

BuiltinFormatters builtin_formatters() {
    using L = core::Language;
    BuiltinFormatters b;
    auto add = [&](std::string name, std::vector<std::string> args,
                   std::optional<std::vector<std::string>> range_args = std::nullopt) {
        // The map key and the definition's first field are the same string. Without `range_args`
        // the definition carries no range form, as for `rustfmt`.
        b.formatters.emplace(name, FormatterDefinition{name, std::move(args), std::move(range_args), 10000});
    };
    add("black", {"-q", "--stdin-filename", "{path}", "-"});
    add("clang-format", {"--assume-filename", "{path}"},
        std::vector<std::string>{"--assume-filename", "{path}", "--offset={range_start_byte}",
                                 "--length={range_length_byte}"});
    add("cmake-format", {"-"});
    add("prettier", {"--stdin-filepath", "{path}"},
        std::vector<std::string>{"--stdin-filepath", "{path}", "--range-start", "{range_start_utf16}",
                                 "--range-end", "{range_end_utf16}"});
    add("ruff", {"format", "--stdin-filename", "{path}", "-"});
    add("rustfmt", {"--emit", "stdout", "--edition", "{rust_edition}"});
    add("shfmt", {"-filename", "{path}"});
    add("taplo", {"format", "--stdin-filepath", "{path}", "-"});

    // The lists refer to formatters by the names added above, so renaming one means changing both
    // places.
    b.lists[L::Rust] = {"rustfmt"};
    for (L l : {L::TypeScript, L::Tsx, L::JavaScript, L::Markdown, L::Json, L::Yaml, L::Html, L::Css, L::Scss})
        b.lists[l] = {"prettier"};
    b.lists[L::Cpp] = {"clang-format"};
    b.lists[L::Toml] = {"taplo"};
    b.lists[L::Python] = {"ruff", "black"};
    b.lists[L::Bash] = {"shfmt"};
    b.lists[L::Cmake] = {"cmake-format"};
    return b;
}

// The match is exact and case-sensitive; an unknown name gives none.
std::optional<FormatterPlaceholder> parse_formatter_placeholder(std::string_view name) {
    for (size_t i = 0; i < kPlaceholderNames.size(); ++i)
        if (kPlaceholderNames[i] == name) return static_cast<FormatterPlaceholder>(i);
    return std::nullopt;
}

// The inverse of the lookup above. The index is not checked, so the argument must be a real
// enumerator.
std::string_view formatter_placeholder_name(FormatterPlaceholder placeholder) {
    return kPlaceholderNames[static_cast<size_t>(placeholder)];
}

std::string formatter_placeholder_list() {
    std::string out;
    for (std::string_view name : kPlaceholderNames) {
        if (!out.empty()) out += ", ";
        out += '{';
        out += name;
        out += '}';
    }
    return out;
}

// Returns true when every placeholder is known, including when there are none. It stops at the
// first problem, so a bad template adds exactly one warning. A `}` without an opening brace counts
// as plain text.
bool check_formatter_template(std::string_view tmpl, std::string_view label,
                              std::vector<std::string>& warnings) {
    size_t pos = 0;
    for (;;) {
        size_t open = tmpl.find('{', pos);
        if (open == std::string_view::npos) return true;
        size_t close = tmpl.find('}', open + 1);
        if (close == std::string_view::npos) {
            warnings.push_back(std::string(label) + " contains an unterminated placeholder: " + quoted(tmpl));
            return false;
        }
        if (close == open + 1) {
            warnings.push_back(std::string(label) + " contains an empty placeholder: " + quoted(tmpl));
            return false;
        }
        // In `--offset={range_start_byte}` the braces are at 9 and 26, so the name is the 16
        // characters from 10, and the search resumes at 27, the end of the text.
        std::string_view name = tmpl.substr(open + 1, close - open - 1);
        if (!parse_formatter_placeholder(name)) {
            warnings.push_back(std::string(label) + " uses unsupported placeholder {" + std::string(name) +
                               "} (supported: " + formatter_placeholder_list() + ")");
            return false;
        }
        pos = close + 1;
    }
}

// The command and its argument repeat the defaults of `copilot_command` and `copilot_args` in
// `Config`, so a change to one belongs in the other too.
CopilotLaunch default_copilot_command() {
    return CopilotLaunch{"copilot-language-server", {"--stdio"}, false, false};
}

}  // namespace nembra::app
