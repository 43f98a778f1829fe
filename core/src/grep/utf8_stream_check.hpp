#pragma once
// UTF-8 validation of a stream read in pieces: a sequence cut at the end of one piece is
// checked together with the start of the next, so a file is judged as a whole without being
// held whole.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nembra::core {

class Utf8StreamCheck {
public:
    // False once any invalid sequence has been seen (later pieces are then not looked at).
    bool feed(std::string_view piece);
    // At the end of the stream: false when it was invalid or ends inside a sequence.
    bool finish() const { return valid_ && carry_size_ == 0; }

private:
    bool valid_ = true;
    std::uint8_t carry_[4] = {};
    std::size_t carry_size_ = 0;
};

}  // namespace nembra::core
