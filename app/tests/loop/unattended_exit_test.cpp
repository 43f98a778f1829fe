// Ends nobody was asked about: a termination signal, a closed terminal, a terminal error, an
// invariant abort, a fatal signal and an uncaught exception. Each keeps the text of every
// modified buffer in a recovery file; the termination signal and the closed terminal also keep
// the state, as a normal quit does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/src/loop/unsaved_recovery.hpp"
#include "app/src/state/recovery_files.hpp"
#include "app/src/state/ui_state_store.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/console.hpp"

namespace nembra::app {
namespace {

using nembra::testing::read_file;
using nembra::testing::TempDir;

struct UnattendedEditor {
    TempDir state_home;  // the log's, and the state directory
    TempDir files;
    std::filesystem::path file = files.write("notes.txt", "one\ntwo\n");
    std::filesystem::path state_dir = state_home / "nembra";
    bool log_home = ::setenv("XDG_STATE_HOME", state_home.path().c_str(), 1) == 0;

    // The file, opened and edited: "x" before its text.
    RunLoopStartup startup() {
        RunLoopStartup s = startup_with("");
        auto opened = core::open_startup_file(file);
        EXPECT_TRUE(opened);
        s.buffer = std::move(*opened);
        s.buffer.insert_text_raw(0, "x");
        s.state_dir = state_dir;
        return s;
    }
    std::vector<state::RecoveryFile> recovered() {
        auto found = state::find_recovery_files(state_dir);
        EXPECT_TRUE(found) << found.error().text();
        return found.value_or(std::vector<state::RecoveryFile>{});
    }
};

TEST(UnattendedExit, SignalsAndAClosedTerminalKeepTheTextAndTheState) {
    const platform::IoError gone = platform::IoError::from_errno(EIO);
    struct Case {
        const char* name;
        int signal;
        bool terminal_fails;
        bool hung_up;
        bool state_kept;
    } cases[] = {
        {"SIGTERM", SIGTERM, false, false, true},
        {"SIGHUP", SIGHUP, false, false, true},
        {"closed terminal", 0, true, true, true},
        {"terminal error", 0, true, false, false},  // the error exit: the text alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedEditor u;
        HeadlessTerminal terminal{{40, 10}};
        ManualClock clock;
        terminal.signal_once_idle = c.signal;
        terminal.hang_up = c.hung_up;
        if (c.terminal_fails) terminal.fail_poll = gone;

        auto ran = run_event_loop(u.startup(), terminal, clock);
        EXPECT_EQ(ran.has_value(), c.signal != 0);
        EXPECT_TRUE(terminal.restored());

        const auto recovered = u.recovered();
        ASSERT_EQ(recovered.size(), 1u);
        EXPECT_EQ(read_file(recovered[0].copy), "xone\ntwo\n");
        EXPECT_EQ(recovered[0].origin, u.file);
        EXPECT_EQ(read_file(u.file), "one\ntwo\n");  // the user's file is left alone
        EXPECT_EQ(std::filesystem::exists(u.state_dir / "last_positions.toml"), c.state_kept);
        if (c.state_kept) {
            EXPECT_TRUE(load_last_positions(u.state_dir).contains(last_position_key_for_path(u.file)));
        }
    }
}

TEST(UnattendedExit, NothingIsKeptForUnmodifiedBuffers) {
    UnattendedEditor u;
    HeadlessTerminal terminal{{40, 10}};
    ManualClock clock;
    terminal.signal_once_idle = SIGTERM;
    RunLoopStartup startup = u.startup();
    startup.buffer.modified = false;
    EXPECT_TRUE(run_event_loop(std::move(startup), terminal, clock));
    EXPECT_FALSE(std::filesystem::exists(state::recovery_directory(u.state_dir)));
    EXPECT_TRUE(std::filesystem::exists(u.state_dir / "last_positions.toml"));
}

[[noreturn]] void throw_away() { throw std::runtime_error("nobody catches this"); }
void throw_uncaught() noexcept { throw_away(); }

// Every way the editor dies on its own, on the UI thread or on another one, writes the text of
// the last turn, says on standard error where it went, and ends as it would have: the handlers
// write from the snapshot the turn kept. Each runs in a child process, which it ends.
TEST(UnattendedExit, EveryFatalEndKeepsTheTextOfTheLastTurn) {
    struct Case {
        const char* name;
        void (*die)();
        int signal;
    } cases[] = {
        {"invariant abort", [] {
             core::Buffer broken("ab");
             (void)broken.text_range(2, 1);  // a reversed range: a broken invariant
         }, SIGABRT},
        {"SIGINT", [] { ::raise(SIGINT); }, SIGINT},
        {"SIGQUIT", [] { ::raise(SIGQUIT); }, SIGQUIT},
        {"SIGABRT", [] { std::abort(); }, SIGABRT},
        {"SIGSEGV", [] { ::raise(SIGSEGV); }, SIGSEGV},
        {"SIGBUS", [] { ::raise(SIGBUS); }, SIGBUS},
        {"uncaught exception", throw_uncaught, SIGABRT},
    };
    for (const Case& c : cases) {
        for (bool on_ui_thread : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on_ui_thread ? " on the UI thread" : " on a worker thread"));
            UnattendedEditor u;
            const std::filesystem::path said = u.files / "stderr";
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const rlimit no_core{0, 0};
                ::setrlimit(RLIMIT_CORE, &no_core);
                const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(err, STDERR_FILENO);
                platform::install_console_signal_handlers();
                Editor editor(u.startup());
                arm_abort_recovery(u.state_dir);
                // An edit of the last turn, as a key would make it.
                editor.buffer().insert_text_raw(editor.buffer().line_content_range(1).second, "y");
                editor.turn();
                if (on_ui_thread) c.die();
                else std::thread(c.die).join();
                std::_Exit(0);  // not reached
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.signal);

            const auto recovered = u.recovered();
            ASSERT_EQ(recovered.size(), 1u);
            EXPECT_EQ(read_file(recovered[0].copy), "xone\ntwoy\n");
            EXPECT_EQ(recovered[0].origin, u.file);
            EXPECT_EQ(read_file(u.file), "one\ntwo\n");
            EXPECT_NE(read_file(said).find("nembra: unsaved text of " + u.file.string() + " kept in " +
                                           recovered[0].copy.string() + "\n"),
                      std::string::npos)
                << read_file(said);
        }
    }
}

}  // namespace
}  // namespace nembra::app
