/*
 * Reads windows of 256, 1024, 4096 and more bytes that all end at the given position, decoding
 * each backwards until a character fails `keep` or the line starts.
 */
#include "core/src/line_run.hpp"

#include <algorithm>
#include <string>

#include "core/src/buffer.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {
namespace {

// The same within a text read from a character boundary.
std::size_t run_start_in(std::string_view text, bool (*keep)(char32_t)) {
    std::size_t start = text.size();
    while (start > 0) {
        // Backs over continuation bytes to the one that may lead the character.
        std::size_t previous = start - 1;
        while (previous > 0 && (static_cast<unsigned char>(text[previous]) & 0xC0) == 0x80) --previous;
        const DecodedCodePoint d = decode_utf8(text, previous);
        // A length that does not reach `start` means stray continuation bytes, as in "a" followed
        // by 0x80, and ends the run.
        if (previous + d.length != start || !keep(d.code_point)) break;
        start = previous;
    }
    return start;
}

}  // namespace

std::uint64_t line_run_start_before(const Buffer& buffer, std::uint64_t end, bool (*keep)(char32_t)) {
    const ByteOffset line_start = buffer.line_to_byte(buffer.byte_to_line(ByteOffset{end}));
    for (std::uint64_t stretch = 256;; stretch *= 4) {
        const ByteOffset from = buffer.floor_char_boundary(ByteOffset{end - std::min(stretch, ByteOffset{end} - line_start)});
        const std::size_t start = run_start_in(buffer.text_range(from, ByteOffset{end}), keep);
        // A start above 0 means something inside the window stopped the run; at 0 the run may go
        // on further back.
        if (start > 0 || from == line_start) return (from + start).value();
    }
}

}  // namespace nembra::core
