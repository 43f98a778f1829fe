/*
 * Turns a cursor line or a Visual selection into the byte, line and UTF-16 positions of a format
 * request. Each builder first reduces its input to a start and an end byte, with the end kept
 * before a closing line break, and format_range_positions then checks the pair and derives the
 * other units from the text. A range that fails the checks comes back as an error message, which
 * the builders pass on unchanged.
 */
#include "app/src/editor/format_scope.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "core/src/visual_selection.hpp"


namespace nembra::app {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a character. The end
// of the text counts as a boundary too, and testing for it first keeps the index in range.
bool is_char_boundary(std::string_view text, uint64_t byte) {
    return byte >= text.size() || (static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80;
}

// UTF-16 units of a valid UTF-8 slice: one per code point, two for those above U+FFFF (which
// take four bytes).
uint64_t utf16_length(std::string_view text) {
    uint64_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units;
        // A lead byte of F0 or more adds the second half of a surrogate pair: F0 9F 98 80 counts 1
        // + 1 = 2 units, while the two bytes of "é" count 1.
        if (c >= 0xF0) ++units;
    }
    return units;
}

}  // namespace

// The order of the checks matters: once the first two pass, start <= end <= text.size(), so the
// slices taken below cannot go out of range. An empty range is accepted.
std::expected<FormatRange, FormatRangeError> format_range_positions(std::string_view text, uint64_t start,
                                                                     uint64_t end) {
    if (end < start) return std::unexpected(FormatRangeError{fmt::format("format range starts at {} after ending at {}", start, end)});
    if (end > text.size())
        return std::unexpected(
            FormatRangeError{fmt::format("format range ends at {}, beyond document length {}", end, text.size())});
    if (!is_char_boundary(text, start))
        return std::unexpected(FormatRangeError{fmt::format("format range byte {} is not a UTF-8 boundary", start)});
    if (!is_char_boundary(text, end))
        return std::unexpected(FormatRangeError{fmt::format("format range byte {} is not a UTF-8 boundary", end)});

    FormatRange r;
    r.start_byte = start;
    r.end_byte = end;
    auto place = [&](uint64_t byte, uint64_t& line, uint64_t& column, uint64_t& utf16) {
        std::string_view before = text.substr(0, byte);
        line = 0;
        for (char c : before) line += c == '\n';
        const std::size_t lf = before.rfind('\n');
        const std::size_t line_start = lf == std::string_view::npos ? 0 : lf + 1;
        column = utf16_length(before.substr(line_start));
        utf16 = utf16_length(before);
    };
    place(start, r.start_line, r.start_column, r.start_utf16);
    place(end, r.end_line, r.end_column, r.end_utf16);
    return r;
}

namespace {

// A range that took its last line's break ends before it: formatters take a range that reaches
// the first byte of a line as touching that line too, and would reformat it.
core::ByteOffset end_before_line_break(const core::Buffer& buffer, core::ByteOffset start, core::ByteOffset end) {
    // Empty ranges have no break to drop, and an end of 0 would make end - 1 wrap. An end beyond
    // the buffer is returned as it is, for format_range_positions to reject.
    if (end == start || end == core::ByteOffset{0} || end > buffer.end_byte()) return end;
    const core::LineIndex line = buffer.byte_to_line(end - 1);
    const core::ByteOffset content_end = buffer.line_content_range(line).second;
    // For "ab\n" the range 0 to 3 becomes 0 to 2. A range that starts after the line's text
    // collapses to empty at its start instead of ending before it.
    return std::max(start, std::min(end, content_end));
}

// From the first byte of `first` to the end of the text of `last`, its line break left out.
std::expected<FormatRange, FormatRangeError> whole_lines(const core::Buffer& buffer, uint64_t first, uint64_t last) {
    const uint64_t final_line = buffer.len_lines() - 1;
    first = std::min(first, final_line);
    last = std::min(last, final_line);
    return format_range_positions(core::fmt_buffer_text(buffer), buffer.line_to_byte(core::LineIndex{first}).value(),
                                  buffer.line_content_range(core::LineIndex{last}).second.value());
}

}  // namespace

std::expected<FormatScope, FormatRangeError> build_current_line_format_request(const core::Buffer& buffer,
                                                                                uint64_t line) {
    auto range = whole_lines(buffer, line, line);
    if (!range) return std::unexpected(range.error());
    return format_scope::CurrentLine{*range};
}

std::expected<FormatScope, FormatRangeError> build_selection_format_request(const core::Buffer& buffer,
                                                                             SelectionShape shape,
                                                                             core::ByteOffset anchor,
                                                                             core::ByteOffset cursor) {
    std::expected<FormatRange, FormatRangeError> range;
    switch (shape) {
        case SelectionShape::Characterwise: {
            // Only this shape can start or end inside a line, so its end is the one that needs
            // pulling back; whole_lines already stops before the break.
            auto [start, end] = core::visual_char_range(buffer, anchor, cursor);
            range = format_range_positions(core::fmt_buffer_text(buffer), start.value(),
                                           end_before_line_break(buffer, start, end).value());
            break;
        }
        case SelectionShape::Linewise: {
            // The anchor may lie after the cursor, so the lines are sorted below. Offsets past the
            // end are brought back first, which keeps the line lookup within the buffer.
            const core::LineIndex a = buffer.byte_to_line(std::min(anchor, buffer.end_byte()));
            const core::LineIndex b = buffer.byte_to_line(std::min(cursor, buffer.end_byte()));
            range = whole_lines(buffer, (std::min(a, b)).value(), (std::max(a, b)).value());
            break;
        }
        case SelectionShape::Blockwise: {
            // A block of columns over several lines is not one run of bytes, so its columns are
            // dropped and its full lines are sent.
            const core::BlockBounds block = core::block_bounds(buffer, anchor, cursor);
            range = whole_lines(buffer, block.first_line, block.last_line);
            break;
        }
    }
    if (!range) return std::unexpected(range.error());
    return format_scope::Selection{*range};
}

}  // namespace nembra::app
