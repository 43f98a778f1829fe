#pragma once
// The run of characters that ends at a position of a line, found by reading back from the
// position a growing stretch at a time: as much of the line as the run is long, never the line
// before it.

#include <cstdint>

namespace nembra::core {

class Buffer;

// The start of the run before `end` on its line whose characters all satisfy `keep` (the line's
// start when the run reaches it).
std::uint64_t line_run_start_before(const Buffer& buffer, std::uint64_t end, bool (*keep)(char32_t));

}  // namespace nembra::core
