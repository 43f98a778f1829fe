/*
 * Classifies graphemes and walks a buffer position by position to find word starts and ends. A
 * scanner supplies neighbouring positions and their classes, and the forward, backward and end
 * scans are built from its single steps and same-class runs. The single scans each make their own
 * scanner, while the counted one shares a scanner and clamps between steps. The lookup of the word
 * under the cursor stays on one line and reads its graphemes directly.
 */
#include "core/src/word.hpp"

#include <algorithm>
#include <array>

#include "core/src/line_graphemes.hpp"
#include "core/src/unicode.hpp"

namespace nembra::core {

WordClass grapheme_word_class(char32_t c, bool big) {
    if (is_white_space(c)) return WordClass::Blank;
    if (big) return WordClass::Word;
    // The underscore counts as a word character, so foo_bar is one run while foo-bar is three.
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

    // The reference points into a cache slot that a later miss may overwrite, so it must not be
    // held across a call for another line.
    const LineGraphemes& line(LineIndex l) {
        for (auto& slot : cache_)
            if (slot && slot->line() == l) return *slot;
        auto& slot = cache_[next_slot_];
        // Flips between 0 and 1, so a miss replaces the slot filled longer ago.
        next_slot_ ^= 1;
        slot.emplace(buffer_, l);
        return *slot;
    }

    WordClass class_at(LineCol p) {
        const LineGraphemes& g = line(p.line);
        // Must come before the column test, which would class column 0 of an empty line as Blank
        // and make the scans pass over it.
        if (g.count() == 0) return WordClass::EmptyLine;
        if (p.col.value() >= g.count()) return WordClass::Blank;
        return grapheme_word_class(g.first(p.col.value()), big_);
    }

    std::optional<LineCol> next(LineCol p) {
        // On a line "ab" the positions are columns 0, 1 and 2; only from 2, the line end, does the
        // step go to the next line.
        if (p.col.value() < line(p.line).count()) return LineCol{p.line, p.col + 1};
        if (p.line.value() + 1 < buffer_.len_lines()) return LineCol{p.line + 1, GraphemeColumn{0}};
        return std::nullopt;
    }

    std::optional<LineCol> prev(LineCol p) {
        if (p.col > GraphemeColumn{0}) return LineCol{p.line, p.col - 1};
        if (p.line > LineIndex{0}) return LineCol{p.line - 1, GraphemeColumn{line(p.line - 1).count()}};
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

WordClass word_class_at(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big) {
    return WordScanner(buffer, big).class_at({line, col});
}

namespace {

LineCol scan_forward(WordScanner& s, LineCol p) {
    WordClass k = s.class_at(p);
    if (k == WordClass::Word || k == WordClass::Punctuation) p = s.run_forward(p, k);
    // The first step leaves the run: in "foo  bar" from column 0 the scan passes columns 3 and 4
    // and stops at 5. An empty line stops it too.
    while (auto n = s.next(p)) {
        p = *n;
        if (s.class_at(p) != WordClass::Blank) break;
    }
    return p;
}

LineCol scan_backward(WordScanner& s, LineCol p) {
    for (;;) {
        auto n = s.prev(p);
        if (!n) return LineCol{};
        p = *n;
        if (s.class_at(p) != WordClass::Blank) break;
    }
    WordClass k = s.class_at(p);
    // Consecutive empty lines stay separate stops; a run over them would merge them into one.
    if (k != WordClass::EmptyLine) p = s.run_backward(p, k);
    return p;
}

LineCol scan_end(WordScanner& s, LineCol p) {
    // Stepping before classifying lets a cursor already on a word's last grapheme go on to the end
    // of the next word.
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

LineCol scan(WordScanner& s, LineCol p, WordScan kind) {
    switch (kind) {
        case WordScan::Forward: return scan_forward(s, p);
        case WordScan::Backward: return scan_backward(s, p);
        case WordScan::End: return scan_end(s, p);
    }
    return p;
}

}  // namespace

LineCol word_forward(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big) {
    WordScanner s(buffer, big);
    return scan_forward(s, {line, col});
}

LineCol word_backward(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big) {
    WordScanner s(buffer, big);
    return scan_backward(s, {line, col});
}

LineCol word_end(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big) {
    WordScanner s(buffer, big);
    return scan_end(s, {line, col});
}

LineCol repeat_word_scan(const Buffer& buffer, LineCol from, WordScan kind, bool big, uint64_t n) {
    // One scanner for all repetitions, so a long line is segmented once rather than per word.
    WordScanner s(buffer, big);
    for (uint64_t k = 0; k < n; ++k) {
        LineCol to = scan(s, from, kind);
        const uint64_t count = s.line(to.line).count();
        // On a final line "foo" a forward scan from column 0 ends at 3 and is clamped to 2. The
        // next one gives 2 again, so the loop ends early however large n is.
        to.col = std::min(to.col, GraphemeColumn{count == 0 ? 0 : count - 1});
        if (to == from) break;  // every further repetition would do the same
        from = to;
    }
    return from;
}

std::optional<std::string> word_under_cursor(const Buffer& buffer, LineIndex line, GraphemeColumn at) {
    LineGraphemes g(buffer, line);
    if (g.count() == 0) return std::nullopt;
    // The scan indexes the line's clusters as an array.
    uint64_t col = std::min(at.value(), g.count() - 1);
    auto cls = [&](uint64_t c) { return grapheme_word_class(g.first(c), false); };
    while (col < g.count() && cls(col) == WordClass::Blank) ++col;
    // Only blanks from the column onwards: words to the left are not considered.
    if (col == g.count()) return std::nullopt;
    // The run may be punctuation: in "a += b" column 1 moves to 2 and yields "+=".
    WordClass k = cls(col);
    uint64_t first = col, last = col;
    while (first > 0 && cls(first - 1) == k) --first;
    while (last + 1 < g.count() && cls(last + 1) == k) ++last;
    return buffer.text_range(ByteOffset{g.start(first)}, ByteOffset{g.end(last)});
}

}  // namespace nembra::core
