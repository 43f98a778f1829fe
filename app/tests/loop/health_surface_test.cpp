/*
 * Drives the Health screen through a whole editor whose C++ server is a fake one: the fixture
 * prepares temporary directories, start() builds the editor, and the tests then type keys and read
 * back the drawn rows, the picker's entries or the loop state. start() has to come before the
 * other helpers, since they dereference the editor. Server lookups finish on another thread, so
 * what depends on them is awaited with turns_until, while what a key changes at once is checked
 * directly. Text on the screen needs a turn after the change before it can be read.
 */
#include "app/src/loop/health_surface.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/src/config/load.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/user_dirs.hpp"
#include "core/tests/lsp/lsp_test_support.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Language;
using core::testing::eventually;
using core::testing::fake_server;

// The per-user directories pointed at temporary ones while the test runs, so the managed tree,
// the configuration and the state of the editor are the test's own.
class HealthSurface : public ::testing::Test {
protected:
    // Declared before the rest because data and cache are references into it. Members are
    // destroyed in reverse order, so the directories also outlive the editor.
    nembra::testing::TemporaryUserDirs dirs;
    nembra::testing::TempDir& data = dirs.data;
    nembra::testing::TempDir& cache = dirs.cache;
    nembra::testing::TempDir work;
    std::unique_ptr<Editor> editor;

    void TearDown() override {
        // The editor is still null when a test skips before calling start().
        if (editor) editor->feed({KeyEvent::chr(U'c', modifier::Control)});
        editor.reset();
    }
    // A C++ buffer served by the fake server, on a terminal large enough to read the report.
    void start(Config configuration = {}) {
        RunLoopStartup startup = startup_with("int main() {}\n");
        // The file on disk gets the same text as the buffer, so the two agree.
        startup.buffer.path = work.write("main.cpp", "int main() {}\n");
        startup.config = std::move(configuration);
        // Set after the given configuration has been moved in, or the move would overwrite it.
        // Only the C++ entry is replaced; other servers in the configuration, such as a managed
        // Bash one, stay.
        startup.config.lsp_servers[Language::Cpp] = LspServerConfig{fake_server(), {}, core::launch_source::UserOverride{}};
        editor = std::make_unique<Editor>(std::move(startup), platform::ConsoleSize{120, 40});
    }
    // Each byte becomes one key, so the text has to be ASCII. Control chords cannot be written
    // here and are fed separately. All the keys go in with a single feed, without a turn between
    // them.
    void type(std::string_view keys) {
        std::vector<tui::InputEvent> events;
        for (char c : keys)
            events.emplace_back(c == '\033' ? KeyEvent::key(KeyCode::Esc)
                                : c == '\r' ? KeyEvent::key(KeyCode::Enter)
                                            : KeyEvent::chr(static_cast<char32_t>(c)));
        editor->feed(std::move(events));
    }
    // A turn runs before each check, so the condition sees results that arrived from other threads
    // since the last one.
    bool turns_until(const std::function<bool()>& done) {
        return eventually([&] {
            editor->turn();
            return done();
        });
    }
    bool shows(std::string_view text) { return editor->screen().find(text) != std::string::npos; }
    // Valid only while the Health screen is open, and null when no row is selected. Call it again
    // after a turn instead of keeping the pointer, since the rows may have been rebuilt.
    const HealthRow* selected() { return core::picker_selected(editor->state->surfaces.health->picker); }
    // The pieces of a language's detail rows under `key`, their blanks removed.
    std::string joined_value(Language language, std::string_view key) {
        std::string out;
        for (const HealthRow& row : editor->state->surfaces.health->picker.entries()) {
            if (row.language != language || row.row_key != key) continue;
            // The first row starts with a 16-column label: in "    executable  found" four blanks,
            // ten letters and two blanks come before the value. Further rows with the same key
            // continue the value and are taken whole. Dropping the blanks makes the result
            // independent of where a long path was broken, so the expected text must hold none
            // either.
            const std::string_view text = std::string_view(row.text).substr(out.empty() ? 16 : 0);
            for (char c : text)
                if (c != ' ') out += c;
        }
        return out;
    }

};

TEST_F(HealthSurface, AResizeRebuildsTheReportForTheNewSize) {
    start();
    type(":health\r");
    ASSERT_TRUE(turns_until([&] { return shows("Terminal size    120 x 40"); }));
    editor->feed({tui::ResizeEvent{90, 30}});
    EXPECT_TRUE(turns_until([&] { return shows("Terminal size    90 x 30"); }));
    EXPECT_FALSE(shows("120 x 40"));
}

TEST_F(HealthSurface, OpensFromTheCommandLineFollowsTheProbeAndCloses) {
    start();
    type(":health\r");
    ASSERT_EQ(editor->state->mode, Mode::Health);
    ASSERT_TRUE(editor->state->surfaces.health);
    // The mode changes with the keys, but the rows read below need a turn to be drawn.
    editor->turn();
    EXPECT_EQ(editor->row(0).substr(0, 7), " Health");
    EXPECT_NE(editor->row(39).find("HEALTH"), std::string::npos) << editor->screen();
    EXPECT_EQ(editor->row(3).substr(0, 13), "Build/runtime");

    // The C/C++ server's lookup ran on the probe thread and the server started from what it found.
    type("/executable found");
    // joined_value reads all entries, not only those the filter lets through, so this waits for
    // the probe itself. The check after it shows that the filter was applied to the updated rows.
    EXPECT_TRUE(turns_until([&] { return joined_value(Language::Cpp, "executable") == "found" + fake_server(); }))
        << editor->screen();
    EXPECT_TRUE(shows("    executable  found")) << editor->screen();
    EXPECT_EQ(editor->row(1).substr(0, 27), " Filter: /executable found ");
    type("\r");
    EXPECT_FALSE(editor->state->surfaces.health->filter_editing);
    type("/");
    // Empties the filter first, so that the next words do not join "executable found".
    editor->feed({KeyEvent::chr(U'u', modifier::Control)});
    type("connection  ready\r");
    EXPECT_TRUE(turns_until([&] { return shows("    connection  ready"); })) << editor->screen();

    // The Enter above already ended the filter editing, so one Esc closes the screen.
    type("\033");
    EXPECT_EQ(editor->state->mode, Mode::Normal);
    EXPECT_FALSE(editor->state->surfaces.health);
    editor->turn();
    EXPECT_TRUE(shows("int main() {}")) << editor->screen();
}

TEST_F(HealthSurface, TheLspActionOpensAtTheLspHeadingAndTheSelectionFollowsAProbe) {
    start();
    type(" l");
    ASSERT_EQ(editor->state->mode, Mode::Health);
    editor->turn();
    // Row 3 is the first row of the report, which held "Build/runtime" when opened with :health;
    // here the view starts further down, at the LSP heading.
    EXPECT_EQ(editor->row(3).substr(0, 4), "LSP ") << editor->screen();
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->text, "LSP");

    // Reopened over a fresh probe, the selected "executable" row stays selected as it resolves.
    core::start_server_probe(editor->state->lsp->manager(), Language::Cpp, fake_server());
    auto& screen = *editor->state->surfaces.health;
    // Hands the new probe's statuses to the screen without waiting for a turn, so the position
    // chosen below belongs to the current rows.
    update_health_language_status(screen, core::collect_lsp_server_statuses(editor->state->lsp->manager()));
    const auto& shown = screen.picker.shown();
    for (std::size_t p = 0; p < shown.size(); ++p) {
        // shown holds indexes into entries, while the selection counts positions in shown: if
        // shown[2] is 7, the row is entries()[7] and the position to select is 2.
        const HealthRow& row = screen.picker.entries()[shown[p]];
        if (row.language == Language::Cpp && row.row_key == "executable") screen.picker.set_selected_position(p);
    }
    ASSERT_EQ(selected()->row_key, "executable");
    EXPECT_TRUE(turns_until([&] { return selected()->text.find("found") != std::string::npos; }))
        << selected()->text;
    // The row's text has changed by now, so language and key are what identify it as the same row.
    EXPECT_EQ(selected()->language, Language::Cpp);
    EXPECT_EQ(selected()->row_key, "executable");
}

TEST_F(HealthSurface, RowActionsOpenTheInstallerOrReportOnTheStatusLine) {
    start();
    type(":health\r");
    RunLoopState& state = *editor->state;

    // Copilot's account actions need a client that accepts them.
    run_health_action(state.surfaces, state, state, state, {HealthAction::CopilotSignIn, Language::PlainText});
    EXPECT_EQ(state.status_message, "Copilot action is not currently available");
    state.copilot.emplace();  // a client whose server is not running
    run_health_action(state.surfaces, state, state, state, {HealthAction::CopilotSignOut, Language::PlainText});
    EXPECT_EQ(state.status_message, "Copilot action is not currently available");

    // Enter on TypeScript's support row opens the installer on its recipe; n closes it back to Health.
    type("/typescript-language-server; not configured\r");
    ASSERT_NE(selected(), nullptr);
    ASSERT_EQ(selected()->action.action, HealthAction::InstallLanguageServer);
    // The Enter before this only ended the filter editing; this one runs the selected row's
    // action.
    type("\r");
    ASSERT_EQ(state.mode, Mode::Install);
    ASSERT_TRUE(state.surfaces.install_dialog);
    EXPECT_EQ(state.surfaces.install_dialog->state, InstallDialogState::Confirming);
    EXPECT_EQ(state.surfaces.install_dialog->recipe->id, "typescript-language-server");
    EXPECT_EQ(state.surfaces.install_dialog->return_mode, Mode::Health);
    editor->turn();
    EXPECT_TRUE(shows("Install managed language server")) << editor->screen();
    type("n");
    EXPECT_EQ(state.mode, Mode::Health);
    EXPECT_FALSE(state.surfaces.install_dialog);
    editor->turn();
    EXPECT_EQ(editor->row(0).substr(0, 7), " Health") << editor->screen();

    // What the installer answers without a dialog goes to the status line under the screen.
    run_health_action(state.surfaces, state, state, state, {HealthAction::InstallLanguageServer, Language::Cpp});
    EXPECT_EQ(state.status_message,
              "clangd is distributed with LLVM; install LLVM for your platform, then put clangd on PATH or configure "
              "[lsp.cpp]");
    run_health_action(state.surfaces, state, state, state, {HealthAction::UpdateLanguageServer, Language::Rust});
    EXPECT_EQ(state.status_message, "rust has no managed language server to update");

    state.managed_installs = ManagedInstalls{};
    state.managed_installs->install_unavailable_reason = "platform managed-data directories are unavailable";
    // The TypeScript row is still selected, so the key that opened the dialog before is now
    // answered with the reason set above, and Health stays open.
    type("\r");
    EXPECT_EQ(state.status_message, "Managed LSP installer unavailable: platform managed-data directories are unavailable");
    EXPECT_TRUE(state.surfaces.health);
}

TEST_F(HealthSurface, AManagedServerFromTheManifestOffersItsUninstall) {
    if (fs::path::preferred_separator != '/')
        GTEST_SKIP() << "Windows' data folder is the known local application data folder, which no variable moves "
                        "to the test's: the manifest would be written among the user's own";
    const ManagedLspPaths paths = managed_lsp_paths_under(data / "nembra", cache / "nembra");
    fs::create_directories(paths.runtimes / "node/bin");
    fs::create_directories(paths.tools / "bash/5.6.0");
    data.write("nembra/lsp/runtimes/node/bin/node", "");
    data.write("nembra/lsp/tools/bash/5.6.0/cli.js", "");
    // The paths in the manifest are relative to nembra/lsp and name the two files just written.
    data.write("nembra/lsp/manifest.toml", R"(schema_version = 1

[servers.bash-language-server]
version = "5.6.0"
languages = ["bash"]
command = "runtimes/node/bin/node"
args = [{ kind = "managed_path", value = "tools/bash/5.6.0/cli.js" }, { kind = "literal", value = "start" }]
)");
    // Loaded only after the manifest is in place, because the Bash entry checked below comes from
    // it.
    Config configuration = load_config();
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(configuration.warnings.empty()) << configuration.warnings.front();
    ASSERT_EQ(configuration.lsp_servers.at(Language::Bash).source,
              core::ServerLaunchSource(core::launch_source::Managed{"bash-language-server", "5.6.0"}));
    start(std::move(configuration));
    type(":health\r/bash source managed\r");
    ASSERT_NE(selected(), nullptr) << editor->screen();
    EXPECT_EQ(selected()->text, "    source      managed recipe bash-language-server v5.6.0");
    EXPECT_EQ(selected()->action.action, HealthAction::UninstallLanguageServer);
    EXPECT_EQ(selected()->action.language, Language::Bash);
    type("\r");
    ASSERT_EQ(editor->state->mode, Mode::Install);
    EXPECT_EQ(editor->state->surfaces.install_dialog->action, InstallAction::Uninstall);
    EXPECT_EQ(editor->state->surfaces.install_dialog->recipe->id, "bash-language-server");
    type("\033");
    EXPECT_EQ(editor->state->mode, Mode::Health);

    // Its support row reads the installed version against the pinned one.
    type("/");
    editor->feed({KeyEvent::chr(U'u', modifier::Control)});
    type("bash managed v5.6.0 is up to date\r");
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->row_key, "support");
    // The installed 5.6.0 equals the pinned version, so the row has no update to offer.
    EXPECT_EQ(selected()->action.action, HealthAction::None);
}

}  // namespace
}  // namespace nembra::app
