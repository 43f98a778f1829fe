/*
 * Checks when a stored line layout may be used again and when it is thrown away. The helpers act
 * on one fixed line: one lays it out and stores it, another looks it up, and both derive the
 * line's range and inlays from the buffer as it is at that moment. The first test edits the buffer
 * between the two steps, and the second ends frames between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/src/view/line_layout_cache.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {
namespace {

// The index counts from zero, so this is the third line, and each buffer here needs at least
// three.
constexpr core::LineIndex kLine{2};

// The null first argument keeps the cache out of it, so the layout comes back in the owned member,
// which is moved out without a check.
VisualLine fresh_layout(const core::Buffer& buffer, const LineLayoutSettings& s, std::span<const InlayText> inlays) {
    PaneLineLayout made = pane_line_layout(nullptr, buffer, kLine, s.width, s.left_column, s.soft_wrap, s.tab_width,
                                           inlays);
    return std::move(*made.owned);
}

// Gives null on a miss. The range is worked out anew on each call because an edit above moves the
// line.
const VisualLine* cached(LineLayoutCache& cache, const core::Buffer& buffer, const LineLayoutSettings& s,
                         std::span<const InlayText> inlays) {
    const LineRange range = content_range(buffer, kLine);
    return cache.find(kLine, buffer.chunks(), range, s, inlays_on_line(inlays, range));
}

// The lookup has to pass the same kinds of key as this store: chunks, range, settings and only the
// inlays on the line.
void keep(LineLayoutCache& cache, const core::Buffer& buffer, const LineLayoutSettings& s,
          std::span<const InlayText> inlays) {
    const LineRange range = content_range(buffer, kLine);
    cache.store(kLine, buffer.chunks(), range, s, inlays_on_line(inlays, range), fresh_layout(buffer, s, inlays));
}

// A kept layout is used again only for the same text, settings and inlays, and then equals the
// layout made afresh at the line's new place.
TEST(LineLayoutCache, ReusedOnlyForTheSameLineAndEqualToAFreshLayout) {
    const LineLayoutSettings wrapped{12, 0, true, 4};
    const LineLayoutSettings narrower{8, 0, true, 4};
    // Unlike the other two, this turns soft wrap off and starts the row at column 3.
    const LineLayoutSettings scrolled{12, 3, false, 4};
    struct Case {
        const char* name;
        LineLayoutSettings before, after;
        std::vector<InlayText> inlays_before, inlays_after;  // offsets in the text after the edit
        std::uint64_t at, erase;                             // the edit: bytes erased at `at`, then "xyz" put there
        bool reused;
    };
    // Line 2 is "\tint value = compute(a, b); // done" and starts at byte 12 before any edit.
    const std::vector<Case> cases = {
        {"typed above", wrapped, wrapped, {}, {}, 1, 0, true},
        {"erased above", wrapped, wrapped, {}, {}, 6, 4, true},
        {"typed above, scrolled row", scrolled, scrolled, {}, {}, 1, 0, true},
        {"inlay moved with the line", wrapped, wrapped, {{": int", 17}}, {{": int", 20}}, 1, 0, true},
        {"typed in the line", wrapped, wrapped, {}, {}, 14, 0, false},
        {"line break erased above", wrapped, wrapped, {}, {}, 5, 1, false},
        {"narrower", wrapped, narrower, {}, {}, 1, 0, false},
        {"inlay added", wrapped, wrapped, {}, {{": int", 20}}, 1, 0, false},
        {"inlay text changed", wrapped, wrapped, {{": int", 17}}, {{": long", 20}}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Buffer buffer = core::buffer_from_text("first\nsecond\n\tint value = compute(a, b); // done\nlast\n");
        LineLayoutCache cache;
        keep(cache, buffer, c.before, c.inlays_before);
        // A line break erased above changes which text is line 2.
        if (c.erase) buffer.replace_text_range(core::ByteOffset{c.at}, core::ByteOffset{c.at + c.erase}, "");
        // This runs in every case. Where nothing was erased the line moves by three bytes, which
        // is why the inlay goes from 17 to 20; with four bytes erased above it moves back by one.
        buffer.replace_text_range(core::ByteOffset{c.at}, core::ByteOffset{c.at}, "xyz");
        const VisualLine* hit = cached(cache, buffer, c.after, c.inlays_after);
        // An unexpected hit fails just like a missing one, and the assertion ends the test before
        // the comparison.
        ASSERT_EQ(hit != nullptr, c.reused);
        if (hit) {
            EXPECT_EQ(*hit, fresh_layout(buffer, c.after, c.inlays_after));
        }
    }
}

TEST(LineLayoutCache, AFrameDropsTheLinesItDidNotDraw) {
    const core::Buffer buffer = core::buffer_from_text("a\nb\nc d e\n");
    const LineLayoutSettings s{10, 0, true, 4};
    LineLayoutCache cache;
    keep(cache, buffer, s, {});
    // The line was stored during this frame, so it outlives the frame's end.
    cache.end_frame();
    EXPECT_EQ(cache.size(), 1u);
    // The lookup counts as a use in the current frame.
    ASSERT_NE(cached(cache, buffer, s, {}), nullptr);
    cache.end_frame();
    // This second end closes a frame in which nothing asked for the line, so by now the entry must
    // be gone.
    cache.end_frame();
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace nembra::app
