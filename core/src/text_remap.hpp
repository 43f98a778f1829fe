#pragma once
// Where the offsets of an earlier snapshot of a buffer's text land in its text now. An offset
// that no change touched moves exactly as the logged raw edits shifted it (a text inserted right
// at it goes before it); one inside a changed span lands, as the smallest replacement between
// the two texts puts it, at the same line and grapheme column. When the change log no longer
// reaches back to the snapshot, the two texts are compared whole.

#include <cstdint>
#include <optional>

#include "core/src/buffer.hpp"
#include "core/src/change_log.hpp"
#include "core/src/rope.hpp"
#include "core/src/rope_text_replacement.hpp"
#include "core/src/text_replacement.hpp"

namespace nembra::core {

class TextRemap {
public:
    // `old_text` is the buffer's text as it stood at `old_version`. Valid while the buffer is
    // not edited.
    TextRemap(const Rope& old_text, std::uint64_t old_version, const Buffer& buffer);

    // An offset of the old text (on a character boundary of it) in the current text.
    ByteOffset operator()(ByteOffset offset) const;

private:
    std::optional<ChangeLog::Range> changes_;
    std::optional<RopeTextEdit> logged_;
    std::optional<FormatTextEdit> whole_;
};

}  // namespace nembra::core
