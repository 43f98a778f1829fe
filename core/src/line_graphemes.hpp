#pragma once
// The grapheme clusters of one buffer line's content, segmented once, for the scans that look
// at many columns of the same line (word classes, word and quote objects, find-character).

#include <cstdint>
#include <vector>

#include "core/src/buffer.hpp"

namespace nembra::core {

class LineGraphemes {
public:
    LineGraphemes(const Buffer& buffer, uint64_t line);

    uint64_t line() const { return line_; }
    uint64_t count() const { return first_.size(); }
    // Absolute byte offset where column `col` starts; `count()` gives the end of the content.
    uint64_t start(uint64_t col) const { return bounds_[col]; }
    uint64_t end(uint64_t col) const { return bounds_[col + 1]; }
    // The first code point of the grapheme at `col` (< count()).
    char32_t first(uint64_t col) const { return first_[col]; }
    // The column holding an absolute byte of the content (count() at or past its end).
    uint64_t col_of_byte(uint64_t byte) const;

private:
    uint64_t line_;
    std::vector<uint64_t> bounds_;  // count() + 1 offsets
    std::vector<char32_t> first_;
};

}  // namespace nembra::core
