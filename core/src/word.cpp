#include "core/src/word.hpp"

#include <algorithm>
#include <array>

#include "core/src/line_graphemes.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

WordClass grapheme_word_class(char32_t c, bool big) {
    if (is_white_space(c)) return WordClass::Blank;
    if (big) return WordClass::Word;
    if (c < 0x80) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        return word ? WordClass::Word : WordClass::Punctuation;
    }
    return is_alphabetic(c) || is_number(c) ? WordClass::Word : WordClass::Punctuation;
}

namespace {

// Steps through positions across lines, keeping the segmentation of the last two lines looked
// at (a scan moves between a line and its neighbour).
class WordScanner {
public:
    WordScanner(const Buffer& buffer, bool big) : buffer_(buffer), big_(big) {}

    const LineGraphemes& line(uint64_t l) {
        for (auto& slot : cache_)
            if (slot && slot->line() == l) return *slot;
        auto& slot = cache_[next_slot_];
        next_slot_ ^= 1;
        slot.emplace(buffer_, l);
        return *slot;
    }

    WordClass class_at(LineCol p) {
        const LineGraphemes& g = line(p.line);
        if (g.count() == 0) return WordClass::EmptyLine;
        if (p.col >= g.count()) return WordClass::Blank;
        return grapheme_word_class(g.first(p.col), big_);
    }

    std::optional<LineCol> next(LineCol p) {
        if (p.col < line(p.line).count()) return LineCol{p.line, p.col + 1};
        if (p.line + 1 < buffer_.len_lines()) return LineCol{p.line + 1, 0};
        return std::nullopt;
    }

    std::optional<LineCol> prev(LineCol p) {
        if (p.col > 0) return LineCol{p.line, p.col - 1};
        if (p.line > 0) return LineCol{p.line - 1, line(p.line - 1).count()};
        return std::nullopt;
    }

    // Moves p forward (or backward) while the neighbouring position has class k.
    LineCol run_forward(LineCol p, WordClass k) {
        while (auto n = next(p)) {
            if (class_at(*n) != k) break;
            p = *n;
        }
        return p;
    }
    LineCol run_backward(LineCol p, WordClass k) {
        while (auto n = prev(p)) {
            if (class_at(*n) != k) break;
            p = *n;
        }
        return p;
    }

private:
    const Buffer& buffer_;
    bool big_;
    std::array<std::optional<LineGraphemes>, 2> cache_;
    int next_slot_ = 0;
};

}  // namespace

WordClass word_class_at(const Buffer& buffer, uint64_t line, uint64_t col, bool big) {
    return WordScanner(buffer, big).class_at({line, col});
}

LineCol word_forward(const Buffer& buffer, uint64_t line, uint64_t col, bool big) {
    WordScanner s(buffer, big);
    LineCol p{line, col};
    WordClass k = s.class_at(p);
    if (k == WordClass::Word || k == WordClass::Punctuation) p = s.run_forward(p, k);
    while (auto n = s.next(p)) {
        p = *n;
        if (s.class_at(p) != WordClass::Blank) break;
    }
    return p;
}

LineCol word_backward(const Buffer& buffer, uint64_t line, uint64_t col, bool big) {
    WordScanner s(buffer, big);
    LineCol p{line, col};
    for (;;) {
        auto n = s.prev(p);
        if (!n) return LineCol{0, 0};
        p = *n;
        if (s.class_at(p) != WordClass::Blank) break;
    }
    WordClass k = s.class_at(p);
    if (k != WordClass::EmptyLine) p = s.run_backward(p, k);
    return p;
}

LineCol word_end(const Buffer& buffer, uint64_t line, uint64_t col, bool big) {
    WordScanner s(buffer, big);
    LineCol p{line, col};
    auto n = s.next(p);
    if (!n) return p;
    p = *n;
    while (s.class_at(p) == WordClass::Blank) {
        n = s.next(p);
        if (!n) return p;
        p = *n;
    }
    WordClass k = s.class_at(p);
    if (k != WordClass::EmptyLine) p = s.run_forward(p, k);
    return p;
}

std::optional<std::string> word_under_cursor(const Buffer& buffer, uint64_t line, uint64_t col) {
    LineGraphemes g(buffer, line);
    if (g.count() == 0) return std::nullopt;
    col = std::min(col, g.count() - 1);
    auto cls = [&](uint64_t c) { return grapheme_word_class(g.first(c), false); };
    while (col < g.count() && cls(col) == WordClass::Blank) ++col;
    if (col == g.count()) return std::nullopt;
    WordClass k = cls(col);
    uint64_t first = col, last = col;
    while (first > 0 && cls(first - 1) == k) --first;
    while (last + 1 < g.count() && cls(last + 1) == k) ++last;
    return buffer.text_range(g.start(first), g.end(last));
}

}  // namespace nembra::core
