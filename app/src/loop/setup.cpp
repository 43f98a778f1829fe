/*
 * Builds the live record of a run from the start-up data and returns it ready for the first turn.
 * The terminal is entered first; then come the wakeup, the first buffer, the settings, most
 * services, a one-window layout and the screen size, the last step that can return an error. A
 * remembered workspace profile, if there is one, then replaces or fills in windows, UI state,
 * breakpoints and spelling words. Order matters throughout: start-up data and config are emptied
 * by moves, and later steps read what earlier ones stored. Trouble with the dictionary or the
 * restored session becomes a notice, not an error.
 */
#include <cstdlib>
#include <fmt/format.h>
#include <thread>

#include "app/src/ai/ai_providers.hpp"
#include "app/src/ai/claude_provider.hpp"
#include "app/src/ai/copilot_cli_provider.hpp"
#include "app/src/base/language_catalog.hpp"
#include "app/src/config/formatters.hpp"
#include "app/src/copilot/copilot_service.hpp"
#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/editor/session_capture.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/installs/managed_installs.hpp"
#include "app/src/keys/key_hints.hpp"
#include "app/src/keys/keymap_position.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/loop/workspace_state.hpp"
#include "app/src/services/copilot_client.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/spelling/personal_dictionary.hpp"
#include "app/src/spelling/spell_checker.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/state/state_files.hpp"
#include "app/src/state/workspace_ui_state.hpp"
#include "app/src/view/pane_mouse.hpp"
#include "core/src/ai/ai_request.hpp"
#include "core/src/background_waker.hpp"
#include "core/src/buffer.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

RunLoopSettings settings_from(const Config& config) {
    RunLoopSettings s;
    s.line_number_mode = config.line_number_mode;
    // A width of 0 becomes 1, so code that divides by the tab width or steps by it has at least
    // one column; 4 stays 4.
    s.tab_width = config.tab_width == 0 ? 1 : config.tab_width;
    s.insert_spaces = config.insert_spaces;
    s.auto_indent = config.auto_indent;
    s.spell_check_identifiers = config.spell_check_identifiers;
    s.format_on_save = config.format_on_save;
    // Starts equal to `format_on_save` but is a separate field, so the configured value is still
    // known if the live one changes.
    s.format_on_save_configured = config.format_on_save;
    s.strip_trailing_whitespace_on_save = config.strip_trailing_whitespace_on_save;
    s.completion_lsp = config.completion_lsp;
    s.completion_copilot = config.completion_copilot;
    s.completion_paths = config.completion_paths;
    s.completion_buffer_tokens = config.completion_buffer_tokens;
    s.ai_provider = config.ai_provider;
    s.yank_highlight_duration = std::chrono::milliseconds(config.yank_highlight_duration_ms);
    s.external_change_poll = std::chrono::milliseconds(config.external_change_poll_ms);
    return s;
}

Theme theme_from(const Config& config) {
    std::optional<std::string_view> palette;
    // An unset variable leaves `palette` empty, while one set to nothing passes an empty text;
    // `build_theme` can tell the two apart. The view points into the environment and is used only
    // within this call.
    if (const char* text = std::getenv("SARVEL_PALETTE")) palette = text;
    Theme theme = build_theme(config.theme, palette);
    theme.inlay_hints_italic = config.inlay_hints_italic;
    theme.syntax_keywords_bold = config.syntax_keywords_bold;
    return theme;
}

// A restored session replaces the start-up window; a skipped one leaves it. The status names
// what could not be restored.
struct StartupRestore {
    bool windows_restored = false;
    std::optional<std::string> status;
};
// Must run after the start-up window is in `state.layout`, because only the Restored outcome
// writes the layout and the focused leaf, which belong together. With the other outcomes that
// first window is what the user sees.
StartupRestore restore_startup_session(RunLoopState& state, const state::WorkspaceProfile& profile) {
    RestoredSession restored = restore_workspace_session(profile, state.buffers);
    if (auto* done = std::get_if<restored_session::Restored>(&restored)) {
        state.layout = std::move(done->layout);
        state.focused_leaf = done->focused_leaf;
        return {true, format_restore_status("Workspace restored with warnings", done->warnings)};
    }
    if (auto* skipped = std::get_if<restored_session::Skipped>(&restored))
        return {false, format_restore_status("Workspace session restore skipped", skipped->warnings)};
    // Any other outcome counts as nothing restored and nothing to report.
    return {};
}

// One notice as it is; several as their count and the first, all of them in the Logs screen.
std::string startup_status(const std::vector<std::string>& notices) {
    // Needs at least one notice, since both ways out read the first; the caller checks. Three
    // notices give "3 start-up notices, all in the Logs screen; the first: ..." followed by the
    // first one's text.
    if (notices.size() == 1) return notices.front();
    return fmt::format("{} start-up notices, all in the Logs screen; the first: {}", notices.size(), notices.front());
}

}  // namespace

std::expected<std::unique_ptr<RunLoopState>, platform::IoError> set_up_run_loop(RunLoopStartup startup,
                                                                                RunLoopTerminal& terminal,
                                                                                RunLoopClock& clock) {
    // Nothing has been built yet, so a failure here has nothing to undo.
    if (auto entered = terminal.enter(); !entered) return std::unexpected(entered.error());
    Config& config = startup.config;
    auto state = std::make_unique<RunLoopState>();
    state->remembered = std::move(startup.remembered);
    // Before the first buffer gets its language, so that its first background parse wakes us too.
    if (auto wakeup = platform::Wakeup::create()) {
        state->wakeup = std::move(*wakeup);
        core::set_background_waker(state->wakeup);
    } else {
        // Not fatal: set-up goes on, and the services below are handed `state->wakeup` as it
        // stands.
        log_error("run loop", "Could not create the worker wakeup: " + wakeup.error().text());
    }

    // The overrides move from the remembered state into the live one, and must be there before the
    // next line settles the first buffer's language with them.
    state->syntax_overrides = std::move(state->remembered->syntax_overrides);
    settle_buffer_language(state->syntax_overrides, startup.buffer);
    // This makes the start-up buffer `buffers.front()`, which the first window takes its id from
    // further down.
    state->buffers.push_back(std::move(startup.buffer));

    // Comes before the watcher, which takes its polling interval from these settings.
    state->settings = settings_from(config);
    state->external_changes =
        std::make_unique<ExternalChangeWatcher>(state->settings.external_change_poll, state->wakeup);
    state->git_gutter->start(state->wakeup);
    state->lsp.emplace(config.lsp_servers, state->wakeup);
    state->debugger.emplace(config.debug_adapters, config.debug_profiles);
    state->managed_installs = start_managed_installs();
    // The key probe runs only for the configured provider; both providers live for the run.
    state->claude = claude::new_claude_provider(
        claude_settings_from(config),
        startup.claude_key_store ? std::move(startup.claude_key_store) : claude::os_keychain_key_store(),
        config.ai_provider == AiProvider::Claude);
    // Uses the injected clock, so a test that controls the time also controls the first tick, 100
    // ms after set-up.
    state->next_spinner_tick = clock.now() + std::chrono::milliseconds(100);
    // The first frame counts no rows it does not show; the quiet turns after it do.
    state->scrollbar->slice_budget = std::chrono::nanoseconds(0);
    // Finished jobs wake the loop, so their results are drawn at once.
    state->formatter.emplace(formatting::start_formatter_executor(
        config.formatters, config.format, formatting::formatter_worker_count(std::thread::hardware_concurrency()),
        state->wakeup));

    // The layout starts as a single leaf, so index 0 below is the only valid focus until a session
    // is restored.
    state->layout = core::Layout::leaf(core::make_window(state->buffers.front().id(), startup.cursor));
    state->focused_leaf = 0;
    auto size = terminal.size();
    if (!size) {
        // The services started above belong to the record, so it is dropped before the terminal is
        // restored, in the same order as at shutdown.
        state.reset();
        terminal.restore();
        return std::unexpected(size.error());
    }
    state->screen_size = *size;
    state->mode = Mode::Normal;

    // Moved first, because both the Copilot server and the command-line provider below read it
    // from the state; `startup.launch_directory` is spent after this.
    state->launch_directory = std::move(startup.launch_directory);
    state->copilot_launch = copilot_launch_of(config);
    if (state->copilot_launch->enabled)
        state->copilot = start_copilot_server(state->copilot_launch, state->launch_directory, {state->wakeup, {}});
    state->start_directory = std::move(startup.start_directory);
    state->started_on_directory = startup.started_on_directory;
    // Has to be set before `current_scope_key` runs, which falls back to the root when no
    // workspace is active.
    state->root = std::move(startup.root);
    // The Copilot command-line tool runs where the Copilot server has its workspace folder.
    state->copilot_cli = std::make_unique<copilot_cli::CopilotCliProvider>(state->launch_directory);
    state->state_dir = std::move(startup.state_dir);
    // The chosen workspace's profile gives the per-workspace half of the UI state and the windows.
    std::optional<state::WorkspaceProfile> profile = std::move(state->remembered->active_profile);
    // Moving out of an optional leaves it engaged with an emptied profile inside, so it is cleared
    // explicitly.
    state->remembered->active_profile.reset();
    StartupRestore restore;
    if (profile) {
        auto [global, seeded] = state::split_ui_state_for_workspace(state->remembered->ui_state);
        // Only the global half is kept from the remembered UI state before the profile is merged
        // in. Without a profile this block is skipped and the remembered UI state is adopted
        // whole.
        state->remembered->ui_state = state::merge_profile_into_ui_state(*profile, global);
        restore = restore_startup_session(*state, *profile);
        // Relies on the debugger having been created above.
        restore_profile_breakpoints(*state->debugger, *profile);
    }
    // Taken after the session restore, so that the next line records the restored windows and not
    // the start-up one they replaced.
    state->scope_key = current_scope_key(*state);
    record_visible_buffer_scopes(state->layout, state->buffers, state->buffer_scopes, state->scope_key);
    if (profile) mark_session_buffers_in_scope(*state, *profile);

    std::vector<std::string> notices = std::move(startup.startup_notices);
    const std::optional<std::filesystem::path> dictionary = global_spell_dictionary_path();
    LoadedSpellDictionary global_words = load_global_spell_dictionary(dictionary);
    // A problem does not stop set-up: the checker still starts with whatever words the load
    // returned.
    if (global_words.problem) {
        std::string notice = "Could not load global spell dictionary: " + *global_words.problem;
        if (state::is_kept_unreadable(*dictionary)) notice = state::unreadable_state_notice(notice);
        log_message(LogLevel::Warn, "spell", notice);
        // Goes behind the notices start-up brought along, so one of those stays first on the
        // status line. The text is logged before it is moved away.
        notices.push_back(std::move(notice));
    }
    // Stays empty without a profile, and the checker then starts with the global words alone.
    SpellWordSet workspace_words;
    if (profile) workspace_words.insert(profile->spell_words.begin(), profile->spell_words.end());
    state->spell = start_spell_checker(std::move(global_words.words), workspace_words, state->wakeup);
    state->spell->global_other_lines = std::move(global_words.other_lines);

    // Must follow the merge above, as it consumes the remembered UI state. The record is passed
    // several times because each parameter takes one of its parts.
    adopt_ui_state(state->surfaces, *state, *state, *state, std::move(state->remembered->ui_state));
    state->theme = theme_from(config);
    state->key_trie = std::move(config.keymap);
    state->key_node = nullptr;
    // Built from the trie in the state, since `config.keymap` has just been moved from.
    state->resize_trie = build_window_resize_keymap(state->key_trie);
    state->resize_node = nullptr;
    state->aliases = std::move(config.aliases);
    // Needs both the trie and the aliases in place, hence after the two moves.
    state->keymap_hints = keymap_hint_table(state->key_trie, state->aliases);
    state->inlay_hints_enabled = config.lsp_inlay_hints;
    state->diagnostic_tooltips = config.diagnostic_tooltips;
    state->config_dump_text = std::move(startup.config_dump_text);
    // Restored windows are what the user comes back to; the explorer stays closed over them and
    // its remembered directories stay the profile's.
    if (state->started_on_directory && !restore.windows_restored)
        open_explorer_at_start(state->surfaces, *state, *state);
    // What a restored session could not bring back is a start-up notice like the others: in the
    // log, and counted on the status line when there are several.
    if (restore.status) {
        // Logged before the next line moves the text out.
        log_message(LogLevel::Warn, "workspaces", *restore.status);
        notices.push_back(std::move(*restore.status));
    }
    if (!notices.empty()) state->status_message = startup_status(notices);
    // Each notice is in the log already.
    state->logged_status = state->status_message;
    // Read after the log calls above, so the number covers the entries set-up itself has written.
    state->logged_sequence = log_entries_since(0).last_sequence;
    return state;
}

}  // namespace nembra::app
