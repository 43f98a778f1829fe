#include "core/src/line_graphemes.hpp"

#include <algorithm>

#include "core/src/grapheme.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {

LineGraphemes::LineGraphemes(const Buffer& buffer, uint64_t line) : line_(line) {
    auto [start, end] = buffer.line_content_range(line);
    TextChunks text = buffer.chunks();
    ChunkReader reader(text);
    GraphemeCursor clusters(text, start, end);
    bounds_.push_back(start);
    while (auto g = clusters.next()) {
        platform::invariant(g->end > g->start, "grapheme is non-empty");
        first_.push_back(decode_utf8(reader, g->start, g->end).code_point);
        bounds_.push_back(g->end);
    }
}

uint64_t LineGraphemes::col_of_byte(uint64_t byte) const {
    // The last start at or before the byte.
    auto it = std::upper_bound(bounds_.begin(), bounds_.end(), byte);
    uint64_t col = static_cast<uint64_t>(it - bounds_.begin()) - 1;
    return std::min(col, count());
}

}  // namespace nembra::core
