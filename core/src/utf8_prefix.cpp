/*
 * Adds up the lengths of decoded units from the front, stopping at the count or the end.
 */
#include "core/src/utf8_prefix.hpp"

#include "core/src/utf8.hpp"

namespace nembra::core {

std::size_t utf8_prefix_bytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) i += decode_utf8(text, i).length;
    return i;
}

}  // namespace nembra::core
