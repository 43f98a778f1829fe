#pragma once
// Text pasted while Insert mode is on goes in at the cursor as one edit, its line breaks in the
// buffer's own line ending.

#include <string_view>

#include "app/src/main/run_loop_state.hpp"

namespace nembra::app {

void insert_pasted_text(RunLoopState& state, std::string_view text);

}  // namespace nembra::app
