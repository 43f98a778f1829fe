#pragma once
// A plain picture of the editor for the turns before the full frame composition is wired in:
// the windows' text lines, the status line with the command line, and the front question.

#include "app/src/main/prompt_keys.hpp"
#include "app/src/main/run_loop_state.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/render.hpp"

namespace nembra::app {

struct ComposedFrame {
    tui::Frame frame;
    tui::CursorRequest cursor;
    tui::CursorStyle cursor_style = tui::CursorStyle::Block;
};

ComposedFrame compose_minimal_frame(const RunLoopState& state, ModalQuestion front);

}  // namespace nembra::app
