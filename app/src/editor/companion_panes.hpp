#pragma once
// The pane controls of the companion terminal: when the editor has no window further in a
// direction, focus and resize requests go on to the terminal's own panes. Tests record them.

#include <expected>

#include "core/src/direction.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

class CompanionPanes {
public:
    virtual ~CompanionPanes() = default;
    // True when a request was written; false when the terminal integration is off.
    virtual std::expected<bool, platform::IoError> navigate(core::Direction direction) = 0;
    virtual std::expected<bool, platform::IoError> resize(core::Direction direction) = 0;
};

// The requests written to the editor's terminal.
CompanionPanes& terminal_companion_panes();

}  // namespace nembra::app
