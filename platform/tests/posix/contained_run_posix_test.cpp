/*
 * Runs shell scripts through run_contained and checks what comes back: the kept output, the full
 * byte counts and the exit code, and that no process of the script survives the run. It also
 * checks the lifetime and permissions of PrivateTemporaryFile, which the containment test uses to
 * get a process id out of the script.
 */
#include "platform/src/contained_run.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/src/private_temp_file.hpp"
#include "platform/tests/process_probe.hpp"

namespace nembra::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Small on purpose, so that short scripts overflow them: 16 bytes are kept of standard output and
// 8 of standard error.
ContainedRunLimits limits(std::chrono::milliseconds time_limit = 30s) {
    return ContainedRunLimits{16, 8, time_limit, 25ms, "test-stdout", "test-stderr"};
}

// Standard input is null, so a command that reads it sees end of file instead of waiting.
ChildSpec sh(std::string script) {
    ChildSpec spec;
    spec.program = "sh";
    spec.args = {"-c", std::move(script)};
    spec.stdin_mode = ChildStdio::Null;
    return spec;
}

TEST(ContainedRun, KeepsTheFirstBytesAndCountsTheRest) {
    const std::atomic<bool> cancel{false};
    auto ran = run_contained(sh("printf 0123456789abcdefXYZ; printf eeeeeeeeee >&2; exit 4"), limits(), cancel);
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->standard_output.kept, "0123456789abcdef");
    // The total counts dropped bytes too: 16 digits and letters plus "XYZ" make 19, of which 16
    // are kept.
    EXPECT_EQ(ran->standard_output.total, 19u);
    EXPECT_EQ(ran->standard_error.kept, "eeeeeeee");
    EXPECT_EQ(ran->standard_error.total, 10u);
    EXPECT_EQ(ran->exit_code, 4);
}

TEST(ContainedRun, ADescendantThatLeftTheGroupCannotHoldTheRunOpenNorOutliveIt) {
    // It starts a session of its own, so the group kill misses it, and it keeps stdout open: it
    // is ended with the child's tree all the same, and the run does not wait for it.
    auto dir = PrivateTemporaryFile::create("nembra-contained-", ".pid");
    ASSERT_TRUE(dir.has_value());
    const std::atomic<bool> cancel{false};
    // The inner shell writes its own pid and then becomes sleep through exec, so the pid stays
    // valid. The 0.2 s pause gives it time to write before the child ends.
    auto ran = run_contained(
        sh("setsid sh -c 'echo $$ > " + dir->path().string() + "; exec sleep 600' & sleep 0.2; echo done"), limits(),
        cancel);
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->standard_output.kept, "done\n");
    std::ifstream in(dir->path());
    pid_t escaped = 0;
    in >> escaped;
    // Zero would mean that no pid was read, and kill(0, ...) below would hit the test's own
    // process group.
    ASSERT_GT(escaped, 0);
    EXPECT_TRUE(test::ends_soon(escaped));
    ::kill(escaped, SIGKILL);
}

TEST(PrivateTemporaryFile, IsPrivateAndGoesWithItsDirectory) {
    fs::path path, directory;
    {
        auto file = PrivateTemporaryFile::create("nembra-ai-", ".docx");
        ASSERT_TRUE(file.has_value()) << file.error().text();
        path = file->path();
        directory = file->directory();
        EXPECT_EQ(path.parent_path(), directory);
        EXPECT_TRUE(path.filename().string().starts_with("nembra-ai-"));
        EXPECT_TRUE(path.filename().string().ends_with(".docx"));
        EXPECT_EQ(path.filename().string().size(), std::string("nembra-ai-XXXXXX.docx").size());
        // The mask leaves out the set-id and sticky bits, which a directory may inherit from its
        // parent.
        EXPECT_EQ(fs::status(directory).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        // Something else written beside it goes too.
        std::ofstream(directory / "extra") << "x";
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(directory));
    // A missing parent makes the creation fail; no other place is tried.
    EXPECT_FALSE(PrivateTemporaryFile::create("x-", ".y", "/nonexistent-parent").has_value());
}

}  // namespace
}  // namespace nembra::platform
