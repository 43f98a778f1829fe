/*
 * Validates UTF-8 piece by piece, carrying the bytes of a sequence cut at a piece's end over to
 * the next call.
 */
#include "core/src/grep/utf8_stream_check.hpp"

#include <cstring>

#include "core/src/utf8_check.hpp"

namespace nembra::core {

bool Utf8StreamCheck::feed(std::string_view piece) {
    if (!valid_) return false;
    // Complete the sequence the last piece ended in, byte by byte.
    while (carry_size_ > 0 && !piece.empty()) {
        carry_[carry_size_++] = static_cast<std::uint8_t>(piece.front());
        piece.remove_prefix(1);
        // A sequence has at most four bytes, so carry_ suffices: E2 82 from one piece stays
        // Incomplete until AC arrives and makes it Valid.
        const Utf8Status s = scan_utf8({reinterpret_cast<const char*>(carry_), carry_size_}).status;
        if (s == Utf8Status::Invalid) return valid_ = false;
        if (s == Utf8Status::Valid) carry_size_ = 0;
    }
    if (piece.empty()) return true;
    const Utf8Scan scan = scan_utf8(piece);
    switch (scan.status) {
        case Utf8Status::Valid: return true;
        case Utf8Status::Invalid: return valid_ = false;
        case Utf8Status::Incomplete:
            // The carry is empty here, so the unfinished tail, three bytes at most, may overwrite
            // it.
            carry_size_ = piece.size() - scan.valid_up_to;
            std::memcpy(carry_, piece.data() + scan.valid_up_to, carry_size_);
            return true;
    }
    return true;
}

}  // namespace nembra::core
