/*
 * Filters the command catalogue by prefix and writes the chosen name into the input. Because each
 * candidate overwrites the input, the typed prefix is kept in the line between presses, and its
 * presence marks a running cycle. The key handler clears it on typing or Backspace, so the next
 * press starts afresh.
 */
#include "app/src/command_line/command_completion.hpp"

#include <string>
#include <vector>

#include "app/src/keys/ex_command.hpp"

namespace nembra::app {

void complete_command_line(CommandLine& line, CompletionDirection direction) {
    if (line.prompt != ':') return;
    line.stashed_input.reset();
    const bool cycling = line.completion_prefix.has_value();
    const std::string prefix = cycling ? *line.completion_prefix : line.input;

    std::vector<const ExCommandEntry*> candidates;
    for (const ExCommandEntry& entry : ex_command_catalog())
        if (entry.name.starts_with(prefix)) candidates.push_back(&entry);
    if (candidates.empty()) {
        line.completion_prefix.reset();
        return;
    }

    const std::size_t count = candidates.size();
    std::size_t index = 0;
    if (!cycling) {
        index = direction == CompletionDirection::Forward ? 0 : count - 1;
    } else {
        const std::size_t at = line.completion_index % count;
        // With three candidates, Forward from 2 wraps to (2 + 1) % 3 = 0. Backward from 0 needs
        // its own case, since 0 - 1 would underflow the unsigned index.
        index = direction == CompletionDirection::Forward ? (at + 1) % count : (at == 0 ? count - 1 : at - 1);
    }
    line.input = candidates[index]->name;
    line.completion_prefix = prefix;
    line.completion_index = index;
}

}  // namespace nembra::app
