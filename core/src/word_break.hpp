#pragma once
// Unicode word segmentation (the default word boundaries of UAX #29): words, runs of white
// space and single punctuation characters come out as separate segments.

#include <cstddef>
#include <string_view>
#include <vector>

namespace nembra::core {

struct WordSegment {
    std::size_t offset;  // byte offset in the segmented text
    std::string_view text;
};

// Every word boundary of the text in ascending order, 0 and the text size included (an empty
// text has the single boundary 0).
std::vector<std::size_t> word_boundaries(std::string_view text);
// The text cut at its word boundaries; an empty text has no segments.
std::vector<WordSegment> word_segments(std::string_view text);

// The first boundary after `byte` (the size when past it) and the last before it (0 at 0).
std::size_t next_word_boundary(std::string_view text, std::size_t byte);
std::size_t prev_word_boundary(std::string_view text, std::size_t byte);

}  // namespace nembra::core
