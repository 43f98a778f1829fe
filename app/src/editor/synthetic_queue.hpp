#pragma once
// Queuing input the run loop reads before the terminal: one batch under one new sequence
// number, tagged with the mode it is meant for (a batch that finds another mode is dropped).

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

#include "app/src/editor/synthetic_input.hpp"

namespace nembra::app {

void queue_synthetic_keys(std::deque<SyntheticInput>& queue, std::uint64_t& sequence, std::span<const KeyStroke> keys,
                          std::optional<Mode> surface);
void queue_synthetic_key_event(std::deque<SyntheticInput>& queue, std::uint64_t& sequence, const tui::KeyEvent& key,
                               std::optional<Mode> surface);

}  // namespace nembra::app
