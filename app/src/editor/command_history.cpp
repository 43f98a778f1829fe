/*
 * Submitted lines collect in a bounded deque, while the state of a walk through it lives in the
 * prompt: a set stashed_input means browsing, and history_index is then the entry on show. Entries
 * are copied into the input, so editing a recalled line leaves the history as it was.
 */
#include "app/src/editor/command_history.hpp"

#include "app/src/base/white_space.hpp"

namespace nembra::app {

void push_command_history(CommandHistory& history, std::string_view text) {
    if (trim_white_space(text).empty()) return;
    if (!history.entries.empty() && history.entries.back() == text) return;
    if (history.entries.size() >= kCommandHistoryLimit) history.entries.pop_front();
    history.entries.emplace_back(text);
}

void navigate_command_history(CommandLine& line, const CommandHistory& history, HistoryDirection direction) {
    if (line.prompt != ':' || history.entries.empty()) return;
    const std::size_t newest = history.entries.size() - 1;
    if (direction == HistoryDirection::Older) {
        line.completion_prefix.reset();
        // With three entries the first step shows index 2, the next two show 1 and 0, and further
        // ones stay at 0.
        if (!line.stashed_input) {
            line.stashed_input = line.input;
            line.history_index = newest;
        } else if (line.history_index > 0) {
            // The history never shrinks while a prompt is open, but stay inside it regardless.
            line.history_index = std::min(line.history_index - 1, newest);
        }
        line.input = history.entries[std::min(line.history_index, newest)];
        return;
    }
    if (!line.stashed_input) return;
    if (line.history_index < newest) {
        ++line.history_index;
        line.input = history.entries[line.history_index];
    } else {
        line.input = std::move(*line.stashed_input);
        // A moved-from optional still counts as set, so without the reset browsing would not end.
        line.stashed_input.reset();
    }
}

}  // namespace nembra::app
