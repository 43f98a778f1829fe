/*
 * Searches and reshapes a tree whose nodes are either a leaf with one window or a split with
 * weighted children. Leaf indexes count from 0, depth first, with children in stored order, and
 * the leaf lists come out in the same order. Splitting a leaf puts a two-child split in its place,
 * and removing one folds a split left with a single child into that child. Both edits move windows
 * between nodes, so earlier pointers and indexes must be looked up again.
 */
#include "core/src/layout.hpp"

#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

template <class L, class W>
void collect_leaves(L& layout, std::vector<W*>& out) {
    if (auto* w = layout.window()) {
        out.push_back(w);
        return;
    }
    for (auto& child : layout.as_split()->children) collect_leaves(child, out);
}

// The leaf `n` leaves after the first, counting `n` down; null when there are fewer.
template <class W, class L>
W* nth_leaf(L& layout, std::size_t& n) {
    // The count is shared by reference across the whole recursion and each leaf passed uses up
    // one. With n = 2 and leaves A, B, C, A lowers it to 1, B to 0, and C matches.
    if (auto* w = layout.window()) return n-- == 0 ? w : nullptr;
    for (auto& child : layout.as_split()->children)
        if (W* w = nth_leaf<W>(child, n)) return w;
    return nullptr;
}

}  // namespace

Window* leaf_at(Layout& layout, std::size_t index) { return nth_leaf<Window>(layout, index); }
const Window* leaf_at(const Layout& layout, std::size_t index) { return nth_leaf<const Window>(layout, index); }

bool layout_has_window(const Layout& layout, WindowId id) {
    if (const Window* w = layout.window()) return w->id == id;
    for (const Layout& child : layout.as_split()->children)
        if (layout_has_window(child, id)) return true;
    return false;
}

std::string_view split_direction_name(SplitDirection direction) {
    return direction == SplitDirection::Horizontal ? "horizontal" : "vertical";
}

std::optional<SplitDirection> parse_split_direction(std::string_view name) {
    if (name == "horizontal") return SplitDirection::Horizontal;
    if (name == "vertical") return SplitDirection::Vertical;
    return std::nullopt;
}

std::size_t leaf_count(const Layout& layout) {
    const LayoutSplit* split = layout.as_split();
    if (split == nullptr) return 1;
    std::size_t n = 0;
    for (const Layout& child : split->children) n += leaf_count(child);
    return n;
}

std::vector<Window*> layout_leaves(Layout& layout) {
    std::vector<Window*> out;
    collect_leaves(layout, out);
    return out;
}

std::vector<const Window*> layout_leaves(const Layout& layout) {
    std::vector<const Window*> out;
    collect_leaves(layout, out);
    return out;
}

// Gives the child position to take at each level. For a root holding a leaf and then a split of
// two leaves, index 2 passes the first child and becomes 1, enters child 1, passes one leaf there
// and ends with the path 1, 1.
std::optional<std::vector<std::size_t>> path_to_leaf(const Layout& layout, std::size_t leaf_index) {
    std::vector<std::size_t> path;
    const Layout* node = &layout;
    while (const LayoutSplit* split = node->as_split()) {
        bool found = false;
        for (std::size_t k = 0; k < split->children.size(); ++k) {
            const std::size_t n = leaf_count(split->children[k]);
            if (leaf_index < n) {
                path.push_back(k);
                node = &split->children[k];
                found = true;
                break;
            }
            leaf_index -= n;
        }
        if (!found) return std::nullopt;
    }
    // Matters when the root is itself a leaf: the loop never runs, only index 0 fits, and the
    // empty path stands for the root.
    if (leaf_index != 0) return std::nullopt;
    return path;
}

// The counter is lowered at each leaf passed over, across all levels, and the leaf reached at 0 is
// split. The slot must hold the new window by then. If the index is too large, the result is false
// and both tree and slot are untouched, but the counter has changed.
bool split_at_inner(Layout& layout, std::size_t& counter, SplitDirection direction,
                    std::optional<Window>& slot) {
    if (LayoutSplit* split = layout.as_split()) {
        for (Layout& child : split->children)
            if (split_at_inner(child, counter, direction, slot)) return true;
        return false;
    }
    if (counter != 0) {
        --counter;
        return false;
    }
    platform::invariant(slot.has_value(), "split_at_inner visits at most one leaf");
    Window* old = layout.window();
    platform::invariant(old != nullptr, "matched Layout::Leaf above");
    std::vector<Layout> children;
    // The existing window is moved out before layout is overwritten, since old points into it. It
    // stays first, so the new window gets the next leaf index, with equal weight.
    children.push_back(Layout::leaf(std::move(*old)));
    children.push_back(Layout::leaf(std::move(*slot)));
    slot.reset();
    layout = Layout::split(direction, std::move(children), {1, 1});
    return true;
}

Window remove_leaf(Layout& layout, std::size_t leaf_index) {
    platform::invariant(!layout.is_leaf(), "remove_leaf: cannot remove the only leaf in the tree");
    Layout* node = &layout;
    for (;;) {
        LayoutSplit& split = *node->as_split();
        std::size_t k = 0;
        for (; k < split.children.size(); ++k) {
            const std::size_t n = leaf_count(split.children[k]);
            if (leaf_index < n) break;
            leaf_index -= n;
        }
        platform::invariant(k < split.children.size(), "remove_leaf: index out of range");
        Layout& child = split.children[k];
        // A child with one leaf is taken to be that leaf, so a split wrapping a single leaf would
        // trip the check below. Folding single-child splits further down keeps that shape from
        // arising here.
        if (leaf_count(child) != 1) {
            node = &child;
            continue;
        }
        Window* w = child.window();
        platform::invariant(w != nullptr, "leaf_count() == 1 implies a Leaf");
        // Taken out before the erase, which destroys the child and shifts its later siblings.
        Window removed = std::move(*w);
        split.children.erase(split.children.begin() + static_cast<std::ptrdiff_t>(k));
        if (split.weights.size() > k)
            split.weights.erase(split.weights.begin() + static_cast<std::ptrdiff_t>(k));
        if (split.children.size() == 1) {
            // The survivor goes through a local because assigning to the node destroys the split
            // that holds it. It takes over the node's place, so the parent's weights still line
            // up.
            Layout only = std::move(split.children.front());
            *node = std::move(only);
        }
        return removed;
    }
}

}  // namespace nembra::core
