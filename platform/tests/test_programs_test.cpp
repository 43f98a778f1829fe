// The tests' own way of starting another program (platform/testing/child_processes.hpp), with the
// test program itself as that program (see process_probe.hpp).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/child_processes.hpp"
#include "platform/tests/process_probe.hpp"

namespace nembra::platform {
namespace {

namespace os = test_support;

std::vector<std::string> probe_command(const std::vector<std::string>& steps) {
    std::vector<std::string> argv{test::path_text(test::probe_program())};
    for (std::string& arg : test::probe_arguments(steps)) argv.push_back(std::move(arg));
    return argv;
}

// Its exit code comes back through the wait, and a kill ends a program that would run on, as a
// signal's 128 + 9 on every system; either way the program has been waited for.
TEST(TestPrograms, AProgramsEndIsItsExitCodeOrTheKill) {
    auto exits = os::start_program(probe_command({"out=quiet", "exit=3"}), {.silence_output = true});
    ASSERT_TRUE(exits) << exits.error().text();
    auto exited = exits->wait();
    ASSERT_TRUE(exited) << exited.error().text();
    EXPECT_TRUE(exited->exited);
    EXPECT_EQ(exited->code(), 3);
    EXPECT_FALSE(exits->wait()) << "a program is waited for once";

    auto sleeps = os::start_program(probe_command({"sleep=60000"}));
    ASSERT_TRUE(sleeps) << sleeps.error().text();
    const long pid = sleeps->pid();
    EXPECT_TRUE(os::process_running(pid));
    auto killed = sleeps->kill_and_wait();
    ASSERT_TRUE(killed) << killed.error().text();
    EXPECT_EQ(killed->code(), 137);
    EXPECT_FALSE(os::process_running(pid));
}

TEST(TestPrograms, AProgramThatIsNotThereIsNotStarted) {
    EXPECT_FALSE(os::start_program({test::path_text(test::probe_program()) + ".missing"}));
}

}  // namespace
}  // namespace nembra::platform
