// The installer dialog by itself: what each opening leaves, the keys of every state, the job
// events it takes in, the final texts, and how it is drawn.
#include "app/src/installs/install_dialog.hpp"

#include <gtest/gtest.h>

#include "app/src/installs/install_commands.hpp"
#include "app/src/installs/install_dialog_render.hpp"
#include "app/src/installs/install_planning.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/overloaded.hpp"
#include "platform/src/path_text.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using core::Language;
using tui::KeyCode;
using tui::KeyEvent;
using namespace install_dialog_command;

// Fixed roots instead of temporary directories, so that expected texts such as `/data/lsp` can be
// written out. These tests create no files under them.
const ManagedLspPaths kPaths = managed_lsp_paths_under("/data", "/cache");

InstallDialog opened(InstallDialogOutcome outcome) {
    EXPECT_TRUE(outcome) << outcome.error();
    return std::move(*outcome);
}
// A dialog opened for one language, which starts at Confirming and returns to Normal. That mode
// shows up later as `close NORMAL` and `hide NORMAL`.
InstallDialog for_language(Language language) {
    return opened(open_language_install_dialog(kPaths, host_install_target(), Mode::Normal, language));
}
// The picker opened without a language. It returns to Health, unlike `for_language`, so a close
// command that carried the wrong mode would be noticed.
InstallDialog picking() {
    return open_install_picker_for_language(kPaths, host_install_target(), Mode::Health, std::nullopt);
}

std::string selected_id(const InstallDialog& d) {
    const InstallRecipeRow* row = core::picker_selected(d.picker);
    return row ? row->recipe.id : "none";
}
std::string ids(const InstallDialog& d) {
    std::string out;
    // The range covers all shown rows, so the result gives both the filter's matches and their
    // order.
    for (const auto* row : core::picker_shown_entries(d.picker, 0, d.picker.shown().size()))
        out += (out.empty() ? "" : " ") + row->recipe.id;
    return out;
}

TEST(InstallDialogOpening, EachEntryLeavesItsStateRecipeAndPicker) {
    // The picker order, which the key tests rely on too: moving down from
    // typescript-language-server reaches bash-language-server, then vscode-html-language-server.
    const std::string six =
        "rust-analyzer typescript-language-server bash-language-server vscode-html-language-server basedpyright "
        "cmake-language-server";
    // Each row states what one entry point must leave behind. A language with a recipe goes
    // straight to Confirming with its row selected; no language, or yaml, which has no recipe,
    // falls back to Picking. The service dialog has a picker of its own with a single row.
    const struct {
        std::string name;
        InstallDialog dialog;
        InstallDialogState state;
        std::string recipe;
        std::string picker;
        std::string selected;
    } cases[] = {
        {"key rust", opened(install_by_language_key(kPaths, host_install_target(), Mode::Normal, "rust")),
         InstallDialogState::Confirming, "rust-analyzer", six, "rust-analyzer"},
        {"buffer of a tsx file", open_install_picker_for_language(kPaths, host_install_target(), Mode::Normal, Language::Tsx),
         InstallDialogState::Confirming, "typescript-language-server", six, "typescript-language-server"},
        // Without a language the first row this build can install is chosen, not rust-analyzer.
        {"scratch buffer", picking(), InstallDialogState::Picking, "none", six, "typescript-language-server"},
        {"buffer of a yaml file",
         open_install_picker_for_language(kPaths, host_install_target(), Mode::Normal, Language::Yaml),
         InstallDialogState::Picking, "none", six, "typescript-language-server"},
        {"copilot",
         opened(open_service_install_dialog(kPaths, host_install_target(), Mode::Normal, managed_global_service_recipe())),
         InstallDialogState::Confirming, "copilot-language-server", "copilot-language-server", "copilot-language-server"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dialog.state, c.state);
        EXPECT_EQ(c.dialog.action, InstallAction::Install);
        EXPECT_EQ(c.dialog.recipe ? c.dialog.recipe->id : "none", c.recipe);
        EXPECT_EQ(ids(c.dialog), c.picker);
        EXPECT_EQ(selected_id(c.dialog), c.selected);
        // None of these dialogs was reached by choosing a row, so the flag that makes n or Esc
        // return to the picker must be off, even though the picker is filled.
        EXPECT_FALSE(c.dialog.came_from_picker);
    }
    // The indexes refer to the table above: 4 is `copilot` and 0 is `key rust`. They must be
    // adjusted when rows are inserted before them.
    EXPECT_EQ(install_dialog_kind(cases[4].dialog), "service");
    EXPECT_EQ(install_dialog_kind(cases[0].dialog), "language server");

    // Refusals come back as errors and open no dialog. The last key contains a quote, which the
    // message escapes with a backslash because it prints the key between quotes.
    const struct {
        std::string key;
        std::string text;
    } refusals[] = {
        {"cpp", "clangd is distributed with LLVM; install LLVM for your platform, then put clangd on PATH or configure "
                "[lsp.cpp]"},
        {"powershell", "PowerShell Editor Services needs an installation-specific pwsh launch command; install it "
                       "manually and configure [lsp.powershell] (see docs/lsp.md)"},
        {"yaml", "No managed LSP install recipe exists for language Yaml (yaml)"},
        {"no\"such", "Unknown LSP language config key \"no\\\"such\"; use a key from Health"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(install_by_language_key(kPaths, host_install_target(), Mode::Normal, r.key).error(), r.text);
    // basedpyright is a known recipe but serves a language, so the service opening refuses it.
    EXPECT_EQ(open_service_install_dialog(kPaths, host_install_target(), Mode::Normal,
                                          *find_managed_recipe("basedpyright"))
                  .error(),
              "managed recipe \"basedpyright\" is not a global service");
    EXPECT_EQ(update_or_uninstall_by_language_key(kPaths, host_install_target(), Mode::Normal, InstallAction::Update,
                                                  "nosuch")
                  .error(),
              "Unknown LSP language config key \"nosuch\"; use a key from Health");
}

KeyEvent ctrl(char32_t c) { return KeyEvent::chr(c, tui::modifier::Control); }

// The command as a word, for the tables.
std::string word(const InstallDialogCommand& command) {
    // There is no catch-all branch, so a command type added to the variant fails to compile here
    // until it gets a word.
    return std::visit(core::Overloaded{
                          [](const Nothing&) { return std::string("nothing"); },
                          [](const SubmitInstall& s) { return "install " + s.plan.recipe.id; },
                          [](const SubmitUninstall& s) { return "uninstall " + s.recipe_id; },
                          [](const Cancel&) { return std::string("cancel"); },
                          [](const Close& c) { return "close " + std::string(mode_label(c.mode)); },
                          [](const Hide& h) { return "hide " + std::string(mode_label(h.mode)); },
                      },
                      command);
}

// Each case starts from a fresh picker with typescript, the second of six rows, selected. Two
// presses of j therefore go from row 2 to row 4, the html server, while one j and three of k stop
// at row 1. Plain j and k move, but a capital J goes into the query.
TEST(InstallDialogKeys, PickingMovesFiltersAndChooses) {
    // Control-u, and Backspace on an empty query, leave the first row selected and not the default
    // one, so both cases expect rust-analyzer. End goes to row 6, and PageUp by 2 then lands on
    // row 4. A filter without matches leaves `none`, and Enter has nothing to choose.
    const struct {
        std::string name;
        std::vector<KeyEvent> keys;
        std::string command;  // of the last key
        std::string query;
        std::string selected;
        InstallDialogState state;
    } cases[] = {
        {"j moves down", {KeyEvent::chr('j'), KeyEvent::chr('j')}, "nothing", "", "vscode-html-language-server",
         InstallDialogState::Picking},
        {"k stops at the first row", {KeyEvent::chr('j'), KeyEvent::chr('k'), KeyEvent::chr('k'), KeyEvent::chr('k')},
         "nothing", "", "rust-analyzer", InstallDialogState::Picking},
        {"Control-j and Control-n move, Control-p back", {ctrl('j'), ctrl('n'), ctrl('p')}, "nothing", "",
         "bash-language-server", InstallDialogState::Picking},
        {"Down stops at the last row", std::vector<KeyEvent>(9, KeyEvent::key(KeyCode::Down)), "nothing", "",
         "cmake-language-server", InstallDialogState::Picking},
        {"Control-Down does nothing", {KeyEvent::key(KeyCode::Down, tui::modifier::Control)}, "nothing", "",
         "typescript-language-server", InstallDialogState::Picking},
        {"End, then PageUp by a page of 2", {KeyEvent::key(KeyCode::End), KeyEvent::key(KeyCode::PageUp)}, "nothing",
         "", "vscode-html-language-server", InstallDialogState::Picking},
        {"Home", {KeyEvent::key(KeyCode::End), KeyEvent::key(KeyCode::Home)}, "nothing", "", "rust-analyzer",
         InstallDialogState::Picking},
        {"J is typed", {KeyEvent::chr('J')}, "nothing", "J", "typescript-language-server", InstallDialogState::Picking},
        {"typing filters", {KeyEvent::chr('c'), KeyEvent::chr('m'), KeyEvent::chr('a')}, "nothing", "cma",
         "cmake-language-server", InstallDialogState::Picking},
        {"Control-u clears", {KeyEvent::chr('x'), KeyEvent::chr('y'), ctrl('u')}, "nothing", "", "rust-analyzer",
         InstallDialogState::Picking},
        {"another Control key does nothing", {ctrl('x')}, "nothing", "", "typescript-language-server",
         InstallDialogState::Picking},
        {"Backspace on an empty query goes to the first row",
         {KeyEvent::chr('j'), KeyEvent::key(KeyCode::Backspace)}, "nothing", "", "rust-analyzer",
         InstallDialogState::Picking},
        {"Enter on no shown row stays", {KeyEvent::chr('z'), KeyEvent::chr('z'), KeyEvent::chr('z'),
                                         KeyEvent::key(KeyCode::Enter)},
         "nothing", "zzz", "none", InstallDialogState::Picking},
        {"Enter chooses", {KeyEvent::chr('j'), KeyEvent::key(KeyCode::Enter)}, "nothing", "",
         "bash-language-server", InstallDialogState::Confirming},
        {"Esc closes to the return mode", {KeyEvent::key(KeyCode::Esc)}, "close HEALTH", "",
         "typescript-language-server", InstallDialogState::Picking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstallDialog dialog = picking();
        InstallDialogCommand last;
        // The 2 is the page size that PageUp moves by. Only the command of the last key is kept;
        // the earlier keys are checked through the state they leave.
        for (const KeyEvent& key : c.keys) last = handle_install_dialog_key(dialog, key, 2);
        EXPECT_EQ(word(last), c.command);
        EXPECT_EQ(dialog.picker.query(), c.query);
        EXPECT_EQ(selected_id(dialog), c.selected);
        EXPECT_EQ(dialog.state, c.state);
        EXPECT_EQ(dialog.came_from_picker, c.state == InstallDialogState::Confirming);
        if (c.state == InstallDialogState::Confirming) {
            EXPECT_EQ(dialog.recipe->id, c.selected);
        }
    }
}

TEST(InstallDialogKeys, ConfirmingRunningAndFinished) {
    // Sets the state directly instead of submitting a job, so the message stays empty. That is why
    // the Running rows below expect no message and not the waiting text that
    // `mark_install_submitted` writes.
    auto with_state = [](InstallDialog d, InstallDialogState state) {
        d.state = state;
        return d;
    };
    // The two dialogs without a recipe differ in their action: on y the uninstall stays at
    // Confirming and does nothing, while the install finishes with a message.
    InstallDialog uninstall_without_recipe = picking();
    uninstall_without_recipe.action = InstallAction::Uninstall;
    uninstall_without_recipe.state = InstallDialogState::Confirming;
    InstallDialog no_recipe = with_state(picking(), InstallDialogState::Confirming);
    InstallDialog target_error = for_language(Language::Bash);
    // Here the target itself is an error, while `unsupported` below holds a proper value for which
    // no plan can be made. Both routes must end in the same text.
    target_error.target = std::unexpected(InstallPlanError{UnsupportedTarget{"plan9", "mips"}});
    InstallDialog uninstall = for_language(Language::Bash);
    uninstall.action = InstallAction::Uninstall;
    InstallDialog unsupported = for_language(Language::Bash);
    unsupported.target = InstallTarget{"plan9", "mips"};

    // An install that cannot be planned goes to Finished with the reason and submits nothing. A
    // successful y or Enter only returns the command and leaves the state at Confirming; the move
    // to Running belongs to `mark_install_submitted`. While a job runs, c asks to cancel, Esc
    // hides the dialog, and q has no effect until the job is finished.
    const struct {
        std::string name;
        InstallDialog dialog;
        std::vector<KeyEvent> keys;
        std::string command;
        InstallDialogState state;
        std::string message;
    } cases[] = {
        {"y submits the plan", for_language(Language::Bash), {KeyEvent::chr('y')}, "install bash-language-server",
         InstallDialogState::Confirming, ""},
        {"Enter submits", for_language(Language::Python), {KeyEvent::key(KeyCode::Enter)}, "install basedpyright",
         InstallDialogState::Confirming, ""},
        {"Y is not y", for_language(Language::Bash), {KeyEvent::chr('Y')}, "nothing", InstallDialogState::Confirming,
         ""},
        {"n closes a dialog opened directly", for_language(Language::Rust), {KeyEvent::chr('n')}, "close NORMAL",
         InstallDialogState::Confirming, ""},
        {"a recipe without pinned digests", for_language(Language::Rust), {KeyEvent::chr('y')}, "nothing",
         InstallDialogState::Finished,
         "rust-analyzer v2026-08-17.4 is not installable in this build: no pinned digest for rust-analyzer-" +
             host_install_target().arch + "-unknown-linux-gnu.gz"},
        {"no recipe", std::move(no_recipe), {KeyEvent::chr('y')}, "nothing", InstallDialogState::Finished,
         "No managed install recipe is selected"},
        {"a target error", std::move(target_error), {KeyEvent::chr('y')}, "nothing", InstallDialogState::Finished,
         "managed installation is unsupported on target plan9/mips"},
        {"a target without a runtime", std::move(unsupported), {KeyEvent::chr('y')}, "nothing",
         InstallDialogState::Finished, "managed installation is unsupported on target plan9/mips"},
        {"uninstall", std::move(uninstall), {KeyEvent::chr('y')}, "uninstall bash-language-server",
         InstallDialogState::Confirming, ""},
        {"uninstall without a recipe", std::move(uninstall_without_recipe), {KeyEvent::chr('y')}, "nothing",
         InstallDialogState::Confirming, ""},
        {"c asks to cancel once", with_state(for_language(Language::Bash), InstallDialogState::Running),
         {KeyEvent::chr('c')}, "cancel", InstallDialogState::Running, ""},
        {"a second c does nothing", with_state(for_language(Language::Bash), InstallDialogState::Running),
         {KeyEvent::chr('c'), KeyEvent::chr('c')}, "nothing", InstallDialogState::Running, ""},
        {"Esc hides the running job", with_state(for_language(Language::Bash), InstallDialogState::Running),
         {KeyEvent::key(KeyCode::Esc)}, "hide NORMAL", InstallDialogState::Running, ""},
        {"Esc hides after a cancel too", with_state(for_language(Language::Bash), InstallDialogState::Running),
         {KeyEvent::chr('c'), KeyEvent::key(KeyCode::Esc)}, "hide NORMAL", InstallDialogState::Running, ""},
        {"Running does not close", with_state(for_language(Language::Bash), InstallDialogState::Running),
         {KeyEvent::chr('q')}, "nothing", InstallDialogState::Running, ""},
        {"q closes when finished", with_state(for_language(Language::Bash), InstallDialogState::Finished),
         {KeyEvent::chr('q')}, "close NORMAL", InstallDialogState::Finished, ""},
        {"Enter closes when finished", with_state(for_language(Language::Bash), InstallDialogState::Finished),
         {KeyEvent::key(KeyCode::Enter)}, "close NORMAL", InstallDialogState::Finished, ""},
        {"y does nothing when finished", with_state(for_language(Language::Bash), InstallDialogState::Finished),
         {KeyEvent::chr('y')}, "nothing", InstallDialogState::Finished, ""},
    };
    // Copied by value, because the keys change the dialog and the table is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        InstallDialogCommand last;
        for (const KeyEvent& key : c.keys) last = handle_install_dialog_key(c.dialog, key, 10);
        EXPECT_EQ(word(last), c.command);
        EXPECT_EQ(c.dialog.state, c.state);
        EXPECT_EQ(c.dialog.message.value_or(""), c.message);
        // The flag has to be remembered, since a second c must give no further command; the row
        // that presses c twice ends on `nothing`.
        if (c.command == "cancel") {
            EXPECT_TRUE(c.dialog.cancel_requested);
        }
    }

    // From the picker, n or Esc goes back with the query and selection kept; then Esc closes.
    InstallDialog d = picking();
    // Typing `se` filters and Enter chooses the selected row. The first Esc must then return to
    // picking with no command, since this dialog came from the picker; the second one closes it.
    for (const KeyEvent& key : {KeyEvent::chr('s'), KeyEvent::chr('e'), KeyEvent::key(KeyCode::Enter)})
        handle_install_dialog_key(d, key, 10);
    ASSERT_EQ(d.state, InstallDialogState::Confirming);
    EXPECT_EQ(word(handle_install_dialog_key(d, KeyEvent::key(KeyCode::Esc), 10)), "nothing");
    EXPECT_EQ(d.state, InstallDialogState::Picking);
    // The recipe has to be cleared on the way back, because nothing is chosen in Picking, but the
    // query stays so that the user can go on from the same rows.
    EXPECT_FALSE(d.recipe);
    EXPECT_EQ(d.picker.query(), "se");
    EXPECT_EQ(word(handle_install_dialog_key(d, KeyEvent::key(KeyCode::Esc), 10)), "close HEALTH");

    // The plan is the one planning builds for the target.
    InstallDialog bash = for_language(Language::Bash);
    // Compares the whole plan, not just the recipe id that `word` shows, with one made directly
    // for the same system and architecture.
    auto command = handle_install_dialog_key(bash, KeyEvent::chr('y'), 10);
    EXPECT_EQ(std::get<SubmitInstall>(command).plan,
              plan_recipe_install(*find_managed_recipe("bash-language-server"), host_install_target().os,
                                  host_install_target().arch)
                  .value());
}

// Follows one install through submit, start, progress and completion, then a cancelled install and
// an uninstall. The dialog is Running from the submit on. Completion alone does not finish an
// install, while an error or a completed uninstall ends in Finished at once.
TEST(InstallDialogEvents, ProgressFinalEventsAndTheirTexts) {
    InstallDialog d = for_language(Language::Bash);
    mark_install_submitted(d);
    EXPECT_EQ(d.state, InstallDialogState::Running);
    EXPECT_EQ(d.message, "Waiting for managed language server install worker...");
    apply_install_event(d, install_event::Started{"bash-language-server", "5.6.0"});
    EXPECT_EQ(d.message, "Managed language server install started");

    // The numbers are total bytes, total entries, bytes done and entries done. The bar is in
    // permille of the whole job: 1048576 of 4194304 bytes is a quarter and gives 50, which fits a
    // download share of 200. Extraction without a total stands at 200, and 10 of 40 entries brings
    // it to 250. The second row reports 0 bytes, yet the bar stays at 50.
    const struct {
        InstallProgress progress;
        std::string text;
        std::uint16_t bar;
    } progress[] = {
        {{4194304, std::nullopt, 1048576, 0, InstallPhase::Downloading}, "Downloading: 1048576 / 4194304 bytes", 50},
        {{4194304, std::nullopt, 0, 0, InstallPhase::Downloading}, "Downloading: 0 / 4194304 bytes", 50},
        {{std::nullopt, std::nullopt, 0, 12, InstallPhase::Extracting}, "Extracting: 12 entries", 200},
        {{std::nullopt, 40, 7, 10, InstallPhase::Extracting}, "Extracting: 10 / 40 entries", 250},
        {phase_progress(InstallPhase::PersistingManifest), "Persisting manifest", 800},
    };
    for (const auto& p : progress) {
        // The events go into the same dialog one after the other, so the expected bar of a row
        // depends on the rows before it, and reordering the table would change it.
        apply_install_event(d, p.progress);
        EXPECT_EQ(d.progress, p.progress);
        EXPECT_EQ(d.message, p.text);
        EXPECT_EQ(d.bar_permille, p.bar);  // it never goes back
    }

    install_event::Completed done{"bash-language-server", "5.6.0", "/data/lsp/tools/bash-language-server/5.6.0",
                                  kPaths.manifest, {}, "old version kept"};
    apply_install_event(d, done);
    EXPECT_EQ(d.message, "Installed files; activating managed language server...");
    EXPECT_EQ(d.completed->recipe_id, "bash-language-server");
    // The warning is kept apart from the message, which activation will still replace; the final
    // text then takes it in, as the next test shows.
    EXPECT_EQ(d.cleanup_warning, "old version kept");
    EXPECT_EQ(d.bar_permille, 1000);
    EXPECT_EQ(d.state, InstallDialogState::Running);  // until activation

    InstallDialog failed = for_language(Language::Bash);
    mark_install_submitted(failed);
    apply_install_event(failed, InstallError{install_error::Cancelled{}});
    EXPECT_EQ(failed.state, InstallDialogState::Finished);
    EXPECT_EQ(failed.message, "managed install was cancelled");

    InstallDialog removed = for_language(Language::Bash);
    // The action must be set before the submit, because the waiting text is chosen by it.
    removed.action = InstallAction::Uninstall;
    mark_install_submitted(removed);
    EXPECT_EQ(removed.message, "Waiting for managed language server uninstall worker...");
    apply_uninstall_event(removed, uninstall_event::Started{"bash-language-server"});
    EXPECT_EQ(removed.message, "Uninstalling managed recipe bash-language-server");
    // An uninstall has nothing to activate, so its Completed event finishes the dialog and the
    // warning goes into the message at once.
    apply_uninstall_event(removed, uninstall_event::Completed{"bash-language-server", "5.6.0", {"bash"},
                                                              kPaths.manifest, "runtime cleanup was deferred: x"});
    EXPECT_EQ(removed.state, InstallDialogState::Finished);
    EXPECT_EQ(removed.message,
              "Uninstalled managed recipe bash-language-server v5.6.0; runtime cleanup was deferred: x");
    EXPECT_TRUE(removed.uninstall_outcome);
}

TEST(InstallDialogEvents, TheFinalTextsOfAnActivation) {
    // The verb comes from the action, and the two language lists give the active and the inactive
    // part: Tsx in the second list yields the `[lsp.tsx]` hint, and an empty second list leaves
    // that part out. A cleanup warning goes last, after a semicolon, on success and on failure
    // alike, so a failed activation does not hide it.
    const struct {
        InstallAction action;
        Language language;
        std::expected<ActivationOutcome, std::string> outcome;
        std::optional<std::string> cleanup;
        std::string text;
    } cases[] = {
        {InstallAction::Update, Language::TypeScript,
         ActivationOutcome{"TypeScript Language Server", "5.3.0", {Language::TypeScript, Language::JavaScript},
                           {Language::Tsx}},
         std::nullopt,
         "Updated TypeScript Language Server v5.3.0; active for typescript, javascript; managed install is present "
         "but inactive until [lsp.tsx] is removed"},
        {InstallAction::Install, Language::Rust, ActivationOutcome{"rust-analyzer", "2026-08-17.4", {Language::Rust}, {}},
         std::nullopt, "Installed rust-analyzer v2026-08-17.4; active for rust"},
        {InstallAction::Update, Language::Rust, ActivationOutcome{"rust-analyzer", "2026-08-17.4", {Language::Rust}, {}},
         "could not remove old version", "Updated rust-analyzer v2026-08-17.4; active for rust; could not remove old version"},
        {InstallAction::Update, Language::Rust, std::unexpected("managed manifest /m was not created"), "kept",
         "Managed language server installed, but runtime activation failed: managed manifest /m was not created; kept"},
    };
    for (const auto& c : cases) {
        InstallDialog d = for_language(c.language);
        d.action = c.action;
        d.cleanup_warning = c.cleanup;
        managed_install_status_text(d, c.outcome);
        EXPECT_EQ(d.state, InstallDialogState::Finished);
        EXPECT_EQ(d.message, c.text);
    }
    InstallDialog service =
        opened(open_service_install_dialog(kPaths, host_install_target(), Mode::Normal, managed_global_service_recipe()));
    // The recipe is a global service, so the text says `service` instead of `language server`.
    finish_activation(service, std::unexpected(std::string("server failed")));
    EXPECT_EQ(service.message, "Managed service installed, but runtime activation failed: server failed");
}

// An off-screen frame of a given size whose rows can be read back as text. `all` ends each row
// with a line break, so a search finds only text that fits within a single row.
struct Drawn {
    tui::Frame frame;
    explicit Drawn(std::uint16_t width, std::uint16_t height) : frame(tui::new_frame(width, height)) {}
    std::string row(std::uint16_t y) const { return nembra::testing::row_text(frame, y); }
    std::string all() const {
        std::string out;
        for (std::uint16_t y = 0; y < frame.height; ++y) out += row(y) + "\n";
        return out;
    }
};

TEST(InstallDialogDrawing, HeaderPickerDialogsAndTheBar) {
    const Theme theme = build_theme(ThemeId::Terminal, std::nullopt);
    // The box is centred across the width: (80 - 52) / 2 = 14. It begins at row 3, which puts the
    // query line on row 4, where the drawn picker below is searched for it.
    EXPECT_EQ(install_picker_box({0, 0, 80, 24}), (core::Rect{14, 3, 52, 13}));
    EXPECT_EQ(install_picker_box({0, 0, 80, 2}).height, 0);

    {  // No width or height: nothing; two rows: only the header.
        Drawn empty(10, 3);
        // The rectangle may be empty while the frame is not; nothing may then be written, so all
        // three rows stay blank.
        render_install_dialog(empty.frame, {0, 0, 0, 3}, picking(), theme);
        render_install_dialog(empty.frame, {0, 0, 10, 0}, picking(), theme);
        EXPECT_EQ(empty.all(), "          \n          \n          \n");
        Drawn two(40, 2);
        render_install_dialog(two.frame, {0, 0, 40, 2}, picking(), theme);
        // `rfind` from position 0 can match only at the start of the row, so this pins the left
        // edge of the header too.
        EXPECT_EQ(two.row(0).rfind(" Managed LSP installer", 0), 0u);
        EXPECT_EQ(two.row(1), std::string(40, ' '));
    }

    Drawn pick(80, 24);
    InstallDialog d = picking();
    handle_install_dialog_key(d, KeyEvent::chr('b'), 10);
    render_install_dialog(pick.frame, {0, 0, 80, 24}, d, theme);
    // The managed root's own text: "/data/lsp" here, "/data\\lsp" with Windows' separator.
    const std::string location = "Managed location: " + platform::path_text(kPaths.root);
    EXPECT_EQ(pick.row(1).rfind(location, 0), 0u) << pick.all();
    EXPECT_NE(pick.row(4).find("│ > b "), std::string::npos) << pick.all();
    EXPECT_NE(pick.all().find("Bash Language Server  v5.6.0  [bash]"), std::string::npos);

    Drawn confirm(80, 24);
    InstallDialog bash = for_language(Language::Bash);
    render_install_dialog(confirm.frame, {0, 0, 80, 24}, bash, theme);
    const std::string shown = confirm.all();
    for (const std::string& line : {std::string("Install managed language server"), std::string("Recipe: Bash Language Server"),
                                    std::string("Pinned server version: 5.6.0"), std::string("Affected languages: bash"),
                                    location, std::string("Source: pinned HTTPS artifacts with verified integrity"),
                                    std::string("Install"), std::string("Cancel")})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    // A plain install shows no installed version; that line belongs to update and uninstall.
    EXPECT_EQ(shown.find("Installed server version"), std::string::npos);

    // A recipe this build cannot install says so in place of its source and offers no y.
    Drawn unpinned(80, 24);
    InstallDialog rust = for_language(Language::Rust);
    render_install_dialog(unpinned.frame, {0, 0, 80, 24}, rust, theme);
    EXPECT_NE(unpinned.all().find("rust-analyzer v2026-08-17.4 is not installable"), std::string::npos) << unpinned.all();
    EXPECT_EQ(unpinned.all().find("verified integrity"), std::string::npos) << unpinned.all();
    // The choices of the confirmation must be gone as well, since y could not submit a plan here.
    EXPECT_EQ(unpinned.all().find("Cancel"), std::string::npos) << unpinned.all();

    Drawn running(80, 24);
    // Reuses the bash dialog drawn above and moves it on by a submit and a progress event, so the
    // same dialog is seen in its next state.
    mark_install_submitted(bash);
    apply_install_event(bash, InstallProgress{100, std::nullopt, 100, 0, InstallPhase::Downloading});
    render_install_dialog(running.frame, {0, 0, 80, 24}, bash, theme);
    // The brackets are the ends of the progress bar. At 100 of 100 bytes the download is complete
    // but the job is still Running, so Cancel and Hide are both offered.
    for (const char* line : {"Installing language server", "Downloading: 100 / 100 bytes", "Cancel", "Hide", "[", "]"})
        EXPECT_NE(running.all().find(line), std::string::npos) << line << "\n" << running.all();
    Drawn cancelling(80, 24);
    // Set by hand, as the c key would leave it; the state remains Running while the job winds
    // down.
    bash.cancel_requested = true;
    render_install_dialog(cancelling.frame, {0, 0, 80, 24}, bash, theme);
    EXPECT_NE(cancelling.all().find("Cancelling"), std::string::npos) << cancelling.all();

    Drawn finished(80, 24);
    InstallDialog updated = for_language(Language::Rust);
    updated.action = InstallAction::Update;
    managed_install_status_text(updated, ActivationOutcome{"rust-analyzer", "2026-08-17.4", {Language::Rust}, {}});
    render_install_dialog(finished.frame, {0, 0, 80, 24}, updated, theme);
    EXPECT_NE(finished.all().find("Managed language server"), std::string::npos);
    EXPECT_NE(finished.all().find("Updated rust-analyzer v2026-08-17.4; active for rust"), std::string::npos);
    EXPECT_NE(finished.all().find("Close"), std::string::npos);
    EXPECT_EQ(finished.all().find("["), std::string::npos);  // no job ran: no bar
}

TEST(InstallDialogDrawing, TheDetailLines) {
    const std::string installed = "5.2.0";
    // The installed version is passed by pointer, and for an update it adds a line between the
    // pinned version and the languages.
    EXPECT_EQ(install_dialog_details(*find_managed_recipe("typescript-language-server"), "/data/lsp",
                                     InstallAction::Update, &installed),
              (std::vector<std::string>{"Recipe: TypeScript Language Server", "Pinned server version: 5.3.0",
                                        "Installed server version: 5.2.0",
                                        "Affected languages: typescript, tsx, javascript", "Managed location: /data/lsp",
                                        "Source: pinned HTTPS artifacts with verified integrity"}));
    // Index 2 is the line after the pinned version. A null pointer gives `unknown` for an
    // uninstall, while for an install the line is dropped and the languages move up to index 2,
    // empty for a service that has none.
    EXPECT_EQ(install_dialog_details(managed_global_service_recipe(), "/d", InstallAction::Uninstall, nullptr)[2],
              "Installed server version: unknown");
    EXPECT_EQ(install_dialog_details(managed_global_service_recipe(), "/d", InstallAction::Install, nullptr)[2],
              "Affected languages: ");
}

// Only the managed source carries values, the recipe id and version, which the text repeats; the
// other two are fixed words.
TEST(InstallCommandTexts, LaunchSources) {
    EXPECT_EQ(format_launch_source(core::launch_source::BuiltIn{}), "built-in recipe");
    EXPECT_EQ(format_launch_source(core::launch_source::Managed{"basedpyright", "1.39.10"}),
              "managed recipe basedpyright v1.39.10");
    EXPECT_EQ(format_launch_source(core::launch_source::UserOverride{}), "user override");
}

}  // namespace
}  // namespace nembra::app
