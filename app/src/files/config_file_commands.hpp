#pragma once
// `:config-dump` and `:config`: the documented configuration written to config.toml, never over
// a file the user already has unless they say so, and the file opened for editing.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/strong_typedef.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

struct ConfigDumpWritten {
    std::filesystem::path path;
};
struct ConfigDumpPresent {
    std::filesystem::path path;
};
using ConfigDumpOutcome = std::variant<ConfigDumpWritten, ConfigDumpPresent>;

// Writes `text` to a temporary sibling and moves it to `path`; without `replace` the move never
// replaces a file, and one found there is reported as present, not as an error.
std::expected<ConfigDumpOutcome, platform::IoError> write_config_dump(const std::filesystem::path& path,
                                                                       std::string_view text, bool replace);

// The same for config.toml of the configuration directory; without one the error says so.
std::expected<ConfigDumpOutcome, std::string> save_config_dump(std::string_view text, bool replace);

// `:config`: shows config.toml in the focused window, first creating it from the dump when no
// file is there (a file that appears meanwhile is kept).
void open_config_file_command(EditorState& editor, QuestionQueue& questions, const ServiceState& services);

// `:config-dump`: writes the dump unless config.toml exists, which asks about overwriting.
void write_config_dump_command(QuestionQueue& questions, std::string_view dump_text);
// The answer yes to the overwrite question: the dump replaces the file at `path`.
void overwrite_config_file(std::optional<std::string>& status, std::string_view dump_text,
                           const std::filesystem::path& path);

}  // namespace nembra::app
