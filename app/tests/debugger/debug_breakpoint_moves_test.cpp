/*
 * Checks that breakpoints stay with their code when a buffer is edited. A test starts from a
 * debugger and a six-line buffer whose version has already been recorded, edits a buffer and calls
 * move_debug_breakpoints_with_edits again. That call works from the changes since the version it
 * saw last, so it must run once before the first edit. The resulting lines are read back from the
 * debugger's breakpoint map.
 */
#include <gtest/gtest.h>

#include "app/src/debugger/debug_breakpoint_moves.hpp"
#include "app/src/debugger/debugger.hpp"

namespace nembra::app {
namespace {

const std::filesystem::path kFile = "/w/a.c";

// Lines "l1" to "l6"; breakpoints on lines 2 and 5.
std::pair<DebuggerState, std::vector<core::Buffer>> editor_with_breakpoints() {
    DebuggerState debugger({}, {});
    toggle_breakpoint_in(debugger.breakpoints(), kFile, 2);
    toggle_breakpoint_in(debugger.breakpoints(), kFile, 5);
    std::vector<core::Buffer> buffers;
    buffers.emplace_back("l1\nl2\nl3\nl4\nl5\nl6\n");
    buffers.back().path = kFile;
    move_debug_breakpoints_with_edits(debugger, buffers);  // the first sight only records the version
    return {std::move(debugger), std::move(buffers)};
}

// Throws if the file has no entry, so a case that lost all its breakpoints fails loudly.
std::vector<std::uint64_t> lines(const DebuggerState& debugger) {
    std::vector<std::uint64_t> out;
    for (const auto& b : debugger.breakpoints().at(kFile)) out.push_back(b.line);
    return out;
}

TEST(DebugBreakpointMoves, BreakpointsFollowTheirCodeThroughEdits) {
    struct Case {
        const char* name;
        std::uint64_t start, end;  // bytes of the replaced span
        const char* text;
        std::vector<std::uint64_t> expected;
    };
    // Line n starts at byte 3 * (n - 1).
    const Case cases[] = {
        {"a line inserted above both", 0, 0, "new\n", {3, 6}},
        {"two lines inserted between them", 9, 9, "x\ny\n", {2, 7}},
        {"a line inserted at the end of line 2", 5, 5, "\nnew", {2, 6}},
        {"text typed inside line 2", 4, 4, "zz", {2, 5}},
        {"line 3 deleted", 6, 9, "", {2, 4}},
        {"lines 2 to 4 removed: line 5 moves up onto line 2, one is kept", 3, 12, "", {2}},
        {"lines 1 to 5 removed: both end on line 1, one is kept", 0, 15, "", {1}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh pair, so one edit does not shift the offsets of the next.
        auto [debugger, buffers] = editor_with_breakpoints();
        buffers[0].replace_text_range(core::ByteOffset{c.start}, core::ByteOffset{c.end}, c.text);
        move_debug_breakpoints_with_edits(debugger, buffers);
        EXPECT_EQ(lines(debugger), c.expected) << c.name;
    }
}

TEST(DebugBreakpointMoves, OtherFilesAndUnchangedBuffersStayAsTheyAre) {
    auto [debugger, buffers] = editor_with_breakpoints();
    buffers.emplace_back("x\ny\n");
    buffers.back().path = "/w/b.c";
    move_debug_breakpoints_with_edits(debugger, buffers);
    buffers.back().replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "top\n");
    move_debug_breakpoints_with_edits(debugger, buffers);
    // A second call without an edit in between must not apply the same change again.
    move_debug_breakpoints_with_edits(debugger, buffers);
    EXPECT_EQ(lines(debugger), (std::vector<std::uint64_t>{2, 5}));
}

}  // namespace
}  // namespace nembra::app
