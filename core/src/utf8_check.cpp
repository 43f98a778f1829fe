/*
 * Validates whole texts and builds repaired or readable forms of bytes that are not UTF-8.
 * scan_utf8 does the checking, and first_utf8_error turns its result into an optional error. The
 * functions that produce text loop over that error: they take the valid part, deal with the bad
 * sequence, drop both from the front and scan what remains, so each reported index is relative to
 * the remaining bytes.
 */
#include "core/src/utf8_check.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/src/utf8.hpp"
#include "core/src/utf8_lead.hpp"

namespace nembra::core {

std::string Utf8Error::message() const {
    if (error_len) return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to);
    return fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to);
}

Utf8Scan scan_utf8(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Text is mostly ASCII: sixteen bytes at a time while no byte has its top bit set.
        while (i + 16 <= n) {
            std::uint64_t a, b;
            std::memcpy(&a, s + i, 8);
            std::memcpy(&b, s + i + 8, 8);
            // The combined test does not say which byte is not ASCII, so i stays at the start of
            // the block and the code below goes on from there, trying whole blocks again after
            // each character.
            if ((a | b) & 0x8080808080808080u) break;
            i += 16;
        }
        // The block loop can end exactly at the end of the text, where s[i] would be out of
        // bounds.
        if (i >= n) break;
        const std::uint8_t lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const utf8_lead::LeadInfo info = utf8_lead::lead_info(lead);
        if (info.length == 0) return {Utf8Status::Invalid, i, 1};
        for (std::size_t k = 1; k < info.length; ++k) {
            // Checked before the byte is read. Every earlier byte has fitted by now, so running
            // out means a cut-off sequence, while E2 41 at the end is Invalid with length 1.
            if (i + k >= n) return {Utf8Status::Incomplete, i, 0};
            const bool fits = k == 1 ? utf8_lead::second_fits(info, s[i + 1]) : utf8_lead::is_continuation(s[i + k]);
            if (!fits) return {Utf8Status::Invalid, i, k};
        }
        i += info.length;
    }
    return {Utf8Status::Valid, n, 0};
}

std::optional<Utf8Error> first_utf8_error(std::string_view bytes) {
    const Utf8Scan scan = scan_utf8(bytes);
    switch (scan.status) {
        case Utf8Status::Valid: return std::nullopt;
        case Utf8Status::Invalid: return Utf8Error{scan.valid_up_to, scan.error_len};
        case Utf8Status::Incomplete: return Utf8Error{scan.valid_up_to, std::nullopt};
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
        // A truncated sequence has no error length; it runs to the end, so everything left is
        // skipped and the loop finishes.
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
        // The bytes are taken as unsigned char because a signed char would print 0xC3 as a
        // negative number.
        for (unsigned char c : bytes.substr(error->valid_up_to, skip)) out += fmt::format("\\x{:02X}", c);
        bytes.remove_prefix(error->valid_up_to + skip);
    }
    return out;
}

namespace {

// Both views borrow: `original` points into the caller's bytes, which must outlive the pieces, and
// `shown` into those bytes or the static replacement text.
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
            const std::size_t n = decode_utf8(valid, 0).length;
            pieces.push_back({valid.substr(0, n), valid.substr(0, n)});
            valid.remove_prefix(n);
        }
        if (!error) break;
        // The valid part has already been removed, so the remaining size is exactly the length of
        // the truncated sequence.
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
