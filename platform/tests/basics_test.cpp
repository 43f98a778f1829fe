/*
 * Checks four small parts that share no state: error text and kinds, thread names, the coarse
 * clock and the abort on a broken invariant.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/src/coarse_clock.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {
namespace {

TEST(IoError, RendersStrerrorWithTheOsCode) {
    // ENOENT is 2, the number the message ends with.
    IoError e = IoError::from_errno(ENOENT);
    EXPECT_EQ(e.kind, IoErrorKind::NotFound);
    EXPECT_EQ(e.message, "No such file or directory (os error 2)");
    EXPECT_EQ(IoError::from_errno(ENOSPC).kind, IoErrorKind::StorageFull);
}

TEST(Thread, NamesTheThreadAndCutsTheOsNameOnACharacterBoundary) {
    std::string seen;
    auto t = spawn_named_thread("nembra-lsp-install-worker", [&] { seen = current_thread_name(); });
    ASSERT_TRUE(t);
    t->join();
    // The thread knows its full 25-byte name, although the name for the system is cut to 15 bytes:
    // "nembra-lsp-inst".
    EXPECT_EQ(seen, "nembra-lsp-install-worker");
    EXPECT_EQ(os_thread_name("nembra-lsp-install-worker"), "nembra-lsp-inst");
    EXPECT_EQ(os_thread_name("nembra-ééééééé"), "nembra-éééé");  // 15 bytes would split an é
    EXPECT_EQ(os_thread_name("short"), "short");
}

TEST(CoarseClock, AdvancesWithTimeInNanoseconds) {
    const auto before = CoarseClock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto elapsed = CoarseClock::now() - before;
    // A tick is a few milliseconds at most; a wrong unit is off by a factor of a hundred or more.
    EXPECT_GE(elapsed, std::chrono::milliseconds(30));
    // The bounds are wide on purpose: half the sleep allows for a coarse tick, and 30 seconds for
    // a machine that is slow to wake the thread.
    EXPECT_LT(elapsed, std::chrono::seconds(30));
}

// EXPECT_DEATH runs the block in a child process, so neither the hook nor the abort reaches the
// test program. The pattern spans both lines of standard error, which proves that the hook ran
// before the message was printed.
TEST(InvariantDeathTest, AbortsWithTheFixedSentenceAfterRestoring) {
    EXPECT_DEATH(
        {
            add_restore_hook([] { fputs("restored\n", stderr); });
            invariant_failure("cell out of bounds");
        },
        "restored\nnembra: internal error: cell out of bounds");
}

}  // namespace
}  // namespace nembra::platform
