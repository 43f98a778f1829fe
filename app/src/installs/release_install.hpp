#pragma once
// The release backend (a prebuilt archive: download, verify, unpack into a pending directory,
// check, activate by one rename) and the step every backend ends with: storing the new launch
// record in the manifest without downgrading what is installed.

#include <expected>
#include <filesystem>
#include <optional>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "app/src/installs/install_job.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

// What every backend is handed for one job.
struct InstallJobContext {
    const ManagedInstallRecipe& recipe;
    platform::Sender<InstallEvent>& events;
    const InstallCancelFlag& cancel;
};

// The name a downloaded archive is kept under in its work directory: "archive.zip",
// "archive.tar.gz", "archive.gz" or "archive.tar.xz".
std::string_view archive_file_name(const ArchiveKind& kind);

std::expected<InstalledTool, InstallError> install_release_recipe(const ManagedLspPaths& paths,
                                                                  const ArtifactDownloader& downloader,
                                                                  InstallJobContext& job,
                                                                  const ReleaseSource& release);

// The caller holds the manifest lock. Returns the record it replaced, if any.
std::expected<std::optional<ManagedInstallRecord>, InstallError> persist_install_record(
    const ManagedLspPaths& paths, InstallJobContext& job, const ManagedInstallRecord& record,
    const std::filesystem::path& install_directory);

}  // namespace nembra::app
