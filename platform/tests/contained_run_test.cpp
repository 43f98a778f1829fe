// A contained run on every system, with the test program itself as the child (see
// process_probe.hpp); posix/contained_run_posix_test.cpp has the runs that need a shell.

#include "platform/src/contained_run.hpp"

#include <gtest/gtest.h>

#include "platform/tests/process_probe.hpp"

namespace nembra::platform {
namespace {

using namespace std::chrono_literals;

// The first number is how many bytes of standard output are kept, 16 in all these tests; the cap
// for standard error differs from test to test.
ContainedRunLimits probe_limits(std::size_t stderr_cap) {
    return ContainedRunLimits{16, stderr_cap, 30s, 25ms, "test-stdout", "test-stderr"};
}

// The steps are turned into arguments that tell the test program, run as the child, what to do.
// Its standard input is null, so it does not read from the test run's own.
ChildSpec contained_probe(std::vector<std::string> steps) {
    ChildSpec spec;
    spec.program = test::probe_program();
    spec.args = test::probe_arguments(std::move(steps));
    spec.stdin_mode = ChildStdio::Null;
    return spec;
}

// The child writes 19 bytes to standard output and 10 to standard error. With caps of 16 and 8 the
// ends are dropped, yet both totals count all the bytes, and the exit code still comes through.
TEST(ContainedRunProbe, KeepsTheFirstBytesAndCountsTheRest) {
    const std::atomic<bool> cancel{false};
    auto ran = run_contained(contained_probe({"out=0123456789abcdefXYZ", "err=eeeeeeeeee", "exit=4"}), probe_limits(8),
                             cancel);
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->standard_output.kept, "0123456789abcdef");
    EXPECT_EQ(ran->standard_output.total, 19u);
    EXPECT_EQ(ran->standard_error.kept, "eeeeeeee");
    EXPECT_EQ(ran->standard_error.total, 10u);
    EXPECT_EQ(ran->exit_code, 4);
}

// It leaves the child's group and keeps stdout open: it ends with the child's tree all the
// same, and the run does not wait for it.
TEST(ContainedRunProbe, ADescendantThatLeftTheGroupCannotHoldTheRunOpenNorOutliveIt) {
    const std::atomic<bool> cancel{false};
    auto ran = run_contained(contained_probe({"spawn=1", "sleep=600000", "sleep=200", "out=done\n"}), probe_limits(32),
                             cancel);
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->standard_output.kept, "done\n");
    // The descendant's process id arrives on standard error, so the cap of 32 has to leave room
    // for all its digits.
    const auto escaped = static_cast<test::ProcessId>(std::stoul(ran->standard_error.kept));
    ASSERT_NE(escaped, test::ProcessId{0});
    EXPECT_TRUE(test::ends_soon(escaped));
    // Ends the descendant even if the expectation above failed, so that it is not left asleep
    // after the test.
    test::kill_process(escaped);
}

TEST(ContainedRunProbe, TheTimeLimitAndTheCancelFlagEndTheTree) {
    const std::atomic<bool> cancel{false};
    ContainedRunLimits limits = probe_limits(32);
    // Far shorter than the child's sleep, so the run can end only by the limit.
    limits.time_limit = 500ms;
    auto ran = run_contained(contained_probe({"sleep=30000"}), limits, cancel);
    ASSERT_FALSE(ran.has_value());
    EXPECT_EQ(ran.error().stage, ContainedRunStage::TimedOut);
    const std::atomic<bool> cancelled{true};
    // The flag is set before the run starts, and the result has to name the cancelling as its
    // cause, not the time limit.
    ran = run_contained(contained_probe({"sleep=30000"}), probe_limits(32), cancelled);
    ASSERT_FALSE(ran.has_value());
    EXPECT_EQ(ran.error().stage, ContainedRunStage::Cancelled);
}

TEST(ContainedRunProbe, AProgramThatCannotRunIsAnExecuteFailure) {
    const std::atomic<bool> cancel{false};
    ChildSpec spec = contained_probe({});
    // The folder exists and the name in it does not, so the failure is about the program alone.
    spec.program = test::probe_program().parent_path() / "nembra-no-such-program";
    auto ran = run_contained(spec, probe_limits(32), cancel);
    ASSERT_FALSE(ran.has_value());
    // The run fails with the stage and the system's error instead of giving an exit code, so a
    // program that never started is not mistaken for one that ran and failed.
    EXPECT_EQ(ran.error().stage, ContainedRunStage::Execute);
    EXPECT_EQ(ran.error().error.kind, IoErrorKind::NotFound);
}

}  // namespace
}  // namespace nembra::platform
