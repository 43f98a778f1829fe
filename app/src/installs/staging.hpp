#pragma once
// Changing the managed tree safely: uniquely named directories that remove themselves unless
// handed over, activation of a prepared version directory by one rename that never replaces
// anything, checks that installed paths are what they claim to be, and removal of versions and
// runtimes that nothing records any more. Links are never followed: a link is removed as a link.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/install_job.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

// Exclusive owner of one directory, removed with everything in it when dropped while armed;
// so is its parent then, when the reservation made it and nothing else came into it since.
class StagingDir {
public:
    explicit StagingDir(std::filesystem::path path, bool made_parent = false)
        : path_(std::move(path)), made_parent_(made_parent) {}
    StagingDir(StagingDir&& other) noexcept
        : path_(std::move(other.path_)), made_parent_(other.made_parent_), armed_(std::exchange(other.armed_, false)) {}
    StagingDir& operator=(StagingDir&&) = delete;
    ~StagingDir();

    const std::filesystem::path& path() const { return path_; }
    // Hands the directory over: it is no longer removed.
    void disarm() { armed_ = false; }

private:
    std::filesystem::path path_;
    bool made_parent_ = false;
    bool armed_ = true;
};

// parent/<prefix>-<pid>-<n>, newly created (parents too), n from one process-wide counter that
// starts at 1; up to 256 names are tried.
std::expected<std::filesystem::path, platform::IoError> reserve_unique_directory(const std::filesystem::path& parent,
                                                                                 std::string_view prefix);
// A failed install leaves nothing new behind: a tools/<id> or runtimes/<name> directory made
// for the reservation goes with it.
std::expected<StagingDir, InstallError> reserve_pending_directory(const std::filesystem::path& parent,
                                                                  std::string_view base_name);

// An install killed before its activation leaves its pending directory behind. Removes, in each
// tools/<id> and runtimes/<name> directory of the managed tree, the pending directories whose
// process is gone and that are this user's; nothing else. Returns the paths removed.
std::vector<std::filesystem::path> remove_abandoned_pending_directories(const ManagedLspPaths& paths);

// One rename of the whole prepared tree to its final name, which must not exist; synced.
std::expected<void, InstallError> activate_pending_directory(const std::filesystem::path& pending,
                                                             const std::filesystem::path& final_directory,
                                                             const InstallCancelFlag& cancel,
                                                             platform::Sender<InstallEvent>& events);

// The entry itself must not be a link; with `require_file`, it must not be a directory.
std::expected<void, InstallError> check_managed_path_kind(const std::filesystem::path& path, bool require_file,
                                                          std::string_view label);
// The install root, its launch command (a regular file) and every managed-path argument.
std::expected<void, InstallError> check_release_layout(const std::filesystem::path& directory,
                                                       const ReleaseSource& release);

// A missing path is success; a link is deleted itself, a directory with all it holds.
std::expected<void, InstallError> remove_managed_path(const std::filesystem::path& path);
// tools/<id>/<version>, then tools/<id> when that is left empty.
std::expected<void, InstallError> remove_tool_version(const std::filesystem::path& tools, std::string_view recipe_id,
                                                      std::string_view version);
// The runtime directory (runtimes/<a>/<b>) of a removed command, unless a remaining record's
// command lies inside it.
std::expected<void, InstallError> remove_unused_runtime(const std::filesystem::path& root,
                                                        const ManagedLspManifest& manifest,
                                                        const std::filesystem::path& command);

}  // namespace nembra::app
