#pragma once
// Waiting for the explorer's workers the way the run loop does: poll once per turn until the
// listings (and their metadata) or the running operation have arrived, for at most ten seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/src/explorer/commander_operations.hpp"
#include "app/src/explorer/commander_preview.hpp"
#include "app/src/explorer/directory_pane.hpp"

namespace nembra::app::testing {

template <typename Done, typename Turn>
inline void turn_until(Done done, Turn turn) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the workers never answered";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        turn();
    }
}

inline void settle_pane(DirectoryPane& pane) {
    turn_until([&] { return !pane.load && !pane.metadata_job && !pane.size_job; },
               [&] {
                   apply_pane_listing(pane);
                   apply_pane_metadata(pane);
                   apply_pane_sizes(pane);
               });
}

inline void settle_explorer(ExplorerState& state) {
    auto busy = [](const DirectoryPane& p) { return p.load || p.metadata_job || p.size_job; };
    turn_until(
        [&] {
            return !busy(state.left) && !busy(state.right) && !state.preview_worker &&
                   !std::holds_alternative<modal::Running>(state.modal);
        },
        [&] {
            poll_explorer_workers(state);
            poll_fs_operation_events(state);
        });
}

// Stops at an open collision question instead of the operation's end.
inline void settle_until_question(ExplorerState& state) {
    turn_until(
        [&] {
            const auto* running = std::get_if<modal::Running>(&state.modal);
            return !running || running->operation->question.has_value();
        },
        [&] {
            poll_explorer_workers(state);
            poll_fs_operation_events(state);
        });
}

inline std::vector<std::string> entry_names(const DirectoryPane& pane) {
    std::vector<std::string> names;
    for (const DirectoryEntry& e : pane.entries) names.push_back(e.name);
    return names;
}

inline void put_cursor_on(DirectoryPane& pane, std::string_view name) {
    for (std::size_t i = 0; i < pane.entries.size(); ++i)
        if (pane.entries[i].name == name) return set_pane_cursor(pane, i);
    ADD_FAILURE() << "no entry named " << name;
}

}  // namespace nembra::app::testing
