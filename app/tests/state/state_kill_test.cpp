// A kill at any moment of the exit's state writes leaves every state file either the old or the
// new whole file: a child writes the last positions and the UI state over and over, as the
// shutdown does, and is killed at random moments.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/src/state/ui_state_store.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/file_io.hpp"
#include "platform/testing/child_processes.hpp"
#include "platform/testing/pipes.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace os = platform::test_support;
using nembra::testing::TempDir;

struct Generation {
    LastPositions positions;
    UiState ui_state;
};

Generation generation(std::uint64_t n) {
    Generation g;
    for (std::uint64_t k = 0; k < 1500; ++k)
        g.positions["/project/src/some/deeper/directory/file-" + std::to_string(k) + ".txt"] = {k * n, n};
    for (std::uint64_t k = 0; k < 50; ++k) g.ui_state.recent_files.push_back("/r/" + std::to_string(n) + "/" + std::to_string(k));
    g.ui_state.cursor_line_enabled = n % 2 == 1;
    return g;
}

void save(const TempDir& dir, const Generation& g) {
    save_last_positions(dir.path(), g.positions);
    save_ui_state(dir.path(), g.ui_state);
}

TEST(StateWritesKilled, EveryFileIsOldOrNewWhole) {
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    TempDir dir;
    const Generation a = generation(1), b = generation(2);
    save(dir, a);

    // The child tells when its first round is done, so that the kills fall into its steady
    // rounds of writes and not into its start.
    const auto start_child = [&]() -> std::optional<os::TestChild> {
        auto ready = os::make_pipe();
        if (!ready) return std::nullopt;
        auto child = os::start_child([&]() -> int {
            ready->read_end.reset();
            save(dir, b);
            (void)platform::write_all(ready->write_end.get(), "r");
            for (std::uint64_t n = 1;; ++n) save(dir, n % 2 == 0 ? b : a);
        });
        if (!child) return std::nullopt;
        ready->write_end.reset();
        char byte = 0;
        (void)platform::read_into(ready->read_end.get(), &byte, 1);
        return std::move(*child);
    };
    // How long one round of both writes takes here.
    const auto before = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k) save(dir, k % 2 == 0 ? b : a);
    const auto round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before) / 5;

    std::mt19937 random(2718);
    std::uniform_int_distribution<long> moment(0, round.count() * 2);
    for (int run = 0; run < 30; ++run) {
        auto child = start_child();
        ASSERT_TRUE(child);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        (void)child->kill_and_wait();


        const LastPositions positions = load_last_positions(dir.path());
        EXPECT_TRUE(positions == a.positions || positions == b.positions) << "run " << run << ": " << positions.size();
        const UiState ui_state = load_ui_state(dir.path());
        EXPECT_TRUE(ui_state == a.ui_state || ui_state == b.ui_state) << "run " << run;
    }
}

}  // namespace
}  // namespace nembra::app
