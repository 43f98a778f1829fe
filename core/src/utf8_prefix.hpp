#pragma once
// The start of a text cut after a number of characters, never inside one.

#include <cstddef>
#include <string_view>

namespace nembra::core {

// Bytes of the first `count` decoded units (code points, or ill-formed bytes); all of them when
// the text holds fewer.
std::size_t utf8_prefix_bytes(std::string_view text, std::size_t count);

}  // namespace nembra::core
