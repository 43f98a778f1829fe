#pragma once
// One entry of the input queue the run loop reads before the terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "app/src/keys/keys.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// One entry of the queue read before the terminal: a key stroke, a terminal key, or text
// delivered as a paste; the sequence number groups the entries of one batch.
struct SyntheticInput {
    std::variant<KeyStroke, tui::KeyEvent, std::string> input;
    std::uint64_t sequence = 0;
    std::optional<Mode> surface;
};

}  // namespace nembra::app
