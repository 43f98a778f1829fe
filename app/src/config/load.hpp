#pragma once
// Loading the configuration once at start-up: the defaults, the managed overlay, then
// `config.toml` and every other regular `*.config.toml` file of the configuration directory
// (ascending byte order of names), merged key by key and validated. It never fails: each
// problem is a warning in the result and the file or value concerned is left out.

#include <filesystem>
#include <optional>
#include <toml++/toml.h>

#include "app/src/config/config.hpp"
#include "app/src/config/managed.hpp"
#include "platform/src/directory_list.hpp"

namespace nembra::app {

inline constexpr size_t kMaxConfigFileBytes = 4 << 20;

// `config.toml` in the configuration directory; none when there is no such directory.
std::optional<std::filesystem::path> config_file_path();
std::optional<std::filesystem::path> debug_config_file_path();

// Later values override earlier ones key by key at every depth of tables; anything that is
// not a table on both sides is replaced whole.
void merge_config_values(toml::table& into, toml::table&& from);

// The catalogue's default servers, origin `Catalogue`.
LspServerTable catalogue_lsp_servers();

// The additional configuration files of a listing of `dir`: regular entries (not links, not
// directories) whose valid UTF-8 name ends with ".config.toml", by name. Such an entry whose
// type cannot be read is a warning, and the scan goes on with the next one.
std::vector<std::filesystem::path> additional_config_files(const std::filesystem::path& dir,
                                                           const platform::DirectoryListing& listing,
                                                           std::vector<std::string>& warnings);

Config load_config();
// The same over an explicit configuration directory (none: no directory) and managed overlay.
Config load_config_from(const std::optional<std::filesystem::path>& config_dir, const ManagedOverlay& managed);

}  // namespace nembra::app
