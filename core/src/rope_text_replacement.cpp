#include "core/src/rope_text_replacement.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/src/grapheme.hpp"
#include "core/src/text_chunks.hpp"

namespace nembra::core {
namespace {

bool is_continuation(ChunkReader& text, std::uint64_t at) {
    return at < text.size() && (text.byte(at) & 0xC0) == 0x80;
}

// The start of the line holding `at`: just after the last LF before it.
std::uint64_t line_start_before(ChunkReader& text, std::uint64_t at) {
    while (at > 0 && text.byte(at - 1) != '\n') --at;
    return at;
}

}  // namespace

RopeTextEdit rope_text_edit_through_changes(Rope old_text, Rope new_text, ChangeLog::Range changes) {
    const std::uint64_t a_size = old_text.len_bytes();
    const std::uint64_t b_size = new_text.len_bytes();

    // Bytes before the lowest edit start, and after the end of every edit, are common to both.
    std::uint64_t common_prefix = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t common_suffix = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t length = a_size;
    for (const TextChange& change : changes) {
        if (change.start > change.old_end || change.old_end > length) {  // not this text's log: read it all
            common_prefix = common_suffix = 0;
            break;
        }
        common_prefix = std::min(common_prefix, change.start);
        common_suffix = std::min(common_suffix, length - change.old_end);
        length = length - (change.old_end - change.start) + change.new_len;
    }
    if (length != b_size) common_prefix = common_suffix = 0;

    std::uint64_t prefix = 0;
    std::uint64_t suffix = 0;
    {
        ChunkReader a(TextChunks::of(old_text));
        ChunkReader b(TextChunks::of(new_text));
        const std::uint64_t shorter = std::min(a_size, b_size);
        prefix = std::min(common_prefix, shorter);
        while (prefix < shorter && a.byte(prefix) == b.byte(prefix)) ++prefix;
        while (prefix > 0 && (is_continuation(a, prefix) || is_continuation(b, prefix))) --prefix;

        const std::uint64_t room = std::min(a_size - prefix, b_size - prefix);
        suffix = std::min(common_suffix, room);
        while (suffix < room && a.byte(a_size - 1 - suffix) == b.byte(b_size - 1 - suffix)) ++suffix;
        while (suffix > 0 && (is_continuation(a, a_size - suffix) || is_continuation(b, b_size - suffix))) --suffix;
    }
    return RopeTextEdit{std::move(old_text), std::move(new_text), prefix, suffix};
}

ByteOffset remap_offset_through_rope_edit(const RopeTextEdit& edit, ByteOffset offset) {
    const TextChunks old_chunks = TextChunks::of(edit.old_text);
    const TextChunks new_chunks = TextChunks::of(edit.new_text);
    ChunkReader a(old_chunks);
    ChunkReader b(new_chunks);
    const std::uint64_t a_size = a.size();
    const std::uint64_t b_size = b.size();

    std::uint64_t o = std::min(offset.value(), a_size);
    while (o > 0 && is_continuation(a, o)) --o;
    if (o <= edit.prefix) return ByteOffset{std::min(o, b_size)};
    if (o >= a_size - edit.suffix) return ByteOffset{b_size - (a_size - o)};

    // Inside the changed middle: the same LF-counted line and grapheme column. The texts share
    // their lines up to the prefix, so only the LFs from there on need counting.
    const std::uint64_t old_line_start = line_start_before(a, o);
    std::uint64_t start = old_line_start;
    if (old_line_start > edit.prefix) {
        std::uint64_t wanted = 0;
        for (std::uint64_t i = edit.prefix; i < old_line_start; ++i) wanted += a.byte(i) == '\n';
        std::uint64_t found = 0;
        std::uint64_t after_last = 0;
        for (std::uint64_t i = edit.prefix; i < b_size && found < wanted; ++i) {
            if (b.byte(i) != '\n') continue;
            ++found;
            after_last = i + 1;
        }
        // Fewer lines in the new text: its last line.
        start = found > 0 ? after_last : line_start_before(b, edit.prefix);
    }
    const std::uint64_t column = count_graphemes(old_chunks, old_line_start, o);

    std::uint64_t end = start;
    while (end < b_size && b.byte(end) != '\n') ++end;
    if (end < b_size && end > start && b.byte(end - 1) == '\r') --end;
    std::uint64_t at = start;
    for (std::uint64_t i = 0; i < column && at < end; ++i) at = std::min<std::uint64_t>(next_grapheme_boundary(new_chunks, at), end);
    return ByteOffset{at};
}

}  // namespace nembra::core
