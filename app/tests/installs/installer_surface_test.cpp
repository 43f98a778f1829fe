// The installer in the run loop: the install commands open it, its keys submit real jobs to the
// install worker (against the local HTTPS server), the job's events are drained into it each
// turn, and a finished job is activated on the language-server manager in the same turn.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "app/src/installs/install_planning.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/installs/manifest_lock.hpp"
#include "app/src/state/logging.hpp"
#include "app/tests/installs/install_fixture.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "platform/src/file_create.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Language;
using namespace std::chrono_literals;

// Each helper ends with a turn that draws what the keys did.
void ex(Editor& editor, std::string_view command) {
    editor.ex(command);
    editor.turn();
}
void keys(Editor& editor, std::vector<tui::InputEvent> events) {
    editor.feed(std::move(events));
    editor.turn();
}

struct InstallerLoop : testing::InstallTree {
    std::unique_ptr<Editor> editor;
    std::string zip_sha256;

    void SetUp() override {
        InstallTree::SetUp();
        if (IsSkipped()) return;
        editor = std::make_unique<Editor>(startup_with("x\n"), platform::ConsoleSize{80, 24});
        auto worker = start_install_worker(paths, server.client_settings());
        ASSERT_TRUE(worker);
        editor->state->managed_installs = ManagedInstalls{paths, std::move(*worker), "", {}};
        zip_sha256 = serve_zip("server.zip", testing::kServerZip);
    }

    RunLoopState& state() { return *editor->state; }
    ManagedLspManifest manifest() const {
        return load_managed_manifest(paths).value().value_or(ManagedLspManifest{0, {}});
    }
    core::LspManager& manager() { return state().lsp->manager(); }
    InstallDialog& dialog() { return *state().surfaces.install_dialog; }
    const core::LspServerConfig& launch(Language language) { return manager().configured_servers.at(language); }

    // The catalogue's rust-analyzer recipe with its one release artifact served here.
    ManagedInstallRecipe served_rust_analyzer(const std::string& path) {
        ManagedInstallRecipe recipe = *find_managed_recipe("rust-analyzer");
        const InstallTarget host = host_install_target();
        recipe.backend = ReleaseBackend{
            {ReleaseArtifact{ArchiveZip{}, host.os, host.arch, server.url(path), zip_sha256, "bin/server", {"--stdio"}, 1}}};
        return recipe;
    }
    // The rust dialog, confirming `recipe`, open in the loop.
    void open_rust_dialog(ManagedInstallRecipe recipe) {
        auto outcome = open_language_install_dialog(paths, host_install_target(), Mode::Normal, Language::Rust);
        outcome->recipe = std::move(recipe);
        show_install_dialog_outcome(state().surfaces, state(), state(), state(), std::move(outcome), Mode::Normal);
        editor->turn();
    }
    bool turn_until(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(10ms);
            editor->turn();
        }
        return true;
    }
    bool finished() {
        return turn_until([&] { return dialog().state == InstallDialogState::Finished; });
    }
    // Runs the language with `source` as if it had been started so.
    void running(Language language, std::string command, core::ServerLaunchSource source) {
        core::restart_language_server(manager(), language,
                                      language_server_launch(language, std::move(command), {}, std::move(source)));
    }
    void record(ManagedLspManifest& manifest, const std::string& id, const std::string& version,
                std::vector<std::string> languages) {
        const fs::path command = fs::path("tools") / id / version / "server";
        fs::create_directories(paths.root / command.parent_path());
        (void)platform::write_file_truncating(paths.root / command, "");
        manifest.servers[id] = ManagedInstallRecord{version, std::move(languages), command, {}};
    }
    // A job whose events are already queued, as the worker would have sent them.
    template <typename Event>
    void queued_job(std::vector<Event> events) {
        auto [sender, receiver] = platform::make_channel<Event>();
        for (auto& e : events) (void)sender.send(std::move(e));
        state().managed_installs->job = InstallJobHandle<Event>{std::move(receiver), new_install_cancel_flag()};
    }
    // Whether a progress bar "[   ]" of at least three cells is drawn with every cell filled.
    bool full_bar_drawn() {
        const tui::Frame& frame = *editor->terminal.last_frame();
        for (std::uint16_t y = 0; y < frame.height; ++y)
            for (std::uint16_t x = 0; x < frame.width; ++x) {
                if (tui::cell_at(frame, x, y).symbol != "[") continue;
                std::uint16_t end = x + 1;
                bool full = true;
                for (; end < frame.width && tui::cell_at(frame, end, y).symbol == " "; ++end)
                    full = full && tui::cell_at(frame, end, y).style.bg == state().theme.mode_normal;
                if (end < frame.width && tui::cell_at(frame, end, y).symbol == "]" && end > x + 3 && full) return true;
            }
        return false;
    }
};

TEST_F(InstallerLoop, AnInstallReleasesRunsActivatesAndAnUninstallTakesItBack) {
    running(Language::Rust, "old-rust-analyzer", core::launch_source::Managed{"rust-analyzer", "2020-01-01"});
    open_rust_dialog(served_rust_analyzer("/files/server.zip"));
    EXPECT_EQ(state().mode, Mode::Install);
    EXPECT_EQ(editor->row(0).rfind(" Managed LSP installer", 0), 0u);
    EXPECT_NE(editor->screen().find("Install managed language server"), std::string::npos);
    EXPECT_NE(editor->row(23).find("INSTALL"), std::string::npos);

    keys(*editor, {KeyEvent::chr('y')});
    // The older managed server was stopped before the job, not handed to a built-in server that
    // is not there; the job's end starts the new one.
    EXPECT_TRUE(dialog().servers_released);
    EXPECT_FALSE(manager().configured_servers.contains(Language::Rust));
    ASSERT_TRUE(finished()) << editor->screen();

    EXPECT_EQ(dialog().message, "Installed rust-analyzer v2026-08-17.4; active for rust");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state().managed_installs->job));
    EXPECT_TRUE(full_bar_drawn()) << editor->screen();
    EXPECT_EQ(launch(Language::Rust).source,
              core::ServerLaunchSource(core::launch_source::Managed{"rust-analyzer", "2026-08-17.4"}));
    EXPECT_EQ(fs::path(launch(Language::Rust).command),
              fs::canonical(paths.tools / "rust-analyzer" / "2026-08-17.4" / "bin" / "server"));
    EXPECT_EQ(manifest().servers.at("rust-analyzer").languages, std::vector<std::string>{"rust"});
    keys(*editor, {KeyEvent::key(KeyCode::Enter)});
    EXPECT_EQ(state().mode, Mode::Normal);
    EXPECT_FALSE(state().surfaces.install_dialog);

    ex(*editor, "lsp uninstall rust");
    ASSERT_EQ(state().mode, Mode::Install);
    EXPECT_NE(editor->screen().find("Installed server version: 2026-08-17.4"), std::string::npos) << editor->screen();
    keys(*editor, {KeyEvent::chr('y')});
    EXPECT_EQ(launch(Language::Rust).source, core::ServerLaunchSource(core::launch_source::BuiltIn{}));
    ASSERT_TRUE(finished()) << editor->screen();
    EXPECT_EQ(dialog().message, "Uninstalled managed recipe rust-analyzer v2026-08-17.4");
    EXPECT_FALSE(dialog().uninstall_outcome);  // taken and dropped in the same turn
    EXPECT_TRUE(manifest().servers.empty());
    EXPECT_EQ(testing::entries(paths.tools), std::vector<std::string>{});
    EXPECT_EQ(launch(Language::Rust).command, "rust-analyzer");
}

TEST_F(InstallerLoop, FailuresRestoreWhatWasReleasedAndFinishTheDialog) {
    ManagedLspManifest installed;
    record(installed, "rust-analyzer", "2026-01-01", {"rust"});
    ASSERT_TRUE(write_manifest_atomically(paths, installed));
    running(Language::Rust, "old", core::launch_source::Managed{"rust-analyzer", "2026-01-01"});

    // A download that fails: the released server comes back from the manifest.
    open_rust_dialog(served_rust_analyzer("/status/404"));
    keys(*editor, {KeyEvent::chr('y')});
    ASSERT_TRUE(finished());
    EXPECT_EQ(dialog().message, "download " + server.url("/status/404") + " failed with HTTP status 404");
    EXPECT_EQ(launch(Language::Rust).source,
              core::ServerLaunchSource(core::launch_source::Managed{"rust-analyzer", "2026-01-01"}));
    EXPECT_FALSE(full_bar_drawn());

    // c during a stalled download asks once; the worker then reports the cancel.
    open_rust_dialog(served_rust_analyzer("/stall"));
    keys(*editor, {KeyEvent::chr('y')});
    keys(*editor, {KeyEvent::chr('c')});
    // The worker may see the cancel and report it within the same turn; until it has, the running
    // job keeps the dialog open and says it is cancelling.
    if (dialog().state != InstallDialogState::Finished) {
        EXPECT_NE(editor->screen().find("Cancelling"), std::string::npos) << editor->screen();
        EXPECT_EQ(state().mode, Mode::Install);
    }
    ASSERT_TRUE(finished());
    EXPECT_EQ(dialog().message, "managed install was cancelled");

    // A worker that goes away before its final event.
    open_rust_dialog(served_rust_analyzer("/files/server.zip"));
    mark_install_submitted(dialog());
    queued_job<InstallEvent>({install_event::Started{"rust-analyzer", "2026-08-17.4"}});
    editor->turn();
    EXPECT_EQ(dialog().message, "managed install worker stopped before reporting a result");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state().managed_installs->job));

    // No worker: the submission fails at once and the released server is restored.
    state().managed_installs->worker.reset();
    running(Language::Rust, "old", core::launch_source::Managed{"rust-analyzer", "2020-01-01"});
    open_rust_dialog(served_rust_analyzer("/files/server.zip"));
    keys(*editor, {KeyEvent::chr('y')});
    EXPECT_EQ(dialog().state, InstallDialogState::Finished);
    EXPECT_EQ(dialog().message, "managed install worker is unavailable");
    EXPECT_EQ(launch(Language::Rust).source,
              core::ServerLaunchSource(core::launch_source::Managed{"rust-analyzer", "2026-01-01"}));
}

TEST_F(InstallerLoop, CompletedJobsAreActivatedInTheTurnTheirEventArrives) {
    ManagedLspManifest installed;
    record(installed, "typescript-language-server", "5.3.0", {"typescript", "tsx", "javascript"});
    record(installed, "copilot-language-server", "1.529.0", {});
    ASSERT_TRUE(write_manifest_atomically(paths, installed));
    running(Language::Tsx, "my-tsx-server", core::launch_source::UserOverride{});
    const ManagedInstallRecord record = installed.servers.at("typescript-language-server");

    auto open_with_job = [&](const ManagedInstallRecipe& recipe, InstallAction action, const std::string& id) {
        InstallDialog d = *open_language_install_dialog(paths, host_install_target(), Mode::Normal, Language::TypeScript);
        d.recipe = recipe;
        d.action = action;
        show_install_dialog_outcome(state().surfaces, state(), state(), state(), std::move(d), Mode::Normal);
        mark_install_submitted(dialog());
        queued_job<InstallEvent>({install_event::Started{id, "5.3.0"}, phase_progress(InstallPhase::Downloading),
                                  phase_progress(InstallPhase::Installing),
                                  install_event::Completed{id, "5.3.0", paths.tools / id / "5.3.0", paths.manifest,
                                                           record, std::nullopt},
                                  phase_progress(InstallPhase::Activating)});
        editor->turn();
    };

    open_with_job(*find_managed_recipe("typescript-language-server"), InstallAction::Update, "typescript-language-server");
    EXPECT_EQ(dialog().state, InstallDialogState::Finished);
    EXPECT_EQ(dialog().message,
              "Updated TypeScript Language Server v5.3.0; active for typescript, javascript; managed install is "
              "present but inactive until [lsp.tsx] is removed");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state().managed_installs->job));  // the last event is never read
    EXPECT_EQ(launch(Language::JavaScript).source,
              core::ServerLaunchSource(core::launch_source::Managed{"typescript-language-server", "5.3.0"}));
    EXPECT_EQ(launch(Language::Tsx).command, "my-tsx-server");

    open_with_job(*find_managed_recipe("typescript-language-server"), InstallAction::Install, "mystery-ls");
    EXPECT_EQ(dialog().message,
              "Managed language server installed, but runtime activation failed: installed unknown managed recipe "
              "\"mystery-ls\"");

    // Copilot with a launcher of the user's own is left alone.
    state().copilot_launch = CopilotLaunch{"my-copilot", {}, false, false};
    open_with_job(managed_global_service_recipe(), InstallAction::Install, "copilot-language-server");
    EXPECT_EQ(dialog().message,
              "Installed GitHub Copilot Language Server v1.529.0; explicit [copilot] launcher remains active");
    EXPECT_EQ(state().copilot_launch->command, "my-copilot");
    EXPECT_FALSE(state().copilot);

    // The built-in launcher switches to the managed one, and a client starts on it even though
    // the configuration does not enable Copilot.
    state().copilot_launch = default_copilot_command();
    open_with_job(managed_global_service_recipe(), InstallAction::Install, "copilot-language-server");
    EXPECT_TRUE(state().copilot_launch->managed);
    EXPECT_EQ(fs::path(state().copilot_launch->command),
              fs::canonical(paths.tools / "copilot-language-server" / "1.529.0" / "server"));
    EXPECT_TRUE(state().copilot);
    const std::string text = dialog().message.value_or("");
    EXPECT_TRUE(text == "Installed GitHub Copilot Language Server v1.529.0; service started" ||
                text.starts_with("Managed service installed, but runtime activation failed: "))
        << text;
}

// Esc hides a running job: Normal mode again, the job's progress and then its result on the
// status line. Another install command brings the dialog back rather than dropping the job;
// `:lsp cancel` stops it, and an Esc typed in Normal mode, for whatever else, does not.
TEST_F(InstallerLoop, EscHidesARunningJobThatReportsOnTheStatusLine) {
    const auto status = [&] { return state().status_message.value_or(""); };
    const auto cancelled = [&] {
        return std::get<InstallJobHandle<InstallEvent>>(state().managed_installs->job).cancel->load();
    };
    open_rust_dialog(served_rust_analyzer("/stall"));
    keys(*editor, {KeyEvent::chr('y')});
    ASSERT_EQ(dialog().state, InstallDialogState::Running);
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(state().mode, Mode::Normal);
    EXPECT_EQ(editor->screen().find("Installing language server"), std::string::npos) << editor->screen();
    EXPECT_TRUE(status().starts_with("rust-analyzer: ")) << status();
    EXPECT_TRUE(status().ends_with(" (:lsp cancel cancels)")) << status();
    EXPECT_FALSE(cancelled());

    ex(*editor, "lsp install bash");
    EXPECT_EQ(state().mode, Mode::Install);
    EXPECT_EQ(dialog().recipe->id, "rust-analyzer");
    EXPECT_FALSE(cancelled());
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});  // the second Esc, in Normal mode
    keys(*editor, {KeyEvent::chr('i'), KeyEvent::key(KeyCode::Esc), KeyEvent::key(KeyCode::Esc)});
    for (int i = 0; i < 5; ++i) editor->turn();
    EXPECT_FALSE(cancelled());
    EXPECT_TRUE(state().surfaces.install_dialog);
    EXPECT_EQ(state().mode, Mode::Normal);
    ex(*editor, "lsp cancel");
    ASSERT_TRUE(turn_until([&] { return !state().surfaces.install_dialog; }));
    EXPECT_EQ(status(), "managed install was cancelled");
    ex(*editor, "lsp cancel");
    EXPECT_EQ(status(), "No managed install is running");

    // A hidden job that succeeds is activated, and its final text is the status message.
    ManagedLspManifest installed;
    record(installed, "rust-analyzer", "2026-08-17.4", {"rust"});
    ASSERT_TRUE(write_manifest_atomically(paths, installed));
    open_rust_dialog(served_rust_analyzer("/files/server.zip"));
    mark_install_submitted(dialog());
    auto [sender, receiver] = platform::make_channel<InstallEvent>();
    state().managed_installs->job = InstallJobHandle<InstallEvent>{std::move(receiver), new_install_cancel_flag()};
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});
    (void)sender.send(install_event::Started{"rust-analyzer", "2026-08-17.4"});
    (void)sender.send(InstallProgress{100, std::nullopt, 40, 0, InstallPhase::Downloading});
    editor->turn();
    EXPECT_EQ(status(), "rust-analyzer: Downloading: 40 / 100 bytes (:lsp cancel cancels)");
    // Each count is shown, but the log keeps the phase's first line alone.
    const std::uint64_t logged = log_entries_since(0).last_sequence;
    for (std::uint64_t bytes : {60, 80, 100}) {
        (void)sender.send(InstallProgress{100, std::nullopt, bytes, 0, InstallPhase::Downloading});
        editor->turn();
    }
    EXPECT_EQ(status(), "rust-analyzer: Downloading: 100 / 100 bytes (:lsp cancel cancels)");
    (void)sender.send(phase_progress(InstallPhase::Extracting));
    editor->turn();
    std::vector<std::string> lines;
    for (const LogEntry& entry : log_entries_since(logged).entries) lines.push_back(entry.message);
    EXPECT_EQ(lines, std::vector<std::string>{"rust-analyzer: Extracting (:lsp cancel cancels)"});
    (void)sender.send(install_event::Completed{"rust-analyzer", "2026-08-17.4", paths.tools / "rust-analyzer" / "2026-08-17.4",
                                               paths.manifest, installed.servers.at("rust-analyzer"), std::nullopt});
    editor->turn();
    EXPECT_EQ(status(), "Installed rust-analyzer v2026-08-17.4; active for rust");
    EXPECT_FALSE(state().surfaces.install_dialog);
    EXPECT_EQ(launch(Language::Rust).source,
              core::ServerLaunchSource(core::launch_source::Managed{"rust-analyzer", "2026-08-17.4"}));
}

// A recipe with a download whose digest is not pinned says so when the dialog opens, offers no
// confirmation, and y fetches nothing.
TEST_F(InstallerLoop, ARecipeThisBuildCannotInstallSaysSoBeforeAnyDownload) {
    ex(*editor, "lsp install rust");
    ASSERT_EQ(state().mode, Mode::Install);
    const std::string screen = editor->screen();
    EXPECT_NE(screen.find("installable"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("verified"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Cancel"), std::string::npos) << screen;
    keys(*editor, {KeyEvent::chr('y')});
    EXPECT_EQ(dialog().state, InstallDialogState::Finished);
    EXPECT_EQ(dialog().message, not_installable_reason(*find_managed_recipe("rust-analyzer"), host_install_target().os,
                                                       host_install_target().arch));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state().managed_installs->job));
}

TEST_F(InstallerLoop, TheCommandsOpenTheDialogOrSayWhyNot) {
    ex(*editor, "lsp install yaml");
    EXPECT_EQ(state().mode, Mode::Normal);
    EXPECT_EQ(state().status_message, "No managed LSP install recipe exists for language Yaml (yaml)");

    ex(*editor, "lsp install rust");
    EXPECT_EQ(state().mode, Mode::Install);
    EXPECT_EQ(dialog().recipe->id, "rust-analyzer");
    keys(*editor, {KeyEvent::chr('n')});
    EXPECT_EQ(state().mode, Mode::Normal);
    EXPECT_FALSE(state().surfaces.install_dialog);

    ex(*editor, "lsp install");  // a scratch buffer: the picker
    EXPECT_EQ(dialog().state, InstallDialogState::Picking);
    EXPECT_NE(editor->screen().find("> "), std::string::npos);
    EXPECT_EQ(editor->terminal.last_cursor(), std::nullopt);  // the query shows no text cursor
    // What this build cannot install is offered marked, and the row chosen at first is one it can.
    EXPECT_EQ(core::picker_selected(dialog().picker)->recipe.id, "typescript-language-server");
    EXPECT_NE(editor->screen().find("rust-analyzer  v2026-08-17.4  [rust]  (not"), std::string::npos) << editor->screen();
    EXPECT_NE(editor->screen().find("[cmake]  (not"), std::string::npos) << editor->screen();
    EXPECT_EQ(editor->screen().find("[bash]  (not"), std::string::npos) << editor->screen();
    keys(*editor, {KeyEvent::chr('k'), KeyEvent::key(KeyCode::Enter)});
    EXPECT_NE(editor->screen().find("is not installable in this build"), std::string::npos) << editor->screen();
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});
    EXPECT_EQ(state().mode, Mode::Normal);

    ex(*editor, "lsp update");
    EXPECT_EQ(dialog().state, InstallDialogState::Finished);
    EXPECT_NE(editor->screen().find("All managed language servers are up to date"), std::string::npos);
    keys(*editor, {KeyEvent::key(KeyCode::Enter)});
    ex(*editor, "lsp uninstall bash");
    EXPECT_EQ(state().status_message, "bash has no managed language server to uninstall");

    ex(*editor, "copilot install");
    EXPECT_EQ(dialog().recipe->id, "copilot-language-server");
    EXPECT_EQ(editor->row(0).rfind(" Managed service installer", 0), 0u);
    EXPECT_NE(editor->screen().find("Install managed service"), std::string::npos);
    keys(*editor, {KeyEvent::key(KeyCode::Esc)});

    // A job's events wait in its channel while no dialog is shown.
    queued_job<InstallEvent>({install_event::Started{"rust-analyzer", "2026-08-17.4"}});
    editor->turn();
    EXPECT_TRUE(std::get<InstallJobHandle<InstallEvent>>(state().managed_installs->job).events.try_recv());

    // A key in Install mode without a dialog goes back to Normal.
    state().mode = Mode::Install;
    keys(*editor, {KeyEvent::chr('x')});
    EXPECT_EQ(state().mode, Mode::Normal);

    state().managed_installs = ManagedInstalls{std::nullopt, nullptr, "platform managed-data directories are unavailable", {}};
    ex(*editor, "lsp update rust");
    EXPECT_EQ(state().status_message,
              "Managed LSP installer unavailable: platform managed-data directories are unavailable");
    state().managed_installs->install_unavailable_reason.clear();
    ex(*editor, "copilot install");
    EXPECT_EQ(state().status_message, "Managed installer unavailable: unknown error");
    EXPECT_EQ(state().mode, Mode::Normal);
}

}  // namespace
}  // namespace nembra::app
