#pragma once
// The same smallest single replacement as `text_edit_common_affixes`, between two snapshots of
// one buffer's text, found from the raw edits that led from one to the other: only the bytes near
// the edited span are read, so an undo step in a large text costs what it changed.

#include <cstdint>

#include "core/src/change_log.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_position.hpp"

namespace nembra::core {

struct RopeTextEdit {
    Rope old_text;
    Rope new_text;
    std::uint64_t prefix = 0;
    std::uint64_t suffix = 0;
};

// `changes` are the change-log entries that turned `old_text` into `new_text`, in order. The
// prefix and suffix equal those `text_edit_common_affixes` finds for the whole texts.
RopeTextEdit rope_text_edit_through_changes(Rope old_text, Rope new_text, ChangeLog::Range changes);

// Where an offset of the old text lands, exactly as `remap_offset_through_format_edit` maps it.
ByteOffset remap_offset_through_rope_edit(const RopeTextEdit& edit, ByteOffset offset);

}  // namespace nembra::core
