/*
 * Turns the split tree and an area into cell rectangles, finds separators under a point, resizes
 * splits and picks the neighbour of a window. Rectangles come from split_child_rects, which
 * gathers minimums with min_size_along and shares the space through proportional_sizes; the walks
 * for leaves, separators and hits all recurse through it, so they agree on every cell. A resize
 * follows the path to a leaf, chooses a split and a separator, and ends in resize_split_pair,
 * which asks resolve_pair_weights for new weights. Those weights are the only thing changed in the
 * tree. The neighbour search needs no tree and works on a list of rectangles.
 */
#include "core/src/layout_geometry.hpp"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

// A list of zeros counts as unusable, because the callers divide by the sum of the weights.
bool usable_weights(std::span<const std::uint32_t> weights, std::size_t n) {
    return weights.size() == n &&
           std::any_of(weights.begin(), weights.end(), [](std::uint32_t w) { return w != 0; });
}

// A Vertical split sets its children side by side, so its length is a width; a Horizontal one
// stacks them and uses the height.
std::uint16_t length_along(Rect r, SplitDirection d) {
    return d == SplitDirection::Vertical ? r.width : r.height;
}

std::vector<std::uint16_t> child_minimums(const LayoutSplit& split) {
    std::vector<std::uint16_t> mins;
    mins.reserve(split.children.size());
    for (const Layout& c : split.children) mins.push_back(min_size_along(c, split.direction));
    return mins;
}

// The sizes the children have now in `area`, separators not counted, so they add up to what
// proportional_sizes was given to share.
std::vector<std::uint16_t> child_sizes(const LayoutSplit& split, Rect area) {
    std::vector<std::uint16_t> sizes;
    for (Rect r : split_child_rects(area, split.direction, split.children, split.weights).children)
        sizes.push_back(length_along(r, split.direction));
    return sizes;
}

// Appends leaves depth first, so position k in the result is leaf index k. The template serves
// both the const and the mutable tree.
template <class L, class W>
void leaf_rects(L& layout, Rect area, std::vector<std::pair<W*, Rect>>& out) {
    if (auto* w = layout.window()) {
        out.emplace_back(w, area);
        return;
    }
    auto& split = *layout.as_split();
    const SplitRects rects = split_child_rects(area, split.direction, split.children, split.weights);
    for (std::size_t k = 0; k < split.children.size(); ++k)
        leaf_rects(split.children[k], rects.children[k], out);
}

void separator_rects(const Layout& layout, Rect area, std::vector<Rect>& out) {
    const LayoutSplit* split = layout.as_split();
    if (split == nullptr) return;
    const SplitRects rects =
        split_child_rects(area, split->direction, split->children, split->weights);
    out.insert(out.end(), rects.separators.begin(), rects.separators.end());
    for (std::size_t k = 0; k < split->children.size(); ++k)
        separator_rects(split->children[k], rects.children[k], out);
}

// Depth-first search for the separator under the point. `path` holds the child indices down to the
// current split, so the copy put in the hit names the split that owns the separator.
std::optional<SeparatorHit> hit(const Layout& layout, Rect area, std::uint16_t column,
                                std::uint16_t row, std::vector<std::size_t>& path) {
    const LayoutSplit* split = layout.as_split();
    if (split == nullptr) return std::nullopt;
    const SplitRects rects =
        split_child_rects(area, split->direction, split->children, split->weights);
    for (std::size_t s = 0; s < rects.separators.size(); ++s)
        if (rect_contains(rects.separators[s], column, row))
            return SeparatorHit{path, s, rects.separators[s], split->direction};
    for (std::size_t k = 0; k < split->children.size(); ++k) {
        if (!rect_contains(rects.children[k], column, row)) continue;
        path.push_back(k);
        if (auto found = hit(split->children[k], rects.children[k], column, row, path)) return found;
        // Undo the step before trying the next child, or later hits would carry a wrong path.
        path.pop_back();
    }
    return std::nullopt;
}

// The split at `path` and its area, or nothing when the path leads nowhere or to a leaf.
template <class L>
std::optional<std::pair<L*, Rect>> split_at_path(L& layout, Rect area,
                                                 std::span<const std::size_t> path) {
    // An empty path stays at the root, which is then the answer if it is a split.
    L* node = &layout;
    for (std::size_t k : path) {
        auto* split = node->as_split();
        if (split == nullptr || k >= split->children.size()) return std::nullopt;
        // Each step narrows the area to the chosen child. The Rect is copied out before the
        // temporary SplitRects goes away.
        area = split_child_rects(area, split->direction, split->children, split->weights)
                   .children[k];
        node = &split->children[k];
    }
    if (node->as_split() == nullptr) return std::nullopt;
    return std::pair<L*, Rect>{node, area};
}

}  // namespace

// Shares by largest remainder, then lifts children that are below their minimum at the cost of
// those with room. Example: total 10 with weights [1, 1, 1] gives 3, 3, 3, and the one cell left
// goes to the first child: 4, 3, 3.
std::vector<std::uint16_t> proportional_sizes(std::uint16_t total, std::size_t n,
                                              std::span<const std::uint32_t> weights,
                                              std::span<const std::uint16_t> minimums) {
    if (n == 0) return {};
    // Weights of one stand in when the given list is unusable, so all children share equally and
    // `sum` is never zero.
    std::vector<std::uint64_t> w(n, 1);
    if (usable_weights(weights, n)) std::copy(weights.begin(), weights.end(), w.begin());
    const std::uint64_t sum = std::accumulate(w.begin(), w.end(), std::uint64_t{0});

    std::vector<std::uint16_t> sizes(n);
    std::uint64_t used = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // Done in 64 bits, since a 32-bit weight times a 16-bit total overflows 32 bits. The share
        // can't pass `total`, as no weight is larger than the sum.
        const std::uint64_t share = w[k] * total / sum;
        platform::invariant(share <= 0xFFFF,
                            "a proportional pane size cannot exceed the available area");
        sizes[k] = static_cast<std::uint16_t>(share);
        used += share;
    }
    std::uint64_t leftover = total > used ? total - used : 0;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Largest remainder first; the stable sort leaves equal remainders in child order, so the same
    // input gives the same sizes each time.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return w[a] * total % sum > w[b] * total % sum;
    });
    // Rounding down loses less than one cell per child, so one pass hands out everything left
    // over.
    for (std::size_t k = 0; k < n && leftover > 0; ++k, --leftover)
        sizes[order[k]] = sat_add_u16(sizes[order[k]], 1);

    // The floor is one cell each when there are enough cells for that, otherwise none. The given
    // minimums replace it only if they fit together: minimums [6, 6] with total 10 are dropped and
    // the floor of one stays.
    std::vector<std::uint16_t> mins(n, total >= n ? 1 : 0);
    if (minimums.size() == n) {
        const std::uint64_t min_sum =
            std::accumulate(minimums.begin(), minimums.end(), std::uint64_t{0});
        if (min_sum <= total) std::copy(minimums.begin(), minimums.end(), mins.begin());
    }
    for (std::size_t j = 0; j < n; ++j) {
        // Takes cells from the child with the most room above its own minimum, the first one on a
        // tie, until child j has enough. Donors give only their slack, so none falls below its
        // minimum, and the sum stays the same. Example: total 20, weights [1, 9], minimums [6, 6]:
        // sizes 2 and 18 become 6 and 14.
        while (sizes[j] < mins[j]) {
            std::optional<std::size_t> donor;
            std::uint16_t best = 0;
            for (std::size_t d = 0; d < n; ++d) {
                if (d == j || sizes[d] <= mins[d]) continue;
                const std::uint16_t slack = static_cast<std::uint16_t>(sizes[d] - mins[d]);
                if (slack > best) {
                    best = slack;
                    donor = d;
                }
            }
            if (!donor) break;
            const std::uint16_t moved =
                std::min<std::uint16_t>(best, static_cast<std::uint16_t>(mins[j] - sizes[j]));
            sizes[*donor] = static_cast<std::uint16_t>(sizes[*donor] - moved);
            sizes[j] = static_cast<std::uint16_t>(sizes[j] + moved);
        }
    }
    return sizes;
}

// Along a split's own direction the children's minimums add up, plus one cell for each separator;
// across it the largest child decides. Two leaves in a Vertical split need 6 + 1 + 6 = 13 columns
// but only 3 rows. The sums stop at 65535 instead of wrapping.
std::uint16_t min_size_along(const Layout& node, SplitDirection axis) {
    const LayoutSplit* split = node.as_split();
    if (split == nullptr) return axis == SplitDirection::Horizontal ? kMinWindowRows
                                                                    : kMinWindowColumns;
    if (split->direction == axis) {
        std::uint16_t total = static_cast<std::uint16_t>(
            split->children.empty() ? 0 : std::min<std::size_t>(split->children.size() - 1, 0xFFFF));
        for (const Layout& c : split->children) total = sat_add_u16(total, min_size_along(c, axis));
        return total;
    }
    std::uint16_t widest = 0;
    for (const Layout& c : split->children) widest = std::max(widest, min_size_along(c, axis));
    return widest;
}

// Lays the children out in order with a one-cell separator between neighbours. Example: width 81
// at x 0 with weights [1, 1] leaves 80 cells to share: children at 0 and 41, each 40 wide,
// separator at 40. A single child takes the whole area and has no separator.
SplitRects split_child_rects(Rect area, SplitDirection direction,
                             std::span<const Layout> children,
                             std::span<const std::uint32_t> weights) {
    SplitRects out;
    if (children.empty()) return out;
    if (children.size() == 1) {
        out.children.push_back(area);
        return out;
    }
    const std::size_t n = std::min<std::size_t>(children.size(), 0xFFFF);
    std::vector<std::uint16_t> mins;
    mins.reserve(n);
    for (std::size_t k = 0; k < n; ++k) mins.push_back(min_size_along(children[k], direction));
    // Separators are paid for first. The subtraction stops at zero, so an area too short for them
    // gives children of size zero.
    const std::uint16_t available =
        sat_sub_u16(length_along(area, direction), static_cast<std::uint16_t>(n - 1));
    const std::vector<std::uint16_t> sizes = proportional_sizes(available, n, weights, mins);
    std::uint16_t pos = direction == SplitDirection::Vertical ? area.x : area.y;
    for (std::size_t k = 0; k < n; ++k) {
        if (direction == SplitDirection::Vertical) {
            out.children.push_back({pos, area.y, sizes[k], area.height});
            pos = sat_add_u16(pos, sizes[k]);
            if (k + 1 < n) out.separators.push_back({pos, area.y, 1, area.height});
        } else {
            out.children.push_back({area.x, pos, area.width, sizes[k]});
            pos = sat_add_u16(pos, sizes[k]);
            if (k + 1 < n) out.separators.push_back({area.x, pos, area.width, 1});
        }
        // Steps over the separator cell.
        pos = sat_add_u16(pos, 1);
    }
    return out;
}

// The pointers lead into the tree itself and hold only until its nodes are moved or removed.
std::vector<std::pair<Window*, Rect>> layout_leaf_rects(Layout& layout, Rect area) {
    std::vector<std::pair<Window*, Rect>> out;
    leaf_rects(layout, area, out);
    return out;
}

std::vector<std::pair<const Window*, Rect>> layout_leaf_rects(const Layout& layout, Rect area) {
    std::vector<std::pair<const Window*, Rect>> out;
    leaf_rects(layout, area, out);
    return out;
}

std::vector<Rect> layout_separator_rects(const Layout& layout, Rect area) {
    std::vector<Rect> out;
    separator_rects(layout, area, out);
    return out;
}

std::optional<SeparatorHit> separator_at_point(const Layout& layout, Rect area,
                                               std::uint16_t column, std::uint16_t row) {
    std::vector<std::size_t> path;
    return hit(layout, area, column, row, path);
}

// Finds the split again in the tree as it is now, and gives nothing when the path, the direction
// or the index doesn't fit it.
std::optional<Rect> separator_rect_at_path(const Layout& layout, Rect area,
                                           std::span<const std::size_t> path,
                                           std::size_t separator_index,
                                           SplitDirection expected_direction) {
    const auto found = split_at_path(layout, area, path);
    if (!found) return std::nullopt;
    const LayoutSplit& split = *found->first->as_split();
    if (split.direction != expected_direction) return std::nullopt;
    const SplitRects rects =
        split_child_rects(found->second, split.direction, split.children, split.weights);
    if (separator_index >= rects.separators.size()) return std::nullopt;
    return rects.separators[separator_index];
}

// Moves cells between children i and i + 1 by choosing new weights for the split. False means the
// tree is untouched: a bad path or index, no delta, no room to move, or weights that would give
// the same size.
bool resize_split_pair(Layout& layout, Rect area, std::span<const std::size_t> path,
                       std::size_t i, std::int32_t delta) {
    const auto found = split_at_path(layout, area, path);
    if (!found) return false;
    LayoutSplit& split = *found->first->as_split();
    const std::size_t n = split.children.size();
    if (i + 1 >= n || delta == 0) return false;
    const std::vector<std::uint16_t> sizes = child_sizes(split, found->second);
    const std::vector<std::uint16_t> mins = child_minimums(split);
    const std::uint16_t pair = sat_add_u16(sizes[i], sizes[i + 1]);
    // Without room for both minimums, `low` would pass `high`, and std::clamp requires low <=
    // high.
    if (pair < sat_add_u16(mins[i], mins[i + 1])) return false;
    const std::int64_t wanted = static_cast<std::int64_t>(sizes[i]) + delta;
    const std::int64_t low = mins[i];
    const std::int64_t high = pair - mins[i + 1];
    // Example: sizes 40 and 40, minimums 6 and 6, delta 50: wanted is 90, high is 80 - 6 = 74, so
    // the target is 74.
    const auto target = static_cast<std::uint16_t>(std::clamp(wanted, low, high));
    if (target == sizes[i]) return false;
    // The total is the children's cells without separators, the same amount split_child_rects
    // shares out, so the trial sizes below match the later layout.
    std::uint32_t sum = 0;
    for (std::uint16_t s : sizes) sum += s;
    const auto total = static_cast<std::uint16_t>(std::min<std::uint32_t>(sum, 0xFFFF));
    std::vector<std::uint32_t> weights =
        resolve_pair_weights(split.weights, sizes, mins, total, i, target);
    // Rounding and minimums can swallow the change; the old weights are then kept.
    if (proportional_sizes(total, n, weights, mins)[i] == sizes[i]) return false;
    split.weights = std::move(weights);
    return true;
}

// Rescales the weights to add up to `total`, so one unit is worth about one cell, then tries every
// way to divide the pair's combined weight between children i and i + 1. The other children keep
// their rescaled weights.
std::vector<std::uint32_t> resolve_pair_weights(std::span<const std::uint32_t> weights,
                                                std::span<const std::uint16_t> sizes,
                                                std::span<const std::uint16_t> minimums,
                                                std::uint16_t total, std::size_t i,
                                                std::uint16_t target) {
    const std::size_t n = sizes.size();
    std::vector<std::uint64_t> base(n);
    // With no usable weights, the present sizes serve as the starting point.
    if (usable_weights(weights, n))
        std::copy(weights.begin(), weights.end(), base.begin());
    else
        std::copy(sizes.begin(), sizes.end(), base.begin());
    const std::vector<std::uint32_t> as_sizes(sizes.begin(), sizes.end());
    const std::uint64_t base_sum = std::accumulate(base.begin(), base.end(), std::uint64_t{0});
    if (i + 1 >= n || base_sum == 0) return as_sizes;

    const std::uint64_t t = std::max<std::uint64_t>(total, 1);
    std::vector<std::uint32_t> normalized(n);
    std::uint64_t used = 0;
    // Largest-remainder rounding again, here for weights. Example: weights [1, 2] with total 10
    // give 3 and 6, and the unit left over goes to the second, whose remainder is larger: [3, 7].
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint64_t v = base[k] * t / base_sum;
        platform::invariant(v <= 0xFFFFFFFFu, "normalized split weight fits u32");
        normalized[k] = static_cast<std::uint32_t>(v);
        used += v;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return base[a] * t % base_sum > base[b] * t % base_sum;
    });
    for (std::size_t k = 0; used < t && k < n; ++k, ++used) ++normalized[order[k]];

    const std::uint64_t p64 = std::uint64_t{normalized[i]} + normalized[i + 1];
    const auto p = static_cast<std::uint32_t>(std::min<std::uint64_t>(p64, 0xFFFFFFFFu));
    // Both weights were rounded down to zero, so there is nothing to divide; the sizes themselves
    // become the weights.
    if (p == 0) return as_sizes;

    std::optional<std::vector<std::uint32_t>> best;
    std::int64_t best_miss = 0;
    std::int64_t best_shift = 0;
    std::vector<std::uint32_t> candidate = normalized;
    for (std::uint64_t k = 0; k <= p; ++k) {
        candidate[i] = static_cast<std::uint32_t>(k);
        candidate[i + 1] = static_cast<std::uint32_t>(p - k);
        // Each candidate goes through the real sharing, so rounding and minimums count in the
        // comparison.
        const std::uint16_t s = proportional_sizes(total, n, candidate, minimums)[i];
        const std::int64_t miss = std::llabs(static_cast<std::int64_t>(target) - s);
        const std::int64_t shift =
            std::llabs(static_cast<std::int64_t>(normalized[i]) - static_cast<std::int64_t>(k));
        // The closest size wins, and among equals the weight nearest the present one. Example:
        // weights [40, 40], total 80, minimums [6, 6], target 74: every k from 74 to 80 yields 74,
        // and 74 wins with the smallest shift.
        if (!best || miss < best_miss || (miss == best_miss && shift < best_shift)) {
            best = candidate;
            best_miss = miss;
            best_shift = shift;
        }
    }
    platform::invariant(best.has_value(),
                        "the pair weight range always contains at least one candidate");
    return *best;
}

// Only the nearest enclosing split along `axis` is tried, and its result is final even when
// nothing moved; resize_window_toward goes on to outer splits instead.
bool resize_window_by(Layout& layout, Rect area, std::size_t leaf_index, SplitDirection axis,
                      bool grow, std::uint16_t amount) {
    if (amount == 0) return false;
    const auto path = path_to_leaf(layout, leaf_index);
    if (!path || path->empty()) return false;
    // Goes from the leaf's parent up to the root: the first `depth` steps of the path lead to a
    // split, and entry `depth` is the child of it that holds the leaf.
    for (std::size_t depth = path->size(); depth-- > 0;) {
        const Layout* node = &layout;
        for (std::size_t k = 0; k < depth; ++k) node = &node->as_split()->children[(*path)[k]];
        const LayoutSplit& split = *node->as_split();
        if (split.direction != axis || split.children.size() < 2) continue;
        const std::size_t l = (*path)[depth];
        const std::int32_t amt = amount;
        const std::span<const std::size_t> to_split(path->data(), depth);
        // The last child has no separator after it, so the one before it moves, and growing means
        // moving it backward.
        if (l + 1 == split.children.size())
            return resize_split_pair(layout, area, to_split, l - 1, grow ? -amt : amt);
        return resize_split_pair(layout, area, to_split, l, grow ? amt : -amt);
    }
    return false;
}

// Moves a separator in the given direction, whether that grows or shrinks the window. If the
// nearest split along the axis can't move, the next one further out is tried.
bool resize_window_toward(Layout& layout, Rect area, std::size_t leaf_index, Direction direction,
                          std::uint16_t amount) {
    if (amount == 0) return false;
    const auto path = path_to_leaf(layout, leaf_index);
    if (!path || path->empty()) return false;
    const SplitDirection axis = direction == Direction::Left || direction == Direction::Right
                                    ? SplitDirection::Vertical
                                    : SplitDirection::Horizontal;
    const bool backward = direction == Direction::Left || direction == Direction::Up;
    const std::int32_t amt = amount;
    for (std::size_t depth = path->size(); depth-- > 0;) {
        const Layout* node = &layout;
        for (std::size_t k = 0; k < depth; ++k) node = &node->as_split()->children[(*path)[k]];
        const LayoutSplit& split = *node->as_split();
        if (split.direction != axis || split.children.size() < 2) continue;
        const std::size_t m = (*path)[depth];
        std::size_t pair = 0;
        // Prefers the separator on the side of the direction, or the other one at the edge of the
        // split. With three children, Left on the middle one moves separator 0 and Right moves
        // separator 1; Left on the first child also moves separator 0, which shrinks that child.
        if (backward)
            pair = m == 0 ? 0 : m - 1;
        else
            pair = m + 1 == split.children.size() ? m - 1 : m;
        const std::span<const std::size_t> to_split(path->data(), depth);
        if (resize_split_pair(layout, area, to_split, pair, backward ? -amt : amt)) return true;
    }
    return false;
}

// Compares centres only: the nearest along the direction wins, then the nearest across it, then
// the lowest index. Example: from centre (20, 12) going Right, centres (60, 5) and (60, 18) are
// both 40 away; the second wins, being 6 rows off instead of 7.
std::optional<std::size_t> neighbour_window_in_direction(std::span<const Rect> rects,
                                                         std::size_t current,
                                                         Direction direction) {
    if (current >= rects.size()) return std::nullopt;
    // Signed 64-bit values let the differences below go negative.
    const auto centre = [](Rect r) {
        return std::pair<std::int64_t, std::int64_t>{r.x + r.width / 2, r.y + r.height / 2};
    };
    const auto [cx, cy] = centre(rects[current]);
    std::optional<std::size_t> best;
    std::int64_t best_primary = 0;
    std::int64_t best_cross = 0;
    for (std::size_t k = 0; k < rects.size(); ++k) {
        if (k == current) continue;
        const auto [x, y] = centre(rects[k]);
        std::int64_t primary = 0;
        std::int64_t cross = 0;
        switch (direction) {
            case Direction::Left: primary = cx - x; cross = std::llabs(y - cy); break;
            case Direction::Right: primary = x - cx; cross = std::llabs(y - cy); break;
            case Direction::Up: primary = cy - y; cross = std::llabs(x - cx); break;
            case Direction::Down: primary = y - cy; cross = std::llabs(x - cx); break;
        }
        // A window whose centre is level with the current one or behind it is no candidate, so the
        // result can be empty.
        if (primary <= 0) continue;
        if (!best || primary < best_primary || (primary == best_primary && cross < best_cross)) {
            best = k;
            best_primary = primary;
            best_cross = cross;
        }
    }
    return best;
}

}  // namespace nembra::core
