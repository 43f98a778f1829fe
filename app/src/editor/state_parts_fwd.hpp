#pragma once
// The parts of the run loop's record (run_loop_state.hpp) and the record, only declared: for
// the headers of row functions that take parts by reference and need nothing more of them.

namespace nembra::app {

struct EditorState;
struct QuestionQueue;
struct ViewState;
struct ServiceState;
struct PendingInput;
struct SurfaceStates;
struct RunLoopState;

}  // namespace nembra::app
