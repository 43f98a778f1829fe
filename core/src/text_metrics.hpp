#pragma once
// Counting over one piece of UTF-8 text: bytes, characters, UTF-16 units and line breaks.
//
// A line break is LF, VT, FF, CR, NEL (U+0085), LS (U+2028) or PS (U+2029), and CR LF is one
// break. A break is counted at its last byte, so a prefix [0, off) holds exactly the breaks that
// end at or before `off`; a CR whose LF lies beyond the piece counts as a break of its own, which
// is why the rope never lets a chunk seam fall between CR and LF.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nembra::core {

struct TextMetrics {
    uint64_t bytes = 0;
    uint64_t chars = 0;
    uint64_t utf16 = 0;
    uint64_t breaks = 0;

    TextMetrics& operator+=(const TextMetrics& o) {
        bytes += o.bytes, chars += o.chars, utf16 += o.utf16, breaks += o.breaks;
        return *this;
    }
    TextMetrics& operator-=(const TextMetrics& o) {
        bytes -= o.bytes, chars -= o.chars, utf16 -= o.utf16, breaks -= o.breaks;
        return *this;
    }
    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

inline bool is_utf8_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Metrics of s[0, n).
TextMetrics measure_text(const char* s, size_t n);

// Metrics of the prefix s[0, off) of a piece of length n. A CR at off-1 whose LF is at off does
// not count (the pair ends after off). `chars` counts the characters that start before off.
TextMetrics measure_prefix(const char* s, size_t n, size_t off);

// Whether the byte at i ends a line break (i < n).
bool ends_line_break(const char* s, size_t n, size_t i);

// The offset just after the k-th line break of the piece (k >= 1), or n when it has fewer.
size_t offset_after_break(const char* s, size_t n, uint64_t k);

// The offset just after the first line break that ends after `from` (0 or a break's end), or
// n when none does: the start of the next line of a text read whole.
size_t next_line_start(const char* s, size_t n, size_t from);

// Goes on listing the offsets after the line breaks of a piece of at most 65,535 bytes, from
// the one after the last listed (or the first), until `ends` holds `count` or the piece ends.
void append_break_ends(const char* s, size_t n, size_t count, std::vector<uint16_t>& ends);

// The offset where the character with index k starts, or n when the piece has k or fewer.
size_t offset_of_char(const char* s, size_t n, uint64_t k);

// The smallest offset whose UTF-16 index is at least u (the end of a character that u falls
// inside of), or n.
size_t offset_of_utf16(const char* s, size_t n, uint64_t u);

}  // namespace nembra::core
