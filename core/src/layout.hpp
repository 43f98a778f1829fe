#pragma once
// The split tree of windows: every window of the editor is a leaf; inner nodes share their area
// among their children by weights (geometry in layout_geometry.hpp). A window is named by its
// leaf index: its position in depth-first leaf order, children in list order.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/src/direction.hpp"
#include "core/src/window.hpp"

namespace nembra::core {

struct Layout;

// Invariants kept by the tree operations: at least two children, one weight per child.
// Geometry still copes with other weight lists by sharing equally.
struct LayoutSplit {
    SplitDirection direction = SplitDirection::Vertical;
    std::vector<Layout> children;
    std::vector<std::uint32_t> weights;
};

struct Layout {
    std::variant<Window, LayoutSplit> node;

    static Layout leaf(Window w) { return Layout{std::move(w)}; }
    static Layout split(SplitDirection direction, std::vector<Layout> children,
                        std::vector<std::uint32_t> weights) {
        return Layout{LayoutSplit{direction, std::move(children), std::move(weights)}};
    }

    bool is_leaf() const { return std::holds_alternative<Window>(node); }
    Window* window() { return std::get_if<Window>(&node); }
    const Window* window() const { return std::get_if<Window>(&node); }
    LayoutSplit* as_split() { return std::get_if<LayoutSplit>(&node); }
    const LayoutSplit* as_split() const { return std::get_if<LayoutSplit>(&node); }
};

// How workspace files write a split's direction: "horizontal" or "vertical".
std::string_view split_direction_name(SplitDirection direction);
std::optional<SplitDirection> parse_split_direction(std::string_view name);

std::size_t leaf_count(const Layout& layout);

// The leaf at `index` in leaf order (null past the last), found without collecting the
// leaves: the focused window is looked up many times a turn.
Window* leaf_at(Layout& layout, std::size_t index);
const Window* leaf_at(const Layout& layout, std::size_t index);
// Whether the window is a leaf of the tree, found without collecting the leaves: the tables
// kept by window id are pruned of closed windows every turn.
bool layout_has_window(const Layout& layout, WindowId id);
// Every window in leaf order.
std::vector<Window*> layout_leaves(Layout& layout);
std::vector<const Window*> layout_leaves(const Layout& layout);
// The same, each handed to `visit` without collecting them: for the looks taken every turn.
template <class Tree, class Visit>
    requires std::same_as<std::remove_const_t<Tree>, Layout>
void for_each_window(Tree& layout, Visit&& visit) {
    if (auto* window = layout.window()) {
        visit(*window);
        return;
    }
    for (auto& child : layout.as_split()->children) for_each_window(child, visit);
}

// The child indices from the root to a leaf; empty for a root leaf; nothing past the last leaf.
std::optional<std::vector<std::size_t>> path_to_leaf(const Layout& layout, std::size_t leaf_index);

// Splits the leaf whose index `counter` holds (counted down while leaves are passed) into a
// two-child split of `direction` with weights [1, 1]: the old window, then the window taken from
// `slot`, which becomes the next leaf. False, with tree and slot unchanged, past the last leaf.
bool split_at_inner(Layout& layout, std::size_t& counter, SplitDirection direction,
                    std::optional<Window>& slot);

// Removes a leaf and returns its window; a split left with one child is replaced by it.
// Removing the only leaf or a leaf past the end is a broken invariant.
Window remove_leaf(Layout& layout, std::size_t leaf_index);

}  // namespace nembra::core
