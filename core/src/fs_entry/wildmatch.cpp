/*
 * Matches a glob against a whole text by walking both in step and backtracking at stars. run()
 * compares byte by byte, and at a star it calls itself for the rest of the pattern at one text
 * position after another, shortest stretch first. bracket() handles one `[...]` set and leaves the
 * position on its closing bracket, which the loop in run() then steps over. The two abort results
 * tell outer stars when further tries are pointless, which cuts the backtracking short.
 */
#include "core/src/fs_entry/wildmatch.hpp"

#include <cctype>

namespace nembra::core {
namespace {

// NoMatch lets the star that made the attempt try one byte further on. AbortAll ends the attempts
// of every star, as when the text ran out or a bracket is malformed. AbortToStarStar ends those of
// stars that stop at slashes, while one that crosses them goes on.
enum class Wild { Match, NoMatch, AbortAll, AbortToStarStar };

// Deep enough for any real pattern; a pattern that needs more simply does not match, so a
// hostile ignore file cannot exhaust the walker's stack.
constexpr int kMaxDepth = 256;

bool is_glob_special(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

// `known` tells an unknown class name apart from a byte outside the class; the caller gives up on
// the whole pattern for the former.
bool in_class(std::string_view name, unsigned char c, bool& known) {
    known = true;
    if (name == "alnum") return std::isalnum(c);
    if (name == "alpha") return std::isalpha(c);
    if (name == "blank") return c == ' ' || c == '\t';
    if (name == "cntrl") return std::iscntrl(c);
    if (name == "digit") return std::isdigit(c);
    if (name == "graph") return std::isgraph(c);
    if (name == "lower") return std::islower(c);
    if (name == "print") return std::isprint(c);
    if (name == "punct") return std::ispunct(c);
    if (name == "space") return std::isspace(c);
    if (name == "upper") return std::isupper(c);
    if (name == "xdigit") return std::isxdigit(c);
    known = false;
    return false;
}

class Matcher {
public:
    Matcher(std::string_view pattern, std::string_view text, bool pathname)
        : pat_(pattern), text_(text), pathname_(pathname) {}

    Wild run(size_t p, size_t t, int depth) {
        if (depth > kMaxDepth) return Wild::AbortAll;
        for (; p < pat_.size(); ++p, ++t) {
            char p_ch = pat_[p];
            // Only a star can match nothing. An outer star that took more bytes would leave even
            // less text, hence the abort rather than NoMatch.
            if (t >= text_.size() && p_ch != '*') return Wild::AbortAll;
            const char t_ch = t < text_.size() ? text_[t] : '\0';
            switch (p_ch) {
                case '\\':
                    ++p;
                    p_ch = p < pat_.size() ? pat_[p] : '\0';
                    [[fallthrough]];
                default:
                    if (t_ch != p_ch) return Wild::NoMatch;
                    continue;
                case '?':
                    if (pathname_ && t_ch == '/') return Wild::NoMatch;
                    continue;
                case '*': {
                    bool match_slash;
                    if (at(++p) == '*') {
                        // `p` is one past the first star here, so `p - 2` is the byte before it;
                        // `p < 2` means the star opens the pattern.
                        const bool after_slash = p < 2 || pat_[p - 2] == '/';
                        while (at(++p) == '*') {}
                        if (after_slash && (p >= pat_.size() || at(p) == '/' || (at(p) == '\\' && at(p + 1) == '/'))) {
                            // "**/" may also match no directory at all.
                            if (at(p) == '/' && run(p + 1, t, depth + 1) == Wild::Match) return Wild::Match;
                            match_slash = true;
                        } else {
                            match_slash = false;
                        }
                    } else {
                        match_slash = !pathname_;
                    }
                    if (p >= pat_.size()) {
                        if (!match_slash && text_.find('/', t) != std::string_view::npos) return Wild::NoMatch;
                        return Wild::Match;
                    }
                    if (!match_slash && pat_[p] == '/') {
                        // One star before a slash takes the rest of this directory name.
                        const size_t slash = text_.find('/', t);
                        if (slash == std::string_view::npos) return Wild::NoMatch;
                        t = slash;
                        break;  // the slash itself is matched by the loop
                    }
                    for (;;) {
                        if (t >= text_.size()) break;
                        if (!is_glob_special(pat_[p])) {
                            // Skip ahead to the literal that follows the star.
                            const char lit = pat_[p];
                            while (t < text_.size() && (match_slash || text_[t] != '/') && text_[t] != lit) ++t;
                            if (t >= text_.size() || text_[t] != lit)
                                return match_slash ? Wild::AbortAll : Wild::AbortToStarStar;
                        }
                        // For "*.c" on "a.b.c" the first try starts at offset 1 and fails on 'b';
                        // the next skips to offset 3 and matches.
                        const Wild matched = run(p, t, depth + 1);
                        if (matched != Wild::NoMatch) {
                            if (!match_slash || matched != Wild::AbortToStarStar) return matched;
                        } else if (!match_slash && text_[t] == '/') {
                            return Wild::AbortToStarStar;
                        }
                        ++t;
                    }
                    return Wild::AbortAll;
                }
                case '[': {
                    const Wild r = bracket(p, static_cast<unsigned char>(t_ch));
                    if (r != Wild::Match) return r;
                    continue;
                }
            }
        }
        return t < text_.size() ? Wild::NoMatch : Wild::Match;
    }

private:
    // Reads past the end give a NUL, so look-ahead needs no bounds check and an unclosed bracket
    // shows up as a zero byte.
    char at(size_t i) const { return i < pat_.size() ? pat_[i] : '\0'; }

    // A bracket expression at `p` against one text byte; `p` is left on its closing bracket.
    Wild bracket(size_t& p, unsigned char t_ch) {
        auto ch = [&](size_t i) { return static_cast<unsigned char>(at(i)); };
        unsigned char p_ch = ch(++p);
        if (p_ch == '^') p_ch = '!';
        const bool negated = p_ch == '!';
        if (negated) p_ch = ch(++p);
        unsigned char prev_ch = 0;
        bool matched = false;
        // The first byte is handled before the test for ']', so "[]a]" is a set of ']' and 'a'.
        do {
            if (!p_ch) return Wild::AbortAll;
            if (p_ch == '\\') {
                p_ch = ch(++p);
                if (!p_ch) return Wild::AbortAll;
                if (t_ch == p_ch) matched = true;
            } else if (p_ch == '-' && prev_ch && ch(p + 1) && ch(p + 1) != ']') {
                // A '-' makes a range only between two characters; in "[-a]" and "[a-]" it stands
                // for itself. For "[a-f]" `prev_ch` is 'a' and `p_ch` becomes 'f'.
                p_ch = ch(++p);
                if (p_ch == '\\') {
                    p_ch = ch(++p);
                    if (!p_ch) return Wild::AbortAll;
                }
                if (t_ch <= p_ch && t_ch >= prev_ch) matched = true;
                p_ch = 0;  // a range never starts another range
            } else if (p_ch == '[' && ch(p + 1) == ':') {
                const size_t s = p + 2;
                size_t q = s;
                while (ch(q) && ch(q) != ']') ++q;
                if (!ch(q)) return Wild::AbortAll;
                if (q < s + 1 || ch(q - 1) != ':') {
                    // No ":]": an ordinary '[' in the set.
                    p = s - 2;
                    p_ch = '[';
                    if (t_ch == p_ch) matched = true;
                    prev_ch = p_ch;
                    p_ch = ch(++p);
                    continue;
                }
                // In "[[:digit:]]" `s` is 3 and `q` is 9, so the name is the 5 bytes from 3; the
                // next step reaches the outer ']'.
                p = q;
                bool known = false;
                if (in_class(pat_.substr(s, q - 1 - s), t_ch, known)) matched = true;
                if (!known) return Wild::AbortAll;
                p_ch = 0;
            } else if (t_ch == p_ch) {
                matched = true;
            }
            prev_ch = p_ch;
            p_ch = ch(++p);
        } while (p_ch != ']');
        // With `pathname` set a slash fails even where the set would admit it, as in "[!a]".
        if (matched == negated || (pathname_ && t_ch == '/')) return Wild::NoMatch;
        return Wild::Match;
    }

    std::string_view pat_;
    std::string_view text_;
    bool pathname_;
};

}  // namespace

bool wildmatch(std::string_view pattern, std::string_view text, bool pathname) {
    return Matcher(pattern, text, pathname).run(0, 0, 0) == Wild::Match;
}

}  // namespace nembra::core
