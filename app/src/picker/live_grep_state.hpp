#pragma once
// What the run loop keeps of live grep between openings: the last pattern, the options and the
// list's share of the width beside the preview.

#include <cstdint>
#include <string>

#include "app/src/picker/live_grep.hpp"
#include "app/src/state/ui_state_file.hpp"

namespace nembra::app {

struct GrepMemory {
    std::string query;
    core::GrepOptions options;
    std::uint16_t preview_split = kDefaultGrepSplit;
};

// From and into the UI state's grep query, grep options and grep split.
GrepMemory grep_memory_from(const state::UiState& ui_state);
void keep_grep_memory(const GrepMemory& memory, state::UiState& ui_state);

}  // namespace nembra::app
