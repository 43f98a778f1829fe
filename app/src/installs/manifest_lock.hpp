#pragma once
// The one way the install manifest changes: under an exclusive lock on `manifest.lock` (so that
// several editor processes can share one managed tree), read for update, changed in memory, and
// written back through a temporary sibling that replaces the manifest in one durable step, so a
// reader sees the whole old file or the whole new one.

#include <expected>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/install_job.hpp"
#include "platform/src/handle.hpp"

namespace nembra::app {

// An exclusive flock over `manifest.lock`; released (unlocked, closed) when dropped.
class ManifestLock {
public:
    explicit ManifestLock(platform::UniqueHandle fd) : fd_(std::move(fd)) {}
    ManifestLock(ManifestLock&&) noexcept = default;
    ManifestLock& operator=(ManifestLock&&) noexcept = default;
    ~ManifestLock();

private:
    platform::UniqueHandle fd_;
};

// Polls every 50 ms while another holder has it; only the cancel flag ends the wait.
std::expected<ManifestLock, InstallError> acquire_manifest_lock(const ManagedLspPaths& paths,
                                                                const InstallCancelFlag& cancel);

// A missing manifest reads as a new one (schema version 1, no servers). The caller holds the lock.
std::expected<ManagedLspManifest, InstallError> read_manifest_for_update(const ManagedLspPaths& paths);

// The caller holds the lock. On failure the previous manifest stays as it was and no temporary
// file remains.
std::expected<void, InstallError> write_manifest_atomically(const ManagedLspPaths& paths,
                                                            const ManagedLspManifest& manifest);

}  // namespace nembra::app
