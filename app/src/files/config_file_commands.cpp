/*
 * Puts the documented configuration on disk and opens it for editing. Both commands end up in
 * write_config_dump, which fills a temporary sibling first and then moves it to the target name,
 * so the target does not pass through a half-written stage. Finding a file there without
 * permission to replace it is an outcome, not an error: the dump command turns it into an
 * overwrite question, while opening simply goes on with the file found.
 */
#include "app/src/files/config_file_commands.hpp"

#include <fmt/format.h>

#include "app/src/config/load.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/open_files.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "platform/src/file_attributes.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {

std::expected<ConfigDumpOutcome, platform::IoError> write_config_dump(const std::filesystem::path& path,
                                                                       std::string_view text, bool replace) {
    const std::filesystem::path dir = path.parent_path();
    // A bare file name such as "config.toml" has an empty parent, and then there is no directory
    // to create.
    if (!dir.empty())
        if (auto made = platform::create_private_dirs(dir); !made) return std::unexpected(made.error());
    // Held open, and so locked, until it has been moved.
    auto temporary_written = platform::write_temporary_sibling(path, text, "nembra-dump");
    if (!temporary_written) return std::unexpected(temporary_written.error());
    const std::filesystem::path temporary = temporary_written->path;
    std::expected<void, platform::IoError> written;
    if (replace) {
        // A replaced file keeps its permissions: a private config.toml stays private.
        written = platform::copy_permission_bits(path, temporary);
        // With no file at the target there are no permissions to copy, so NotFound is cleared and
        // the move goes ahead. Any other failure stays in `written`, which skips the move and
        // leads to the cleanup below.
        if (!written && written.error().kind == platform::IoErrorKind::NotFound) written = {};
        if (written) written = platform::move_replace_durable(temporary, path);
    } else {
        written = platform::move_no_replace(temporary, path);
    }
    // Reached after a failed permission copy as well as a failed move; in both cases the temporary
    // file must not be left beside the target.
    if (!written) {
        (void)platform::remove_file(temporary);
        // The move itself detects the existing file, so one created after the command started is
        // reported as present too.
        if (!replace && written.error().kind == platform::IoErrorKind::AlreadyExists) return ConfigDumpPresent{path};
        return std::unexpected(written.error());
    }
    return ConfigDumpWritten{path};
}

std::expected<ConfigDumpOutcome, std::string> save_config_dump(std::string_view text, bool replace) {
    const auto path = config_file_path();
    if (!path) return std::unexpected(std::string("platform does not provide a configuration directory"));
    auto outcome = write_config_dump(*path, text, replace);
    if (!outcome) return std::unexpected(outcome.error().text());
    return *outcome;
}

// Only a path known to be missing gets the template. When the inspection itself fails nothing is
// written, and opening the file decides what the user is told.
std::expected<void, std::string> prepare_and_open_config_file(EditorState& editor, const ServiceState& services,
                                                             const std::filesystem::path& path,
                                                             std::string_view template_text) {
    const auto entry = platform::inspect_path_entry(path);
    if (entry && *entry == platform::PathEntry::Missing) {
        // Only an error stops here: ConfigDumpPresent counts as prepared, so a file that appeared
        // since the inspection is opened with its own contents.
        if (auto prepared = write_config_dump(path, template_text, false); !prepared)
            return std::unexpected(fmt::format("could not prepare {}: {}", path.string(), prepared.error().text()));
    }
    if (auto opened = open_file_in_window(editor, services, path); !opened)
        return std::unexpected(fmt::format("could not open {}: {}", path.string(), opened.error().text()));
    return {};
}

void open_config_file_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services) {
    const auto path = config_file_path();
    if (!path) {
        questions.status_message = "E: platform does not provide a configuration directory";
        return;
    }
    if (auto opened = prepare_and_open_config_file(editor, services, *path, services.config_dump_text); !opened) {
        questions.status_message = "E: " + opened.error();
        return;
    }
    questions.status_message = "Editing configuration in " + path->string();
}

void write_config_dump_command(QuestionQueue& questions, std::string_view dump_text) {
    auto outcome = save_config_dump(dump_text, false);
    if (!outcome) {
        questions.status_message = "E: could not dump configuration: " + outcome.error();
        return;
    }
    // The prompt carries the path that was found occupied, so a later overwrite can go to that
    // same path.
    if (const auto* written = std::get_if<ConfigDumpWritten>(&*outcome))
        questions.status_message = "Wrote documented configuration to " + written->path.string();
    else
        questions.overwrite_config_prompt = std::get<ConfigDumpPresent>(*outcome).path;
}

void overwrite_config_file(std::optional<std::string>& status, std::string_view dump_text,
                           const std::filesystem::path& path) {
    auto written = write_config_dump(path, dump_text, true);
    if (written)
        status = "Wrote documented configuration to " + path.string();
    else
        status = "E: could not write " + path.string() + ": " + written.error().text();
}

}  // namespace nembra::app
