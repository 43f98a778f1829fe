#pragma once
// Base64 (RFC 4648, standard alphabet, padded).

#include <optional>
#include <string>
#include <string_view>

namespace nembra::core {

std::string base64_encode(std::string_view bytes);

// The bytes of a strict standard padded Base64 text: a multiple of four characters of the
// standard alphabet, `=` only as the last one or two; none for anything else.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace nembra::core
