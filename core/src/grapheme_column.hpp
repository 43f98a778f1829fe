#pragma once
// A column counted in extended grapheme clusters from the line start: the cursor's column, the
// one vertical moves keep. Distinct from display and UTF-16 columns.

#include <cstdint>

#include "core/src/strong_typedef.hpp"

namespace nembra::core {

struct GraphemeColumnTag;
template <>
inline constexpr bool kCountedKind<GraphemeColumnTag> = true;
using GraphemeColumn = StrongTypedef<GraphemeColumnTag, std::uint64_t>;

}  // namespace nembra::core
