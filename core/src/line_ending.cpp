/*
 * Picks a line ending for a text and rewrites texts to a chosen one. The functions taking a Rope
 * go through its chunks and carry the last byte over from one chunk to the next, so that a CR LF
 * split between two chunks still counts as a pair. Those taking a string_view look one byte ahead
 * instead.
 */
#include "core/src/line_ending.hpp"

#include <cstring>

#include "core/src/rope.hpp"
#include "platform/src/native_line_break.hpp"

namespace nembra::core {

LineEnding native_line_ending() noexcept {
    return platform::native_line_break_is_crlf() ? LineEnding::Crlf : LineEnding::Lf;
}

LineEnding detect_line_ending(const Rope& text) {
    char before = 0;
    for (std::string_view chunk : text.chunks()) {
        if (const void* lf = std::memchr(chunk.data(), '\n', chunk.size())) {
            size_t at = static_cast<const char*>(lf) - chunk.data();
            // An LF that opens a chunk has its predecessor in the chunk before; as the text's
            // first byte it sees 0 and counts as a plain LF.
            char prev = at > 0 ? chunk[at - 1] : before;
            return prev == '\r' ? LineEnding::Crlf : LineEnding::Lf;
        }
        before = chunk.back();
    }
    return native_line_ending();
}

std::string retarget_line_endings(const Rope& text, LineEnding target) {
    std::string out;
    out.reserve(text.len_bytes() + (target == LineEnding::Crlf ? text.len_breaks() : 0));
    char prev = 0;
    for (std::string_view chunk : text.chunks()) {
        for (char c : chunk) {
            if (c == '\n') {
                if (target == LineEnding::Crlf && prev != '\r') out += '\r';
                // `prev` is the byte appended last, so the one popped is exactly the CR of this
                // pair.
                if (target == LineEnding::Lf && prev == '\r') out.pop_back();
            }
            out += c;
            prev = c;
        }
    }
    return out;
}

std::string convert_line_endings(std::string_view text, LineEnding target, LoneCr lone_cr) {
    const std::string_view eol = target == LineEnding::Crlf ? "\r\n" : "\n";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                // Steps over the LF, so that the pair yields one break and not two.
                ++i;
            } else if (lone_cr == LoneCr::Keep) {
                out += c;
                continue;
            }
            out += eol;
        } else if (c == '\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

std::string normalize_crlf_to_lf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR is dropped here; the next round copies its LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace nembra::core
