/*
 * Turns the command line into an exit status, settling what to launch on the way. `program_main`
 * parses the arguments, answers a version request, finds the launch directory, has
 * `launch_target_for` choose between a directory and a file, and then loads the configuration and
 * reports its warnings. A rejected command line returns 2, an unreadable launch directory 1, and
 * the other paths 0.
 */
#include "app/src/main.hpp"

#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <system_error>
#include <vector>

#include "app/src/cli.hpp"
#include "app/src/config/load.hpp"
#include "app/src/logging.hpp"
#include "core/src/path_display.hpp"

namespace nembra::app {
namespace {

// Configuration problems never stop start-up: each goes to standard error and to the log.
void report_config_warnings(const Config& config) {
    for (const auto& warning : config.warnings) {
        std::string line = fmt::format("nembra: {}\n", warning);
        std::fwrite(line.data(), 1, line.size(), stderr);
        log_message(LogLevel::Warn, "config", warning);
    }
}

void report_cli_error(const CliError& error) {
    std::string text = fmt::format("nembra: {}\n\n{}\n", error.text(), usage_text());
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

// No operand means the launch directory itself. An operand that is a directory becomes the root,
// and any other path becomes a file rooted at its parent: `/w/notes/a.txt` gives root `/w/notes`.
LaunchTarget launch_target_for(const std::filesystem::path* operand,
                               const std::filesystem::path& launch_dir) {
    if (!operand) return LaunchDirectory{launch_dir};
    std::filesystem::path path = resolve_cli_path(*operand, launch_dir);
    std::error_code ec;
    // With the error code overload a missing path or a failed lookup yields false instead of
    // throwing, so such an operand is taken as a file.
    if (std::filesystem::is_directory(path, ec)) return LaunchDirectory{path};
    std::filesystem::path root = path.parent_path();
    // A bare name such as `a.txt` has an empty parent path, so the launch directory stands in as
    // root.
    if (root.empty()) root = launch_dir;
    return LaunchFile{path, root};
}

int program_main(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Index 0 is the program name. The views point into `argv`, so no text is copied.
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
        std::fputs(fmt::format("nembra: could not determine launch directory: {} (os error {})\n",
                               ec.message(), ec.value())
                       .c_str(),
                   stderr);
        return 1;
    }
    std::filesystem::path launch_dir = core::strip_verbatim_prefix(cwd);
    std::filesystem::path operand_path;
    if (run.operand) operand_path = *run.operand;
    LaunchTarget target = launch_target_for(run.operand ? &operand_path : nullptr, launch_dir);
    // Whether the operand is a directory is known only after the target is resolved, so a line
    // number given with a directory is rejected here and not by the parser.
    if (run.goto_line) {
        if (const auto* dir = std::get_if<LaunchDirectory>(&target)) {
            report_cli_error(CliError{CliErrorKind::GotoRequiresFile, dir->root.native()});
            return 2;
        }
    }

    // Configuration is loaded after the command line checks, so a rejected command prints its own
    // error without configuration warnings mixed in.
    Config config = load_config();
    report_config_warnings(config);

    std::fputs("nembra: the interactive editor is not built yet; nothing was opened\n", stderr);
    return 0;
}

}  // namespace nembra::app
