/*
 * Spells a string or key as TOML by scanning it once for the characters that rule a form out, then
 * trying the forms from plainest to most escaped. The flags from the scan are what let the
 * unescaped forms copy the text through untouched. Full escaping runs only when no other form
 * fits.
 */
#include "app/src/state/toml_text.hpp"

#include <fmt/format.h>

namespace nembra::app::state {
namespace {

// Tab and line feed are left out because unescaped forms can hold them; a carriage return counts,
// so it forces escapes. The parameter is unsigned so that UTF-8 bytes from 0x80 up do not turn
// negative and pass as below 0x20.
bool is_control(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7f; }

struct Scan {
    bool control = false, line_feed = false, backslash = false, double_quote = false, single_quote = false;
    bool three_double = false, three_single = false;
};

Scan scan(std::string_view s) {
    Scan r;
    int run_d = 0, run_s = 0;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        r.control |= is_control(c);
        r.line_feed |= c == '\n';
        r.backslash |= c == '\\';
        r.double_quote |= c == '"';
        r.single_quote |= c == '\'';
        // Any other character resets the run, so `""a"` peaks at 2 and still fits between triple
        // quotes.
        run_d = c == '"' ? run_d + 1 : 0;
        run_s = c == '\'' ? run_s + 1 : 0;
        r.three_double |= run_d >= 3;
        r.three_single |= run_s >= 3;
    }
    return r;
}

std::string tabs_escaped(std::string_view s, TomlTabs tabs = TomlTabs::Escaped) {
    if (tabs == TomlTabs::Kept) return std::string(s);
    std::string out;
    for (char c : s) {
        if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The escaped basic form; in a multi-line string line feeds stay and a double quote is escaped
// only where it would complete a run of three.
std::string escaped(std::string_view s, bool multiline) {
    std::string out;
    int run = 0;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (c != '"') run = 0;
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += multiline ? "\n" : "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '\\': out += "\\\\"; break;
            case '"':
                // The escaped quote breaks the run, so counting restarts: five quotes in a row
                // come out as `""\"""`.
                if (!multiline || ++run == 3) {
                    out += "\\\"";
                    run = 0;
                } else {
                    out += '"';
                }
                break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{:04X}", c);
                else out += ch;
        }
    }
    return out;
}

bool is_bare_key(std::string_view k) {
    // An empty key has no bare spelling and is written as `""`.
    if (k.empty()) return false;
    for (char c : k)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace

std::string toml_string_text(std::string_view s, TomlTabs tabs) {
    Scan f = scan(s);
    if (!f.control && !f.line_feed && !f.backslash && !f.double_quote) return "\"" + tabs_escaped(s, tabs) + "\"";
    // Literal quotes process no escapes, so `C:\dir` can go in as it is.
    if (!f.control && !f.line_feed && !f.single_quote) return "'" + std::string(s) + "'";
    std::string lead = f.line_feed ? "\n" : "";
    if (!f.control && !f.backslash && !f.three_double)
        return "\"\"\"" + lead + tabs_escaped(s, tabs) + "\"\"\"";
    if (!f.control && !f.three_single) return "'''" + lead + std::string(s) + "'''";
    if (f.line_feed) return "\"\"\"" + lead + escaped(s, true) + "\"\"\"";
    return "\"" + escaped(s, false) + "\"";
}

std::string toml_key_text(std::string_view k) {
    if (is_bare_key(k)) return std::string(k);
    return toml_quoted_key_text(k);
}

std::string toml_quoted_key_text(std::string_view k) {
    Scan f = scan(k);
    // A line feed counts as a control character here, because a key has no multi-line form to fall
    // back on.
    bool control = f.control || f.line_feed;
    if (!control && !f.backslash && !f.double_quote) return "\"" + tabs_escaped(k) + "\"";
    if (!control && !f.single_quote) return "'" + std::string(k) + "'";
    return "\"" + escaped(k, false) + "\"";
}

}  // namespace nembra::app::state
