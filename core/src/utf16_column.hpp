#pragma once
// A column counted in UTF-16 code units from the line start, as language servers count
// positions. Distinct from a grapheme column (the cursor's) and a display column (the screen's),
// so a position from a server is converted through the buffer, never used as either.

#include <cstdint>

#include "core/src/strong_typedef.hpp"

namespace nembra::core {

struct Utf16ColumnTag;
template <>
inline constexpr bool kCountedKind<Utf16ColumnTag> = true;
using Utf16Column = StrongTypedef<Utf16ColumnTag, std::uint32_t>;

}  // namespace nembra::core
