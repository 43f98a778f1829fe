/*
 * Runs short shell scripts and one missing program through `ProcessRunner::run_contained_process`
 * and checks the two ways a step can come back. A step that ran to its end yields its streams and
 * exit code, even when that code is not zero; a timeout, a cancel or a failed start yields an
 * `InstallError` whose text is compared. The fixture gives each test its own directory and cancel
 * flag, and a raised flag also stops the later steps of that test.
 */
#include "app/src/installs/contained_step.hpp"

#include <gtest/gtest.h>

#include "core/tests/temp_dir.hpp"
#include "platform/src/small_files.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/process_probe.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;
using nembra::testing::TempDir;

using platform::test_support::process_running;

struct ContainedStep : ::testing::Test {
    TempDir work;
    InstallCancelFlag cancel = new_install_cancel_flag();
    ProcessRunner runner;

    std::expected<ContainedOutput, InstallError> sh(const std::string& script,
                                                    std::chrono::nanoseconds timeout = 20s) {
        // The braces hold the program, its arguments, the working directory, the environment
        // variables withheld from the child, and the time limit.
        return runner.run_contained_process({"/bin/sh", {"-c", script}, work.path(), {"NEMBRA_STEP_SECRET"}, timeout},
                                            cancel);
    }
};

TEST_F(ContainedStep, OutputExitCodeAndEnvironment) {
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "the steps are POSIX shell scripts run by /bin/sh, which Windows has not";
    platform::test_support::set_environment_variable("NEMBRA_STEP_SECRET", "hidden");
    auto r = sh("pwd; echo \"[${NEMBRA_STEP_SECRET:-unset}]\"; echo oops >&2; exit 3");
    // Removed before the first ASSERT, since a failing ASSERT returns from the test and would
    // leave the variable set for the whole process.
    platform::test_support::remove_environment_variable("NEMBRA_STEP_SECRET");

    ASSERT_TRUE(r) << r.error().text();
    EXPECT_EQ(r->standard_output, work.path().string() + "\n[unset]\n");
    EXPECT_EQ(r->standard_error, "oops\n");
    EXPECT_EQ(r->exit_code, 3);
    EXPECT_FALSE(r->truncated);

    // 2 MiB of output: the first 1 MiB is kept and the child is never blocked.
    auto big = sh("head -c 2097152 /dev/zero");
    ASSERT_TRUE(big) << big.error().text();
    EXPECT_EQ(big->standard_output.size(), kMaxContainedOutput);
    EXPECT_TRUE(big->truncated);
    EXPECT_EQ(big->exit_code, 0);
}

TEST_F(ContainedStep, NothingOutlivesTheStep) {
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "the steps are POSIX shell scripts run by /bin/sh, which Windows has not";
    // A grandchild that keeps the pipes open is ended when the child exits.
    const auto pid_file = work / "grandchild";
    auto r = sh("sleep 60 & echo $! > " + pid_file.string() + "; exit 0");
    ASSERT_TRUE(r) << r.error().text();
    const long grandchild = std::stol(platform::read_small_file(pid_file, 64).value());
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(process_running(grandchild));

    auto timed = sh("sleep 30", 300ms);
    ASSERT_FALSE(timed);
    // The limit is printed in whole seconds, so 300 ms reads as 0.
    EXPECT_EQ(timed.error().text(), "/bin/sh exceeded the managed install timeout of 0 seconds");

    // Raises the flag from a second thread while this one is blocked in `sh`; the 200 ms let the
    // script start first.
    std::thread raiser([&] {
        std::this_thread::sleep_for(200ms);
        cancel->store(true);
    });
    auto cancelled = sh("sleep 30");
    // Joined before the ASSERT below, because destroying a thread that is still joinable ends the
    // process.
    raiser.join();
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().text(), "managed install was cancelled");
    // Raised before the start, nothing is started.
    EXPECT_EQ(sh("touch started").error().text(), "managed install was cancelled");
    EXPECT_FALSE(std::filesystem::exists(work / "started"));
}

TEST_F(ContainedStep, AProgramThatCannotStart) {
    auto r = runner.run_contained_process({"/nonexistent/npm", {}, work.path(), {}, 5s}, cancel);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("could not start /nonexistent/npm: ")) << r.error().text();
}

}  // namespace
}  // namespace nembra::app
