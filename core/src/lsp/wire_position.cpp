#include "core/src/lsp/wire_position.hpp"

namespace nembra::core {

bool has_non_lsp_line_breaks(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\v' || c == '\f') return true;
        if (c == '\xc2' && i + 1 < text.size() && text[i + 1] == '\x85') return true;  // NEL
        if (c == '\xe2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xa8' || text[i + 2] == '\xa9'))  // LS, PS
            return true;
    }
    return false;
}

bool has_non_lsp_line_breaks(const Rope& text) {
    // Chunks start on character boundaries, so no sequence is split between two of them.
    for (std::string_view chunk : text.chunks())
        if (has_non_lsp_line_breaks(chunk)) return true;
    return false;
}

uint64_t lsp_wire_position_to_byte(const Buffer& buffer, LspPosition position, bool plain_line_breaks) {
    if (plain_line_breaks) return buffer.lsp_position_to_byte(position.line, position.character);
    std::string text = buffer.text().to_string();
    // The protocol's line starts.
    size_t start = 0, line = 0;
    for (size_t i = 0; i < text.size() && line < position.line; ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++line;
            start = i + 1;
        }
    }
    if (line < position.line) {  // past the end: the last line
        start = text.size();
        while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r') --start;
    }
    uint64_t units = 0;
    size_t i = start;
    while (i < text.size() && units < position.character && text[i] != '\n' && text[i] != '\r') {
        auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint64_t width = len == 4 ? 2 : 1;
        if (units + width > position.character) break;
        units += width;
        i += len;
    }
    return i;
}

}  // namespace nembra::core
