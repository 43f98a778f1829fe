#pragma once
// The Python backend: a native system Python (3.8 to 3.13) builds an isolated virtual
// environment in a pending directory, pip installs exactly the pinned wheels from local,
// digest-checked files without touching an index, the entry point is proven importable, the
// environment's package list is kept in `pip-freeze.txt`, and the tree is activated by one
// rename. Also the two helpers the npm backend shares: paths as argument texts and running a
// step whose non-zero exit is a failure.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "app/src/installs/contained_step.hpp"
#include "app/src/installs/install_job.hpp"
#include "app/src/installs/release_install.hpp"

namespace nembra::app {

// The environment's interpreter inside the environment directory.
inline constexpr std::string_view kVenvPython = "bin/python";

struct PythonCandidate {
    std::filesystem::path program;  // a bare name resolved on PATH, or a path
    std::optional<std::string> launcher_argument;
    friend bool operator==(const PythonCandidate&, const PythonCandidate&) = default;
};

struct PythonVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t patch = 0;
    std::string text() const;
};

// Newest first: python3.13 down to python3.8, then python3, then python.
std::vector<PythonCandidate> system_python_candidates();

std::expected<std::string, InstallError> utf8_path_argument(const std::filesystem::path& path, std::string_view label);
std::expected<std::vector<std::string>, InstallError> collect_verified_wheel_args(
    const std::vector<std::filesystem::path>& wheels);
// wheels_dir/<file name>, the file name being the last non-empty segment of the wheel's URL,
// which must be a safe, canonical wheel name.
std::expected<std::filesystem::path, InstallError> wheel_path_from_url(const std::filesystem::path& wheels_dir,
                                                                       const PythonWheel& wheel);
// 0 to 255 from an optional "+" and ASCII digits; absent or anything else is a message.
std::expected<std::uint8_t, std::string> parse_python_version_component(std::optional<std::string_view> part);

ContainedCommand build_python_probe_command(const PythonCandidate& candidate, const std::filesystem::path& root);
std::expected<ContainedCommand, InstallError> build_venv_command(const PythonCandidate& candidate,
                                                                 const std::filesystem::path& environment);
std::expected<ContainedCommand, InstallError> build_pip_install_command(
    const std::filesystem::path& python, const std::filesystem::path& staging, const std::filesystem::path& pip_cache,
    const std::vector<std::filesystem::path>& wheels);
std::expected<ContainedCommand, InstallError> build_entry_point_check_command(const std::filesystem::path& python,
                                                                              const std::filesystem::path& staging,
                                                                              std::string_view module,
                                                                              std::string_view function);
std::expected<ContainedCommand, InstallError> build_pip_freeze_command(const std::filesystem::path& python,
                                                                       const std::filesystem::path& staging,
                                                                       const std::filesystem::path& pip_cache);

// The output of a step that exited 0; any other status is `ExitedUnsuccessfully`.
std::expected<ContainedOutput, InstallError> run_required_step(const ProcessRunner& runner,
                                                               const ContainedCommand& command,
                                                               const InstallCancelFlag& cancel);

// The first candidate that runs and reports 3.8 to 3.13, or `MissingPrerequisite` with what
// each tried candidate said.
std::expected<PythonCandidate, InstallError> choose_system_python(const ProcessRunner& runner,
                                                                  const std::vector<PythonCandidate>& candidates,
                                                                  const std::filesystem::path& root,
                                                                  const InstallCancelFlag& cancel);

std::expected<void, InstallError> check_python_install_layout(const std::filesystem::path& directory,
                                                              const PythonSource& source);

std::expected<InstalledTool, InstallError> install_python_recipe(const ManagedLspPaths& paths,
                                                                 const ArtifactDownloader& downloader,
                                                                 const ProcessRunner& runner, InstallJobContext& job,
                                                                 const PythonSource& source);

}  // namespace nembra::app
