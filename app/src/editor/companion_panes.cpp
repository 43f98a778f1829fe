/*
 * Passes pane focus and resize requests to the terminal session's functions and returns their
 * results unchanged.
 */
#include "app/src/editor/companion_panes.hpp"

#include "tui/src/terminal_session.hpp"

namespace nembra::app {
namespace {

class TerminalPanes final : public CompanionPanes {
public:
    std::expected<bool, platform::IoError> navigate(core::Direction direction) override {
        return tui::request_sarvel_pane_navigation(direction);
    }
    std::expected<bool, platform::IoError> resize(core::Direction direction) override {
        return tui::request_sarvel_pane_resize(direction);
    }
};

}  // namespace

CompanionPanes& terminal_companion_panes() {
    // Built on the first call; later calls return the same object.
    static TerminalPanes panes;
    return panes;
}

}  // namespace nembra::app
