#include "core/src/utf8_check.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace nembra::core {

namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Allowed range of the second byte for a lead byte: it rules out overlong forms, surrogates
// and values past U+10FFFF.
bool valid_second(unsigned char lead, unsigned char b) {
    switch (lead) {
        case 0xE0: return b >= 0xA0 && b <= 0xBF;
        case 0xED: return b >= 0x80 && b <= 0x9F;
        case 0xF0: return b >= 0x90 && b <= 0xBF;
        case 0xF4: return b >= 0x80 && b <= 0x8F;
        default: return continuation(b);
    }
}

std::size_t sequence_width(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

std::string Utf8Error::message() const {
    if (error_len) return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to);
    return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
}

std::optional<Utf8Error> first_utf8_error(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Text is mostly ASCII: sixteen bytes at a time while no byte has its top bit set.
        while (i + 16 <= n) {
            std::uint64_t a, b;
            std::memcpy(&a, s + i, 8);
            std::memcpy(&b, s + i + 8, 8);
            if ((a | b) & 0x8080808080808080u) break;
            i += 16;
        }
        if (i >= n) break;
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t width = sequence_width(lead);
        if (width == 0) return Utf8Error{i, 1};
        for (std::size_t k = 1; k < width; ++k) {
            if (i + k >= n) return Utf8Error{i, std::nullopt};
            const bool ok = k == 1 ? valid_second(lead, s[i + k]) : continuation(s[i + k]);
            if (!ok) return Utf8Error{i, k};
        }
        i += width;
    }
    return std::nullopt;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto error = first_utf8_error(bytes);
        if (!error) {
            out.append(bytes);
            break;
        }
        out.append(bytes.substr(0, error->valid_up_to));
        out.append("\xEF\xBF\xBD");
        const size_t skip = error->error_len ? *error->error_len : bytes.size() - error->valid_up_to;
        bytes.remove_prefix(error->valid_up_to + skip);
    }
    return out;
}

std::string utf8_escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto error = first_utf8_error(bytes);
        out.append(bytes.substr(0, error ? error->valid_up_to : bytes.size()));
        if (!error) break;
        const size_t skip = error->error_len ? *error->error_len : bytes.size() - error->valid_up_to;
        for (unsigned char c : bytes.substr(error->valid_up_to, skip)) out += fmt::format("\\x{:02X}", c);
        bytes.remove_prefix(error->valid_up_to + skip);
    }
    return out;
}

namespace {

struct ShownPiece {
    std::string_view original;
    std::string_view shown;
};

// The original bytes piece by piece, each with the text it shows as: a character as itself, an
// ill-formed sequence as U+FFFD.
std::vector<ShownPiece> shown_pieces(std::string_view bytes) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::vector<ShownPiece> pieces;
    while (!bytes.empty()) {
        const auto error = first_utf8_error(bytes);
        std::string_view valid = bytes.substr(0, error ? error->valid_up_to : bytes.size());
        bytes.remove_prefix(valid.size());
        while (!valid.empty()) {
            const auto lead = static_cast<unsigned char>(valid[0]);
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            pieces.push_back({valid.substr(0, n), valid.substr(0, n)});
            valid.remove_prefix(n);
        }
        if (!error) break;
        const std::size_t skip = error->error_len ? *error->error_len : bytes.size();
        pieces.push_back({bytes.substr(0, skip), replacement});
        bytes.remove_prefix(skip);
    }
    return pieces;
}

}  // namespace

std::string edit_keeping_original_bytes(std::string_view original, std::string_view edited) {
    if (!first_utf8_error(original)) return std::string(edited);
    const auto pieces = shown_pieces(original);
    std::size_t head = 0, head_bytes = 0;
    while (head < pieces.size() && edited.substr(head_bytes).starts_with(pieces[head].shown))
        head_bytes += pieces[head++].shown.size();
    std::string_view typed = edited.substr(head_bytes);
    std::size_t tail = pieces.size();
    while (tail > head && typed.ends_with(pieces[tail - 1].shown)) typed.remove_suffix(pieces[--tail].shown.size());
    std::string out;
    for (std::size_t i = 0; i < head; ++i) out += pieces[i].original;
    out += typed;
    for (std::size_t i = tail; i < pieces.size(); ++i) out += pieces[i].original;
    return out;
}

}  // namespace nembra::core
