#pragma once
// The kinds a place in a text is counted in, each its own type over one integer so that one is
// never passed for another: a byte offset into the whole text, a 0-based line, and the columns a
// place within a line is counted in — bytes from the line's start, extended grapheme clusters
// (the cursor's, grapheme_column.hpp) and UTF-16 units (a language server's, utf16_column.hpp). Each advances by a count and gives the distance
// between two of its kind; kinds never mix, and a raw integer becomes one only explicitly.

#include <cstdint>

#include "core/src/grapheme_column.hpp"
#include "core/src/strong_typedef.hpp"
#include "core/src/utf16_column.hpp"

namespace nembra::core {

struct ByteOffsetTag;
template <>
inline constexpr bool kCountedKind<ByteOffsetTag> = true;
using ByteOffset = StrongTypedef<ByteOffsetTag, std::uint64_t>;

struct LineIndexTag;
template <>
inline constexpr bool kCountedKind<LineIndexTag> = true;
using LineIndex = StrongTypedef<LineIndexTag, std::uint64_t>;

struct ByteColumnTag;
template <>
inline constexpr bool kCountedKind<ByteColumnTag> = true;
using ByteColumn = StrongTypedef<ByteColumnTag, std::uint64_t>;

}  // namespace nembra::core
