/*
 * Tests the tree of windows and the geometry computed from it. The first tests build trees of
 * leaves and splits and check how splitting, removing and lookups treat leaf order, which counts
 * the leaves depth first from 0. The geometry tests then fix an area and check the rectangles,
 * separators and resizes that follow from the split weights and the minimum window sizes. The last
 * test repeats the geometry checks on random trees by painting the rectangles onto a grid of
 * cells. Window ids rise from one make_window to the next, so the tests remember the ids they were
 * given instead of expecting fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/src/layout.hpp"
#include "core/src/layout_geometry.hpp"

namespace nembra::core {
namespace {

// Two leaves built here differ by window id even though they have the same buffer id, so tests can
// tell them apart.
Layout leaf() { return Layout::leaf(make_window(BufferId{1})); }

// Comparing this list checks both which windows are in the tree and in what order they stand.
std::vector<WindowId> leaf_ids(const Layout& l) {
    std::vector<WindowId> ids;
    for (const Window* w : layout_leaves(l)) ids.push_back(w->id);
    return ids;
}

// Meant for a leaf only, as a split has no window of its own.
WindowId id_of(const Layout& l) { return l.window()->id; }

TEST(LayoutTree, WindowIdsAreUniqueAndIncreasing) {
    const Window a = make_window(BufferId{1});
    const Window b = make_window(BufferId{3});
    // Compared with 0 and not with a fixed first id, since other tests in the same process may
    // have made windows before this one.
    EXPECT_GT(a.id.value(), 0u);
    EXPECT_EQ(b.id.value(), a.id.value() + 1);
    EXPECT_EQ(b.buffer_id, BufferId{3});
    EXPECT_EQ(b.viewport_scroll_top, LineIndex{0});
}

TEST(LayoutTree, SplittingPutsTheNewWindowRightAfterTheSplitOne) {
    Layout root = leaf();
    const WindowId a = id_of(root);
    std::optional<Window> slot = make_window(BufferId{1});
    // The id is read now because a successful split moves the window out of the slot and leaves it
    // empty.
    const WindowId n = slot->id;
    // Picks the leaf to split, here leaf 0. It is set again before each later call, so the test
    // does not rely on what a call leaves in it.
    std::size_t counter = 0;
    ASSERT_TRUE(split_at_inner(root, counter, SplitDirection::Vertical, slot));
    EXPECT_FALSE(slot.has_value());
    ASSERT_NE(root.as_split(), nullptr);
    EXPECT_EQ(root.as_split()->direction, SplitDirection::Vertical);
    EXPECT_EQ(root.as_split()->weights, (std::vector<std::uint32_t>{1, 1}));
    EXPECT_EQ(leaf_ids(root), (std::vector<WindowId>{a, n}));

    // Splitting leaf 0 horizontally nests a split inside the old window's place.
    std::optional<Window> slot2 = make_window(BufferId{1});
    const WindowId m = slot2->id;
    counter = 0;
    ASSERT_TRUE(split_at_inner(root, counter, SplitDirection::Horizontal, slot2));
    // Window a gave its place to a split of a and m, so the leaves are now three while the root
    // still has two children.
    EXPECT_EQ(leaf_ids(root), (std::vector<WindowId>{a, m, n}));
    EXPECT_EQ(root.as_split()->children.size(), 2u);
    EXPECT_EQ(root.as_split()->children[0].as_split()->direction, SplitDirection::Horizontal);

    // A leaf index equal to the leaf count changes nothing and keeps the window in the slot.
    std::optional<Window> slot3 = make_window(BufferId{1});
    counter = leaf_count(root);
    EXPECT_FALSE(split_at_inner(root, counter, SplitDirection::Vertical, slot3));
    EXPECT_TRUE(slot3.has_value());
    EXPECT_EQ(leaf_count(root), 3u);
}

TEST(LayoutTree, PathsToLeaves) {
    // The tree has leaves at two depths: leaves 0 and 1 sit in the horizontal split that is the
    // root's child 0, and leaf 2 is the root's child 1.
    Layout inner = Layout::split(SplitDirection::Horizontal, [] {
        std::vector<Layout> v;
        v.push_back(leaf());
        v.push_back(leaf());
        return v;
    }(), {1, 1});
    std::vector<Layout> outer;
    outer.push_back(std::move(inner));
    outer.push_back(leaf());
    const Layout root = Layout::split(SplitDirection::Vertical, std::move(outer), {1, 1});
    // A path lists the child to take at each split from the root down: leaf 2 is child 1 of the
    // root, leaf 1 is child 0 and then child 1.
    EXPECT_EQ(path_to_leaf(root, 2), (std::vector<std::size_t>{1}));
    EXPECT_EQ(path_to_leaf(root, 1), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(path_to_leaf(root, 3), std::nullopt);
    // A lone leaf is reached by an empty path, which is not the same as nullopt, the answer for an
    // index that has no leaf.
    EXPECT_EQ(path_to_leaf(leaf(), 0), std::vector<std::size_t>{});
    EXPECT_EQ(path_to_leaf(leaf(), 1), std::nullopt);
    // The leaf at an index is the one leaf order puts there.
    const std::vector<const Window*> leaves = layout_leaves(root);
    // Pointers are compared, so leaf_at has to return the very window held in the tree, not an
    // equal copy.
    for (std::size_t i = 0; i < leaves.size(); ++i) EXPECT_EQ(leaf_at(root, i), leaves[i]);
    EXPECT_EQ(leaf_at(root, 3), nullptr);
    // Every leaf, nested or not, is found by its id; a window of no leaf is not.
    for (const Window* w : leaves) EXPECT_TRUE(layout_has_window(root, w->id));
    EXPECT_FALSE(layout_has_window(root, make_window(BufferId{1}).id));
}

TEST(LayoutTree, RemovingLeavesCollapsesSingleChildSplits) {
    {
        std::vector<Layout> v;
        v.push_back(leaf());
        v.push_back(leaf());
        // The ids must be read before the vector is moved into the split.
        const WindowId a = id_of(v[0]), b = id_of(v[1]);
        Layout root = Layout::split(SplitDirection::Vertical, std::move(v), {3, 5});
        EXPECT_EQ(remove_leaf(root, 1).id, b);
        // A split left with one child is replaced by that child, so the root itself turns into
        // leaf a, and the weights 3 and 5 go with the split.
        ASSERT_TRUE(root.is_leaf());
        EXPECT_EQ(id_of(root), a);
    }
    {
        std::vector<Layout> in;
        in.push_back(leaf());
        in.push_back(leaf());
        const WindowId a = id_of(in[0]), n = id_of(in[1]);
        std::vector<Layout> out;
        out.push_back(Layout::split(SplitDirection::Horizontal, std::move(in), {1, 1}));
        out.push_back(leaf());
        const WindowId b = id_of(out[1]);
        Layout root = Layout::split(SplitDirection::Vertical, std::move(out), {2, 7});
        // Leaf 1 is n, the second window of the inner split. Only that split collapses: a takes
        // its place as child 0, so the outer weights 2 and 7 still belong to the same positions.
        EXPECT_EQ(remove_leaf(root, 1).id, n);
        EXPECT_EQ(leaf_ids(root), (std::vector<WindowId>{a, b}));
        EXPECT_EQ(root.as_split()->weights, (std::vector<std::uint32_t>{2, 7}));
        EXPECT_TRUE(root.as_split()->children[0].is_leaf());
    }
}

TEST(LayoutTreeDeathTest, RemovingTheOnlyLeafOrOnePastTheEndAborts) {
    Layout single = leaf();
    // The call runs in a child process, so the tree in this one stays as it is and the test can go
    // on. The text is matched against what the child writes to stderr.
    EXPECT_DEATH(remove_leaf(single, 0), "remove_leaf: cannot remove the only leaf in the tree");
    std::vector<Layout> v;
    for (int k = 0; k < 3; ++k) v.push_back(leaf());
    // With three leaves the check for the only leaf cannot fire, so index 3 has to be caught by
    // the range check.
    Layout three = Layout::split(SplitDirection::Vertical, std::move(v), {1, 1, 1});
    EXPECT_DEATH(remove_leaf(three, 3), "remove_leaf: index out of range");
}

TEST(LayoutTree, DirectionNamesOfWorkspaceFiles) {
    for (SplitDirection d : {SplitDirection::Horizontal, SplitDirection::Vertical})
        EXPECT_EQ(parse_split_direction(split_direction_name(d)), d);
    EXPECT_EQ(split_direction_name(SplitDirection::Horizontal), "horizontal");
    // The match is exact in case, so a capital letter is refused.
    EXPECT_EQ(parse_split_direction("Vertical"), std::nullopt);
}

// ---- geometry ----

TEST(LayoutGeometry, ProportionalSizes) {
    struct Case {
        std::uint16_t total;
        std::size_t n;
        std::vector<std::uint32_t> weights;
        std::vector<std::uint16_t> minimums;
        std::vector<std::uint16_t> sizes;
    };
    // 80 over three equal weights is 26 each, and the 2 cells left over go to the first children.
    // Weights 9 and 1 would split 20 into 18 and 2, but the second is raised to its minimum of 6
    // and the first pays for it. A total of 2 for three children leaves the last with 0. All-zero
    // weights, and a weight list of the wrong length, give equal shares.
    const Case cases[] = {
        {80, 3, {1, 1, 1}, {6, 6, 6}, {27, 27, 26}},
        {20, 2, {9, 1}, {6, 6}, {14, 6}},
        {10, 2, {1, 1}, {6, 6}, {5, 5}},  // minimums cannot be met: 1 each
        {2, 3, {1, 1, 1}, {3, 3, 3}, {1, 1, 0}},
        {24, 3, {0, 0, 0}, {}, {8, 8, 8}},
        {24, 2, {5}, {}, {12, 12}},
        {0, 0, {}, {}, {}},
        {7, 3, {1, 2, 4}, {1, 1, 1}, {1, 2, 4}},
        {65535, 2, {1, 1}, {}, {32768, 32767}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proportional_sizes(c.total, c.n, c.weights, c.minimums), c.sizes)
            << c.total << " over " << c.n;
}

// A Vertical split sets its children side by side with a one-column separator between them. An
// area 81 columns wide therefore leaves 80 to share, 40 for each window at equal weights.
Layout two_side_by_side(std::vector<std::uint32_t> weights = {1, 1}) {
    std::vector<Layout> v;
    v.push_back(leaf());
    v.push_back(leaf());
    return Layout::split(SplitDirection::Vertical, std::move(v), std::move(weights));
}

TEST(LayoutGeometry, MinimumsRectanglesAndSeparators) {
    const Layout root = two_side_by_side();
    // Along the split the minimums add up with the separator, 6 + 1 + 6 = 13. Across it both
    // windows use the same rows, so 3 are enough.
    EXPECT_EQ(min_size_along(root, SplitDirection::Vertical), 13);
    EXPECT_EQ(min_size_along(root, SplitDirection::Horizontal), 3);

    const Rect area{0, 0, 81, 24};
    const auto rects = layout_leaf_rects(root, area);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].second, (Rect{0, 0, 40, 24}));
    EXPECT_EQ(rects[1].second, (Rect{41, 0, 40, 24}));
    EXPECT_EQ(layout_separator_rects(root, area), std::vector<Rect>{(Rect{40, 0, 1, 24})});

    const auto hit = separator_at_point(root, area, 40, 5);
    ASSERT_TRUE(hit.has_value());
    // The hit holds the path to the split, empty for the root, then the separator's index within
    // that split, its rectangle and the split's direction.
    EXPECT_EQ(*hit, (SeparatorHit{{}, 0, {40, 0, 1, 24}, SplitDirection::Vertical}));
    // Column 39 is the last one of the left window: a hit must be on the separator itself, with no
    // slack beside it.
    EXPECT_EQ(separator_at_point(root, area, 39, 5), std::nullopt);

    EXPECT_EQ(separator_rect_at_path(root, area, {}, 0, SplitDirection::Vertical),
              (Rect{40, 0, 1, 24}));
    // The direction passed has to be the split's own, and two children have a single separator, so
    // index 1 has no answer either.
    EXPECT_EQ(separator_rect_at_path(root, area, {}, 0, SplitDirection::Horizontal), std::nullopt);
    EXPECT_EQ(separator_rect_at_path(root, area, {}, 1, SplitDirection::Vertical), std::nullopt);
    const std::vector<std::size_t> to_leaf{0};
    // This path ends at a leaf, which has no separators.
    EXPECT_EQ(separator_rect_at_path(root, area, to_leaf, 0, SplitDirection::Vertical),
              std::nullopt);
}

TEST(LayoutGeometry, SeparatorHitsInsideNestedSplits) {
    std::vector<Layout> in;
    in.push_back(leaf());
    in.push_back(leaf());
    std::vector<Layout> out;
    out.push_back(leaf());
    out.push_back(Layout::split(SplitDirection::Horizontal, std::move(in), {1, 1}));
    const Layout root = Layout::split(SplitDirection::Vertical, std::move(out), {1, 1});
    const Rect area{0, 0, 81, 25};
    // right column (41, 0, 40, 25) split into rows 0..11, separator row 12, rows 13..24
    const auto hit = separator_at_point(root, area, 50, 12);
    ASSERT_TRUE(hit.has_value());
    // Path {1} leads to the nested split in the right column, and index 0 counts separators within
    // that split, not over the whole tree.
    EXPECT_EQ(*hit, (SeparatorHit{{1}, 0, {41, 12, 40, 1}, SplitDirection::Horizontal}));
    EXPECT_EQ(layout_separator_rects(root, area),
              (std::vector<Rect>{{40, 0, 1, 25}, {41, 12, 40, 1}}));
}

TEST(LayoutGeometry, ResizingTowardADirection) {
    const Rect area{0, 0, 81, 24};
    {
        Layout root = two_side_by_side();
        EXPECT_TRUE(resize_window_toward(root, area, 0, Direction::Right, 1));
        // The resize stores cell counts as the new weights. They add up to the 80 shared columns,
        // so laying out the same area gives exactly these widths.
        EXPECT_EQ(root.as_split()->weights, (std::vector<std::uint32_t>{41, 39}));
        const auto rects = layout_leaf_rects(root, area);
        EXPECT_EQ(rects[0].second.width, 41);
        EXPECT_EQ(rects[1].second.width, 39);
    }
    {
        Layout root = two_side_by_side();
        // The direction says where the separator moves, not which side of the window it is on.
        // Window 0 has its only separator on the right, and moving that left makes the window
        // narrower.
        EXPECT_TRUE(resize_window_toward(root, area, 0, Direction::Left, 1));
        const auto rects = layout_leaf_rects(root, area);
        EXPECT_EQ(rects[0].second.width, 39);
        EXPECT_EQ(rects[1].second.width, 41);
    }
    {
        // the right window is already at its minimum of 6 columns
        Layout root = two_side_by_side({74, 6});
        EXPECT_EQ(layout_leaf_rects(root, area)[1].second.width, 6);
        // A refused resize returns false and must leave the weights untouched. 74 and 6 are also
        // the exact widths here, as 74 + 1 + 6 = 81.
        EXPECT_FALSE(resize_window_toward(root, area, 0, Direction::Right, 1));
        EXPECT_EQ(root.as_split()->weights, (std::vector<std::uint32_t>{74, 6}));
    }
    {
        Layout single = leaf();
        EXPECT_FALSE(resize_window_toward(single, area, 0, Direction::Right, 1));
        EXPECT_FALSE(resize_window_by(single, area, 0, SplitDirection::Vertical, true, 1));
    }
    {
        // no split of that axis: nothing moves
        Layout root = two_side_by_side();
        EXPECT_FALSE(resize_window_toward(root, area, 0, Direction::Down, 1));
        // An amount of 0 moves nothing, so it reports false like the missing axis above.
        EXPECT_FALSE(resize_window_toward(root, area, 0, Direction::Right, 0));
    }
}

TEST(LayoutGeometry, ResizingByGrowsTheWindowItself) {
    const Rect area{0, 0, 81, 24};
    Layout root = two_side_by_side();
    // The flag says grow or shrink, whichever side the neighbour is on. Window 1 grows from 40 to
    // 43 and leaves 37 to window 0, which the next call shrinks by 2 to 35.
    EXPECT_TRUE(resize_window_by(root, area, 1, SplitDirection::Vertical, true, 3));
    EXPECT_EQ(layout_leaf_rects(root, area)[1].second.width, 43);
    EXPECT_TRUE(resize_window_by(root, area, 0, SplitDirection::Vertical, false, 2));
    EXPECT_EQ(layout_leaf_rects(root, area)[0].second.width, 35);
    EXPECT_FALSE(resize_window_by(root, area, 0, SplitDirection::Horizontal, true, 2));
}

TEST(LayoutGeometry, DraggingASeparator) {
    const Rect area{0, 0, 81, 24};
    Layout root = two_side_by_side();
    // The last argument is a signed number of cells for the separator after the given child, so it
    // moves from column 40 to 50.
    EXPECT_TRUE(resize_split_pair(root, area, {}, 0, 10));
    EXPECT_EQ(separator_rect_at_path(root, area, {}, 0, SplitDirection::Vertical)->x, 50);
    EXPECT_TRUE(resize_split_pair(root, area, {}, 0, -100));  // clamped at the minimum
    EXPECT_EQ(layout_leaf_rects(root, area)[0].second.width, 6);
    // The left window already stands at 6 columns, so nothing moves and the answer is false. The
    // clamped drag before it did move part of the way and so returned true.
    EXPECT_FALSE(resize_split_pair(root, area, {}, 0, -1));
    // Two children have no separator 1, and the path {7} below leads to no child. Both are refused
    // with false.
    EXPECT_FALSE(resize_split_pair(root, area, {}, 1, 5));
    const std::vector<std::size_t> bad{7};
    EXPECT_FALSE(resize_split_pair(root, area, bad, 0, 5));
}

TEST(LayoutGeometry, NeighbourInADirection) {
    // A is the tall window on the left, B and C are stacked on the right. Position is judged by
    // centres: B's centre row is 6, A's is 12 and C's about 18, so Down from B answers A, which is
    // fewer rows away than C.
    const std::vector<Rect> rects{{0, 0, 40, 24}, {41, 0, 40, 12}, {41, 13, 40, 11}};
    EXPECT_EQ(neighbour_window_in_direction(rects, 0, Direction::Right), 1u);
    EXPECT_EQ(neighbour_window_in_direction(rects, 1, Direction::Down), 0u);
    EXPECT_EQ(neighbour_window_in_direction(rects, 2, Direction::Up), 0u);  // A's centre row is nearer
    EXPECT_EQ(neighbour_window_in_direction(rects, 1, Direction::Left), 0u);
    EXPECT_EQ(neighbour_window_in_direction(rects, 0, Direction::Left), std::nullopt);
    // Three rectangles end at index 2, so there is no window to start from.
    EXPECT_EQ(neighbour_window_in_direction(rects, 3, Direction::Left), std::nullopt);
    const std::vector<Rect> one{{0, 0, 80, 24}};
    EXPECT_EQ(neighbour_window_in_direction(one, 0, Direction::Right), std::nullopt);
}

// ---- properties over random trees ----

Layout random_tree(std::mt19937& rng, int depth) {
    // Serves two choices: above depth 0 a node is a leaf one time in three, and a split is
    // horizontal one time in three. At depth 0 the node is a leaf, which ends the recursion.
    std::uniform_int_distribution<int> pick(0, 2);
    if (depth == 0 || pick(rng) == 0) return leaf();
    std::uniform_int_distribution<int> count(2, 3);
    // Weights of 0 are allowed, even for all children of a split, where proportional_sizes falls
    // back to equal shares.
    std::uniform_int_distribution<std::uint32_t> weight(0, 9);
    const int n = count(rng);
    std::vector<Layout> children;
    std::vector<std::uint32_t> weights;
    for (int k = 0; k < n; ++k) {
        children.push_back(random_tree(rng, depth - 1));
        weights.push_back(weight(rng));
    }
    const SplitDirection d =
        pick(rng) == 0 ? SplitDirection::Horizontal : SplitDirection::Vertical;
    return Layout::split(d, std::move(children), std::move(weights));
}

TEST(LayoutGeometry, RandomTreesTileTheAreaAndKeepFeasibleMinimums) {
    // The fixed seed repeats the same engine output in each run, so with the same standard library
    // a failing round comes back under its number.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> side(0, 300);
    for (int round = 0; round < 600; ++round) {
        Layout root = random_tree(rng, 3);
        // The origin moves by up to 6 columns and 4 rows, so a rectangle computed without the
        // area's offset is noticed. Width goes up to 300 and height up to 100, and either may be
        // 0.
        const Rect area{static_cast<std::uint16_t>(side(rng) % 7),
                        static_cast<std::uint16_t>(side(rng) % 5),
                        static_cast<std::uint16_t>(side(rng)),
                        static_cast<std::uint16_t>(side(rng) / 3)};
        const auto leaves = layout_leaf_rects(root, area);
        const auto seps = layout_separator_rects(root, area);
        // Stands before the skip below because every leaf needs a rectangle even where the
        // minimums do not fit.
        ASSERT_EQ(leaves.size(), leaf_count(root));
        // Where the minimums cannot all be met, children get 1 cell and nested separators
        // spill over their siblings; the tiling holds wherever the minimums fit.
        if (area.width < min_size_along(root, SplitDirection::Vertical) ||
            area.height < min_size_along(root, SplitDirection::Horizontal))
            continue;

        // Every cell of the area is covered exactly once by a window or a separator.
        std::vector<int> cover(std::size_t{area.width} * area.height, 0);
        // The bounds are checked before the count, since a cell outside the area would index
        // outside cover. A failed ASSERT returns from this lambda only, not from the test.
        auto paint = [&](Rect r) {
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    ASSERT_TRUE(x >= area.x && x < area.x + area.width && y >= area.y &&
                                y < area.y + area.height)
                        << "round " << round;
                    // The origin is taken off first, as cover starts at the area's own corner:
                    // with origin (6, 4) and width 100, cell (8, 5) is 1 * 100 + 2 = 102.
                    ++cover[std::size_t(y - area.y) * area.width + std::size_t(x - area.x)];
                }
        };
        for (const auto& [w, r] : leaves) paint(r);
        for (Rect r : seps) paint(r);
        for (int c : cover) ASSERT_EQ(c, 1) << "round " << round;

        for (const auto& [w, r] : leaves) {
            EXPECT_GE(r.width, kMinWindowColumns) << "round " << round;
            EXPECT_GE(r.height, kMinWindowRows) << "round " << round;
        }

        // Resizing keeps the tiling and never breaks a feasible minimum.
        std::uniform_int_distribution<std::size_t> which(0, leaves.size() - 1);
        std::uniform_int_distribution<int> dir(0, 3);
        // The result is dropped on purpose: whether the resize moved something or was refused, the
        // checks after it must hold.
        resize_window_toward(root, area, which(rng), static_cast<Direction>(dir(rng)), 5);
        // Without the reset the first painting would still count and every cell would reach 2. The
        // rectangles are computed anew for the same reason, as the old ones describe the layout
        // before the resize.
        std::fill(cover.begin(), cover.end(), 0);
        const auto resized = layout_leaf_rects(root, area);
        for (const auto& [w, r] : resized) paint(r);
        for (Rect r : layout_separator_rects(root, area)) paint(r);
        for (int c : cover) ASSERT_EQ(c, 1) << "round " << round << " after resizing";
        for (const auto& [w, r] : resized) {
            EXPECT_GE(r.width, kMinWindowColumns) << "round " << round << " after resizing";
            EXPECT_GE(r.height, kMinWindowRows) << "round " << round << " after resizing";
        }
    }
}

}  // namespace
}  // namespace nembra::core
