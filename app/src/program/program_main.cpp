#include "app/src/program/program_main.hpp"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <string>
#include <system_error>
#include <vector>

#include "app/src/base/cli.hpp"
#include "app/src/config/config_dump.hpp"
#include "app/src/config/load.hpp"
#include "app/src/config/manifest.hpp"
#include "app/src/installs/staging.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/loop/run_loop.hpp"
#include "app/src/editor/scopes.hpp"
#include "app/src/state/remembered_state.hpp"
#include "app/src/state/recovery_files.hpp"
#include "app/src/state/state_files.hpp"
#include "app/src/workspaces/workspace_startup.hpp"
#include "app/src/base/text_escape.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/motion.hpp"
#include "core/src/path_display.hpp"
#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/save_backup.hpp"
#include "platform/src/console.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/process_signals.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

// Every text for standard error goes out here: file names and other data in it reach the
// terminal with their control characters escaped.
void write_standard_error(std::string_view text) {
    std::string shown = escape_for_terminal(text);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void report_notice(std::string_view notice) { write_standard_error(fmt::format("nembra: {}\n", notice)); }

// A start-up notice is for the user to see in the editor: it goes to standard error (read after
// exit), to the log (the Logs screen) and to the first frame's status line.
void report_startup_notice(std::string_view source, const std::string& notice, std::vector<std::string>& shown) {
    report_notice(notice);
    log_message(LogLevel::Warn, source, notice);
    shown.push_back(notice);
}

// Told at every start while copies are there: the user deals with them by deleting them.
std::optional<std::string> recovered_text_notice(const std::optional<std::filesystem::path>& state_dir) {
    if (!state_dir) return std::nullopt;
    auto files = state::find_recovery_files(*state_dir);
    if (!files) return "could not look for recovered unsaved text: " + files.error().text();
    return state::recovery_notice(*files, *state_dir);
}

// What a killed writer left behind: our own temporaries whose process is gone, nothing else.
void remove_abandoned_temporaries(const std::optional<std::filesystem::path>& state_dir) {
    if (state_dir)
        for (const std::filesystem::path& removed : state::remove_abandoned_state_temporaries(*state_dir))
            log_message(LogLevel::Info, "state", "removed the abandoned temporary " + removed.string());
    if (auto managed = managed_lsp_paths())
        for (const std::filesystem::path& removed : remove_abandoned_pending_directories(*managed))
            log_message(LogLevel::Info, "lsp", "removed the abandoned install directory " + removed.string());
}

// Before any file is opened or saved: what an in-place save killed half way left behind is
// settled, and the backups that hold something the file does not are named at every start.
std::optional<std::string> interrupted_saves_notice(const std::optional<std::filesystem::path>& state_dir) {
    if (!state_dir) return std::nullopt;
    const auto journal = *state_dir / "save-backups";
    if (auto made = platform::create_private_dirs(journal); !made)
        return "could not keep a journal of in-place saves: " + made.error().text();
    core::set_save_backup_journal(journal);
    auto kept = core::recover_interrupted_saves(journal);
    if (kept.empty()) return std::nullopt;
    return fmt::format("{}", fmt::join(kept, "; "));
}

void report_cli_error(const CliError& error) {
    write_standard_error(fmt::format("nembra: {}\n\n{}\n", error.text(), usage_text()));
}

}  // namespace

LaunchTarget launch_target_for(const std::filesystem::path* operand,
                               const std::filesystem::path& launch_dir) {
    if (!operand) return LaunchDirectory{launch_dir};
    std::filesystem::path path = resolve_cli_path(*operand, launch_dir);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return LaunchDirectory{path};
    std::filesystem::path root = path.parent_path();
    if (root.empty()) root = launch_dir;
    return LaunchFile{path, root};
}

int program_main(int argc, char** argv) {
    platform::ignore_sigpipe();
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    auto command = parse_command_line(args);
    if (!command) {
        report_cli_error(command.error());
        return 2;
    }
    if (std::holds_alternative<CliVersion>(*command)) {
        std::fputs(fmt::format("{}\n", kVersionText).c_str(), stdout);
        return 0;
    }
    const auto& run = std::get<CliRun>(*command);

    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) {
        report_notice(fmt::format("could not determine launch directory: {} (os error {})", ec.message(), ec.value()));
        return 1;
    }
    std::filesystem::path launch_dir = core::strip_verbatim_prefix(cwd);
    std::filesystem::path operand_path;
    if (run.operand) operand_path = *run.operand;
    LaunchTarget target = launch_target_for(run.operand ? &operand_path : nullptr, launch_dir);
    if (run.goto_line) {
        if (const auto* dir = std::get_if<LaunchDirectory>(&target)) {
            report_cli_error(CliError{CliErrorKind::GotoRequiresFile, platform::path_text(dir->root)});
            return 2;
        }
    }

    // Resolved once; every load and save of the run goes to this directory.
    auto resolved_state_dir = state::resolve_state_directory();
    std::optional<std::filesystem::path> state_dir;
    if (resolved_state_dir) state_dir = *resolved_state_dir;
    remove_abandoned_temporaries(state_dir);
    std::vector<std::string> startup_notices;
    std::vector<std::string> state_warnings;
    RememberedState remembered = load_remembered_state(state_dir, state_warnings);
    for (const std::string& warning : state_warnings) report_startup_notice("state", warning, startup_notices);
    if (!resolved_state_dir)
        report_startup_notice("workspaces", "could not access workspace storage: " + resolved_state_dir.error().text(),
                              startup_notices);
    if (auto interrupted = interrupted_saves_notice(state_dir))
        report_startup_notice("recovery", *interrupted, startup_notices);

    std::vector<std::string> notices;
    remembered.catalog = load_startup_catalog(state_dir, notices);
    // A file operand never selects a workspace; a directory selects the one whose root holds it.
    const auto* launched_file = std::get_if<LaunchFile>(&target);
    std::optional<std::filesystem::path> launched_directory;
    if (!launched_file) launched_directory = std::get<LaunchDirectory>(target).root;
    StartupWorkspace workspace =
        select_startup_workspace(launched_directory, launched_file ? launched_file->root : std::filesystem::path{},
                                 remembered.catalog, state_dir, remembered.ui_state, notices);
    for (const std::string& notice : notices) report_startup_notice("workspaces", notice, startup_notices);
    remembered.active_workspace_id = std::move(workspace.active_id);
    remembered.active_profile = std::move(workspace.profile);
    const std::filesystem::path root = std::move(workspace.root);
    std::filesystem::path start_directory = root;
    core::Buffer buffer;
    if (const auto* file = launched_file) {
        auto opened = core::open_startup_file(file->path);
        if (!opened) {
            report_notice(fmt::format("could not open {}: {}", file->path.string(), opened.error().text()));
            return 1;
        }
        buffer = std::move(*opened);
        if (!buffer.is_new_file) push_recent_file(remembered.ui_state.recent_files, file->path);
    } else {
        start_directory = normalize_path_for_comparison(*launched_directory);
        buffer = core::new_empty_buffer();
    }
    core::Cursor cursor;
    if (run.goto_line) {
        core::goto_line(cursor, buffer, core::line_of_number(*run.goto_line));
    } else {
        restore_last_position(cursor, buffer, remembered.last_positions);
    }

    // What a file operation cut short left is settled before anything is listed: wherever its
    // record says it made private entries, and where this run starts.
    std::vector<std::string> leftovers;
    if (const auto journal = core::save_backup_journal()) leftovers = core::recover_recorded_private_leftovers(*journal);
    std::vector<std::filesystem::path> start_dirs{root, start_directory};
    if (launched_file) start_dirs.push_back(launched_file->path.parent_path());
    std::ranges::sort(start_dirs);
    start_dirs.erase(std::unique(start_dirs.begin(), start_dirs.end()), start_dirs.end());
    for (const std::filesystem::path& dir : start_dirs)
        for (std::string& notice : core::recover_private_leftovers(dir))
            // A start folder the records named is told of once.
            if (std::ranges::find(leftovers, notice) == leftovers.end()) leftovers.push_back(std::move(notice));
    for (const std::string& notice : leftovers) report_startup_notice("recovery", notice, startup_notices);

    Config config = load_config();
    // Configuration problems never stop start-up.
    for (const std::string& warning : config.warnings) report_startup_notice("config", warning, startup_notices);
    set_glyph_profile(config.glyph_profile);
    // The dump states the format-on-save value this run starts with: a remembered toggle wins.
    std::string config_dump_text =
        render_effective_config(config, remembered.ui_state.format_on_save.value_or(config.format_on_save));

    RunLoopStartup startup{
        .buffer = std::move(buffer),
        .cursor = cursor,
        .config = std::move(config),
        .config_dump_text = std::move(config_dump_text),
        .started_on_directory = std::holds_alternative<LaunchDirectory>(target),
        .remembered = std::move(remembered),
        .launch_directory = launch_dir,
        .start_directory = start_directory,
        .root = root,
        .state_dir = std::move(state_dir),
        .claude_key_store = nullptr,
        .startup_notices = {},
    };
    if (auto recovered = recovered_text_notice(startup.state_dir))
        report_startup_notice("recovery", *recovered, startup_notices);
    startup.startup_notices = std::move(startup_notices);
    RunLoopTerminal& terminal = console_terminal();
    auto ran = run_event_loop(std::move(startup), terminal, system_clock());
    // Asked to end by a signal: once everything is kept, the process ends the way it asked.
    if (int signal = terminal.termination_signal()) platform::end_by_signal(signal);
    if (!ran) {
        report_notice(ran.error().text());
        return 1;
    }
    return 0;
}

}  // namespace nembra::app
