/*
 * Adapts three functions with with_parts and calls them through pointers that take a whole
 * RunLoopState, though the functions name just the parts they use. One writes through two parts,
 * one reads two parts, and one takes the record between ordinary arguments. They share one state,
 * so the message the first call stores is what the last call reads.
 */
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/services/language_servers.hpp"
#include "core/src/markdown/projection.hpp"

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

std::string around(int before, const QuestionQueue& questions, const std::string& after) {
    return std::to_string(before) + questions.status_message.value_or("-") + after;
}

TEST(StateParts, ARowFunctionGetsTheRecordsPartsAndTheTablesArgumentsInOrder) {
    RunLoopState state;
    state.mode = Mode::Insert;
    // The pointer type picks the adapted signature: label and count stay in the order mixed
    // declares them, although parts stand between and after them.
    std::string (*row)(RunLoopState&, const std::string&, int) = with_parts<mixed>;
    EXPECT_EQ(row(state, "count ", 3), mode_label(Mode::Insert));
    EXPECT_EQ(state.status_message, "count 3");
    EXPECT_EQ(state.surfaces.palette_query, "seen");

    bool (*gate)(const RunLoopState&) = with_parts<reads_only>;
    EXPECT_TRUE(gate(state));
    state.soft_wrap = false;
    EXPECT_FALSE(gate(state));

    // A table whose record comes between its own arguments, as the surfaces' draw does.
    std::string (*drawn)(int, const RunLoopState&, const std::string&) = with_parts<around>;
    // The message is still "count 3" from row, so around joins 7, that text and the exclamation
    // mark.
    EXPECT_EQ(drawn(7, state, "!"), "7count 3!");
}

}  // namespace
}  // namespace nembra::app
