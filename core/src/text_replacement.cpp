/*
 * Finds the single middle stretch in which two texts differ and carries offsets across it.
 * common_affix_lengths measures the shared ends, text_edit_common_affixes stores them with both
 * texts, and remap_offset_through_format_edit uses them to keep, shift or re-place an offset.
 * Lengths and offsets are in bytes.
 */
#include "core/src/text_replacement.hpp"

#include <algorithm>

#include "core/src/grapheme.hpp"

namespace nembra::core {
namespace {

// False at or past the end, so the end of a text counts as a character boundary.
bool is_continuation(std::string_view text, std::uint64_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The start of the LF-counted line `line`, or of the last line when there are fewer.
std::uint64_t line_start(std::string_view text, std::uint64_t line) {
    std::uint64_t start = 0;
    for (std::uint64_t i = 0; i < line; ++i) {
        const auto lf = text.find('\n', start);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return start;
}

// The end of the content of the line starting at `start`: before its LF or CR LF.
std::uint64_t line_content_end(std::string_view text, std::uint64_t start) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) return text.size();
    // The `end > start` test also keeps end - 1 from wrapping when the text opens with LF.
    if (end > start && text[end - 1] == '\r') --end;
    return end;
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> common_affix_lengths(std::string_view a, std::string_view b) {
    // Bytes are compared first and the cut is then backed off to a boundary: é (C3 A9) and è (C3
    // A8) share one byte, so prefix goes from 1 to 0.
    std::uint64_t prefix = 0;
    const std::uint64_t shorter = std::min(a.size(), b.size());
    while (prefix < shorter && a[prefix] == b[prefix]) ++prefix;
    while (prefix > 0 && (is_continuation(a, prefix) || is_continuation(b, prefix))) --prefix;

    std::uint64_t suffix = 0;
    // Leaves out the prefix so that the two ends never overlap: "aa" against "aaa" has prefix 2,
    // room 0 and suffix 0.
    const std::uint64_t room = std::min(a.size() - prefix, b.size() - prefix);
    while (suffix < room && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) ++suffix;
    while (suffix > 0 && (is_continuation(a, a.size() - suffix) || is_continuation(b, b.size() - suffix))) --suffix;

    return {prefix, suffix};
}

FormatTextEdit text_edit_common_affixes(std::string old_text, std::string new_text) {
    const auto [prefix, suffix] = common_affix_lengths(old_text, new_text);
    return FormatTextEdit{std::move(old_text), std::move(new_text), prefix, suffix};
}

ByteOffset remap_offset_through_format_edit(const FormatTextEdit& edit, ByteOffset offset) {
    const std::string_view old_text = edit.old_text;
    const std::string_view new_text = edit.new_text;
    std::uint64_t o = std::min<std::uint64_t>(offset.value(), old_text.size());
    while (o > 0 && is_continuation(old_text, o)) --o;

    if (o <= edit.prefix) return ByteOffset{std::min<std::uint64_t>(o, new_text.size())};
    // Keeps the distance from the end: with old size 10, suffix 3 and new size 12, offset 8 lands
    // at 12 - 2 = 10.
    if (o >= old_text.size() - edit.suffix) return ByteOffset{new_text.size() - (old_text.size() - o)};

    const auto line = static_cast<std::uint64_t>(std::count(old_text.begin(), old_text.begin() + o, '\n'));
    // The search starts at o - 1, so an LF at o itself is not taken for the start of its own line.
    const auto old_start = old_text.rfind('\n', o == 0 ? 0 : o - 1);
    const std::uint64_t old_line_start =
        (old_start == std::string_view::npos || old_start >= o) ? 0 : old_start + 1;
    const std::uint64_t column = count_graphemes(old_text, old_line_start, o);

    const std::uint64_t start = line_start(new_text, line);
    const std::uint64_t end = line_content_end(new_text, start);
    std::uint64_t at = start;
    // Stops at the content's end, so a column beyond a shorter new line lands just before its line
    // ending.
    for (std::uint64_t i = 0; i < column && at < end; ++i) at = std::min<std::uint64_t>(next_grapheme_boundary(new_text, at), end);
    return ByteOffset{at};
}

}  // namespace nembra::core
