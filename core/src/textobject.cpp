/*
 * Computes the byte range that a text object covers at a cursor, and scans for unmatched brackets.
 * text_object_range picks the routine by the variant's alternative: words grow by runs of one
 * grapheme class within the line, quotes are paired up from the line's start, and brackets use the
 * two scans, which may cross lines. A word object always yields a range, while quotes and brackets
 * yield nullopt when no pair fits.
 */
#include "core/src/textobject.hpp"

#include <algorithm>
#include <vector>

#include "core/src/line_graphemes.hpp"
#include "core/src/utf8.hpp"
#include "core/src/word.hpp"

namespace nembra::core {

std::optional<ByteOffset> find_open_bracket_backward(const Buffer& buffer, ByteOffset byte, char32_t open,
                                                     char32_t close) {
    RopeChars chars = buffer.chars_at_byte(buffer.floor_char_boundary(byte));
    // Counts the closes passed whose opens are still to come. Going back from the end of "(a (b)
    // c", `)` raises depth to 1, the inner `(` lowers it to 0 and the outer `(` is the answer.
    uint64_t depth = 0;
    while (auto c = chars.prev()) {
        if (*c == close) {
            ++depth;
        } else if (*c == open) {
            if (depth == 0) return ByteOffset{chars.byte_pos()};
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<ByteOffset> find_close_bracket_forward(const Buffer& buffer, ByteOffset byte, char32_t open,
                                                     char32_t close) {
    RopeChars chars = buffer.chars_at_byte(buffer.floor_char_boundary(std::min(byte, buffer.end_byte())));
    uint64_t depth = 0;
    for (;;) {
        // Taken before next(), which steps past the character, so the result is the bracket's own
        // offset.
        const ByteOffset at{chars.byte_pos()};
        auto c = chars.next();
        if (!c) return std::nullopt;
        if (*c == open) {
            ++depth;
        } else if (*c == close) {
            if (depth == 0) return at;
            --depth;
        }
    }
}

// In "foo  bar" with the cursor on foo, iw gives [0, 3) and aw gives [0, 5) with the blanks after
// it. A run of blanks counts as a run of its own, so 2iw gives [0, 5) as well.
ByteRange word_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn cursor_col, bool big, bool around,
                            std::optional<uint64_t> count) {
    LineGraphemes g(buffer, line);
    uint64_t n = g.count();
    if (n == 0) return {ByteOffset{g.start(0)}, ByteOffset{g.start(0)}};
    auto cls = [&](uint64_t c) { return grapheme_word_class(g.first(c), big); };
    // The run holding a column, as [first, last].
    auto run_end = [&](uint64_t c) {
        WordClass k = cls(c);
        while (c + 1 < n && cls(c + 1) == k) ++c;
        return c;
    };
    // A column past the end of the line acts on its last grapheme; n is at least 1 here, so n - 1
    // cannot wrap.
    const uint64_t col = std::min(cursor_col.value(), n - 1);
    uint64_t first = col;
    while (first > 0 && cls(first - 1) == cls(col)) --first;
    uint64_t last = run_end(col);
    // Remembers where the last run added begins, because its class decides what `around` adds.
    uint64_t last_run_start = first;
    // Each extension adds a whole run, so this ends by the line end however large the count.
    for (uint64_t extra = count.value_or(1) > 0 ? count.value_or(1) - 1 : 0; extra > 0 && last + 1 < n; --extra) {
        last_run_start = last + 1;
        last = run_end(last + 1);
    }
    if (around) {
        // After a blank run the following run is added; after any other run the blanks behind it
        // are, or failing those the blanks in front. In "foo bar" with the cursor on bar, aw gives
        // [3, 7).
        if (cls(last_run_start) == WordClass::Blank) {
            if (last + 1 < n) last = run_end(last + 1);
        } else if (last + 1 < n && cls(last + 1) == WordClass::Blank) {
            last = run_end(last + 1);
        } else {
            while (first > 0 && cls(first - 1) == WordClass::Blank) --first;
        }
    }
    return {ByteOffset{g.start(first)}, ByteOffset{g.end(last)}};
}

namespace {

std::optional<ByteRange> quote_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn col, char32_t q,
                                            bool around) {
    const auto [start, end] = buffer.line_content_range(line);
    std::string text = buffer.text_range(start, end);
    std::vector<uint64_t> quotes;
    for (size_t i = 0; i < text.size();) {
        DecodedCodePoint d = decode_utf8(text, i);
        if (d.code_point == q) quotes.push_back(i);
        i += d.length;
    }
    // Relative to the line's start, like the offsets in `quotes`.
    uint64_t c = buffer.line_col_to_byte(line, col) - start;
    // Quotes pair up as 0-1, 2-3 and so on, and an odd last one is ignored. The first pair closing
    // at or after the cursor wins, so a cursor between strings takes the next: in `a "b" "c"`
    // offset 5 picks quotes 6 and 8, whose inside is [7, 8).
    for (size_t k = 0; k + 1 < quotes.size(); k += 2) {
        uint64_t open = quotes[k], close = quotes[k + 1];
        if (close < c) continue;
        uint64_t close_end = close + decode_utf8(text, close).length;
        if (!around) return ByteRange{start + open + decode_utf8(text, open).length, start + close};
        auto blank = [&](size_t i) { return text[i] == ' ' || text[i] == '\t'; };
        uint64_t a = open, b = close_end;
        // Blanks before the opening quote are taken only when none follow the closing one.
        if (b < text.size() && blank(b)) {
            while (b < text.size() && blank(b)) ++b;
        } else {
            while (a > 0 && blank(a - 1)) --a;
        }
        return ByteRange{start + a, start + b};
    }
    return std::nullopt;
}

std::optional<ByteRange> bracket_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn col, char32_t open,
                                              char32_t close, bool around, std::optional<uint64_t> count) {
    ByteOffset b = buffer.line_col_to_byte(line, col);
    std::optional<char32_t> ch = buffer.chars_at_byte(b).next();
    // Steps over one whole character, so brackets of several bytes work too.
    auto after = [&](ByteOffset at) {
        RopeChars chars = buffer.chars_at_byte(at);
        chars.next();
        return ByteOffset{chars.byte_pos()};
    };
    std::optional<ByteOffset> o, c;
    if (ch == open) {
        // The cursor's own bracket opens the pair; the scan starts behind it, or it would be
        // counted as a nested open.
        o = b;
        c = find_close_bracket_forward(buffer, after(b), open, close);
    } else {
        // This scan looks strictly before b, so a close under the cursor is not counted as a
        // nested one.
        o = find_open_bracket_backward(buffer, b, open, close);
        c = ch == close ? std::optional(b) : find_close_bracket_forward(buffer, b, open, close);
    }
    if (!o || !c) return std::nullopt;
    // Every repetition moves strictly outwards or fails, so a huge count ends at the outermost pair.
    for (uint64_t extra = count.value_or(1) > 0 ? count.value_or(1) - 1 : 0; extra > 0; --extra) {
        // Both scans leave out the pair just found. In "((x))" with the cursor on x, a count of 2
        // goes from brackets 1 and 3 to 0 and 4; a count of 3 finds no further open and gives
        // nullopt.
        o = find_open_bracket_backward(buffer, *o, open, close);
        if (!o) return std::nullopt;
        c = find_close_bracket_forward(buffer, after(*c), open, close);
        if (!c) return std::nullopt;
    }
    if (around) return ByteRange{*o, after(*c)};
    const ByteOffset inner = after(*o);
    // For "()" both ends are equal, which gives an empty range between the brackets rather than
    // nullopt.
    return ByteRange{inner, std::max(inner, *c)};
}

}  // namespace

std::optional<ByteRange> text_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn col,
                                           const TextObject& object, bool around,
                                           std::optional<uint64_t> count) {
    if (auto* w = std::get_if<WordObject>(&object)) return word_object_range(buffer, line, col, w->big, around, count);
    // The count is not passed on, so it has no effect on quotes.
    if (auto* q = std::get_if<QuoteObject>(&object)) return quote_object_range(buffer, line, col, q->quote, around);
    // Takes the one alternative left; std::get would throw for a kind added to TextObject without
    // a branch above.
    const auto& br = std::get<BracketObject>(object);
    return bracket_object_range(buffer, line, col, br.open, br.close, around, count);
}

}  // namespace nembra::core
