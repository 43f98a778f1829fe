/*
 * Checks the outline popup by driving a view through keys and clicks and comparing the outcome
 * each call returns. Every view is built from one fixed tree of seven items, opened by open_at
 * either with a scope path or with a cursor offset alone. Keys and clicks change the view in
 * place, so the steps inside a test depend on the ones before them. Rows are computed afresh from
 * the view's scope, collapsed set and filter, and view.selected is an index into that list.
 * Expected Preview and Accept values are byte offsets, each one past the start of the item they
 * name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/src/outline/outline_view.hpp"

namespace nembra::app {
namespace {

using core::OutlineItem;
using core::OutlinePath;
using tui::KeyCode;
using tui::KeyEvent;
namespace r = outline_result;

// The selection offset is put one byte after the start so that a result shows which of the two the
// view reports: Circle starts at 100, and a preview of it must say 101.
OutlineItem item(std::string name, std::uint64_t start, std::uint64_t end, std::vector<OutlineItem> children = {}) {
    OutlineItem i;
    i.name = std::move(name);
    i.start = start;
    i.end = end;
    i.selection = start + 1;
    i.children = std::move(children);
    i.kind = children.empty() ? core::SymbolKind::Function : core::SymbolKind::Class;
    return i;
}

// class Shape { area, perimeter }, class Circle { radius { inner } }, free
std::vector<OutlineItem> items() {
    // Fully expanded, the rows are Shape 0, area 1, perimeter 2, Circle 3, radius 4, inner 5 and
    // free 6. Tests that set view.selected directly rely on this numbering.
    return {item("Shape", 0, 100, {item("area", 10, 40), item("perimeter", 50, 90)}),
            item("Circle", 100, 200, {item("radius", 110, 190, {item("inner", 120, 130)})}),
            item("free", 200, 250)};
}

OutlineView open_at(std::optional<OutlinePath> path, std::uint64_t cursor = 0) {
    auto view = open_outline_view(core::BufferId{1}, core::WindowId{7}, 3, items(), std::move(path),
                                  core::Cursor{core::ByteOffset{cursor}, core::GraphemeColumn{0}}, core::WindowViewport{});
    EXPECT_TRUE(view.has_value());
    // Twenty rows are more than the seven items need, so these tests run without the list having
    // to scroll.
    view->list_height = 20;
    return *view;
}

std::vector<OutlinePath> paths(const OutlineView& view) {
    std::vector<OutlinePath> out;
    for (const OutlineRow& row : outline_view_rows(view)) out.push_back(row.path);
    return out;
}

// Computes the rows again on each call, and at() throws when the selected index lies outside them,
// so a selection left behind by a shrinking list fails loudly.
OutlinePath selected(const OutlineView& view) { return outline_view_rows(view).at(view.selected).path; }

KeyEvent chr(char32_t c) { return KeyEvent::chr(c); }
KeyEvent key(KeyCode c) { return KeyEvent::key(c); }

TEST(OutlineView, OpeningSelectsTheCursorsSymbolOrAScopeFromACrumb) {
    // Offset 125 lies inside Circle (100 to 200), radius (110 to 190) and inner (120 to 130), and
    // the deepest of them wins.
    EXPECT_EQ(selected(open_at(std::nullopt, 125)), (OutlinePath{1, 0, 0})) << "the innermost item at the cursor";
    EXPECT_EQ(paths(open_at(std::nullopt)).size(), 7u);

    OutlineView circle = open_at(OutlinePath{1});
    EXPECT_EQ(paths(circle), (std::vector<OutlinePath>{{1, 0}, {1, 0, 0}})) << "only the class's members";
    EXPECT_EQ(selected(circle), (OutlinePath{1, 0}));
    // Left on the first member widens the list to show the class and selects it.
    EXPECT_EQ(handle_outline_key(circle, key(KeyCode::Left)), OutlineKeyResult(r::Nothing{})) << "collapses first";
    // The first Left folds radius, and the second goes to its parent Circle. That class is outside
    // the scoped list, so the scope has to be dropped before it can be selected.
    EXPECT_EQ(handle_outline_key(circle, key(KeyCode::Left)), OutlineKeyResult(r::Preview{101}));
    EXPECT_FALSE(circle.scope);
    EXPECT_EQ(selected(circle), (OutlinePath{1}));

    // Perimeter has no children to list, so the view takes the members of its parent Shape and
    // selects the one named by the path.
    OutlineView leaf = open_at(OutlinePath{0, 1});
    EXPECT_EQ(paths(leaf), (std::vector<OutlinePath>{{0, 0}, {0, 1}})) << "a leaf is listed with its siblings";
    EXPECT_EQ(selected(leaf), (OutlinePath{0, 1}));

    EXPECT_FALSE(open_outline_view(core::BufferId{1}, core::WindowId{1}, 1, {}, std::nullopt, {}, {})) << "no rows, no view";
}

TEST(OutlineView, MovesCollapseAndExpand) {
    OutlineView view = open_at(std::nullopt);
    EXPECT_EQ(handle_outline_key(view, chr(U'k')), OutlineKeyResult(r::Preview{1})) << "no wrap at the top";
    // Ten moves are more than the six needed to get from the first row to the last, so the extra
    // ones run into the end of the list.
    for (int i = 0; i < 10; ++i) handle_outline_key(view, key(KeyCode::Down));
    EXPECT_EQ(selected(view), (OutlinePath{2})) << "no wrap at the bottom";
    view.selected = 3;  // Circle
    handle_outline_key(view, chr(U'h'));
    EXPECT_TRUE(view.collapsed.contains(OutlinePath{1}));
    // Folding Circle hides radius and also inner below it, which leaves five of the seven rows.
    EXPECT_EQ(paths(view).size(), 5u);
    EXPECT_EQ(handle_outline_key(view, chr(U'l')), OutlineKeyResult(r::Nothing{})) << "expands without moving";
    EXPECT_EQ(selected(view), (OutlinePath{1}));
    EXPECT_EQ(handle_outline_key(view, chr(U'l')), OutlineKeyResult(r::Preview{111})) << "then enters the first child";
    EXPECT_EQ(handle_outline_key(view, key(KeyCode::Enter)), OutlineKeyResult(r::Accept{111}));
    EXPECT_EQ(handle_outline_key(view, chr(U'q')), OutlineKeyResult(r::Close{}));
    EXPECT_EQ(handle_outline_key(view, key(KeyCode::Esc)), OutlineKeyResult(r::Close{}));
}

TEST(OutlineView, FilterShowsMatchesWithTheirAncestorsAndEscRestores) {
    OutlineView view = open_at(std::nullopt);
    // Esc has to bring back this row later, so the selection starts away from both the top row and
    // the coming match.
    view.selected = 4;  // radius
    handle_outline_key(view, chr(U'/'));
    EXPECT_TRUE(view.filtering);
    handle_outline_key(view, chr(U'N'));
    // Capital and small letters compare equal here: "Nn" finds inner, the one name with a double
    // n, and its offset is 120 + 1.
    EXPECT_EQ(handle_outline_key(view, chr(U'n')), OutlineKeyResult(r::Preview{121}));
    const auto rows = outline_view_rows(view);
    ASSERT_EQ(rows.size(), 3u);
    // Row 0 is Circle, listed only to show where inner belongs. The unset matched flag tells such
    // ancestors from real hits.
    EXPECT_FALSE(rows[0].matched);
    EXPECT_EQ(selected(view), (OutlinePath{1, 0, 0})) << "the first match, not its ancestor";
    EXPECT_EQ(view.filter, "Nn");
    handle_outline_key(view, key(KeyCode::Down));
    EXPECT_EQ(selected(view), (OutlinePath{1, 0, 0})) << "arrows do not move while editing";
    handle_outline_key(view, chr(U'j'));
    EXPECT_EQ(view.filter, "Nnj") << "letters are typed into the filter";
    EXPECT_EQ(handle_outline_key(view, key(KeyCode::Esc)), OutlineKeyResult(r::Preview{111}));
    EXPECT_TRUE(view.filter.empty());
    EXPECT_EQ(selected(view), (OutlinePath{1, 0})) << "the row selected before the filter";

    // A filter ignores the collapsed state.
    view.collapsed.insert(OutlinePath{1});
    // Set directly instead of typed, with Circle folded, to show that the rows depend on the
    // filter text and that a fold cannot hide a match.
    view.filter = "inner";
    EXPECT_EQ(paths(view), (std::vector<OutlinePath>{{1}, {1, 0}, {1, 0, 0}}));
}

TEST(OutlineView, PopupGeometryAndClicks) {
    const core::Rect area{0, 1, 79, 20};
    // The popup takes the full width and half of the 20 rows. Its two border rows then leave the
    // list height of 8 expected below.
    EXPECT_EQ(outline_popup_rect(area), (core::Rect{0, 1, 79, 10}));
    EXPECT_FALSE(outline_popup_rect(core::Rect{0, 0, 7, 20}));
    OutlineView view = open_at(std::nullopt);
    resize_outline_view(view, area);
    EXPECT_EQ(view.list_height, 8u);

    // Row y = 1 (border) + 1 + index.
    EXPECT_EQ(click_outline_row(view, area, 5, 4), OutlineKeyResult(r::Preview{51}));
    EXPECT_EQ(click_outline_row(view, area, 5, 4), OutlineKeyResult(r::Accept{51})) << "a second click accepts";
    click_outline_row(view, area, 5, 3);
    handle_outline_key(view, key(KeyCode::Down));
    // Row 3 is index 1, area, whose offset is 10 + 1. Without the Down in between, this second
    // click on the same row would accept it.
    EXPECT_EQ(click_outline_row(view, area, 5, 3), OutlineKeyResult(r::Preview{11})) << "a move in between resets it";
    EXPECT_EQ(click_outline_row(view, area, 0, 3), OutlineKeyResult(r::Nothing{})) << "the border";
    // y = 10 works out to index 8, while the last of the seven rows has index 6.
    EXPECT_EQ(click_outline_row(view, area, 5, 10), OutlineKeyResult(r::Nothing{})) << "below the last row";
}

}  // namespace
}  // namespace nembra::app
