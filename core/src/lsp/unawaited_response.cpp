#include "core/src/lsp/unawaited_response.hpp"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/src/json_parse.hpp"

namespace nembra::core {
namespace {

// More integer digits than this might round to infinity, which the reader refuses.
constexpr std::ptrdiff_t kMaxSkimmedDigits = 300;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// A string's byte that stands for itself: ASCII from the space on, other than the quote and
// the backslash.
bool is_plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
}

// Whether all eight bytes are plain: most of a large answer is the text of its strings.
bool eight_plain(const char* p) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    uint64_t x = 0;
    std::memcpy(&x, p, sizeof x);
    const auto zero_byte = [&](uint64_t v) { return (v - ones) & ~v & highs; };
    const uint64_t below_space = (x - ones * 0x20) & ~x & highs;
    return ((x & highs) | below_space | zero_byte(x ^ (ones * '"')) | zero_byte(x ^ (ones * '\\'))) == 0;
}

// Reads JSON without building anything; each step is false on what it does not take.
class Skim {
public:
    explicit Skim(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // The whole text as one object between blanks; `id` is its last "id" member's value.
    bool top_object(std::optional<RequestId>& id) {
        blanks();
        if (!take('{')) return false;
        blanks();
        if (!take('}')) {
            for (;;) {
                std::string_view name;
                bool escaped = false;
                // An escaped name might spell "id" or "method".
                if (!take('"') || !string(&name, escaped) || escaped) return false;
                blanks();
                if (!take(':')) return false;
                blanks();
                if (name == "method") return false;
                if (name == "id" ? !id_value(id) : !value(1)) return false;
                blanks();
                if (take('}')) break;
                if (!take(',')) return false;
                blanks();
            }
        }
        blanks();
        return p_ == end_;
    }

private:
    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    // `depth`: the containers open around the value.
    bool value(size_t depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return container(depth, '}', true);
            case '[': return container(depth, ']', false);
            case '"': {
                ++p_;
                bool escaped = false;
                return string(nullptr, escaped);
            }
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            default: {
                bool integral = false;
                return number(integral);
            }
        }
    }

    bool container(size_t depth, char close, bool object) {
        if (depth + 1 > kMaxJsonNesting) return false;
        ++p_;
        blanks();
        if (take(close)) return true;
        for (;;) {
            if (object) {
                bool escaped = false;
                if (!take('"') || !string(nullptr, escaped)) return false;
                blanks();
                if (!take(':')) return false;
                blanks();
            }
            if (!value(depth + 1)) return false;
            blanks();
            if (take(close)) return true;
            if (!take(',')) return false;
            blanks();
        }
    }

    bool word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    // After the opening quote, up to and past the closing one.
    bool string(std::string_view* content, bool& escaped) {
        const char* const start = p_;
        for (;;) {
            while (end_ - p_ >= 8 && eight_plain(p_)) p_ += 8;
            while (p_ != end_ && is_plain(*p_)) ++p_;
            if (p_ == end_) return false;
            if (*p_ == '"') {
                if (content) *content = std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (*p_ == '\\') {
                escaped = true;
                if (!escape()) return false;
            } else if (!utf8_sequence()) {
                return false;  // a control character, or not UTF-8
            }
        }
    }

    bool escape() {
        ++p_;
        if (p_ == end_) return false;
        switch (*p_++) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return true;
            case 'u': break;
            default: return false;
        }
        if (end_ - p_ < 4) return false;
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            if (!is_hex(*p_)) return false;
            unit = unit * 16 + static_cast<unsigned>(is_digit(*p_) ? *p_ - '0' : (*p_ | 0x20) - 'a' + 10);
        }
        return unit < 0xd800 || unit > 0xdfff;  // a surrogate's pairing is the reader's to judge
    }

    // The well-formed sequences of Unicode's table 3-7, the reader's own rule.
    bool utf8_sequence() {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto lead = byte(0);
        std::ptrdiff_t n = 0;
        unsigned char lo = 0x80, hi = 0xbf;  // the second byte's range
        if (lead >= 0xc2 && lead <= 0xdf) n = 2;
        else if (lead == 0xe0) n = 3, lo = 0xa0;
        else if ((lead >= 0xe1 && lead <= 0xec) || lead == 0xee || lead == 0xef) n = 3;
        else if (lead == 0xed) n = 3, hi = 0x9f;
        else if (lead == 0xf0) n = 4, lo = 0x90;
        else if (lead >= 0xf1 && lead <= 0xf3) n = 4;
        else if (lead == 0xf4) n = 4, hi = 0x8f;
        else return false;
        if (end_ - p_ < n || byte(1) < lo || byte(1) > hi) return false;
        for (std::ptrdiff_t i = 2; i < n; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xbf) return false;
        p_ += n;
        return true;
    }

    // Without an exponent, which might overflow; `integral` when it has no fraction either.
    bool number(bool& integral) {
        const char* const start = p_;
        take('-');
        if (p_ == end_ || !is_digit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && is_digit(*p_)) ++p_;
        if (p_ - start > kMaxSkimmedDigits) return false;
        integral = true;
        if (take('.')) {
            integral = false;
            if (p_ == end_ || !is_digit(*p_)) return false;
            while (p_ != end_ && is_digit(*p_)) ++p_;
        }
        return p_ == end_ || (*p_ != 'e' && *p_ != 'E');
    }

    // An integer that fits 64 signed bits, or a string without escapes.
    bool id_value(std::optional<RequestId>& id) {
        if (take('"')) {
            std::string_view text;
            bool escaped = false;
            if (!string(&text, escaped) || escaped) return false;
            id = RequestId(std::string(text));
            return true;
        }
        const char* const start = p_;
        bool integral = false;
        if (!number(integral) || !integral) return false;
        int64_t n = 0;
        auto [stop, ec] = std::from_chars(start, p_, n);
        if (ec != std::errc() || stop != p_) return false;
        id = RequestId(n);
        return true;
    }

    const char* p_;
    const char* const end_;
};

}  // namespace

bool is_unawaited_response(std::string_view body, const PendingTable& pending) {
    const std::optional<RequestId> id = skimmed_response_id(body);
    return id && !pending.contains(*id);
}

std::optional<RequestId> skimmed_response_id(std::string_view body) {
    std::optional<RequestId> id;
    if (!Skim(body).top_object(id)) return std::nullopt;
    return id;
}

}  // namespace nembra::core
