/*
 * Turns text into printable escapes and back. Quoting, log lines and terminal output share one
 * escaping loop, which walks the text by code point and varies by mode in how it treats quotes,
 * backslashes, tabs and line feeds. The reverse direction scans bytes and undoes the log form; the
 * `\"` of the quoted form is not among the escapes it knows.
 */
#include "core/src/text_escape.hpp"

#include <cstdint>
#include <fmt/format.h>
#include <optional>

#include "core/src/display_width.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {
namespace {

// Controls, the hidden format characters the screen shows as substitutes, and the joiners: a
// log line spells out every character it cannot show.
bool needs_escape(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x200c || cp == 0x200d ||
           core::is_hidden_format_character(cp);
}

enum class EscapeMode { Quoted, Log, Terminal };

void escape_into(std::string& out, std::string_view text, EscapeMode mode) {
    const bool quote = mode == EscapeMode::Quoted;
    const bool terminal = mode == EscapeMode::Terminal;
    for (size_t i = 0; i < text.size();) {
        const core::DecodedCodePoint d = core::decode_utf8(text, i);
        if (d.ill_formed()) {
            // Ill-formed input is spelled one byte at a time and decoding resumes at the next
            // byte, so a stray 0xff becomes `\x{ff}`.
            out += fmt::format("\\x{{{:02x}}}", static_cast<unsigned char>(text[i]));
            i += 1;
            continue;
        }
        const uint32_t cp = d.code_point;
        switch (cp) {
            case '\\': out += terminal ? "\\" : "\\\\"; break;
            case '"':
                if (quote) out += "\\\"";
                else out += '"';
                break;
            case '\t': out += terminal ? "\t" : "\\t"; break;
            // Escaped for the terminal too, unlike LF: a bare CR would let later text overwrite
            // the line.
            case '\r': out += "\\r"; break;
            case '\n': out += terminal ? "\n" : "\\n"; break;
            case '\0': out += "\\0"; break;
            default:
                if (needs_escape(cp)) out += fmt::format("\\u{{{:x}}}", cp);
                else out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
}

// `{hex}` at `i`; the value and the length consumed.
std::optional<std::pair<uint32_t, size_t>> braced_hex(std::string_view s, size_t i, size_t max_digits) {
    if (i >= s.size() || s[i] != '{') return std::nullopt;
    uint32_t v = 0;
    size_t k = i + 1;
    for (; k < s.size() && s[k] != '}'; ++k) {
        char c = s[k];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // `k - i` is the number of this digit, counted from 1; the limit, at most 6 here, also
        // keeps `v` from overflowing.
        if (digit < 0 || k - i > max_digits) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(digit);
    }
    // Refuses a missing closing brace and an empty `{}`. The length returned counts both braces: 4
    // for `{ff}`.
    if (k >= s.size() || k == i + 1) return std::nullopt;
    return std::pair{v, k + 1 - i};
}

}  // namespace

bool is_valid_utf8(std::string_view text) { return !core::first_utf8_error(text); }

std::string quoted(std::string_view text) {
    std::string out = "\"";
    escape_into(out, text, EscapeMode::Quoted);
    out += '"';
    return out;
}

std::string escape_log_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape_into(out, text, EscapeMode::Log);
    return out;
}

std::string escape_for_terminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    escape_into(out, text, EscapeMode::Terminal);
    return out;
}

std::string unescape_log_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char e = text[i + 1];
        const char* simple = e == '\\' ? "\\" : e == 't' ? "\t" : e == 'r' ? "\r" : e == 'n' ? "\n" : nullptr;
        if (simple) {
            out += simple;
            ++i;
        } else if (e == '0') {
            out += '\0';
            ++i;
        } else if (e == 'u' || e == 'x') {
            auto hex = braced_hex(text, i + 2, e == 'u' ? 6 : 2);
            bool ok = hex && (e == 'x' || (hex->first <= 0x10ffff && !(hex->first >= 0xd800 && hex->first <= 0xdfff)));
            if (!ok) {
                // Only the backslash is written; the next rounds copy the rest as ordinary text.
                out += '\\';
                continue;
            }
            if (e == 'x') out += static_cast<char>(hex->first);
            else core::append_utf8(out, static_cast<char32_t>(hex->first));
            // Stops on the closing brace, which the loop's `++i` then passes: for `\x{ff}` at 0,
            // `i` becomes 5, then 6.
            i += 1 + hex->second;
        } else {
            out += '\\';
        }
    }
    return out;
}

}  // namespace nembra::core
