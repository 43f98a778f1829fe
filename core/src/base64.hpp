#pragma once
// Base64 (RFC 4648, standard alphabet, padded) through OpenSSL's encoder.

#include <string>
#include <string_view>

namespace nembra::core {

std::string base64_encode(std::string_view bytes);

}  // namespace nembra::core
