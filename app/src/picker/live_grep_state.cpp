/*
 * Copies live grep's pattern, options and list share between the saved UI state and the run loop's
 * memory, one function for each direction.
 */
#include "app/src/picker/live_grep_state.hpp"

namespace nembra::app {

GrepMemory grep_memory_from(const state::UiState& ui_state) {
    const state::PersistedGrepOptions& o = ui_state.grep_options;
    // The four flags go by position, so a swapped pair would still compile; keep_grep_memory uses
    // the same order.
    return GrepMemory{ui_state.picker_queries.grep,
                      core::GrepOptions{o.case_sensitive, o.whole_word, o.show_ignored, o.recursive},
                      ui_state.preview_splits.grep};
}

void keep_grep_memory(const GrepMemory& memory, state::UiState& ui_state) {
    const core::GrepOptions& o = memory.options;
    ui_state.picker_queries.grep = memory.query;
    ui_state.grep_options = state::PersistedGrepOptions{o.case_sensitive, o.whole_word, o.show_ignored, o.recursive};
    ui_state.preview_splits.grep = memory.preview_split;
}

}  // namespace nembra::app
