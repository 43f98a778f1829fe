#pragma once
// The pending-input part of the run loop's state: input produced by the editor itself for the
// next steps of the turn. The save request is held by handle: a file that reads one includes
// its header.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "app/src/editor/synthetic_input.hpp"
#include "core/src/held.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct SaveRequest;

struct PendingInput {
    PendingInput();
    PendingInput(const PendingInput&) = delete;
    PendingInput& operator=(const PendingInput&) = delete;
    ~PendingInput();

    std::deque<SyntheticInput> synthetic_input;
    std::uint64_t synthetic_sequence = 0;
    std::optional<std::u32string> pending_text;
    // The second of two keys the terminal ran together (Esc and the key after it), read as the
    // next turn's input before anything else.
    std::optional<tui::KeyEvent> held_key;
    core::HeldOptional<SaveRequest> save_request;
};

}  // namespace nembra::app
