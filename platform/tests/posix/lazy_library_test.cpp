#include <gtest/gtest.h>

#include <git2.h>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

#include "platform/src/lazy_library.hpp"

namespace nembra::platform {
namespace {

TEST(LazyLibrary, OpensOnFirstLookUpAndSaysWhyALookUpFailed) {
    LazyLibrary zlib("libz.so.1");
    EXPECT_FALSE(zlib.opened());
    auto version = reinterpret_cast<const char* (*)()>(zlib.symbol("zlibVersion"));
    ASSERT_NE(version, nullptr) << zlib.error();
    EXPECT_TRUE(zlib.opened());
    EXPECT_EQ(std::string(version()).substr(0, 2), "1.");
    EXPECT_EQ(zlib.error(), "");

    EXPECT_EQ(zlib.symbol("nembra_no_such_function"), nullptr);
    EXPECT_EQ(zlib.error(), "libz.so.1 has no nembra_no_such_function");
    EXPECT_TRUE(zlib.opened());

    LazyLibrary missing("libnembra-missing.so.0");
    EXPECT_EQ(missing.symbol("zlibVersion"), nullptr);
    EXPECT_FALSE(missing.opened());
    EXPECT_NE(missing.error().find("libnembra-missing.so.0"), std::string::npos) << missing.error();
}

// A worker that started Git (and so OpenSSL) may still be ending while the process exits:
// OpenSSL's exit handler must not tear its state down under the worker (a double free, or a
// thread's state lost, as the sanitizers report).
TEST(LazyLibraryDeathTest, AWorkerThatStartedOpenSslMayEndAfterTheExitBegan) {
    EXPECT_EXIT(
        {
            static std::mutex mutex;
            static std::condition_variable released;
            static bool go = false;
            static std::thread* worker = nullptr;
            // Registered before OpenSSL starts, so it runs after any exit handler OpenSSL adds.
            std::atexit([] {
                {
                    std::lock_guard lock(mutex);
                    go = true;
                }
                released.notify_all();
                worker->join();
            });
            std::promise<void> started;
            worker = new std::thread([&started] {
                git_libgit2_init();
                started.set_value();
                std::unique_lock lock(mutex);
                released.wait(lock, [] { return go; });
            });
            started.get_future().wait();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace nembra::platform
