#pragma once
// A set-up editor with a fast external-change watcher over files in a temporary directory,
// driven turn by turn through the external-change step.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_guard.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/loop/external_change_events.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/outside_saves.hpp"

namespace nembra::app::testing {

using namespace std::chrono_literals;
using nembra::testing::read_file;
using nembra::testing::TempDir;

struct SaveFixture {
    explicit SaveFixture(std::chrono::milliseconds poll = 20ms) {
        // The configuration polls at 100 ms at the least; these tests poll faster, or not at all.
        state.external_changes = std::make_unique<ExternalChangeWatcher>(poll, state.wakeup);
    }

    TempDir dir;
    TempDir state_home;
    // Keeps the process-wide log out of the user's state directory.
    bool log_home = platform::test_support::set_environment_variable("XDG_STATE_HOME", state_home.path().string());
    Editor editor;
    RunLoopState& state = *editor.state;

    // Opens the file into a new buffer shown in the focused window; returns the buffer's id.
    core::BufferId open(const std::filesystem::path& path) {
        auto buffer = core::open_or_create_buffer(path);
        EXPECT_TRUE(buffer) << path;
        const std::size_t index = core::push_buffer(state.buffers, std::move(*buffer));
        place_window(state, core::make_window(state.buffers[index].id()), WindowPlacement::Focused);
        return state.buffers[index].id();
    }
    struct Opened {
        std::filesystem::path file;
        core::BufferId id;
    };
    // Writes the file `name` into the directory, opens it as `open` does and waits until the
    // watch has confirmed it.
    Opened open_settled(std::string_view name, std::string_view bytes) {
        Opened opened{dir.write(name, bytes), {}};
        opened.id = open(opened.file);
        EXPECT_TRUE(settle(opened.id)) << name;
        return opened;
    }
    core::Buffer& buffer(core::BufferId id) { return *core::buffer_for_id(state.buffers, id); }
    core::Window& window(std::size_t leaf) { return editor.window(leaf); }

    void turn() {
        handle_external_change_events(state, state, state, state.surfaces, std::chrono::steady_clock::now());
    }
    // Runs turns until `done` holds; gives up after `limit`, long enough for the watcher's workers
    // on a loaded machine (each wait still ends as soon as `done` holds).
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            turn();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Runs whole turns of the real loop until `done` holds for what a turn returned; gives up
    // after a few real seconds, or `limit`.
    bool loop_until(const std::function<bool(TurnEnd)>& done, std::chrono::milliseconds limit = 5s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(editor.turn())) return true;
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
        return until([&] { return state.pending_writes->empty(); });
    }
    // A key for the question shown, typed once the user has seen it: drawn, then a pause with
    // nothing typed, then the key.
    void answer(KeyEvent key) {
        editor.turn();
        editor.pause(kQuestionKeyDelay);
        editor.feed({key});
    }
};

// Replaces the file as one step (a new inode), so a watcher never sees it half written.
inline void replace_file(const TempDir& dir, const std::filesystem::path& file, std::string_view bytes) {
    auto tmp = dir.write(".replacement", bytes);
    ASSERT_TRUE(platform::test_support::move_over_as_another_program(tmp, file));
}

}  // namespace nembra::app::testing
