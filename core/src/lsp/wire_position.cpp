#include "core/src/lsp/wire_position.hpp"

#include <cstring>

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

std::vector<uint64_t> lsp_wire_line_starts(const Rope& text) {
    std::vector<uint64_t> starts{0};
    bool after_cr = false;  // a CR LF pair can straddle two chunks
    uint64_t base = 0;
    for (std::string_view chunk : text.chunks()) {
        const char* const begin = chunk.data();
        const char* const end = begin + chunk.size();
        if (!std::memchr(begin, '\r', chunk.size())) {
            // The usual case: LF only, found with memchr.
            for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) {
                const uint64_t next = base + static_cast<uint64_t>(p - begin) + 1;
                if (after_cr && p == begin) starts.back() = next;
                else starts.push_back(next);
                after_cr = false;
            }
            if (!chunk.empty()) after_cr = false;
        } else {
            for (size_t i = 0; i < chunk.size(); ++i) {
                const uint64_t next = base + i + 1;
                if (chunk[i] == '\n') {
                    if (after_cr) starts.back() = next;
                    else starts.push_back(next);
                    after_cr = false;
                } else if (chunk[i] == '\r') {
                    starts.push_back(next);
                    after_cr = true;
                } else {
                    after_cr = false;
                }
            }
        }
        base += chunk.size();
    }
    return starts;
}

uint64_t lsp_wire_position_to_byte(const Rope& text, std::span<const uint64_t> line_starts, LspPosition position) {
    // Past the end: the last line.
    uint64_t i = position.line < line_starts.size() ? line_starts[position.line] : line_starts.back();
    const uint64_t wanted = position.character.value();
    uint64_t units = 0;
    while (i < text.len_bytes() && units < wanted) {
        // Chunks start on character boundaries, so a character never crosses two of them.
        const Rope::Chunk chunk = text.chunk_at_byte(i);
        const std::string_view rest = chunk.text.substr(i - chunk.start);
        size_t k = 0;
        while (k < rest.size() && units < wanted && rest[k] != '\n' && rest[k] != '\r') {
            auto c = static_cast<unsigned char>(rest[k]);
            size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            uint64_t width = len == 4 ? 2 : 1;
            if (units + width > wanted) return i + k;
            units += width;
            k += len;
        }
        i += k;
        if (k < rest.size()) break;  // the line ended or the column was reached
    }
    return i;
}

uint64_t lsp_wire_position_to_byte(const Buffer& buffer, LspPosition position, bool plain_line_breaks) {
    if (plain_line_breaks) return buffer.lsp_position_to_byte(position.line, position.character);
    return lsp_wire_position_to_byte(buffer.text(), lsp_wire_line_starts(buffer.text()), position);
}

}  // namespace nembra::core
