/*
 * Turns a pinned prebuilt archive into an installed version directory and the launch record that
 * goes with it. The archive is downloaded into a work directory under the cache, unpacked into a
 * pending directory beside the final one, checked there and then renamed into place. Nothing is
 * written to the manifest during that step: the record travels back in the `InstalledTool`, and
 * `persist_install_record` stores it afterwards, once the files it points to are in place.
 */
#include "app/src/installs/release_install.hpp"

#include "app/src/base/language_catalog.hpp"
#include "app/src/config/launch.hpp"
#include "app/src/installs/archive_extraction.hpp"
#include "app/src/installs/manifest_lock.hpp"
#include "app/src/installs/staging.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Builds the record with paths relative to the managed root: id "foo", version "1.2.0" and command
// "bin/foo" give "tools/foo/1.2.0/bin/foo". Managed path arguments get the same prefix, while
// other arguments are copied unchanged.
ManagedInstallRecord release_record(const ManagedInstallRecipe& recipe, const ReleaseSource& release) {
    const fs::path d = fs::path("tools") / recipe.id / recipe.version;
    ManagedInstallRecord record{recipe.version, {}, d / release.command, {}};
    for (auto language : recipe.languages) record.languages.emplace_back(language_config_key(language));
    for (const auto& arg : release.args) {
        if (const auto* managed = std::get_if<ManagedPathArgument>(&arg)) record.args.push_back(ManagedPathArgument{d / managed->path});
        else record.args.push_back(arg);
    }
    return record;
}

}  // namespace

std::string_view archive_file_name(const ArchiveKind& kind) {
    return std::visit(core::Overloaded{
                          [](const ArchiveZip&) { return std::string_view("archive.zip"); },
                          [](const ArchiveTarGz&) { return std::string_view("archive.tar.gz"); },
                          [](const ArchiveGzip&) { return std::string_view("archive.gz"); },
                          [](const ArchiveTarXz&) { return std::string_view("archive.tar.xz"); },
                      },
                      kind);
}

std::expected<InstalledTool, InstallError> install_release_recipe(const ManagedLspPaths& paths,
                                                                  const ArtifactDownloader& downloader,
                                                                  InstallJobContext& job,
                                                                  const ReleaseSource& release) {
    const ManagedInstallRecipe& recipe = job.recipe;
    ManagedInstallRecord record = release_record(recipe, release);
    const fs::path final_directory = paths.tools / recipe.id / recipe.version;
    std::error_code ec;
    // A directory already under this version's name is reused without a download, provided its
    // layout passes. One that fails ends the job with that error and is left as it is. The last
    // field, false here and true after an activation, tells the two outcomes apart.
    if (fs::exists(final_directory, ec)) {
        if (auto ok = check_release_layout(final_directory, release); !ok) return std::unexpected(std::move(ok.error()));
        return InstalledTool{final_directory, std::move(record), false};
    }

    const fs::path staging_parent = paths.cache_root / "staging";
    auto work_path = reserve_unique_directory(staging_parent, recipe.id + "-" + recipe.version);
    if (!work_path) return std::unexpected(filesystem_error_at(staging_parent, std::move(work_path.error())));
    StagingDir work(std::move(*work_path));
    // Placed beside the final directory, so activation is a rename within one parent. Version
    // "1.2.0" gives ".1.2.0.pending-<pid>-<n>", the form `remove_abandoned_pending_directories`
    // looks for; change both together.
    auto pending = reserve_pending_directory(paths.tools / recipe.id, "." + recipe.version + ".pending");
    if (!pending) return std::unexpected(std::move(pending.error()));

    const fs::path archive = work.path() / archive_file_name(release.archive);
    (void)job.events.send(phase_progress(InstallPhase::Downloading));
    const DownloadableArtifact artifact{Sha256Hex{release.sha256}, release.archive, release.url,
                                        release.strip_components};
    if (auto ok = download_and_verify_artifact(downloader, artifact, archive, job.cancel, job.events); !ok)
        return std::unexpected(std::move(ok.error()));
    (void)job.events.send(phase_progress(InstallPhase::Extracting));
    if (auto ok = extract_install_archive({archive, release.archive, release.strip_components, pending->path(), false},
                                          job.cancel, job.events);
        !ok)
        return std::unexpected(std::move(ok.error()));
    // Checked before activation, so a tree lacking its command or a managed argument path never
    // takes the final name.
    if (auto ok = check_release_layout(pending->path(), release); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = activate_pending_directory(pending->path(), final_directory, job.cancel, job.events); !ok)
        return std::unexpected(std::move(ok.error()));
    // The rename has moved the tree away, so there is nothing left to clean up under the pending
    // name. Every earlier return leaves the guard armed, and its destructor deletes the partial
    // tree.
    pending->disarm();
    return InstalledTool{final_directory, std::move(record), true};
}

std::expected<std::optional<ManagedInstallRecord>, InstallError> persist_install_record(
    const ManagedLspPaths& paths, InstallJobContext& job, const ManagedInstallRecord& record,
    const fs::path& install_directory) {
    (void)job.events.send(phase_progress(InstallPhase::PersistingManifest));
    auto manifest = read_manifest_for_update(paths);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    const std::string& id = job.recipe.id;
    auto existing = manifest->servers.find(id);
    // An equal version skips the comparison, so a reinstall may rewrite its own record. Otherwise
    // only a strictly greater version passes: with 2.1.0 stored, a record for 2.0.0 is refused.
    if (existing != manifest->servers.end() && existing->second.version != record.version) {
        auto order = compare_managed_versions(record.version, existing->second.version);
        if (order != std::strong_ordering::greater)
            return std::unexpected(InstallError{install_error::Message{
                "managed recipe " + core::quoted(id) + " " + record.version + " will not replace newer installed version " +
                core::quoted(existing->second.version)}});
    }
    // Copied before the assignment below overwrites the entry; stays empty on a first install.
    std::optional<ManagedInstallRecord> replaced;
    if (existing != manifest->servers.end()) replaced = existing->second;
    manifest->servers[id] = record;
    // The whole updated manifest must yield launches before it reaches the disk. The error names
    // the install directory because that directory is already active and stays there when this
    // step fails.
    if (auto launches = managed_language_launches(*manifest, paths); !launches)
        return std::unexpected(InstallError{install_error::ManifestNotPersisted{
            launches.error().text() + "; activated install root " + core::valid_utf8_or_replaced(platform::path_text(install_directory))}});
    if (auto written = write_manifest_atomically(paths, *manifest); !written)
        return std::unexpected(std::move(written.error()));
    return replaced;
}

}  // namespace nembra::app
