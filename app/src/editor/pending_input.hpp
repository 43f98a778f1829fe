#pragma once
// The pending-input part of the run loop's state: input produced by the editor itself for the
// next steps of the turn.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/editor/synthetic_input.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/window_id.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// The one save request a key may leave for the end of its handling.
struct SaveRequest {
    // Write: a plain save; WriteThenClose: close `window_id` once written; OverwriteExternal:
    // the overwrite answer to an external-change question, over `expected_snapshot`.
    enum class Kind : std::uint8_t { Write, WriteThenClose, OverwriteExternal };
    Kind kind = Kind::Write;
    core::BufferId buffer_id;  // the buffer's unique id, never its list index
    std::optional<core::WindowId> window_id;
    std::optional<DiskSnapshot> expected_snapshot;
};

struct PendingInput {
    std::deque<SyntheticInput> synthetic_input;
    std::uint64_t synthetic_sequence = 0;
    std::optional<std::u32string> pending_text;
    // The second of two keys the terminal ran together (Esc and the key after it), read as the
    // next turn's input before anything else.
    std::optional<tui::KeyEvent> held_key;
    std::optional<SaveRequest> save_request;
};

}  // namespace nembra::app
