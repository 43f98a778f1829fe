#pragma once
// The npm backend: the pinned Node.js runtime is installed once under `runtimes` (download,
// digest check, extraction, layout check, activation) and shared; each tool's version directory
// is built in a pending directory from digest-checked tarballs by the runtime's own npm, first a
// lock resolution and then a clean install from that lock, which is checked to pin every package
// to a verified local file or an https URL with a SHA-512 integrity and to match the recipe's
// lock digest before the tree is activated by one rename.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "app/src/installs/contained_step.hpp"
#include "app/src/installs/install_job.hpp"
#include "app/src/installs/release_install.hpp"

namespace nembra::app {

// "<index>-<name with every byte but letters, digits, '.', '-', '_' made '-'>.tgz".
std::string npm_tarball_file_name(std::size_t index, std::string_view name);

struct NpmCommandPaths {
    std::filesystem::path node;  // absolute
    std::filesystem::path npm_cli;
    std::filesystem::path prefix;
    std::filesystem::path user_config;
    std::filesystem::path global_config;
    std::filesystem::path cache;
};
// `resolved_before` is passed as npm's `--before`, so that the lock holds the dependency versions
// the recipe's lock digest was taken from.
std::expected<ContainedCommand, InstallError> build_npm_lock_command(const NpmCommandPaths& paths,
                                                                     const std::vector<std::filesystem::path>& tarballs,
                                                                     std::string_view resolved_before);
std::expected<ContainedCommand, InstallError> build_npm_ci_command(const NpmCommandPaths& paths);

// SHA-256 (lower-case hex) over one line per entry of the lock's "packages": key, version,
// resolved and integrity joined by NUL bytes, in ascending key order.
std::string npm_lock_digest(const nlohmann::json& packages);

std::expected<void, InstallError> check_npm_package_lock(const std::filesystem::path& directory,
                                                         const NpmSource& source);
std::expected<void, InstallError> check_npm_install_tree(const std::filesystem::path& directory,
                                                         const std::filesystem::path& node,
                                                         const std::filesystem::path& npm_cli,
                                                         const NpmSource& source);
std::expected<void, InstallError> check_node_runtime_tree(const std::filesystem::path& directory,
                                                          const ManagedNodeRuntime& runtime);

std::expected<InstalledTool, InstallError> install_npm_recipe(const ManagedLspPaths& paths,
                                                              const ArtifactDownloader& downloader,
                                                              const ProcessRunner& runner, InstallJobContext& job,
                                                              const NpmSource& source);

}  // namespace nembra::app
