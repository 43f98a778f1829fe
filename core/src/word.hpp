#pragma once
// Word classes of a line's graphemes and the three word scans behind w/W, b/B and e/E, plus the
// word under the cursor for the * and # searches. Positions are (line, grapheme column); the
// column equal to a line's grapheme count is its line-end position, which classifies as Blank on
// a non-empty line and so separates the last word of a line from the first of the next.

#include <cstdint>
#include <optional>
#include <string>

#include "core/src/buffer.hpp"

namespace nembra::core {

enum class WordClass : uint8_t { Blank, Word, Punctuation, EmptyLine };

struct LineCol {
    LineIndex line{0};
    GraphemeColumn col{0};
    friend bool operator==(const LineCol&, const LineCol&) = default;
};

// The class of a grapheme by its first code point; `big` merges Word and Punctuation.
WordClass grapheme_word_class(char32_t first, bool big);

WordClass word_class_at(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big);

// The scans may return a line-end position at the end of the buffer; callers clamp it.
LineCol word_forward(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big);
LineCol word_backward(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big);
LineCol word_end(const Buffer& buffer, LineIndex line, GraphemeColumn col, bool big);

enum class WordScan : uint8_t { Forward, Backward, End };
// n scans, each from the previous result clamped to the last grapheme of its line (the counted
// w, b and e); the result is clamped too. Stops as soon as a scan changes nothing.
LineCol repeat_word_scan(const Buffer& buffer, LineCol from, WordScan scan, bool big, uint64_t n);

// The run of Word or Punctuation graphemes at or right of the column on its line, as text.
std::optional<std::string> word_under_cursor(const Buffer& buffer, LineIndex line, GraphemeColumn col);

}  // namespace nembra::core
