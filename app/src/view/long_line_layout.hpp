#pragma once
// A soft-wrapped line far longer than a screen (a minified file is one such line) is never laid
// out whole. A pass over it finds where its rows start, laying it out a short stretch at a time,
// and keeps a sparse set of row starts to resume from, per buffer version; the pass goes only as
// far as it was asked (the first screen of a file needs its first rows, not its last), and a
// layout of the line holds the segments of the rows asked for only. Rows come out exactly as a
// layout of the whole line would wrap them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
// The same, or `at_most` when the line has at least that many rows: finds no rows past those.
std::size_t long_line_rows_up_to(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                 std::uint32_t tab_width, std::span<const InlayText> inlays, std::size_t at_most);
// The rows, if they are all found before the thread's processor time reaches `deadline`; the
// rows found are kept for the next call.
std::optional<std::size_t> long_line_row_count_by(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                                  std::uint32_t tab_width, std::span<const InlayText> inlays,
                                                  std::chrono::nanoseconds deadline);
// The row whose source range holds `offset` (the first such row).
std::size_t long_line_row_of(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                             std::uint32_t tab_width, std::span<const InlayText> inlays,
                             core::ByteOffset offset);
// The layout of a long line holding the segments of at least the rows [first_row, first_row +
// rows) (clamped to the line's rows): `held_rows` says which. Its `row_count` is the line's
// rows, or, while they are not all found, the rows found: always more than the rows held.
// Kept layouts are shared, not copied: a key that moves the cursor within the rows shown asks
// for the same layout several times a turn.
std::shared_ptr<const VisualLine> long_line_rows_layout(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                 std::uint32_t tab_width, std::span<const InlayText> inlays,
                                 std::size_t first_row, std::size_t rows);

}  // namespace nembra::app
