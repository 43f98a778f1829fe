// The process pieces on every system, with the test program itself as the child (see
// process_probe.hpp). What only POSIX systems have (sessions, signals, /proc) is tested in
// posix/run_helper_posix_test.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/src/poll.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/tests/process_probe.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A directory for one test, removed with its contents on destruction. The process id keeps
// parallel test programs apart and the counter keeps directories within one program apart: process
// 4321 makes "nembra-probe-4321-0", then "nembra-probe-4321-1".
class ProbeDir {
public:
    ProbeDir() {
        path_ = fs::temp_directory_path() /
                ("nembra-probe-" + std::to_string(test::own_process_id()) + "-" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~ProbeDir() {
        // The overload taking an error code keeps a failed removal from throwing, which in a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    // A plain int without locking, so these objects must be created from one thread at a time.
    static inline int counter_ = 0;
    fs::path path_;
};

// Builds a request that runs this test program as the child. The 20 second limit turns a hung
// probe into a failed result; tests change the remaining fields before the run.
HelperRequest probe_request(std::vector<std::string> steps) {
    HelperRequest request;
    request.program = test::probe_program();
    request.args = test::probe_arguments(std::move(steps));
    request.capture_output = true;
    request.time_limit = 20s;
    return request;
}

ChildSpec probe_spec(std::vector<std::string> steps) {
    ChildSpec spec;
    spec.program = test::probe_program();
    spec.args = test::probe_arguments(std::move(steps));
    return spec;
}

// Polls up to 1000 times, 10 ms apart, so for about ten seconds, and returns 0 if no id appeared.
// The probe renames a finished file into place, so a half-written number is not read.
test::ProcessId read_pid(const fs::path& file) {
    test::ProcessId pid = 0;
    for (int i = 0; i < 1000 && pid == 0; ++i) {
        std::ifstream(file) >> pid;
        if (pid == 0) std::this_thread::sleep_for(10ms);
    }
    return pid;
}

TEST(RunHelperProbe, FeedsInputCollectsOutputAndReportsExit) {
    // `upper` copies until stdin ends, so reaching `exit=3` also proves that the helper's input
    // was closed after the text was sent.
    HelperRequest request = probe_request({"upper", "err=oops\n", "exit=3"});
    request.input = "grüße\n";
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    // The probe raises ASCII letters and leaves the UTF-8 bytes of "ü" and "ß" alone, so they must
    // come back unchanged.
    EXPECT_EQ(result->output, "GRüßE\n");
    EXPECT_EQ(result->error_output, "oops\n");
    EXPECT_EQ(result->exit_code, 3);
}

TEST(RunHelperProbe, EnvironmentChangesReachTheHelper) {
    // Both are set in the test program itself, so the child would inherit them. The request then
    // removes one with an empty optional and does not mention the other, which must pass through.
    test::set_own_environment("NEMBRA_GONE", "here");
    test::set_own_environment("NEMBRA_KEPT", "kept");
    HelperRequest request = probe_request({"env=NEMBRA_A", "env=NEMBRA_GONE", "env=NEMBRA_KEPT"});
    request.environment_changes = {{"NEMBRA_A", "x y"}, {"NEMBRA_GONE", std::nullopt}};
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->output, "x y\nunset\nkept\n");
}

// Each argument comes back as it was given: no shell reads it, and on Windows the one command
// line is split back exactly.
TEST(RunHelperProbe, ArgumentsArriveExactly) {
    // Chosen to break under shell expansion or wrong quoting: a variable, a wildcard, an empty
    // argument, quotes, and backslashes before a quote or at the end, where Windows command lines
    // treat them specially.
    const std::vector<std::string> args = {"$HOME; true", "*", "", "two words", "quote\"inside", "\"",
                                           "trailing\\", "back\\\\\"slash", "a\\b", "tab\there", "ünï €"};
    // The `args` step echoes what follows it and stops, so none of the test strings is taken for a
    // step.
    std::vector<std::string> steps{"args"};
    steps.insert(steps.end(), args.begin(), args.end());
    auto result = run_helper(probe_request(steps));
    ASSERT_TRUE(result) << result.error().text();
    std::string expected;
    for (const auto& arg : args) expected += arg + "\n";
    EXPECT_EQ(result->output, expected);
}

TEST(RunHelperProbe, HelperThatStopsReadingDoesNotKillUs) {
    HelperRequest request = probe_request({"exit=0"});
    // 4 MiB is more than a pipe holds by default, so the writer is still busy when the child exits
    // unread. On POSIX, writing to a pipe with no reader raises SIGPIPE, which by default ends the
    // writing process.
    request.input.assign(size_t{4} << 20, 'x');
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->exit_code, 0);
}

TEST(RunHelperProbe, LargeInputAndOutputPassWithoutDeadlock) {
    HelperRequest request = probe_request({"upper"});
    // The probe writes back while it reads. A parent that sent the whole 1 MiB before reading
    // would fill both pipes, and then each side would wait for the other.
    request.input.assign(size_t{1} << 20, 'a');
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->output, std::string(size_t{1} << 20, 'A'));
}

TEST(RunHelperProbe, TimeLimitKillsTheWholeTree) {
    ProbeDir dir;
    const fs::path pid_file = dir.path() / "pid";
    // `spawn=2` hands the next two steps to a grandchild, which records its id and sleeps. The
    // helper itself goes on with `wait-file` and its own sleep, so both are running when the limit
    // strikes.
    HelperRequest request = probe_request(
        {"spawn=2", "pid-file=" + test::path_text(pid_file), "sleep=30000", "wait-file=" + test::path_text(pid_file),
         "sleep=30000"});
    request.time_limit = 2s;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::TimedOut);
    EXPECT_TRUE(result.error().text().ends_with(" did not finish within 2000 ms")) << result.error().text();
    // The helper is gone by now, so the id has to come from the file the grandchild left.
    const test::ProcessId grandchild = read_pid(pid_file);
    ASSERT_NE(grandchild, test::ProcessId{0});
    EXPECT_TRUE(test::ends_soon(grandchild));
    // Leaves no sleeper behind if the expectation above fails; EXPECT lets the test go on to this
    // line where ASSERT would return.
    test::kill_process(grandchild);
}

TEST(RunHelperProbe, OutputBeyondTheBoundFails) {
    HelperRequest request = probe_request({"flood=100000"});
    // The probe writes 100000 bytes against a bound of 1000. The run must fail as a whole and not
    // return shortened output.
    request.max_output = 1000;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::FileTooLarge);
}

// A server left in the background holds our pipes: once the helper has exited its output is
// ours without waiting for the server, which lives on only when the request says so.
TEST(RunHelperProbe, BackgroundedDescendantHoldingPipesDoesNotBlock) {
    for (bool outlive : {false, true}) {
        for (bool capture : {false, true}) {
            SCOPED_TRACE(std::string(capture ? "capturing" : "not capturing") +
                         (outlive ? ", descendants outlive" : ", contained"));
            // `spawn=1` gives the first sleep to the server and writes its id to stderr; the
            // helper then exits at once. The server keeps the inherited pipes open for 30 seconds.
            HelperRequest request = probe_request({"drain", "spawn=1", "sleep=30000", "exit=0"});
            request.capture_output = capture;
            request.descendants_outlive_exit = outlive;
            request.input = "text";
            const auto start = std::chrono::steady_clock::now();
            auto result = run_helper(request);
            const auto took = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(result) << result.error().text();
            EXPECT_EQ(result->exit_code, 0);
            // Ten seconds lies below both the server's 30 second sleep and the request's 20 second
            // limit, so a run that waited for the pipes to close would show here.
            EXPECT_LT(took, 10s);
            EXPECT_EQ(result->output, "");
            // The id comes from stderr, which is collected in both capture modes.
            const auto server = static_cast<test::ProcessId>(std::stoul(result->error_output));
            ASSERT_NE(server, test::ProcessId{0});
            EXPECT_TRUE(test::ends_or_stays(server, outlive));
            test::kill_process(server);
        }
    }
}

TEST(RunHelperProbe, RelativeProgramIsRefused) {
    HelperRequest request = probe_request({});
    request.program = test::probe_program().filename();
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::InvalidInput);
}

// Reads stdout until its end, waiting as a client thread would.
std::string read_stdout_to_end(ChildProcess& child) {
    std::string out;
    // The loop counts on `take_stdout` leaving the child without a stdout handle, so end of file
    // or a failed read stops it.
    while (child.stdout_fd() != no_handle) {
        PollEntry entry{child.stdout_fd(), true, false};
        // Ten seconds without data ends the loop with what has arrived so far. The limit applies
        // to each wait, not to the whole read.
        if (!poll_descriptors({&entry, 1}, 10s) || !entry.readable) break;
        auto pass = read_available(child.stdout_fd(), out, SIZE_MAX);
        if (!pass || pass->end_of_file) child.take_stdout();
    }
    return out;
}

TEST(ChildProcessProbe, HeldChildRunsNothingUntilStartedAndDiesIfNeverStarted) {
    ProbeDir dir;
    const fs::path mark = dir.path() / "ran";
    const ChildSpec spec = probe_spec({"touch=" + test::path_text(mark)});
    {
        auto held = ChildProcess::spawn_held(spec);
        ASSERT_TRUE(held) << held.error().error.text();
        // Gives a child that wrongly ran time to create the mark, so its absence means something.
        std::this_thread::sleep_for(300ms);
        EXPECT_FALSE(fs::exists(mark));
        // The id must be read first, because the next assignment destroys the child object.
        const auto pid = static_cast<test::ProcessId>(held->pid());
        held = std::unexpected(SpawnError{});  // dropped without being started
        EXPECT_TRUE(test::ends_soon(pid));
        EXPECT_FALSE(fs::exists(mark));
    }
    // The same spec now runs to its end and leaves the mark, which shows that holding kept it away
    // before, not a bad path or step.
    auto held = ChildProcess::spawn_held(spec);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->start());
    EXPECT_EQ(held->wait(), 0);
    EXPECT_TRUE(fs::exists(mark));
}

TEST(ChildProcessProbe, MissingAndRelativeProgramsFailWithTheirStage) {
    ProbeDir dir;
    ChildSpec missing;
    // An absolute path passes the check on its form and fails when the program is executed. The
    // bare file name below is refused earlier, at the Create stage.
    missing.program = dir.path() / "missing";
    auto child = spawn_child(missing);
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error().stage, SpawnStage::Execute);
    EXPECT_EQ(child.error().error.kind, IoErrorKind::NotFound) << child.error().error.text();
    ChildSpec relative;
    relative.program = test::probe_program().filename();
    child = spawn_child(relative);
    ASSERT_FALSE(child);
    EXPECT_EQ(child.error().stage, SpawnStage::Create);
    EXPECT_EQ(child.error().error.kind, IoErrorKind::InvalidInput);
}

TEST(ChildProcessProbe, PipesCarryBothWaysAndTheExitIsWaitable) {
    auto child = spawn_child(probe_spec({"upper", "err=done\n", "exit=4"}));
    ASSERT_TRUE(child) << child.error().error.text();
    PollEntry in{child->stdin_fd(), false, true};
    ASSERT_TRUE(poll_descriptors({&in, 1}, 5s));
    EXPECT_TRUE(in.writable);
    auto written = write_available(child->stdin_fd(), "hello\n");
    ASSERT_TRUE(written) << written.error().text();
    EXPECT_EQ(*written, 6u);
    // Without this `upper` would wait for more input, and the child would never reach its later
    // steps.
    child->close_stdin();
    EXPECT_EQ(read_stdout_to_end(*child), "HELLO\n");
    ASSERT_NE(child->exit_fd(), no_handle);
    PollEntry exit{child->exit_fd(), true, false};
    ASSERT_TRUE(poll_descriptors({&exit, 1}, 5s));
    EXPECT_TRUE(exit.readable);
    EXPECT_EQ(child->try_wait(), 4);
    // Asked twice on purpose: a POSIX child can be reaped just once, so the second answer has to
    // come from a remembered status.
    EXPECT_EQ(child->try_wait(), 4);
    // The child has exited, so its error text is already in the pipe and no wait is needed.
    std::string errors;
    ASSERT_TRUE(read_available(child->stderr_fd(), errors, SIZE_MAX));
    EXPECT_EQ(errors, "done\n");
}

// The descendant leaves the child's group (its own session, or on Windows its own process
// group): the tree still goes with the child, unless the run lets it outlive the exit.
TEST(ChildProcessProbe, EveryWayOfEndingEndsTheWholeTree) {
    // `spawn=1` takes the first sleep for the descendant. What follows is the child's own step:
    // another sleep keeps it alive for the owner to end, while `exit=0` leaves the descendant
    // behind.
    struct Case {
        std::string what;
        std::vector<std::string> steps;
        bool child_exits;
        bool outlive;
    } cases[] = {
        {"the owner destroys the running child", {"spawn=1", "sleep=30000", "sleep=30000"}, false, false},
        {"the owner kills the running child", {"spawn=1", "sleep=30000", "sleep=30000"}, false, false},
        {"the child exits leaving its descendants", {"spawn=1", "sleep=30000", "exit=0"}, true, false},
        {"descendants may outlive the exit", {"spawn=1", "sleep=30000", "exit=0"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildSpec spec = probe_spec(c.steps);
        spec.stdout_mode = ChildStdio::Null;
        spec.descendants_outlive_exit = c.outlive;
        auto child = spawn_child(spec);
        ASSERT_TRUE(child) << child.error().error.text();
        std::string line;
        // The id may arrive in pieces, so reading goes on to the line break. Parsing "12" out of
        // "1234" would point the later check and kill at another process.
        while (line.find('\n') == std::string::npos) {
            PollEntry entry{child->stderr_fd(), true, false};
            ASSERT_TRUE(poll_descriptors({&entry, 1}, 10s));
            ASSERT_TRUE(entry.readable);
            auto pass = read_available(child->stderr_fd(), line, SIZE_MAX);
            ASSERT_TRUE(pass);
            ASSERT_FALSE(pass->end_of_file) << line;
        }
        const auto descendant = static_cast<test::ProcessId>(std::stoul(line));
        ASSERT_NE(descendant, test::ProcessId{0});
        // The two rows with a running child are told apart by the word "kills" in their
        // description, so rewording that text changes which branch runs.
        if (c.child_exits) {
            EXPECT_EQ(child->wait_for(10s), 0);
        } else if (c.what.find("kills") != std::string::npos) {
            child->kill_group();
            EXPECT_EQ(child->wait(), killed_exit_code);
        } else {
            // Assigning an error destroys the `ChildProcess` held in `child`, which is the way of
            // ending this row tests.
            child = std::unexpected(SpawnError{});
        }
        EXPECT_TRUE(test::ends_or_stays(descendant, c.outlive));
        test::kill_process(descendant);
    }
}

TEST(ChildProcessProbe, ChildDiesWithTheThreadThatSpawnedIt) {
    std::optional<ChildProcess> child;
    std::thread owner([&] {
        auto spawned = spawn_child(probe_spec({"sleep=30000"}));
        // Moving the child out keeps its object alive past the thread, so the object's destructor
        // cannot be what ends the process.
        if (spawned) child = std::move(*spawned);
    });
    owner.join();
    ASSERT_TRUE(child);
    // The probe would sleep for 30 seconds and then exit with 0, so the killed code within ten
    // seconds shows that the thread's end stopped it.
    EXPECT_EQ(child->wait_for(10s), killed_exit_code);
}

TEST(ChildProcessProbe, WorkingDirectoryAndEnvironmentAreTheSpecs) {
    ProbeDir dir;
    ChildSpec spec = probe_spec({"cwd", "env=NEMBRA_X"});
    spec.working_directory = dir.path();
    spec.environment_changes = {{"NEMBRA_X", "set"}};
    auto child = spawn_child(spec);
    ASSERT_TRUE(child) << child.error().error.text();
    std::istringstream out(read_stdout_to_end(*child));
    std::string directory, value;
    std::getline(out, directory);
    std::getline(out, value);
    // Compares the directories themselves and not their text, since the child may report another
    // spelling of the same place, for instance with a symbolic link resolved.
    EXPECT_TRUE(fs::equivalent(directory, dir.path())) << directory;
    EXPECT_EQ(value, "set");
    // The program is still valid, yet a missing working directory is reported at the same stage as
    // a missing program.
    spec.working_directory = dir.path() / "missing";
    auto refused = spawn_child(spec);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().stage, SpawnStage::Execute);
}

// A pipe as the child loops see it: not readable while empty, readable with data and once
// every writer has gone; read in passes that never wait.
TEST(ReadAvailableProbe, PipeReadinessPassLimitAndEnd) {
    NativeHandle read = no_handle, write = no_handle;
    ASSERT_TRUE(test::make_pipe(read, write));
    UniqueHandle read_end(read), write_end(write);
    PollEntry entry{read_end.get(), true, false};
    // Running out of time is no error: the call succeeds and leaves `readable` false.
    ASSERT_TRUE(poll_descriptors({&entry, 1}, 30ms));
    EXPECT_FALSE(entry.readable);
    std::string into;
    auto pass = read_available(read_end.get(), into, 100);
    ASSERT_TRUE(pass);
    // Zero bytes alone does not mean the end. An empty pipe with a living writer reports no data
    // and no end of file, so callers must look at the flag.
    EXPECT_EQ(pass->bytes_read, 0u);
    EXPECT_FALSE(pass->end_of_file);

    const std::string block(3000, 'x');
    auto written = write_available(write_end.get(), block);
    ASSERT_TRUE(written) << written.error().text();
    ASSERT_EQ(*written, block.size());
    ASSERT_TRUE(poll_descriptors({&entry, 1}, 5s));
    EXPECT_TRUE(entry.readable);
    // The 100 bounds what `into` may hold and the 1024 bounds what one pass takes from the pipe.
    // So 1024 bytes leave the pipe, 100 are kept and 924 are dropped.
    pass = read_available(read_end.get(), into, 100, 1024);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->bytes_read, 1024u);
    EXPECT_FALSE(pass->end_of_file);
    EXPECT_EQ(into.size(), 100u);

    // Closes the sole writer while 1976 bytes are still in the pipe; they must be delivered before
    // or along with the end.
    write_end.reset();
    ASSERT_TRUE(poll_descriptors({&entry, 1}, 5s));
    EXPECT_TRUE(entry.readable);
    pass = read_available(read_end.get(), into, 100);
    ASSERT_TRUE(pass);
    // One pass drains the remaining 1976 bytes and sees the end. `into` was already at its bound
    // of 100, so it does not grow, but the bytes still count as read.
    EXPECT_EQ(pass->bytes_read, 3000u - 1024u);
    EXPECT_TRUE(pass->end_of_file);
    EXPECT_EQ(into.size(), 100u);
}

}  // namespace
}  // namespace nembra::platform
