#pragma once
// A soft-wrapped line far longer than a screen (a minified file is one such line) is never laid
// out whole. One pass over it finds where each of its rows starts, laying it out a short stretch
// at a time, and keeps the rows and a sparse set of row starts to resume from, per buffer
// version; a layout of the line then holds the segments of the rows asked for only. Rows come
// out exactly as a layout of the whole line would wrap them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// Lines up to this many bytes are laid out whole.
inline constexpr std::uint64_t kLongLineBytes = 64 * 1024;
inline bool is_long_line(LineRange line) { return line.end - line.start > kLongLineBytes; }

// The rows of a long line soft-wrapped at `width`; `inlays` may hold other lines' inlays.
std::size_t long_line_row_count(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                std::uint32_t tab_width, std::span<const InlayText> inlays);
// The row whose source range holds `offset` (the first such row).
std::size_t long_line_row_of(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                             std::uint32_t tab_width, std::span<const InlayText> inlays,
                             std::uint64_t offset);
// The layout of a long line with every row's range and count, holding the segments of at least
// the rows [first_row, first_row + rows) (clamped to the line's rows): `held_rows` says which.
VisualLine long_line_rows_layout(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                 std::uint32_t tab_width, std::span<const InlayText> inlays,
                                 std::size_t first_row, std::size_t rows);

}  // namespace nembra::app
