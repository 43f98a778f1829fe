#pragma once
// The one way this program runs another program: from an argument vector, never through a
// shell, as a contained child that cannot outlive what it was started for.
//
// `ChildProcess` is the child itself. Every child:
//   - runs in a session and process group of its own (its pid is also its group and session
//     id), so it has no controlling terminal, never sees the editor's keystrokes or terminal
//     signals, and the whole tree it starts can be killed with one signal;
//   - gets SIGKILL when the thread that spawned it ends (so spawn it on the thread that owns
//     it), and has every signal disposition reset to the default and none blocked;
//   - is held before it runs the program: `spawn_held` returns once the child is contained,
//     `start` lets it exec. Nothing of the program runs before it is under control;
//   - inherits only its three standard descriptors (each a pipe to us or /dev/null);
//   - is killed with its whole group (SIGKILL) and reaped when its owner destroys it.
// When the child exits, `try_wait` / `wait_for` / `wait` kill whatever it left behind before
// reaping it (so a pipe held open by a leftover grandchild closes), unless its `ChildSpec` lets its
// descendants outlive it (tools that leave a server behind on purpose, such as clipboard
// owners). A descendant that starts a session of its own leaves the group, so a group is not
// enough: the child's whole tree is held in a cgroup of its own when the cgroup tree is
// writable, and otherwise under a small keeper process of its own, a child subreaper that
// inherits every orphan of the tree and kills and reaps all of them. Only the keeper is a
// subreaper, never the editor, so the editor's other children are never reaped by mistake.
//
// Long-lived children (language servers, debug adapters) are driven by one thread with poll(2):
//     auto child = spawn_child(spec);                      // pipes for stdin, stdout, stderr
//     pollfd fds[] = {{child->stdout_fd(), POLLIN}, {child->stderr_fd(), POLLIN},
//                     {child->exit_fd(), POLLIN}};         // exit_fd: readable once it exits
//     ... read_available(child->stdout_fd(), into, keep) when readable ...
//     ... write(child->stdin_fd(), ...) on POLLOUT (EAGAIN when full) ...
//     child->close_stdin();                                // end of its input
//     child->signal_group(SIGTERM); child->wait_for(...);  // a polite stop, then
//     child.reset();                                       // kills the group and reaps
// The parent's ends of the pipes are non-blocking and close-on-exec. SIGPIPE must be ignored
// (or blocked on the writing thread) so that writing to a child that died fails with EPIPE.
//
// `run_helper` runs a short-lived helper to completion with a time limit and bounded output.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Changes to the inherited environment: a value sets the variable, none removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

enum class ChildStdio : uint8_t { Pipe, Null };

// How a child's whole tree is held so that none of it outlives the child's end.
enum class ChildContainment : uint8_t {
    Best,       // a cgroup when the cgroup tree is writable, else a keeper process
    Cgroup,     // a cgroup, or a Contain failure
    Subreaper,  // a keeper process that is a child subreaper
};

struct ChildSpec {
    std::filesystem::path program;  // absolute; see `find_program`
    std::vector<std::string> args;  // without the program name
    ChildStdio stdin_mode = ChildStdio::Pipe;
    ChildStdio stdout_mode = ChildStdio::Pipe;
    ChildStdio stderr_mode = ChildStdio::Pipe;
    std::optional<std::filesystem::path> working_directory;  // else ours
    EnvironmentChanges environment_changes;
    // Leave the child's group alone once the child itself has exited. Such a child is held by
    // its group only: nothing else would let its descendants go on.
    bool descendants_outlive_exit = false;
    ChildContainment containment = ChildContainment::Best;
};

// Whether children can be held in cgroups here: a cgroup below this process's own can be made
// and killed. Asked once; the answer is kept.
bool child_cgroups_available();

// Where starting a child failed: making it (pipes, fork), containing it (its own session,
// death signal), or running the program (not found, not executable, a bad working directory).
enum class SpawnStage : uint8_t { Create, Contain, Execute };

struct SpawnError {
    SpawnStage stage = SpawnStage::Create;
    IoError error;
};

class ChildProcess {
public:
    // A contained child that has not run the program yet. On Windows the program is loaded
    // when the process is made, so one that cannot run fails here already, at stage Execute.
    static std::expected<ChildProcess, SpawnError> spawn_held(const ChildSpec& spec);
    // Lets a held child run the program. On an Execute failure the child has been reaped.
    std::expected<void, SpawnError> start();

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the group and reaps the child if that has not happened yet.
    ~ChildProcess();

    // The program's process id (also its group and session id).
    pid_t pid() const { return pid_; }
    bool started() const { return started_; }

    // Our ends of the pipes, or -1 when not piped (or taken or closed).
    NativeHandle stdin_fd() const { return stdin_.get(); }
    NativeHandle stdout_fd() const { return stdout_.get(); }
    NativeHandle stderr_fd() const { return stderr_.get(); }
    UniqueHandle take_stdin() { return std::move(stdin_); }
    UniqueHandle take_stdout() { return std::move(stdout_); }
    UniqueHandle take_stderr() { return std::move(stderr_); }
    void close_stdin() { stdin_.reset(); }

    // A descriptor that polls readable once the child has exited (a pidfd); -1 on kernels
    // without one, where callers wake on a short timer and ask `try_wait`. On Windows the
    // process handle, which poll_descriptors waits on.
    NativeHandle exit_fd() const { return pidfd_.get(); }

    // The exit status (or 128 + signal number) once the child has exited, reaping it; without
    // waiting. The same value on every later call.
    std::optional<int> try_wait();
    std::optional<int> wait_for(std::chrono::milliseconds timeout);
    int wait();

    // SIGKILL to every process of the child's tree: its group and whatever its cgroup or keeper
    // holds. Nothing once the child has been reaped: its group id may then belong to someone else.
    void kill_group();
    // Any signal to the group, under the same rule; false when it could not be sent. Windows
    // has no signals: there only SIGKILL's number (9) does anything, what `kill_group` does.
    bool signal_group(int signal);

private:
    ChildProcess() = default;
    // `how` none: held by its group only.
    static std::expected<ChildProcess, SpawnError> spawn_held_as(const ChildSpec& spec,
                                                                 std::optional<ChildContainment> how);
    std::expected<void, IoError> join_new_cgroup();
    int reap_exited(bool kill_descendants);
    int reap_waited();
    void finish();
    void release_cgroup();

    pid_t pid_ = -1;     // the program
    pid_t waited_ = -1;  // what we wait for: the program, or its keeper
    UniqueHandle keeper_;    // commands to the keeper; closing it kills the tree
    std::string cgroup_;  // the child's cgroup directory, when it has one
    bool started_ = false;
    bool descendants_outlive_exit_ = false;
    std::optional<int> exit_code_;
    UniqueHandle stdin_;
    UniqueHandle stdout_;
    UniqueHandle stderr_;
    UniqueHandle pidfd_;
    UniqueHandle start_;   // held child: one byte here lets it run
    UniqueHandle report_;  // the child's setup and exec failures; end of file once it has exec'd
#ifdef _WIN32
    // On Windows `keeper_` is the child's job object, `pidfd_` its process and `start_` its
    // suspended first thread; the tree ends when the spawning thread does through a wait on
    // that thread.
    UniqueHandle owner_thread_;
    void* owner_watch_ = nullptr;
#endif
};

// The exit status of a child ended by `kill_group`: 128 + SIGKILL, as a shell reports it (on
// Windows, the exit code its job is terminated with).
inline constexpr int killed_exit_code = 128 + 9;

// `spawn_held` then `start`.
std::expected<ChildProcess, SpawnError> spawn_child(const ChildSpec& spec);

// One pass over a non-blocking descriptor: reads what is there, in 8 KiB pieces, until it
// would block, at end of file, or after `max_pass` bytes (never more). Keeps in `into` only
// what fits under `keep` bytes in total; the rest is read, counted and dropped.
struct ReadPass {
    size_t bytes_read = 0;  // including what was dropped
    bool end_of_file = false;
};
std::expected<ReadPass, IoError> read_available(NativeHandle fd, std::string& into, size_t keep,
                                                size_t max_pass = SIZE_MAX);

struct HelperRequest {
    std::filesystem::path program;   // absolute; see `find_program`
    std::vector<std::string> args;   // without the program name
    std::string input;               // written to stdin, which is then closed
    bool capture_output = false;     // otherwise stdout goes to /dev/null
    size_t max_output = size_t{64} << 20;
    std::chrono::milliseconds time_limit{3000};
    EnvironmentChanges environment_changes;
    // See `ChildSpec`. Such descendants may also hold our pipes open: once the helper itself
    // has exited, we take what is already in the pipes and stop.
    bool descendants_outlive_exit = false;
};

struct HelperResult {
    int exit_code = 0;         // the exit status, or 128 + signal number
    std::string output;        // stdout when captured
    std::string error_output;  // the first few KiB of stderr
};

// Fails when the helper cannot be started, runs past its time limit, or writes more than
// `max_output` bytes; a helper that runs and exits non-zero is a result, not a failure.
std::expected<HelperResult, IoError> run_helper(const HelperRequest& request);

// An executable regular file named `name` in an absolute entry of `path_variable` (relative
// and empty entries are skipped so that the working directory never supplies a program).
std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable);
// The same over the process's PATH.
std::optional<std::filesystem::path> find_program(std::string_view name);

}  // namespace nembra::platform
