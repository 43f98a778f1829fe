#pragma once
// A run-loop state with a real external-change watcher over files in a temporary directory,
// driven turn by turn through the external-change step.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app/src/files/external_change_events.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/files/saving.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app::testing {

using namespace std::chrono_literals;
using nembra::testing::read_file;
using nembra::testing::TempDir;

struct SaveFixture {
    explicit SaveFixture(std::chrono::milliseconds poll = 20ms) {
        // Keep the process-wide log out of the user's state directory.
        ::setenv("XDG_STATE_HOME", state_home.path().c_str(), 1);
        state.external_changes = std::make_unique<ExternalChangeWatcher>(poll);
    }

    TempDir dir;
    TempDir state_home;
    RunLoopState state;

    // Opens the file into a new buffer shown in the only window; returns the buffer's id.
    core::BufferId open(const std::filesystem::path& path) {
        auto buffer = core::open_or_create_buffer(path);
        EXPECT_TRUE(buffer) << path;
        state.buffers.push_back(std::move(*buffer));
        state.layout = core::Layout::leaf(core::make_window(state.buffers.back().id()));
        state.focused_leaf = 0;
        return state.buffers.back().id();
    }
    core::Buffer& buffer(core::BufferId id) { return *core::buffer_for_id(state.buffers, id); }
    core::Window& window(std::size_t leaf) { return *core::layout_leaves(state.layout).at(leaf); }

    void turn() {
        handle_external_change_events(state, state, state, state.surfaces, std::chrono::steady_clock::now());
    }
    // Runs turns until `done` holds; gives up after a few real seconds, or `limit`.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            turn();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // The watch has confirmed the disk state the buffer was loaded from.
    bool settle(core::BufferId id) {
        return until([&] {
            const WatchEntry* e = state.external_changes->entry(id);
            return e && e->baseline && e->last_full_check && !e->inspection_in_flight;
        });
    }
    std::string save(core::BufferId id, SaveRequest::Kind kind = SaveRequest::Kind::Write,
                     std::optional<core::WindowId> window = std::nullopt) {
        state.save_request = SaveRequest{kind, id, window, std::nullopt};
        run_save_request(state, state, state, state);
        return state.status_message.value_or("");
    }
    bool saved() {
        return until([&] { return state.pending_writes.empty(); });
    }
};

// Replaces the file as one step (a new inode), so a watcher never sees it half written.
inline void replace_file(const TempDir& dir, const std::filesystem::path& file, std::string_view bytes) {
    auto tmp = dir.write(".replacement", bytes);
    std::filesystem::rename(tmp, file);
}

}  // namespace nembra::app::testing
