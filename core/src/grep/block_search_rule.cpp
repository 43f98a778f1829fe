#include "core/src/grep/block_search_rule.hpp"

#include <array>

namespace nembra::core {
namespace {

bool ascii_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Escapes that match one character of a set that is never a run of every character: classes
// whose runs stop at the next letter or punctuation, and single characters.
constexpr std::string_view kSetEscapes = "dwsShvVRbBtnrfea";
// The same inside a class (\b is a backspace there).
constexpr std::string_view kClassEscapes = "dwsShvtnrfeab";
// Named classes that keep a class from running over everything (not cntrl, not negated).
constexpr std::array<std::string_view, 12> kPosixClasses = {"alpha", "digit", "alnum", "upper", "lower", "xdigit",
                                                            "word",  "punct", "space", "blank", "graph", "print"};

class Reader {
public:
    explicit Reader(std::string_view pattern) : p_(pattern) {}

    bool read() {
        while (i_ < p_.size()) {
            const char c = p_[i_];
            bool ok = true;
            switch (c) {
                case '\\': ok = escape(); break;
                case '^':
                case '$': return false;
                case '[': ok = char_class(); break;
                case '(': ok = group(); break;
                case '*':
                case '+':
                case '?':
                    ++i_;
                    ok = after_quantifier();
                    break;
                case '{': ok = brace(); break;
                case '}':
                    ++i_;
                    ok = !at('+');  // it may close a repeat: a possessive one then
                    break;
                default: ++i_;
            }
            if (!ok) return false;
        }
        return true;
    }

private:
    bool at(char c) const { return i_ < p_.size() && p_[i_] == c; }

    // A `+` after a repeat makes it possessive; a `?` makes it lazy, which is fine.
    bool after_quantifier() {
        if (at('+')) return false;
        if (at('?')) ++i_;
        return true;
    }

    bool escape() {
        if (i_ + 1 >= p_.size()) return false;
        const char d = p_[i_ + 1];
        i_ += 2;
        if (d == 'N') return !at('{');
        if (kSetEscapes.find(d) != std::string_view::npos) return true;
        if (d >= '1' && d <= '9') {  // a back reference
            while (i_ < p_.size() && ascii_digit(p_[i_])) ++i_;
            return true;
        }
        if (d == 'Q') {  // literal text up to \E
            const std::size_t end = p_.find("\\E", i_);
            i_ = end == std::string_view::npos ? p_.size() : end + 2;
            return true;
        }
        if (d == 'E') return true;
        // Any other letter or digit has a meaning of its own; anything else stands for itself.
        return !ascii_alnum(d);
    }

    // A `{` that starts a repeat is read to its `}`; any other is a literal brace.
    bool brace() {
        std::size_t j = i_ + 1;
        while (j < p_.size() && (ascii_digit(p_[j]) || p_[j] == ',' || p_[j] == ' ')) ++j;
        if (j < p_.size() && p_[j] == '}' && j > i_ + 1) {
            i_ = j + 1;
            return after_quantifier();
        }
        ++i_;
        return true;
    }

    bool char_class() {
        ++i_;
        if (at('^')) return false;
        bool first = true;
        while (i_ < p_.size()) {
            const char c = p_[i_];
            if (c == ']' && !first) {
                ++i_;
                return true;
            }
            first = false;
            if (c == '[' && i_ + 1 < p_.size() && (p_[i_ + 1] == ':' || p_[i_ + 1] == '.' || p_[i_ + 1] == '=')) {
                if (p_[i_ + 1] != ':') return false;
                const std::size_t end = p_.find(":]", i_ + 2);
                if (end == std::string_view::npos) return false;
                const std::string_view name = p_.substr(i_ + 2, end - i_ - 2);
                bool known = false;
                for (std::string_view k : kPosixClasses) known = known || name == k;
                if (!known) return false;
                i_ = end + 2;
                continue;
            }
            if (c == '\\') {
                if (i_ + 1 >= p_.size()) return false;
                const char d = p_[i_ + 1];
                i_ += 2;
                if (d == 'E') continue;
                if (kClassEscapes.find(d) == std::string_view::npos && ascii_alnum(d)) return false;
                if (d == 'Q') return false;
                // A range from an escape may take in the line feed.
                if (at('-') && i_ + 1 < p_.size() && p_[i_ + 1] != ']') return false;
                continue;
            }
            // A control character could start a range over the line feed.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            ++i_;
        }
        return false;
    }

    bool group() {
        ++i_;
        if (at('*')) return false;  // verbs, alpha assertions, leading options
        if (!at('?')) return true;   // a capturing group
        ++i_;
        if (i_ >= p_.size()) return false;
        const char e = p_[i_];
        if (e == ':') {
            ++i_;
            return true;
        }
        if (e == '<' || e == '\'' || e == 'P') return named(e);
        if (e == '#') {
            const std::size_t end = p_.find(')', i_);
            if (end == std::string_view::npos) return false;
            i_ = end + 1;
            return true;
        }
        // Option settings: case, multi-line (which changes only ^ and $), no auto capture,
        // ungreedy, duplicate names. Dot-all and extended syntax are not taken.
        while (i_ < p_.size()) {
            const char o = p_[i_];
            if (o == ')' || o == ':') {
                ++i_;
                return true;
            }
            if (std::string_view("imnUJ-^").find(o) == std::string_view::npos) return false;
            ++i_;
        }
        return false;
    }

    // After "(?": a named group, or a back reference by name; look-behind and calls are not taken.
    bool named(char e) {
        char close = e == '\'' ? '\'' : '>';
        ++i_;
        if (e == 'P') {
            if (at('=')) close = ')';
            else if (!at('<')) return false;
            ++i_;
        }
        if (i_ >= p_.size() || !(ascii_letter(p_[i_]) || p_[i_] == '_')) return false;
        const std::size_t end = p_.find(close, i_);
        if (end == std::string_view::npos) return false;
        for (std::size_t k = i_; k < end; ++k)
            if (!(ascii_alnum(p_[k]) || p_[k] == '_')) return false;
        i_ = end + 1;
        return true;
    }

    std::string_view p_;
    std::size_t i_ = 0;
};

}  // namespace

bool grep_block_searchable(std::string_view pattern) { return Reader(pattern).read(); }

}  // namespace nembra::core
