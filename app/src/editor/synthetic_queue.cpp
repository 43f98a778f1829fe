/*
 * Appends generated input to the back of the caller's queue, stamping each entry with a number
 * taken from the caller's counter.
 */
#include "app/src/editor/synthetic_queue.hpp"

namespace nembra::app {

void queue_synthetic_keys(std::deque<SyntheticInput>& queue, std::uint64_t& sequence, std::span<const KeyStroke> keys,
                          std::optional<Mode> surface) {
    // Taken once, before the loop, so the keys share it; an empty span still uses one up.
    const std::uint64_t batch = sequence++;
    for (const KeyStroke& key : keys) queue.push_back(SyntheticInput{key, batch, surface});
}

void queue_synthetic_key_event(std::deque<SyntheticInput>& queue, std::uint64_t& sequence, const tui::KeyEvent& key,
                               std::optional<Mode> surface) {
    queue.push_back(SyntheticInput{key, sequence++, surface});
}

}  // namespace nembra::app
