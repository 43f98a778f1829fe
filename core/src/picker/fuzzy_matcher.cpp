/*
 * Finds the best-scoring in-order placement of each query atom in a text and can report which
 * characters it used. Both public calls begin with prepare, which records the text and its
 * character data in members; run then picks a byte view or a wide view of it and passes align the
 * shared scratch vectors. The text is held only as a view, so that state belongs to the call that
 * set it. Scoring keeps two table rows, while reporting positions keeps the whole table to trace
 * back.
 */
#include "core/src/picker/fuzzy_matcher.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/src/grapheme.hpp"
#include "core/src/unicode.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

constexpr int32_t kScoreMatch = 16;
constexpr int32_t kGapStart = 3;
constexpr int32_t kGapExtension = 1;
constexpr int32_t kBonusBoundary = kScoreMatch / 2;
constexpr int32_t kBonusNonWord = kScoreMatch / 2;
constexpr int32_t kBonusCamel123 = kBonusBoundary - kGapStart;
constexpr int32_t kBonusConsecutive = kGapStart + kGapExtension;
constexpr int32_t kFirstCharMultiplier = 2;
constexpr int32_t kBonusBoundaryWhite = kBonusBoundary + 2;
constexpr int32_t kBonusBoundaryDelimiter = kBonusBoundary + 1;
// Marks a cell that no alignment reaches. Half the minimum leaves room to add or subtract scores
// without overflow.
constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 2;

// Ordered: everything after Delimiter is a word character.
enum CharClass : uint8_t { Whitespace, NonWord, Delimiter, Lower, Upper, Letter, Number };

constexpr std::array<uint8_t, 128> ascii_classes() {
    std::array<uint8_t, 128> t{};
    for (int c = 0; c < 128; ++c) {
        uint8_t k = NonWord;
        if (c >= 'a' && c <= 'z') k = Lower;
        else if (c >= 'A' && c <= 'Z') k = Upper;
        else if (c >= '0' && c <= '9') k = Number;
        else if (c == ' ' || (c >= '\t' && c <= '\r')) k = Whitespace;
        else if (c == '/' || c == ',' || c == ':' || c == ';' || c == '|') k = Delimiter;
        t[static_cast<size_t>(c)] = k;
    }
    return t;
}
constexpr auto kAsciiClass = ascii_classes();

constexpr std::array<uint8_t, 256> ascii_lower() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return t;
}
constexpr auto kLower = ascii_lower();

// The cased classes are tested before is_alphabetic, so Letter is left for alphabetic characters
// without case.
uint8_t unicode_class(char32_t cp) {
    if (cp < 0x80) return kAsciiClass[cp];
    if (is_lower(cp)) return Lower;
    if (is_upper(cp)) return Upper;
    if (is_number(cp)) return Number;
    if (is_alphabetic(cp)) return Letter;
    if (is_white_space(cp)) return Whitespace;
    return NonWord;
}

// The bonus depends only on a character and the one before it: in "a/b" the b gets 9, in "aB" the
// B gets 5.
int32_t bonus_for(uint8_t prev, uint8_t cls) {
    if (cls > Delimiter) {
        if (prev == Whitespace) return kBonusBoundaryWhite;
        if (prev == Delimiter) return kBonusBoundaryDelimiter;
        if (prev == NonWord) return kBonusBoundary;
    }
    if ((prev == Lower && cls == Upper) || (prev != Number && cls == Number)) return kBonusCamel123;
    if (cls == Whitespace) return kBonusBoundaryWhite;
    if (cls == NonWord) return kBonusNonWord;
    return 0;
}

// Tests the high bit of eight bytes at a time, then of the remaining tail. memcpy makes the read
// valid at any alignment. An empty text counts as ASCII.
bool all_ascii(std::string_view text) {
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ull) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

// The text as the aligner reads it: folded characters to compare and classes for bonuses.
struct AsciiText {
    const unsigned char* bytes;
    uint8_t folded(size_t i) const { return kLower[bytes[i]]; }
    uint8_t cls(size_t i) const { return kAsciiClass[bytes[i]]; }
};
struct WideText {
    const char32_t* folded_chars;
    const uint8_t* classes;
    char32_t folded(size_t i) const { return folded_chars[i]; }
    uint8_t cls(size_t i) const { return classes[i]; }
};

// References to the matcher's vectors, so their capacity survives from call to call. In h and c, a
// row is a needle character and a column a text position in the window: h holds the best score up
// to that column, c the length of the consecutive run ending there, 0 for a gap.
struct Buffers {
    std::vector<int32_t>& h;
    std::vector<uint8_t>& c;
    std::vector<uint8_t>& matched;
    std::vector<int16_t>& bonus;
    std::vector<uint32_t>& first;
    std::vector<uint32_t>& last;
};

// The best alignment of `needle` in the text of `m` characters, by dynamic programming over
// the window between the first possible start and the last possible end. With `positions`, the
// whole table is kept and the alignment traced back.
template <typename Text>
std::optional<int32_t> align(const std::u32string& needle, const Text& text, size_t m, Buffers b,
                             std::vector<uint32_t>* positions) {
    const size_t n = needle.size();
    if (n == 0 || n > m) return std::nullopt;
    b.first.resize(n);
    b.last.resize(n);
    // Earliest position of each needle character (greedy from the left) ...
    size_t j = 0;
    // This pass alone decides whether the atom matches, before any table is sized. For "ab" in
    // "xaabb" it gives 1 and 3; the pass from the right gives 2 and 4, so the window is columns 1
    // to 4.
    for (size_t i = 0; i < n; ++i) {
        while (j < m && text.folded(j) != needle[i]) ++j;
        if (j == m) return std::nullopt;
        b.first[i] = static_cast<uint32_t>(j++);
    }
    // ... and latest (greedy from the right).
    j = m;
    // The unsigned j cannot drop below zero here, because the first pass has proved that all
    // characters occur in order.
    for (size_t i = n; i-- > 0;) {
        do --j;
        while (text.folded(j) != needle[i]);
        b.last[i] = static_cast<uint32_t>(j);
    }
    const size_t w0 = b.first[0];
    const size_t w1 = b.last[n - 1] + 1;
    const size_t width = w1 - w0;
    b.bonus.resize(width);
    // The character just before the window still decides the first bonus; the start of the text
    // counts as whitespace.
    uint8_t prev = w0 == 0 ? static_cast<uint8_t>(Whitespace) : text.cls(w0 - 1);
    for (size_t k = 0; k < width; ++k) {
        const uint8_t cls = text.cls(w0 + k);
        b.bonus[k] = static_cast<int16_t>(bonus_for(prev, cls));
        prev = cls;
    }
    const bool keep = positions != nullptr;
    // A row reads only the row above it, so two alternating rows are enough unless the alignment
    // must be traced back.
    const size_t rows = keep ? n : 2;
    b.h.assign(rows * width, kNone);
    b.c.assign(rows * width, 0);
    if (keep) b.matched.assign(n * width, 0);

    for (size_t i = 0; i < n; ++i) {
        int32_t* h = &b.h[(keep ? i : i % 2) * width];
        uint8_t* c = &b.c[(keep ? i : i % 2) * width];
        const int32_t* ph = i == 0 ? nullptr : &b.h[(keep ? i - 1 : (i - 1) % 2) * width];
        const uint8_t* pc = i == 0 ? nullptr : &b.c[(keep ? i - 1 : (i - 1) % 2) * width];
        uint8_t* mk = keep ? &b.matched[i * width] : nullptr;
        const size_t from = b.first[i] - w0;
        const size_t to = b.last[i] - w0;  // no later match of this character can be completed
        // With two rows, this one still holds scores from row i - 2 once i reaches 2.
        std::fill(h, h + from, kNone);
        std::fill(c, c + from, 0);
        const char32_t ch = needle[i];
        bool in_gap = false;
        int32_t left = kNone;
        for (size_t k = from; k < width; ++k) {
            // The score if this character is skipped: two skipped in a row cost 3 + 1 = 4.
            const int32_t s2 = left == kNone ? kNone : left - (in_gap ? kGapExtension : kGapStart);
            int32_t s1 = kNone;
            uint8_t run = 0;
            if (k <= to && text.folded(w0 + k) == ch) {
                const int32_t bonus = b.bonus[k];
                if (i == 0) {
                    s1 = kScoreMatch + bonus * kFirstCharMultiplier;
                    run = 1;
                } else if (k > 0 && ph[k - 1] != kNone) {
                    int32_t bb = bonus;
                    // A gap has run 0, so a match after it starts again at 1. The cap keeps the
                    // length within a byte.
                    run = static_cast<uint8_t>(std::min<int>(pc[k - 1] + 1, 250));
                    if (run > 1) {
                        const int32_t fb = b.bonus[k - run + 1];
                        // A boundary stronger than the one where the run began starts a new run,
                        // so later characters inherit the better bonus. Otherwise the run's first
                        // bonus carries on: "foo" at the start of a text scores 36, then 62, then
                        // 88, as each o takes the 10 of the f.
                        if (bb >= kBonusBoundary && bb > fb) run = 1;
                        else bb = std::max(bb, std::max(kBonusConsecutive, fb));
                    }
                    s1 = ph[k - 1] + kScoreMatch;
                    // The plain bonus is never above bb, so a match that loses here also loses the
                    // comparison below and the cell becomes a gap.
                    if (s1 + bb < s2) {
                        s1 += bonus;
                        run = 0;
                    } else {
                        s1 += bb;
                    }
                }
            }
            // A tie goes to the match, which keeps the run alive.
            if (s1 != kNone && s1 >= s2) {
                h[k] = s1;
                c[k] = run;
                in_gap = false;
                if (mk) mk[k] = 1;
            } else {
                h[k] = s2;
                c[k] = 0;
                in_gap = true;
            }
            left = h[k];
        }
    }
    const int32_t* last_row = &b.h[(keep ? n - 1 : (n - 1) % 2) * width];
    size_t best = width;
    int32_t best_score = kNone;
    // The strict comparison keeps the leftmost of equal ends. A gap cell scores less than its left
    // neighbour, so the chosen column is always a match.
    for (size_t k = b.first[n - 1] - w0; k < width; ++k)
        if (last_row[k] > best_score) best_score = last_row[k], best = k;
    if (best == width) return std::nullopt;
    if (positions) {
        // Only what this call appends is reversed; positions of earlier atoms in the vector stay
        // as they are.
        const size_t start = positions->size();
        size_t k = best;
        // Walks left over gap columns to the match that gave the score, then one column further,
        // since that match was built on the cell up and to the left.
        for (size_t i = n; i-- > 0;) {
            while (!b.matched[i * width + k]) --k;
            positions->push_back(static_cast<uint32_t>(w0 + k));
            if (k > 0) --k;
        }
        std::reverse(positions->begin() + static_cast<std::ptrdiff_t>(start), positions->end());
    }
    return best_score;
}

}  // namespace

bool FuzzyMatcher::prepare(std::string_view text) {
    text_ = text;
    ascii_ = all_ascii(text);
    if (ascii_) return true;
    chars_.clear();
    classes_.clear();
    // run takes an empty folded string as not yet made, so both must be cleared or a new text
    // would be compared through the old one's characters.
    folded_plain_.clear();
    folded_norm_.clear();
    for (std::string_view g : graphemes(text)) {
        const char32_t cp = decode_utf8(g, 0).code_point;
        chars_.push_back(cp);
        classes_.push_back(unicode_class(cp));
    }
    return true;
}

std::optional<int32_t> FuzzyMatcher::run(const FuzzyAtom& atom, std::vector<uint32_t>* positions) {
    Buffers b{h_, c_, matched_, bonus_, first_, last_};
    if (ascii_) {
        if (!atom.ascii) return std::nullopt;  // folding keeps ASCII text ASCII
        AsciiText t{reinterpret_cast<const unsigned char*>(text_.data())};
        return align(atom.chars, t, text_.size(), b, positions);
    }
    std::u32string& folded = atom.normalize ? folded_norm_ : folded_plain_;
    // Folded on first need and shared by later atoms with the same normalize setting.
    if (folded.empty()) {
        folded.reserve(chars_.size());
        // Diacritics go first, then case: É becomes E, then e.
        for (char32_t cp : chars_) folded.push_back(fold_case(atom.normalize ? fold_diacritic(cp) : cp));
    }
    // Classes come from the unfolded characters, so capitals still earn their hump bonus.
    WideText t{folded.data(), classes_.data()};
    return align(atom.chars, t, chars_.size(), b, positions);
}

// Atoms are aligned independently and may use the same characters. The first one that fails ends
// the call; with no atoms the total is 0.
std::optional<int64_t> FuzzyMatcher::score(std::span<const FuzzyAtom> atoms, std::string_view text) {
    prepare(text);
    int64_t total = 0;
    for (const FuzzyAtom& atom : atoms) {
        const auto s = run(atom, nullptr);
        if (!s) return std::nullopt;
        total += *s;
    }
    return total;
}

void FuzzyMatcher::append_positions(const FuzzyAtom& atom, std::string_view text, std::vector<uint32_t>& out) {
    prepare(text);
    // The result can be ignored because align appends only after it has found an alignment.
    run(atom, &out);
}

}  // namespace nembra::core
