#pragma once
// A byte range written as two plain numbers, for tables of expected ranges.

#include <cstdint>

#include "core/src/textobject.hpp"

namespace nembra::core {

inline ByteRange byte_range(std::uint64_t start, std::uint64_t end) { return {ByteOffset{start}, ByteOffset{end}}; }

}  // namespace nembra::core
