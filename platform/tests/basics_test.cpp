#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "platform/src/invariant.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/known_dirs.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {
namespace {

TEST(IoError, RendersStrerrorWithTheOsCode) {
    IoError e = IoError::from_errno(ENOENT);
    EXPECT_EQ(e.kind, IoErrorKind::NotFound);
    EXPECT_EQ(e.message, "No such file or directory (os error 2)");
    EXPECT_EQ(IoError::from_errno(ENOSPC).kind, IoErrorKind::StorageFull);
}

TEST(KnownDirs, XdgValueThenHomeDefaultThenUnavailable) {
    struct Case {
        KnownDir which;
        const char* xdg;
        const char* home;
        const char* expected;  // nullptr: unavailable
    };
    const Case cases[] = {
        {KnownDir::Config, "/x/conf", "/home/u", "/x/conf/nembra"},
        {KnownDir::Config, nullptr, "/home/u", "/home/u/.config/nembra"},
        {KnownDir::State, "relative/state", "/home/u", "/home/u/.local/state/nembra"},
        {KnownDir::Data, "", "/home/u", "/home/u/.local/share/nembra"},
        {KnownDir::Cache, nullptr, "/home/u", "/home/u/.cache/nembra"},
        {KnownDir::State, nullptr, "relative-home", nullptr},
        {KnownDir::Data, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto got = known_dir_from(c.which, c.xdg, c.home);
        if (c.expected) {
            ASSERT_TRUE(got) << c.expected;
            EXPECT_EQ(got->native(), c.expected);
        } else {
            ASSERT_FALSE(got);
        }
    }
    EXPECT_EQ(KnownDirUnavailable{KnownDir::State}.text(), "state directory is unavailable");
}

TEST(Thread, NamesTheThreadAndCutsTheOsNameOnACharacterBoundary) {
    std::string seen;
    auto t = spawn_named_thread("nembra-lsp-install-worker", [&] { seen = current_thread_name(); });
    ASSERT_TRUE(t);
    t->join();
    EXPECT_EQ(seen, "nembra-lsp-install-worker");
    EXPECT_EQ(os_thread_name("nembra-lsp-install-worker"), "nembra-lsp-inst");
    EXPECT_EQ(os_thread_name("nembra-ééééééé"), "nembra-éééé");  // 15 bytes would split an é
    EXPECT_EQ(os_thread_name("short"), "short");
}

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
