#pragma once
// The grapheme clusters of one buffer line's content, for the scans that look at many columns of
// the same line (word classes, word and quote objects, find-character). A line of at most
// kMarkedLineBytes is segmented once; a longer one a stretch at a time around the columns asked
// for, from the line's nearest column mark, so that a scan near the cursor never segments the
// whole line. Columns and offsets here are raw counts: the scans index them as arrays.

#include <cstdint>
#include <vector>

#include "core/src/line_columns.hpp"

#include "core/src/buffer.hpp"

namespace nembra::core {

class LineGraphemes {
public:
    // The buffer must outlive this and stay unedited meanwhile.
    LineGraphemes(const Buffer& buffer, LineIndex line);

    LineIndex line() const { return line_; }
    uint64_t count() const { return count_; }
    // Absolute byte offset where column `col` starts; `count()` gives the end of the content.
    uint64_t start(uint64_t col) const { return bounds_[hold(col, col)]; }
    uint64_t end(uint64_t col) const { return bounds_[hold(col, col + 1)]; }
    // The first code point of the grapheme at `col` (< count()).
    char32_t first(uint64_t col) const { return first_[hold(col, col + 1) - 1]; }
    // The column holding an absolute byte of the content (count() at or past its end).
    uint64_t col_of_byte(uint64_t byte) const;

private:
    // Holds the columns [from, to] (to <= count()); the index of `to` in bounds_.
    std::size_t hold(uint64_t from, uint64_t to) const;
    // Holds nothing but the nearest mark at or before `value` (a column or a byte).
    void restart_at(ColumnUnit unit, uint64_t value) const;
    // Segments on until column `col` is held and a held column ends past `byte`.
    void extend_to(uint64_t col, uint64_t byte = 0) const;

    const Buffer* buffer_;
    LineIndex line_;
    uint64_t count_ = 0;
    uint64_t line_end_ = 0;
    mutable uint64_t base_ = 0;             // the column bounds_[0] starts
    mutable std::vector<uint64_t> bounds_;  // starts of the held columns, then the end of the last
    mutable std::vector<char32_t> first_;
};

}  // namespace nembra::core
