/*
 * Carries offsets of an older snapshot into the buffer's current text. The constructor fills
 * logged_ when the change log still reaches back and whole_ otherwise; changes_ tells the call
 * operator which one is set.
 */
#include "core/src/text_remap.hpp"

namespace nembra::core {

TextRemap::TextRemap(const Rope& old_text, std::uint64_t old_version, const Buffer& buffer) {
    changes_ = buffer.changes_since(old_version);
    if (changes_)
        logged_ = rope_text_edit_through_changes(old_text, buffer.text(), *changes_);
    else
        whole_ = text_edit_common_affixes(old_text.to_string(), fmt_buffer_text(buffer));
}

ByteOffset TextRemap::operator()(ByteOffset offset) const {
    if (!changes_) return remap_offset_through_format_edit(*whole_, offset);
    // Only `at` walks through the changes; `offset` stays as given, because logged_ maps straight
    // from the old text.
    std::uint64_t at = offset.value();
    for (const TextChange& change : *changes_) {
        if (at < change.start) continue;
        if (at >= change.old_end) {
            // Replacing [4, 6) by 5 bytes sends 10 to 13.
            at = at - (change.old_end - change.start) + change.new_len;
            continue;
        }
        // Its text was replaced.
        return remap_offset_through_rope_edit(*logged_, offset);
    }
    return ByteOffset{at};
}

}  // namespace nembra::core
