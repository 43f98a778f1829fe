// Ends nobody was asked about: a termination signal, a closed terminal, a terminal error, an
// invariant abort, a fatal signal and an uncaught exception. Each keeps the text of every
// modified buffer in a recovery file; the termination signal and the closed terminal also keep
// the state, as a normal quit does.

#include <gtest/gtest.h>

#include <cerrno>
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
#include "platform/testing/child_processes.hpp"
#include "platform/testing/environment.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/standard_streams.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

namespace os = platform::test_support;
using nembra::testing::read_file;
using nembra::testing::TempDir;

struct UnattendedEditor {
    TempDir state_home;  // the log's, and the state directory
    TempDir files;
    std::filesystem::path file = files.write("notes.txt", "one\ntwo\n");
    std::filesystem::path state_dir = state_home / "nembra";
    bool log_home = os::set_environment_variable("XDG_STATE_HOME", state_home.path().string());

    // The file, opened and edited: "x" before its text.
    RunLoopStartup startup() {
        RunLoopStartup s = startup_with("");
        auto opened = core::open_startup_file(file);
        EXPECT_TRUE(opened);
        s.buffer = std::move(*opened);
        s.buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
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
        {"SIGTERM", os::signal_number(os::Signal::Terminate), false, false, true},
        {"SIGHUP", os::signal_number(os::Signal::HangUp), false, false, true},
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
    terminal.signal_once_idle = os::signal_number(os::Signal::Terminate);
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
        os::Signal signal;
    } cases[] = {
        {"invariant abort", [] {
             core::Buffer broken("ab");
             (void)broken.text_range(core::ByteOffset{2}, core::ByteOffset{1});  // a reversed range: a broken invariant
         }, os::Signal::Abort},
        {"SIGINT", [] { os::raise_signal(os::Signal::Interrupt); }, os::Signal::Interrupt},
        {"SIGQUIT", [] { os::raise_signal(os::Signal::Quit); }, os::Signal::Quit},
        {"SIGABRT", [] { std::abort(); }, os::Signal::Abort},
        {"SIGSEGV", [] { os::raise_signal(os::Signal::SegmentationFault); }, os::Signal::SegmentationFault},
        {"SIGBUS", [] { os::raise_signal(os::Signal::BusError); }, os::Signal::BusError},
        {"uncaught exception", throw_uncaught, os::Signal::Abort},
    };
    NEMBRA_ASSERT_OR_SKIP(os::can_start_children());
    for (const Case& c : cases) {
        for (bool on_ui_thread : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on_ui_thread ? " on the UI thread" : " on a worker thread"));
            UnattendedEditor u;
            const std::filesystem::path said = u.files / "stderr";
            auto end = os::run_child([&]() -> int {

                (void)os::disable_core_dumps();
                (void)os::redirect_standard_error(said);
                platform::install_console_signal_handlers();
                Editor editor(u.startup());
                arm_abort_recovery(u.state_dir);
                // An edit of the last turn, as a key would make it.
                editor.buffer().replace_text_range(editor.buffer().line_content_range(core::LineIndex{1}).second, editor.buffer().line_content_range(core::LineIndex{1}).second, "y");
                editor.turn();
                if (on_ui_thread) c.die();
                else std::thread(c.die).join();
                std::_Exit(0);  // not reached
            });
            ASSERT_TRUE(end);
            ASSERT_TRUE(end->signalled());
            EXPECT_EQ(end->signal, os::signal_number(c.signal));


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
