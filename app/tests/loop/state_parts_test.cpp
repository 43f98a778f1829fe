/*
 * Checks that with_parts turns a function over separate state parts into one over a whole
 * RunLoopState, and that writes made through a part land in that record.
 */
#include "app/src/loop/state_parts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace nembra::app {
namespace {

// Parts in any order, mixed with the table's own arguments, which arrive in their order.
std::string mixed(const std::string& label, QuestionQueue& questions, int count, SurfaceStates& surfaces,
                  const EditorState& editor) {
    questions.status_message = label + std::to_string(count);
    surfaces.palette_query = "seen";
    return std::string(mode_label(editor.mode));
}

bool reads_only(const ViewState& view, const ServiceState& services) { return view.soft_wrap && !services.lsp; }

TEST(StateParts, ARowFunctionGetsTheRecordsPartsAndTheTablesArgumentsInOrder) {
    RunLoopState state;
    state.mode = Mode::Insert;
    // The plain function pointer pins the resulting signature: the parts are gone, and label and
    // count remain although mixed declares them among the parts.
    std::string (*row)(RunLoopState&, const std::string&, int) = with_parts<mixed>;
    EXPECT_EQ(row(state, "count ", 3), mode_label(Mode::Insert));
    EXPECT_EQ(state.status_message, "count 3");
    EXPECT_EQ(state.surfaces.palette_query, "seen");

    // The first check relies on a new RunLoopState having soft_wrap on.
    bool (*gate)(const RunLoopState&) = with_parts<reads_only>;
    EXPECT_TRUE(gate(state));
    state.soft_wrap = false;
    EXPECT_FALSE(gate(state));
}

}  // namespace
}  // namespace nembra::app
