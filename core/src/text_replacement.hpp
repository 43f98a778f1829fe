#pragma once
// The smallest single replacement that turns one whole text into another, and where a position
// of the old text lands in the new one. Used wherever a whole-text change (an undo step, a
// formatter's output) must carry cursors and views across without knowing the edits made.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/src/text_position.hpp"

namespace nembra::core {

// Old and new agree on their first `prefix` and last `suffix` bytes; both cuts fall on UTF-8
// character boundaries of both texts.
struct FormatTextEdit {
    std::string old_text;
    std::string new_text;
    std::uint64_t prefix = 0;
    std::uint64_t suffix = 0;
};

FormatTextEdit text_edit_common_affixes(std::string old_text, std::string new_text);
// The `prefix` and `suffix` of that edit, found without copying either text.
std::pair<std::uint64_t, std::uint64_t> common_affix_lengths(std::string_view a, std::string_view b);

// An offset of the old text in the new one: kept in the common prefix, shifted by the length
// difference in the common suffix, and inside the changed middle the same LF-counted line and
// grapheme column (the last line when the new text has fewer, clamped to the line's content).
ByteOffset remap_offset_through_format_edit(const FormatTextEdit& edit, ByteOffset offset);

}  // namespace nembra::core
