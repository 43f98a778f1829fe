/*
 * Splits UTF-8 text into grapheme clusters with utf8proc's break rules. The cursor does the
 * splitting, going forward and holding one decoded code point between calls. The boundary queries
 * first step back from the asked byte to an anchor, a place where the two neighbouring code points
 * settle the boundary by themselves, and then run a cursor forward from there. Counting and the
 * string view iterator are thin loops over the same cursor.
 */
#include "core/src/grapheme.hpp"

#include <utf8proc.h>

#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

int bound_class(char32_t cp) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->boundclass;
}

// Whether a cluster boundary lies between `before` and `after` whatever precedes them. Only two
// rules look further back: an emoji ZWJ sequence and the pairing of regional indicators.
bool certain_boundary(char32_t before, char32_t after) {
    const int b = bound_class(before);
    const int a = bound_class(after);
    // A ZWJ joins the pictograph after it only when another pictograph came before the ZWJ, which
    // this pair cannot show. Answering false merely sends the anchor search further back.
    if (b == UTF8PROC_BOUNDCLASS_ZWJ && a == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC)
        return false;
    // Indicators pair up from the start of their run: among four, a boundary follows the second
    // but not the first or third.
    if (b == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR && a == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR)
        return false;
    return utf8proc_grapheme_break(static_cast<utf8proc_int32_t>(before),
                                   static_cast<utf8proc_int32_t>(after));
}

// The last position at or before `byte` that is a cluster boundary whatever the earlier text
// holds; scanning forward from it with a fresh state gives the true clusters.
std::size_t anchor_at_or_before(ChunkReader& reader, std::size_t byte) {
    std::size_t p = utf8_unit_start_at(reader, byte);
    if (p >= reader.size()) return reader.size();
    // With four regional indicators of 4 bytes each and `byte` 12, the pairs at 12, 8 and 4 are
    // all undecided, so the anchor is 0. A long run of this kind costs a walk over its whole
    // length.
    while (p > 0) {
        const std::size_t q = utf8_unit_start_before(reader, p);
        const char32_t before = decode_utf8(reader, q, reader.size()).code_point;
        const char32_t after = decode_utf8(reader, p, reader.size()).code_point;
        if (certain_boundary(before, after)) return p;
        p = q;
    }
    return 0;
}

}  // namespace

GraphemeCursor::GraphemeCursor(TextChunks text, std::size_t from, std::size_t to)
    : reader_(text), pos_(from), end_(to < text.size() ? to : text.size()) {
    // A start past the end becomes an empty range, so `next` gives nothing.
    if (pos_ > end_) pos_ = end_;
}

std::optional<GraphemeRange> GraphemeCursor::next() {
    if (pos_ >= end_) return std::nullopt;
    const std::size_t start = pos_;
    // Zero means no code point was kept from the last call, as on the first one.
    if (ahead_length_ == 0) {
        const DecodedCodePoint d = decode_utf8(reader_, pos_, end_);
        ahead_ = d.code_point;
        ahead_length_ = d.length;
    }
    char32_t prev = ahead_;
    pos_ += ahead_length_;
    ahead_length_ = 0;
    // Two ASCII characters always have a boundary between them unless they are CR LF.
    if (prev < 0x80 && pos_ < end_) {
        const std::uint8_t b = reader_.byte(pos_);
        if (b < 0x80 && !(prev == '\r' && b == '\n')) {
            ahead_ = b;
            ahead_length_ = 1;
            return GraphemeRange{start, pos_};
        }
    }
    // Each cluster starts with a fresh state, which then carries emoji sequences and indicator
    // pairing from one pair to the next. For "e", U+0301, "x" the accent does not break, `pos_`
    // goes from 1 to 3, and "x" breaks: the result is {0, 3}, with "x" kept for the next call.
    utf8proc_int32_t state = UTF8PROC_BOUNDCLASS_START;
    while (pos_ < end_) {
        const DecodedCodePoint d = decode_utf8(reader_, pos_, end_);
        if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(prev),
                                             static_cast<utf8proc_int32_t>(d.code_point),
                                             &state)) {
            ahead_ = d.code_point;
            ahead_length_ = d.length;
            break;
        }
        prev = d.code_point;
        pos_ += d.length;
    }
    return GraphemeRange{start, pos_};
}

std::size_t next_grapheme_boundary(TextChunks text, std::size_t byte) {
    if (byte >= text.size()) return text.size();
    ChunkReader reader(text);
    GraphemeCursor cursor(text, anchor_at_or_before(reader, byte), text.size());
    while (auto g = cursor.next())
        if (g->end > byte) return g->end;
    return text.size();
}

std::size_t prev_grapheme_boundary(TextChunks text, std::size_t byte) {
    if (byte == 0) return 0;
    if (byte > text.size()) byte = text.size();
    ChunkReader reader(text);
    // Anchoring at `byte - 1` keeps the anchor below `byte`; an anchor at `byte` itself would
    // leave nothing before it to scan.
    const std::size_t anchor = anchor_at_or_before(reader, byte - 1);
    std::size_t last = anchor;
    GraphemeCursor cursor(text, anchor, text.size());
    while (auto g = cursor.next()) {
        // This cluster reaches `byte` or contains it, so its start, held in `last`, is the answer.
        if (g->end >= byte) break;
        last = g->end;
    }
    return last;
}

bool is_grapheme_boundary(TextChunks text, std::size_t byte) {
    if (byte == 0 || byte >= text.size()) return true;
    ChunkReader reader(text);
    const std::size_t anchor = anchor_at_or_before(reader, byte);
    if (anchor == byte) return true;
    GraphemeCursor cursor(text, anchor, text.size());
    // The first cluster to reach `byte` decides: ending past it means that `byte` lies inside the
    // cluster.
    while (auto g = cursor.next())
        if (g->end >= byte) return g->end == byte;
    return false;
}

std::size_t count_graphemes(TextChunks text) { return count_graphemes(text, 0, text.size()); }

// A range that cuts a cluster counts the part inside as one, so counts of adjoining ranges may add
// up to more than the whole: CR LF is one cluster, but two when split between them.
std::size_t count_graphemes(TextChunks text, std::size_t from, std::size_t to) {
    GraphemeCursor cursor(text, from, to);
    std::size_t n = 0;
    while (cursor.next()) ++n;
    return n;
}

std::string text_of(TextChunks text, GraphemeRange range) {
    std::string out;
    ChunkReader reader(text);
    reader.append(range.start, range.end < text.size() ? range.end : text.size(), out);
    return out;
}

// Loads the first cluster at once, so the iterator can be read before any increment, and an empty
// text is done immediately. `done_` is cleared first because `advance` only ever sets it.
Graphemes::iterator::iterator(std::string_view text) : text_(text), cursor_(std::in_place, text) {
    done_ = false;
    advance();
}

// Needs a cursor, so a default-constructed iterator must not be incremented. The views point into
// the caller's text, which must outlive them.
void Graphemes::iterator::advance() {
    const auto g = cursor_->next();
    if (!g) {
        done_ = true;
        current_ = {};
        return;
    }
    current_ = text_.substr(g->start, g->end - g->start);
}

}  // namespace nembra::core
