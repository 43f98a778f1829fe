#pragma once
// The split tree turned into screen rectangles for an area, and the resizing of its splits.
// Nothing geometric is stored except the weights: rectangles are recomputed on demand.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/src/layout.hpp"
#include "core/src/rect.hpp"

namespace nembra::core {

inline constexpr std::uint16_t kMinWindowRows = 3;
inline constexpr std::uint16_t kMinWindowColumns = 6;

struct SeparatorHit {
    std::vector<std::size_t> path;  // child indices from the root to the owning split
    std::size_t index = 0;          // which separator of that split
    Rect rect;
    SplitDirection direction = SplitDirection::Vertical;
    friend bool operator==(const SeparatorHit&, const SeparatorHit&) = default;
};

struct SplitRects {
    std::vector<Rect> children;
    std::vector<Rect> separators;
};

// n sizes adding up to `total`, shared by weight and lifted to the minimums where possible.
std::vector<std::uint16_t> proportional_sizes(std::uint16_t total, std::size_t n,
                                              std::span<const std::uint32_t> weights,
                                              std::span<const std::uint16_t> minimums);

// A node's minimum size along an axis (heights for Horizontal, widths for Vertical).
std::uint16_t min_size_along(const Layout& node, SplitDirection axis);

SplitRects split_child_rects(Rect area, SplitDirection direction,
                             std::span<const Layout> children,
                             std::span<const std::uint32_t> weights);

std::vector<std::pair<Window*, Rect>> layout_leaf_rects(Layout& layout, Rect area);
std::vector<std::pair<const Window*, Rect>> layout_leaf_rects(const Layout& layout, Rect area);
// Every separator: a split's own first, then those inside its children, child by child.
std::vector<Rect> layout_separator_rects(const Layout& layout, Rect area);

std::optional<SeparatorHit> separator_at_point(const Layout& layout, Rect area,
                                               std::uint16_t column, std::uint16_t row);
std::optional<Rect> separator_rect_at_path(const Layout& layout, Rect area,
                                           std::span<const std::size_t> path,
                                           std::size_t separator_index,
                                           SplitDirection expected_direction);

// Moves separator i of the split at `path` by `delta` cells; whether the layout changed.
bool resize_split_pair(Layout& layout, Rect area, std::span<const std::size_t> path,
                       std::size_t i, std::int32_t delta);

// New weights for a split under which child i comes out as close to `target` as possible.
std::vector<std::uint32_t> resolve_pair_weights(std::span<const std::uint32_t> weights,
                                                std::span<const std::uint16_t> sizes,
                                                std::span<const std::uint16_t> minimums,
                                                std::uint16_t total, std::size_t i,
                                                std::uint16_t target);

bool resize_window_by(Layout& layout, Rect area, std::size_t leaf_index, SplitDirection axis,
                      bool grow, std::uint16_t amount);
bool resize_window_toward(Layout& layout, Rect area, std::size_t leaf_index, Direction direction,
                          std::uint16_t amount);

std::optional<std::size_t> neighbour_window_in_direction(std::span<const Rect> rects,
                                                         std::size_t current,
                                                         Direction direction);

}  // namespace nembra::core
