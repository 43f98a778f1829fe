#pragma once
// Text objects: a stretch of text around the cursor named by iw/aw, i"/a", i(/a( and the like,
// as a byte range [start, end); and the two bracket scans that % also uses.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "core/src/buffer.hpp"

namespace nembra::core {

struct WordObject {
    bool big = false;  // a WORD: any run of non-blank graphemes
    friend bool operator==(const WordObject&, const WordObject&) = default;
};
struct QuoteObject {
    char32_t quote = U'"';  // delimits a string on the cursor line
    friend bool operator==(const QuoteObject&, const QuoteObject&) = default;
};
struct BracketObject {
    char32_t open = U'(';
    char32_t close = U')';
    friend bool operator==(const BracketObject&, const BracketObject&) = default;
};
// The variant index is the stored tag: 0 Word, 1 Quote, 2 Bracket.
using TextObject = std::variant<WordObject, QuoteObject, BracketObject>;

// A stretch of a buffer's bytes, [first, second).
using ByteRange = std::pair<ByteOffset, ByteOffset>;

// The object at the cursor's (line, grapheme column); an absent count means 1.
std::optional<ByteRange> text_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn col,
                                           const TextObject& object, bool around,
                                           std::optional<uint64_t> count);
// Always a range on that line, empty at the line start on an empty line.
ByteRange word_object_range(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big, bool around,
                            std::optional<uint64_t> count);

// Whole-buffer scans counting only the given pair, brackets in strings and comments included.
// The unmatched `open` strictly before `byte`.
std::optional<ByteOffset> find_open_bracket_backward(const Buffer& buffer, ByteOffset byte, char32_t open,
                                                     char32_t close);
// The unmatched `close` at or after `byte`.
std::optional<ByteOffset> find_close_bracket_forward(const Buffer& buffer, ByteOffset byte, char32_t open,
                                                     char32_t close);

}  // namespace nembra::core
