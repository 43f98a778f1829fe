#pragma once
// All live editor state of one run, in parts by owner. `run_event_loop` creates it at set-up and
// owns it on the UI thread until it returns; no other thread touches it. Workers get copies and
// answer over channels held by the service part.
//
// Several people extend this record: keep each member in the part it belongs to, with the name
// the rest of the code base uses for it. Each part has its own header; a file outside the loop
// includes the parts it takes, not this one.

#include <string_view>
#include <vector>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"

namespace nembra::app {

// The whole record, owned by the run loop's own files. Everything else takes the part it needs;
// the parts are bases so that a function taking one is called with the record as it stands.
struct RunLoopState : EditorState, QuestionQueue, ViewState, ServiceState, PendingInput {
    // Full-screen surfaces and overlays (each absent while closed) and what they remember
    SurfaceStates surfaces;

    // Tests point this at a list to see which drain steps ran, in order.
    std::vector<std::string_view>* drain_trace = nullptr;
};

}  // namespace nembra::app
