#pragma once
// Positions as language servers count them. The editor breaks lines at LF, VT, FF, CR, NEL, LS
// and PS; the protocol only at LF, CR and CR LF. For a text without the other four the two
// agree, and the buffer's own conversions serve; otherwise the protocol's lines are counted
// here, so that a server always sees the line numbers it computes itself.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/change_log.hpp"

namespace nembra::core {

class Buffer;
class Rope;

// Whether the text holds a line break that the protocol does not count as one.
bool has_non_lsp_line_breaks(std::string_view text);
bool has_non_lsp_line_breaks(const Rope& text);

// The byte of a server's position, the line clamped to the last line and the UTF-16 column to
// the line's content. `plain_line_breaks` says the text has no break of the editor's own.
uint64_t lsp_wire_position_to_byte(const Buffer& buffer, LspPosition position, bool plain_line_breaks);

// The same for many positions in one text: the protocol's line starts are found once
// (`lsp_wire_line_starts`, never empty) and each position is then looked up in them.
std::vector<uint64_t> lsp_wire_line_starts(const Rope& text);
uint64_t lsp_wire_position_to_byte(const Rope& text, std::span<const uint64_t> line_starts, LspPosition position);

// What a server's copy of a text needs for edits to be sent in the server's lines: where the
// editor's own breaks stand in it and how many breaks the server counts.
struct WireText {
    std::vector<uint64_t> own_breaks;  // byte offsets, ascending
    uint64_t wire_breaks = 0;
    // The server's lines are the editor's, so the change log's ranges serve as they stand.
    bool plain() const { return own_breaks.empty(); }
};
WireText wire_text_of(const Rope& text);
// Brings `own` (`WireText::own_breaks` of the text before `change`) to the text after it.
void own_breaks_after_change(std::vector<uint64_t>& own, const TextChange& change);

// One logged change as the server must hear it when the text it has holds breaks of the
// editor's own: the whole server lines it touched replaced by their new text, so that every
// position sent is a line start, counted without reading the text the change replaced.
// `synced` describes the text before the change and is brought up to `text`, the text after
// it; none (and `synced` untouched) when no server line break follows the change.
struct WireChange {
    LspRange range;
    std::string text;
};
std::optional<WireChange> wire_line_change(WireText& synced, const Rope& text, const TextChange& change);

}  // namespace nembra::core
