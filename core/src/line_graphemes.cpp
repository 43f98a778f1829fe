/*
 * Keeps a window of consecutive graphemes of the line: bounds_ holds one offset more than first_
 * holds code points, and base_ turns window indexes into columns. Lookups by column go through
 * hold and lookups by byte through col_of_byte; each grows the window or starts it again at a
 * mark. The const accessors therefore change shared state, and an index from hold is good only
 * until the next lookup.
 */
#include "core/src/line_graphemes.hpp"

#include <algorithm>

#include "core/src/grapheme.hpp"
#include "core/src/line_columns.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

// Columns segmented past the one asked for, and the most held at once.
constexpr uint64_t kAhead = 1024;
constexpr std::size_t kMostHeld = 64 * 1024;

}  // namespace

LineGraphemes::LineGraphemes(const Buffer& buffer, LineIndex line) : buffer_(&buffer), line_(line) {
    const auto [start, end] = buffer.line_content_range(line);
    line_end_ = end.value();
    bounds_.push_back(start.value());
    if (end - start <= kMarkedLineBytes) {
        // No column reaches this value, so the loop ends only when the clusters run out and the
        // whole line is held.
        extend_to(~uint64_t{0});
        count_ = first_.size();
    } else {
        count_ = buffer.line_len_graphemes(line).value();
    }
}

void LineGraphemes::restart_at(ColumnUnit unit, uint64_t value) const {
    const ColumnMark mark = column_mark_before(*buffer_, line_, unit, value, kAnyTabWidth);
    base_ = mark.graphemes;
    bounds_.assign(1, mark.offset);
    first_.clear();
}

void LineGraphemes::extend_to(uint64_t col, uint64_t byte) const {
    const TextChunks text = buffer_->chunks();
    ChunkReader reader(text);
    GraphemeCursor clusters(text, bounds_.back(), line_end_);
    while (base_ + first_.size() <= col || bounds_.back() <= byte) {
        const auto g = clusters.next();
        if (!g) break;
        platform::invariant(g->end > g->start, "grapheme is non-empty");
        first_.push_back(decode_utf8(reader, g->start, g->end).code_point);
        bounds_.push_back(g->end);
    }
}

std::size_t LineGraphemes::hold(uint64_t from, uint64_t to) const {
    // When `from` is not before the window, this test has shown `to` to lie past its end, so the
    // subtraction below cannot wrap.
    if (from < base_ || to > base_ + first_.size()) {
        // Forward within reach: segment on; otherwise start again from a mark.
        if (from < base_ || to - (base_ + first_.size()) > kAhead || first_.size() > kMostHeld)
            restart_at(ColumnUnit::Graphemes, from);
        extend_to(std::min(to + kAhead, count_));
    }
    return static_cast<std::size_t>(to - base_);
}

uint64_t LineGraphemes::col_of_byte(uint64_t byte) const {
    if (byte < bounds_.front() || byte >= bounds_.back()) {
        // A byte before the line's content gets count_ too, just like one past its end.
        if (byte < buffer_->line_content_range(line_).first.value() || byte >= line_end_) return count_;
        restart_at(ColumnUnit::Offset, byte);
        extend_to(0, byte);
    }
    // The last start at or before the byte.
    auto it = std::upper_bound(bounds_.begin(), bounds_.end(), byte);
    // With base_ 0 and bounds 10, 11, 14, byte 12 finds the 14 at index 2, which makes it column
    // 1.
    return std::min<uint64_t>(base_ + static_cast<uint64_t>(it - bounds_.begin()) - 1, count_);
}

}  // namespace nembra::core
