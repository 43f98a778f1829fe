/*
 * Writes key strokes as text and parses such text back. There are two written forms: key_notation
 * with blanks between keys for display, and the config notation, which deviates from it wherever
 * parse_key_sequence would read the display form differently. Parsing splits the text into plain
 * characters and bracketed keys; parse_bracketed then peels off the modifiers and looks up the
 * remaining name.
 */
#include "app/src/keys/key_notation.hpp"

#include <charconv>

#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// A well-formed character at `i`, or none for an ill-formed byte.
std::optional<core::DecodedCodePoint> char_at(std::string_view text, size_t i) {
    const core::DecodedCodePoint d = core::decode_utf8(text, i);
    // A replacement character really present in the text takes three bytes, so length 1 singles
    // out a decoding failure.
    if (d.code_point == core::kReplacementCharacter && d.length == 1) return std::nullopt;
    return d;
}

std::string_view kind_name(KeyCode kind) {
    switch (kind) {
        case KeyCode::Char: return "";
        case KeyCode::Enter: return "Enter";
        case KeyCode::Esc: return "Esc";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::Tab: return "Tab";
        case KeyCode::BackTab: return "S-Tab";
        case KeyCode::Left: return "Left";
        case KeyCode::Right: return "Right";
        case KeyCode::Up: return "Up";
        case KeyCode::Down: return "Down";
        case KeyCode::Home: return "Home";
        case KeyCode::End: return "End";
        case KeyCode::PageUp: return "PageUp";
        case KeyCode::PageDown: return "PageDown";
        case KeyCode::F: return "F";
        default: return "";  // no stroke holds the other codes
    }
}

// Control is always written before Shift, as in <C-S-Left>.
std::string bracketed(const KeyStroke& key, std::string_view name) {
    std::string out = "<";
    if (key.ctrl) out += "C-";
    if (key.shift) out += "S-";
    out += name;
    out += '>';
    return out;
}

// The name of a key as both forms share it; Char and F are built from their payload.
std::string base_name(const KeyStroke& key) {
    if (key.kind == KeyCode::Char) {
        // A literal blank would be invisible, and in display form would look like the separator
        // between keys.
        if (key.character == U' ') return "Space";
        std::string s;
        core::append_utf8(s, key.character);
        return s;
    }
    if (key.kind == KeyCode::F) return "F" + std::to_string(key.function);
    return std::string(kind_name(key.kind));
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Counts code points rather than bytes, so that <C-é> is recognised as Control with a single
// character.
size_t count_chars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) i += core::decode_utf8(s, i).length;
    return n;
}

// Expects the name already in lower case. Returns strokes without modifiers; the caller sets those
// afterwards.
std::optional<KeyStroke> named_key(std::string_view lower) {
    struct Name {
        std::string_view name;
        KeyStroke key;
    };
    static constexpr Name kNames[] = {
        {"cr", KeyStroke::named(KeyCode::Enter)},
        {"enter", KeyStroke::named(KeyCode::Enter)},
        {"return", KeyStroke::named(KeyCode::Enter)},
        {"bs", KeyStroke::named(KeyCode::Backspace)},
        {"backspace", KeyStroke::named(KeyCode::Backspace)},
        {"esc", KeyStroke::named(KeyCode::Esc)},
        {"escape", KeyStroke::named(KeyCode::Esc)},
        {"tab", KeyStroke::named(KeyCode::Tab)},
        {"backtab", KeyStroke::named(KeyCode::BackTab)},
        {"up", KeyStroke::named(KeyCode::Up)},
        {"down", KeyStroke::named(KeyCode::Down)},
        {"left", KeyStroke::named(KeyCode::Left)},
        {"right", KeyStroke::named(KeyCode::Right)},
        {"home", KeyStroke::named(KeyCode::Home)},
        {"end", KeyStroke::named(KeyCode::End)},
        {"pageup", KeyStroke::named(KeyCode::PageUp)},
        {"pagedown", KeyStroke::named(KeyCode::PageDown)},
        {"lt", KeyStroke::ch(U'<')},
        {"gt", KeyStroke::ch(U'>')},
        {"minus", KeyStroke::ch(U'-')},
        {"space", KeyStroke::ch(U' ')},
    };
    for (const Name& n : kNames)
        if (n.name == lower) return n.key;
    if (lower.size() >= 2 && lower[0] == 'f') {
        std::string_view digits = lower.substr(1);
        // One plus sign is tolerated, so "f+5" is F5, while the digit check below rejects "f++5".
        if (digits[0] == '+') digits.remove_prefix(1);
        if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Parsing must consume the whole name: "f5x" stops early and is refused, as is a number
        // too large for unsigned.
        if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        // F1 to F24 are accepted, which also keeps the cast to uint8_t lossless.
        if (value < 1 || value > 24) return std::nullopt;
        return KeyStroke::fn(static_cast<uint8_t>(value));
    }
    return std::nullopt;
}

// The body of "<...>", without the brackets.
std::optional<KeyStroke> parse_bracketed(std::string_view body) {
    const std::string lower = ascii_lower(body);
    // Must precede the modifier loop, which would turn "s-tab" into Tab with the Shift flag
    // instead of BackTab.
    if (lower == "s-tab" || lower == "backtab") return KeyStroke::named(KeyCode::BackTab);

    bool ctrl = false;
    bool shift = false;
    size_t start = 0;
    // Each dash ends one modifier word: "C-S-Left" sets both flags and leaves "Left" as the key
    // name.
    for (size_t dash; (dash = body.find('-', start)) != std::string_view::npos; start = dash + 1) {
        const std::string word = ascii_lower(body.substr(start, dash - start));
        bool* flag = word == "c" || word == "ctrl" ? &ctrl : word == "s" || word == "shift" ? &shift
                                                                                          : nullptr;
        // An unknown, empty or repeated modifier rejects the whole key, as in <C-C-a>.
        if (flag == nullptr || *flag) return std::nullopt;
        *flag = true;
    }
    const std::string_view last = body.substr(start);
    if (ctrl && !shift) {
        if (last.empty()) return std::nullopt;
        // A single character after Control is taken from the original text, not the lower-cased
        // copy, so <C-a> and <C-A> stay distinct. Without Control this step is skipped, so <a>
        // finds no name and is rejected.
        if (count_chars(last) == 1) return KeyStroke::ch(core::decode_utf8(last, 0).code_point, true);
    }
    std::optional<KeyStroke> key = named_key(ascii_lower(last));
    if (!key) return std::nullopt;
    // Named characters take Control alone, like written ones.
    if (key->kind == KeyCode::Char && shift) return std::nullopt;
    key->ctrl = ctrl;
    key->shift = shift;
    return key;
}

}  // namespace

std::string key_notation(const KeyStroke& key) {
    // Only an unmodified, non-blank character stands bare; everything else goes in brackets.
    if (key.kind == KeyCode::Char && key.character != U' ' && !key.ctrl && !key.shift)
        return base_name(key);
    return bracketed(key, base_name(key));
}

std::string format_key_sequence(std::span<const KeyStroke> keys) {
    std::string out;
    for (const KeyStroke& k : keys) {
        if (!out.empty()) out += ' ';
        out += key_notation(k);
    }
    return out;
}

std::string key_config_notation(const KeyStroke& key) {
    if (key.kind == KeyCode::Char && !key.shift) {
        // These characters clash with the bracket syntax. A bare "<" would open a bracket, "<C->>"
        // would close at its first ">", and in "<C-->" the second dash would end an empty modifier
        // word. A bare ">" or "-" is unambiguous and needs no name.
        switch (key.character) {
            case U'<': return bracketed(key, "lt");
            case U'>':
                if (key.ctrl) return bracketed(key, "gt");
                break;
            case U'-':
                if (key.ctrl) return bracketed(key, "minus");
                break;
            default: break;
        }
    }
    // The display form would be <S-Tab>, which parses as BackTab; spelling out Shift takes the
    // modifier path and yields Tab with Shift.
    if (key.kind == KeyCode::Tab && key.shift && !key.ctrl) return "<Shift-Tab>";
    // BackTab displays as "S-Tab", so with Control it would read <C-S-Tab> and parse as Tab with
    // both modifiers. The name "BackTab" keeps the kind.
    if (key.kind == KeyCode::BackTab && (key.ctrl || key.shift)) return bracketed(key, "BackTab");
    return key_notation(key);
}

std::string key_sequence_config_notation(std::span<const KeyStroke> keys) {
    std::string out;
    // No separator is written, because parse_key_sequence would read a blank as a Space key.
    for (const KeyStroke& k : keys) out += key_config_notation(k);
    return out;
}

std::optional<std::vector<KeyStroke>> parse_key_sequence(std::string_view text) {
    std::vector<KeyStroke> keys;
    for (size_t i = 0; i < text.size();) {
        const auto d = char_at(text, i);
        if (!d) return std::nullopt;
        // Outside brackets a character stands for itself, case included, so "gD" is two strokes.
        if (d->code_point != U'<') {
            keys.push_back(KeyStroke::ch(d->code_point));
            i += d->length;
            continue;
        }
        // The first ">" closes the bracket, which is why that character needs the name "gt" inside
        // one.
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view body = text.substr(i + 1, close - i - 1);
        // The body is checked for ill-formed bytes first, since parse_bracketed decodes it without
        // checking.
        for (size_t j = 0; j < body.size();) {
            const auto b = char_at(body, j);
            if (!b) return std::nullopt;
            j += b->length;
        }
        std::optional<KeyStroke> key = parse_bracketed(body);
        if (!key) return std::nullopt;
        keys.push_back(*key);
        i = close + 1;
    }
    // Empty text gives none, so a returned sequence holds at least one key.
    if (keys.empty()) return std::nullopt;
    return keys;
}

}  // namespace nembra::app
