#include "core/src/lsp/wire_position.hpp"

#include <algorithm>
#include <cstring>

#include "core/src/buffer.hpp"
#include "core/src/rope.hpp"

namespace nembra::core {
namespace {

// Whether a break of the editor's own (VT, FF, NEL, LS, PS) starts at `i`.
bool own_break_at(std::string_view text, size_t i) {
    char c = text[i];
    if (c == '\v' || c == '\f') return true;
    if (c == '\xc2' && i + 1 < text.size() && text[i + 1] == '\x85') return true;  // NEL
    return c == '\xe2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
           (text[i + 2] == '\xa8' || text[i + 2] == '\xa9');  // LS, PS
}

void add_own_breaks(std::string_view text, uint64_t base, std::vector<uint64_t>& out) {
    for (size_t i = 0; i < text.size(); ++i)
        if (own_break_at(text, i)) out.push_back(base + i);
}

// Breaks of the editor's own before `byte`.
uint64_t own_breaks_before(const std::vector<uint64_t>& own, uint64_t byte) {
    return static_cast<uint64_t>(std::ranges::lower_bound(own, byte) - own.begin());
}

// The start of the server line holding `byte`, found without trusting the text at `byte` and
// after: a CR just before it may pair with an LF the change replaced, so the line before is
// taken then.
uint64_t wire_line_start_before(const Rope& text, uint64_t byte) {
    uint64_t end = byte;
    while (end > 0) {
        const Rope::Chunk chunk = text.chunk_at_byte(end - 1);
        for (uint64_t i = end; i-- > chunk.start;) {
            const char c = chunk.text[i - chunk.start];
            if (c == '\n' || (c == '\r' && i + 1 != byte)) return i + 1;
        }
        end = chunk.start;
    }
    return 0;
}

// The start of the server line after the one holding `byte`; none when that line is the last.
std::optional<uint64_t> wire_line_start_after(const Rope& text, uint64_t byte) {
    const uint64_t len = text.len_bytes();
    for (uint64_t at = byte; at < len;) {
        const Rope::Chunk chunk = text.chunk_at_byte(at);
        for (uint64_t i = at; i < chunk.start + chunk.text.size(); ++i) {
            const char c = chunk.text[i - chunk.start];
            if (c == '\n') return i + 1;
            // A seam never falls between CR and LF.
            if (c == '\r') return i + 1 < len && text.byte_at(i + 1) == '\n' ? i + 2 : i + 1;
        }
        at = chunk.start + chunk.text.size();
    }
    return std::nullopt;
}

}  // namespace

bool has_non_lsp_line_breaks(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (own_break_at(text, i)) return true;
    return false;
}

bool has_non_lsp_line_breaks(const Rope& text) {
    // Chunks start on character boundaries, so no sequence is split between two of them.
    for (std::string_view chunk : text.chunks())
        if (has_non_lsp_line_breaks(chunk)) return true;
    return false;
}

WireText wire_text_of(const Rope& text) {
    WireText wire;
    uint64_t base = 0;
    for (std::string_view chunk : text.chunks()) {
        add_own_breaks(chunk, base, wire.own_breaks);
        base += chunk.size();
    }
    wire.wire_breaks = text.len_breaks() - wire.own_breaks.size();
    return wire;
}

void own_breaks_after_change(std::vector<uint64_t>& own, const TextChange& change) {
    const auto first = std::ranges::lower_bound(own, change.start);
    const auto last = std::lower_bound(first, own.end(), change.old_end);
    const auto at = own.erase(first, last);
    const int64_t shift = static_cast<int64_t>(change.new_len) - static_cast<int64_t>(change.old_end - change.start);
    for (auto it = at; it != own.end(); ++it) *it = static_cast<uint64_t>(static_cast<int64_t>(*it) + shift);
    std::vector<uint64_t> added;
    add_own_breaks(change.text, change.start, added);
    own.insert(at, added.begin(), added.end());
}

std::optional<WireChange> wire_line_change(WireText& synced, const Rope& text, const TextChange& change) {
    // The text before `start` and from `start + new_len` on is the same before and after the
    // change; the lines sent run from a line start before the first to one in the second.
    const uint64_t changed_end = std::min(change.start + change.new_len, text.len_bytes());
    const std::optional<uint64_t> after = wire_line_start_after(text, changed_end);
    if (!after) return std::nullopt;
    const uint64_t before = wire_line_start_before(text, change.start);

    std::vector<uint64_t>& own = synced.own_breaks;
    own_breaks_after_change(own, change);

    const auto wire_line = [&](uint64_t byte) { return text.byte_to_line(byte) - own_breaks_before(own, byte); };
    const uint64_t breaks_now = text.len_breaks() - own.size();
    // The server's lines from `after` on are the same ones, so they are counted from the end.
    const uint64_t old_after_line = synced.wire_breaks - (breaks_now - wire_line(*after));
    WireChange sent{LspRange{LspPosition{static_cast<uint32_t>(wire_line(before)), Utf16Column{0}},
                             LspPosition{static_cast<uint32_t>(old_after_line), Utf16Column{0}}},
                    text.slice(before, *after)};
    synced.wire_breaks = breaks_now;
    return sent;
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
    if (plain_line_breaks) return buffer.lsp_position_to_byte(position.line, position.character).value();
    return lsp_wire_position_to_byte(buffer.text(), lsp_wire_line_starts(buffer.text()), position);
}

}  // namespace nembra::core
