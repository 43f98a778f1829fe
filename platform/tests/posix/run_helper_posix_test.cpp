/*
 * Tests two layers of starting programs with real shell scripts. run_helper does a whole run in
 * one call: it feeds input, collects output and applies time and size limits. spawn_child and
 * ChildProcess leave the caller to drive the pipes, poll for the exit and end the child. Many
 * tests make a script report the pid of a descendant, then probe that pid to see whether
 * containment ended it. Tests that take a ChildContainment repeat for each way this machine
 * offers, and the last test covers the bounded pipe read by itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/src/run_helper.hpp"
#include "platform/tests/process_probe.hpp"

namespace nembra::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Owns a fresh temporary directory for scripts and marker files, and removes it with everything
// inside when the test ends.
class ScriptDir {
public:
    ScriptDir() {
        // mkdtemp writes the chosen name over the XXXXXX in place, so it needs a writable string
        // of our own.
        std::string tmpl = (fs::temp_directory_path() / "nembra-helper-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~ScriptDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path script(const std::string& name, const std::string& body) const {
        return file(name, "#!/bin/sh\n" + body, fs::perms::owner_all | fs::perms::group_read |
                                                     fs::perms::group_exec | fs::perms::others_read |
                                                     fs::perms::others_exec);
    }
    // The permissions are set after the text is written, so a file can be filled even if its final
    // mode forbids writing. The stream is a temporary, so it is flushed and closed before the file
    // is used.
    fs::path file(const std::string& name, const std::string& body, fs::perms perms) const {
        fs::path p = path_ / name;
        std::ofstream(p) << body;
        fs::permissions(p, perms);
        return p;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Gives an absolute path, because both run_helper and spawn_child refuse a bare "sh".
fs::path sh() { return find_program("sh").value(); }


HelperRequest request_for(fs::path program, std::vector<std::string> args) {
    HelperRequest request;
    request.program = std::move(program);
    request.args = std::move(args);
    request.capture_output = true;
    return request;
}

HelperRequest shell(std::string script) { return request_for(sh(), {"-c", std::move(script)}); }

TEST(RunHelper, FeedsInputCollectsOutputAndReportsExit) {
    HelperRequest request = shell("cat; echo oops >&2; exit 3");
    request.input = "grüße\n";
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->output, "grüße\n");
    EXPECT_EQ(result->error_output, "oops\n");
    EXPECT_EQ(result->exit_code, 3);
}

TEST(RunHelper, EnvironmentChangesReachTheHelper) {
    HelperRequest request = shell("echo \"${NEMBRA_A-unset} ${HOME-unset}\"");
    // nullopt removes a variable. The script uses ${HOME-unset}, which prints "unset" for a
    // variable that does not exist but not for an empty one, so the two cases can't be confused.
    request.environment_changes = {{"NEMBRA_A", "x y"}, {"HOME", std::nullopt}};
    auto result = run_helper(request);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "x y unset\n");
}

TEST(RunHelper, ArgumentsAreNotInterpretedByAShell) {
    auto echo = find_program("echo").value();
    // A shell would expand $HOME, split at the semicolon and replace the star with file names;
    // echo must print all of it literally.
    auto result = run_helper(request_for(echo, {"$HOME; true", "*"}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "$HOME; true *\n");
}

TEST(RunHelper, HelperThatStopsReadingDoesNotKillUs) {
    HelperRequest request = shell("exit 0");
    // 4 MiB is far more than a pipe buffers by default, so input is still left when the shell
    // exits. The broken pipe that follows must neither raise SIGPIPE in this process nor turn the
    // run into a failure.
    request.input.assign(size_t{4} << 20, 'x');
    auto result = run_helper(request);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(result->exit_code, 0);
}

TEST(RunHelper, TimeLimitKillsTheWholeGroup) {
    // The grandchild's pid comes back through a file so that we can see it was killed.
    ScriptDir dir;
    fs::path pid_file = dir.path() / "pid";
    // $! is the pid of the background sleep, and wait keeps the shell itself running until the
    // time limit strikes.
    HelperRequest request = shell("sleep 30 & echo $! > '" + pid_file.string() + "'; wait");
    request.time_limit = 300ms;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::TimedOut);
    // The message names the program by its file name, not by the full path it was started with.
    EXPECT_EQ(result.error().text(), "sh did not finish within 300 ms");
    pid_t grandchild = 0;
    std::ifstream(pid_file) >> grandchild;
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(test::ends_soon(grandchild));
}

TEST(RunHelper, OutputBeyondTheBoundFails) {
    HelperRequest request = shell("head -c 100000 /dev/zero");
    request.max_output = 1000;
    auto result = run_helper(request);
    ASSERT_FALSE(result);
    // Output over the bound is an error, not a shortened result: 100000 bytes against a limit of
    // 1000.
    EXPECT_EQ(result.error().kind, IoErrorKind::FileTooLarge);
}

// Clipboard tools fork a server into the background that inherits our pipes. Once the helper
// we started has exited, its output is ours without waiting for that server to let go; the
// server lives on only when the request says so.
TEST(RunHelper, BackgroundedDescendantHoldingPipesDoesNotBlock) {
    for (bool outlive : {false, true}) {
        for (bool capture : {false, true}) {
            SCOPED_TRACE(std::string(capture ? "capturing" : "not capturing") +
                         (outlive ? ", descendants outlive" : ", contained"));
            // cat takes in the input first, so the early exit can't break the input pipe. The pid
            // goes to standard error, which is returned even when capture_output is off.
            HelperRequest request = shell("cat >/dev/null; sleep 30 & echo $! >&2; exit 0");
            request.capture_output = capture;
            request.descendants_outlive_exit = outlive;
            request.input = "text";
            request.time_limit = 10s;
            auto start = std::chrono::steady_clock::now();
            auto result = run_helper(request);
            auto took = std::chrono::steady_clock::now() - start;
            ASSERT_TRUE(result) << result.error().text();
            EXPECT_EQ(result->exit_code, 0);
            // 5 s is below both the 10 s time limit and the 30 s sleep, so passing shows that
            // neither was waited out.
            EXPECT_LT(took, 5s);
            EXPECT_EQ(result->output, "");
            pid_t sleeper = std::stoi(result->error_output);
            if (outlive) {
                // Gives a late kill time to land; checking at once could find a process that was
                // about to die.
                std::this_thread::sleep_for(200ms);
                EXPECT_TRUE(test::process_running(sleeper));
            } else {
                EXPECT_TRUE(test::ends_soon(sleeper));
            }
            ::kill(sleeper, SIGKILL);
        }
    }
}

TEST(RunHelper, RelativeProgramIsRefused) {
    auto result = run_helper(request_for("sh", {"-c", "true"}));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, IoErrorKind::InvalidInput);
}

TEST(FindProgram, OnlyAbsoluteEntriesAndExecutableFiles) {
    ScriptDir dir;
    dir.script("tool", "true\n");
    std::ofstream(dir.path() / "plain") << "not executable";
    fs::create_directory(dir.path() / "folder");
    std::string abs = dir.path().string();
    // A relative entry naming the same directory must not count.
    std::string rel = fs::relative(dir.path(), fs::current_path()).string();
    // Empty entries, as in "/nonexistent::", are skipped instead of standing for the current
    // directory. A name with a slash is not looked up, even when it leads to an executable file.
    struct Case {
        std::string name;
        std::string path;
        bool found;
    } cases[] = {
        {"tool", abs, true},
        {"tool", "/nonexistent::" + abs, true},
        {"tool", rel, false},
        {"tool", ":" + rel + ":", false},
        {"plain", abs, false},
        {"folder", abs, false},
        {"missing", abs, false},
        {abs + "/tool", abs, false},
        {"", abs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.path);
        auto found = find_program(c.name, c.path);
        EXPECT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_EQ(*found, dir.path() / c.name);
        }
    }
}

// Leaves the standard streams at their defaults, which are pipes that the tests read and write.
ChildSpec child_shell(std::string script) {
    ChildSpec spec;
    spec.program = sh();
    spec.args = {"-c", std::move(script)};
    return spec;
}

// Reads stdout until end of file, polling as a client thread would.
std::string read_to_end(ChildProcess& child) {
    std::string out;
    while (child.stdout_fd() >= 0) {
        pollfd fd{child.stdout_fd(), POLLIN, 0};
        // Five silent seconds also end the loop, so a stuck child yields a short text and a failed
        // comparison, not a hang.
        if (::poll(&fd, 1, 5000) <= 0) break;
        auto pass = read_available(child.stdout_fd(), out, SIZE_MAX);
        // Giving up the descriptor is what ends the loop: stdout_fd() is negative afterwards.
        if (!pass || pass->end_of_file) child.take_stdout();
    }
    return out;
}

// The ways a child's tree is held, each where this machine allows it.
std::vector<ChildContainment> containments() {
    // The subreaper way is tested everywhere, cgroups only where child_cgroups_available() says
    // they can be used.
    std::vector<ChildContainment> ways{ChildContainment::Subreaper};
    if (child_cgroups_available()) ways.push_back(ChildContainment::Cgroup);
    return ways;
}

ChildSpec contained_shell(std::string script, ChildContainment how) {
    ChildSpec spec = child_shell(std::move(script));
    spec.containment = how;
    return spec;
}

const char* name_of(ChildContainment how) {
    return how == ChildContainment::Cgroup ? "cgroup" : how == ChildContainment::Subreaper ? "subreaper" : "best";
}

TEST(ChildProcess, RunsContainedInItsOwnSessionWithCleanSignalsAndDescriptors) {
  for (ChildContainment how : containments()) {
    SCOPED_TRACE(name_of(how));
    // The test process ignores SIGPIPE, as the editor does; the child must not inherit that.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    // The old action is put back once the child exists, so that later tests don't run with SIGPIPE
    // ignored.
    struct sigaction old{};
    ::sigaction(SIGPIPE, &ignore, &old);
    int stray = ::open("/dev/null", O_RDONLY);  // not close-on-exec: must not leak either
    // The read splits the stat line at spaces, which works because the shell's own name in the
    // second field contains none.
    auto child = spawn_child(contained_shell(
        "read -r pid comm state ppid pgrp session tty rest < /proc/$$/stat; "
        "echo \"$pid $pgrp $session $tty\"; "
        // Read by the shell itself: a shell blocks every signal while it forks a command,
        // so a grep run beside it could see that moment's mask instead.
        "while read -r key value; do case $key in SigBlk:|SigIgn:) echo \"$key $value\";; esac; done "
        "< /proc/$$/status; ls /proc/self/fd | sort -n | tr '\\n' ' '", how));
    ::close(stray);
    ::sigaction(SIGPIPE, &old, nullptr);
    ASSERT_TRUE(child) << child.error().error.text();
    std::istringstream out(read_to_end(*child));
    EXPECT_EQ(child->wait(), 0);
    pid_t pid = 0, group = 0, session = 0;
    int tty = -1;
    out >> pid >> group >> session >> tty;
    // Pid, group and session being equal means that the child leads a session and a group of its
    // own.
    EXPECT_EQ(pid, child->pid());
    EXPECT_EQ(group, child->pid());
    EXPECT_EQ(session, child->pid());
    EXPECT_EQ(tty, 0) << "the child must have no controlling terminal";
    std::string label, mask;
    out >> label >> mask;
    EXPECT_EQ(label, "SigBlk:");
    // Sixteen hex digits hold one bit for each of 64 signals; all zero means that none is blocked.
    // The same reading applies to the ignored signals below.
    EXPECT_EQ(mask, "0000000000000000");
    out >> label >> mask;
    EXPECT_EQ(label, "SigIgn:");
    EXPECT_EQ(mask, "0000000000000000");
    std::string fds;
    // std::ws skips the newline left behind by the last extraction, which getline would otherwise
    // return as an empty line. The trailing space in the expected text is ls's final newline,
    // turned into a space by tr.
    std::getline(out >> std::ws, fds);
    // 0, 1, 2 and the one ls opens to read the directory.
    EXPECT_EQ(fds, "0 1 2 3 ");
  }
}

TEST(ChildProcess, HeldChildRunsNothingUntilStartedAndDiesIfNeverStarted) {
    ScriptDir dir;
    fs::path mark = dir.path() / "ran";
    ChildSpec spec = child_shell("touch '" + mark.string() + "'");
    {
        auto held = ChildProcess::spawn_held(spec);
        ASSERT_TRUE(held) << held.error().error.text();
        // Long enough for an unheld shell to have made the file.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(fs::exists(mark));
        pid_t pid = held->pid();
        held = std::unexpected(SpawnError{});  // dropped without being started
        EXPECT_TRUE(test::ends_soon(pid));
        EXPECT_FALSE(fs::exists(mark));
    }
    // The same spec, now started, does make the file, so its absence above came from the holding
    // and not from a faulty script.
    auto held = ChildProcess::spawn_held(spec);
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->start());
    EXPECT_EQ(held->wait(), 0);
    EXPECT_TRUE(fs::exists(mark));
}

TEST(ChildProcess, ProgramsThatCannotRunFailAtStartWithTheirReason) {
    ScriptDir dir;
    // The bad interpreter case gives NotFound although the script exists: the kernel reports the
    // missing program named in its first line.
    struct Case {
        std::string what;
        fs::path program;
        IoErrorKind kind;
    } cases[] = {
        {"missing", dir.path() / "missing", IoErrorKind::NotFound},
        {"not executable", dir.file("plain", "#!/bin/sh\n", fs::perms::owner_read), IoErrorKind::PermissionDenied},
        {"bad interpreter", dir.file("script", "#!/nonexistent/sh\n", fs::perms::owner_all), IoErrorKind::NotFound},
        {"a directory", dir.path(), IoErrorKind::PermissionDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildSpec spec;
        spec.program = c.program;
        auto child = spawn_child(spec);
        ASSERT_FALSE(child);
        // The failed exec comes back as an error from spawn_child itself, not as a child that
        // exits with some code.
        EXPECT_EQ(child.error().stage, SpawnStage::Execute);
        EXPECT_EQ(child.error().error.kind, c.kind) << child.error().error.text();
    }
    ChildSpec relative;
    relative.program = "sh";
    auto child = spawn_child(relative);
    ASSERT_FALSE(child);
    // A relative program is refused at the Create stage, unlike the cases above, which get as far
    // as Execute.
    EXPECT_EQ(child.error().stage, SpawnStage::Create);
    EXPECT_EQ(child.error().error.kind, IoErrorKind::InvalidInput);
}

TEST(ChildProcess, PipesCarryBothWaysAndTheExitIsPollable) {
  for (ChildContainment how : containments()) {
    SCOPED_TRACE(name_of(how));
    auto child = spawn_child(contained_shell("tr a-z A-Z; echo done >&2; exit 4", how));
    ASSERT_TRUE(child);
    ASSERT_EQ(::write(child->stdin_fd(), "hello\n", 6), 6);
    // tr reads until end of file, so without this close neither it nor the reading below would
    // finish.
    child->close_stdin();
    EXPECT_EQ(read_to_end(*child), "HELLO\n");
    ASSERT_GE(child->exit_fd(), 0);
    // The descriptor becomes readable when the child exits, so a client can wait for the exit in
    // the same poll as the pipes.
    pollfd exit_fd{child->exit_fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&exit_fd, 1, 5000), 1);
    EXPECT_EQ(child->try_wait(), 4);
    // The kernel hands out an exit status once, so a second call has to return the remembered one.
    EXPECT_EQ(child->try_wait(), 4);
    std::string errors;
    // What the child wrote stays readable after it has been reaped.
    ASSERT_TRUE(read_available(child->stderr_fd(), errors, SIZE_MAX));
    EXPECT_EQ(errors, "done\n");
  }
}

// The grandchild ignores SIGTERM and is started in the background: only the group kill ends it.
TEST(ChildProcess, EveryWayOfEndingKillsTheWholeGroup) {
    // An ignored signal stays ignored across exec, so the sleep ignores SIGTERM as well. The pid
    // printed is that of the inner shell.
    const std::string tree = "trap '' TERM; sh -c \"trap '' TERM; sleep 30\" & echo $!; ";
    struct Case {
        std::string what;
        std::string script;
        bool outlive;
    } cases[] = {
        {"owner destroys the running child", tree + "wait", false},
        {"child exits leaving its descendants", tree + "exit 0", false},
        {"descendants may outlive the exit", tree + "exit 0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChildSpec spec = child_shell(c.script);
        spec.descendants_outlive_exit = c.outlive;
        auto child = spawn_child(spec);
        ASSERT_TRUE(child);
        std::string line;
        // Reads up to the first newline and not to end of file, because the grandchild keeps
        // standard output open for as long as it lives.
        while (line.find('\n') == std::string::npos) {
            pollfd fd{child->stdout_fd(), POLLIN, 0};
            ASSERT_EQ(::poll(&fd, 1, 5000), 1);
            ASSERT_TRUE(read_available(child->stdout_fd(), line, SIZE_MAX));
        }
        pid_t grandchild = std::stoi(line);
        // The script that ends in wait is still running here, so the owner has to end it; the
        // others exit with 0 on their own.
        if (c.script.ends_with("wait")) {
            EXPECT_TRUE(child->signal_group(SIGTERM));
            EXPECT_FALSE(child->wait_for(200ms)) << "SIGTERM is ignored throughout the tree";
            // Replacing the value destroys the ChildProcess while its child runs, and that
            // destruction must kill the group.
            child = std::unexpected(SpawnError{});
        } else {
            EXPECT_EQ(child->wait_for(5s), 0);
        }
        EXPECT_TRUE(test::ends_or_stays(grandchild, c.outlive));
        ::kill(grandchild, SIGKILL);
    }
}

TEST(ChildProcess, ChildDiesWithTheThreadThatSpawnedIt) {
  for (ChildContainment how : containments()) {
    SCOPED_TRACE(name_of(how));
    std::optional<ChildProcess> child;
    std::thread owner([&] {
        auto spawned = spawn_child(contained_shell("sleep 30", how));
        // Moved out of the thread so that the object outlives it; otherwise its destructor would
        // kill the child and the test would prove nothing.
        if (spawned) child = std::move(*spawned);
    });
    owner.join();
    ASSERT_TRUE(child);
    // Death by a signal is reported as 128 plus its number, here 128 + 9 = 137. The 5 s limit is
    // well short of the 30 s sleep, so a normal end can't be mistaken for it.
    EXPECT_EQ(child->wait_for(5s), 128 + SIGKILL);
  }
}

// A grandchild that starts a session of its own has left the group; it must die all the same,
// however the child ends, and the editor itself never becomes the one that reaps orphans.
TEST(ChildProcess, DescendantThatLeftTheGroupDiesWithTheChild) {
    ScriptDir dir;
    for (ChildContainment how : containments()) {
        for (bool child_exits : {false, true}) {
            SCOPED_TRACE(std::string(name_of(how)) + (child_exits ? ", the child exits" : ", the owner kills it"));
            const fs::path mark = dir.path() / "escaped";
            fs::remove(mark);
            // The pid is written under a temporary name and then renamed, so whoever sees the file
            // finds it complete. The child loops until it exists, which means the grandchild has
            // left the group before the child goes on.
            const std::string escape = "setsid sh -c 'echo $$ > \"" + mark.string() + ".tmp\"; mv \"" + mark.string() +
                                       ".tmp\" \"" + mark.string() + "\"; exec sleep 60' & " +
                                       "while [ ! -e '" + mark.string() + "' ]; do sleep 0.01; done; ";
            // Holds back the child's exit until the group of the escaped process has been looked
            // up; containment may end that process as soon as the child exits.
            const fs::path go = dir.path() / "go";
            fs::remove(go);
            const std::string end = "while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done; exit 0";
            auto child = spawn_child(contained_shell(escape + (child_exits ? end : "sleep 60"), how));
            ASSERT_TRUE(child) << child.error().error.text();
            pid_t escaped = 0;
            // Up to 500 tries of 10 ms, about 5 s in all; a missing file leaves the pid at 0.
            for (int i = 0; i < 500 && escaped == 0; ++i) {
                std::ifstream(mark) >> escaped;
                if (escaped == 0) std::this_thread::sleep_for(10ms);
            }
            ASSERT_NE(escaped, 0);
            const auto group = test_support::process_group_of(escaped);
            ASSERT_TRUE(group);
            // Confirms the setup: inside the child's group, the grandchild would fall to the plain
            // group kill and containment would go untested.
            ASSERT_NE(*group, child->pid()) << "the grandchild should have left the child's group";
            if (child_exits) {
                std::ofstream(go) << "";
                EXPECT_EQ(child->wait_for(5s), 0);
            } else {
                child->kill_group();
                EXPECT_EQ(child->wait(), 128 + SIGKILL);
            }
            EXPECT_TRUE(test::ends_soon(escaped));
            ::kill(escaped, SIGKILL);
        }
    }
    // Starts at -1 so that a call that wrote nothing can't pass for a cleared flag.
    int subreaper_flag = -1;
    EXPECT_EQ(::prctl(PR_GET_CHILD_SUBREAPER, &subreaper_flag), 0);
    EXPECT_EQ(subreaper_flag, 0);
}

TEST(ChildProcess, WorkingDirectoryAndEnvironmentAreTheSpecs) {
    ScriptDir dir;
    ChildSpec spec = child_shell("pwd; echo \"${NEMBRA_X-unset}\"");
    spec.working_directory = dir.path();
    spec.environment_changes = {{"NEMBRA_X", "set"}};
    auto child = spawn_child(spec);
    ASSERT_TRUE(child);
    // canonical resolves links in the temporary path, since pwd reports the real directory.
    EXPECT_EQ(read_to_end(*child), fs::canonical(dir.path()).string() + "\nset\n");
    spec.working_directory = dir.path() / "missing";
    auto refused = spawn_child(spec);
    ASSERT_FALSE(refused);
    // A missing working directory is reported at the same stage as a program that can't be
    // executed.
    EXPECT_EQ(refused.error().stage, SpawnStage::Execute);
}

TEST(ReadAvailable, StopsAfterThePassLimitAndKeepsOnlyWhatFits) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    UniqueHandle read_end(fds[0]), write_end(fds[1]);
    std::string block(60000, 'x');
    // 60000 bytes fit into the default 64 KiB pipe buffer, so one write to the non-blocking pipe
    // takes them all.
    ASSERT_EQ(::write(write_end.get(), block.data(), block.size()), 60000);
    std::string into;
    // The two limits differ: 100 caps what is kept in the string, 16384 what is taken from the
    // pipe in this pass. Bytes over the first are read and dropped.
    auto pass = read_available(read_end.get(), into, 100, 16384);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->bytes_read, 16384u);
    EXPECT_FALSE(pass->end_of_file);
    EXPECT_EQ(into.size(), 100u);
    // With the last write end closed, the next pass can drain the remaining 43616 bytes and then
    // see end of file.
    write_end.reset();
    pass = read_available(read_end.get(), into, 100);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->bytes_read, 60000u - 16384u);
    EXPECT_TRUE(pass->end_of_file);
    // The string was full already, so the second pass counted its bytes without adding any.
    EXPECT_EQ(into.size(), 100u);
}

}  // namespace
}  // namespace nembra::platform
