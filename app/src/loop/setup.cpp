#include <cstdlib>
#include <thread>

#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/keys/key_hints.hpp"
#include "app/src/keys/keymap_position.hpp"
#include "app/src/config/language_catalog.hpp"
#include "app/src/program/logging.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/loop/scopes.hpp"
#include "app/src/spelling/personal_dictionary.hpp"

namespace nembra::app {
namespace {

RunLoopSettings settings_from(const Config& config) {
    RunLoopSettings s;
    s.line_number_mode = config.line_number_mode;
    s.tab_width = config.tab_width == 0 ? 1 : config.tab_width;
    s.insert_spaces = config.insert_spaces;
    s.auto_indent = config.auto_indent;
    s.spell_check_identifiers = config.spell_check_identifiers;
    s.format_on_save = config.format_on_save;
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
    if (const char* text = std::getenv("SARVEL_PALETTE")) palette = text;
    Theme theme = build_theme(config.theme, palette);
    theme.inlay_hints_italic = config.inlay_hints_italic;
    theme.syntax_keywords_bold = config.syntax_keywords_bold;
    return theme;
}

}  // namespace

std::expected<std::unique_ptr<RunLoopState>, platform::IoError> set_up_run_loop(RunLoopStartup startup,
                                                                                RunLoopTerminal& terminal,
                                                                                RunLoopClock& clock) {
    if (auto entered = terminal.enter(); !entered) return std::unexpected(entered.error());
    Config& config = startup.config;
    auto state = std::make_unique<RunLoopState>();
    state->remembered = std::move(startup.remembered);
    // Before the first buffer gets its language, so that its first background parse wakes us too.
    if (auto wakeup = platform::Wakeup::create()) {
        state->wakeup = std::move(*wakeup);
        core::set_syntax_parse_waker(state->wakeup);
    } else {
        log_error("run loop", "Could not create the worker wakeup: " + wakeup.error().text());
    }

    state->syntax_overrides = std::move(state->remembered.syntax_overrides);
    settle_buffer_language(state->syntax_overrides, startup.buffer);
    state->buffers.push_back(std::move(startup.buffer));

    state->settings = settings_from(config);
    state->external_changes =
        std::make_unique<ExternalChangeWatcher>(state->settings.external_change_poll, state->wakeup);
    state->git_gutter.start(state->wakeup);
    state->lsp.emplace(config.lsp_servers, state->wakeup);
    state->debugger.emplace(config.debug_adapters, config.debug_profiles);
    state->managed_installs = start_managed_installs();
    state->copilot = start_copilot_server(config);
    state->claude.emplace(config.ai_provider == AiProvider::Claude);
    state->next_spinner_tick = clock.now() + std::chrono::milliseconds(100);
    // Finished jobs wake the loop, so their results are drawn at once.
    state->formatter.emplace(formatting::start_formatter_executor(
        config.formatters, config.format, formatting::formatter_worker_count(std::thread::hardware_concurrency()),
        state->wakeup));

    state->layout = core::Layout::leaf(core::make_window(0, startup.cursor));
    state->focused_leaf = 0;
    auto size = terminal.size();
    if (!size) {
        state.reset();
        terminal.restore();
        return std::unexpected(size.error());
    }
    state->screen_size = *size;
    state->mode = Mode::Normal;

    state->launch_directory = std::move(startup.launch_directory);
    state->start_directory = std::move(startup.start_directory);
    state->started_on_directory = startup.started_on_directory;
    state->root = std::move(startup.root);
    state->state_dir = std::move(startup.state_dir);
    state->scope_key = current_scope_key(*state);
    record_visible_buffer_scopes(state->layout, state->buffers, state->buffer_scopes, state->scope_key);

    std::optional<std::string> dictionary_error;
    auto global_words = load_global_spell_dictionary(global_spell_dictionary_path());
    if (!global_words) dictionary_error = "Could not load global spell dictionary: " + global_words.error();
    // No workspace profile is active at start-up yet, so the workspace set starts empty.
    state->spell = start_spell_checker(global_words ? *global_words : SpellWordSet{}, SpellWordSet{}, state->wakeup);

    state->recent_files = state->remembered.ui_state.recent_files;
    state->markdown_rendered = markdown_render_state_from(state->remembered.ui_state.markdown_rendered_files);
    if (state->remembered.ui_state.format_on_save) state->settings.format_on_save = *state->remembered.ui_state.format_on_save;
    state->theme = theme_from(config);
    state->key_trie = std::move(config.keymap);
    state->key_node = nullptr;
    state->resize_trie = build_window_resize_keymap(state->key_trie);
    state->resize_node = nullptr;
    state->aliases = std::move(config.aliases);
    state->keymap_hints = keymap_hint_table(state->key_trie, state->aliases);
    state->inlay_hints_enabled = config.lsp_inlay_hints;
    state->diagnostic_tooltips = config.diagnostic_tooltips;
    state->cursor_line_highlight = state->remembered.ui_state.cursor_line_enabled;
    FilePickerMemory& picker = state->surfaces.file_picker_memory;
    picker.file_query = state->remembered.ui_state.picker_queries.file_picker;
    picker.buffer_query = state->remembered.ui_state.picker_queries.buffer_picker;
    picker.scope = state->remembered.ui_state.file_picker_scope;
    state->surfaces.logs_memory.filter = state->remembered.ui_state.log_filter;
    state->surfaces.grep_memory = grep_memory_from(state->remembered.ui_state);
    state->surfaces.diagnostics_split = state->remembered.ui_state.preview_splits.diagnostics;
    state->surfaces.palette_query = state->remembered.ui_state.picker_queries.palette;
    state->surfaces.explorer_memory = explorer_memory_from(state->remembered.ui_state);
    state->config_dump_text = std::move(startup.config_dump_text);
    if (state->started_on_directory) open_explorer_at_start(*state);
    state->status_message = std::move(dictionary_error);
    return state;
}

}  // namespace nembra::app
