#pragma once
// Positions as language servers count them. The editor breaks lines at LF, VT, FF, CR, NEL, LS
// and PS; the protocol only at LF, CR and CR LF. For a text without the other four the two
// agree, and the buffer's own conversions serve; otherwise the protocol's lines are counted
// here, so that a server always sees the line numbers it computes itself.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/rope.hpp"

namespace nembra::core {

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

}  // namespace nembra::core
