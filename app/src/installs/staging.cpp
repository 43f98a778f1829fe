/*
 * Creates, activates, checks and deletes the directories that installs work in. A job reserves a
 * uniquely named directory, fills it, and either renames it to its final name or lets the
 * `StagingDir` destructor delete it; directories left by a process that ended midway are swept up
 * later by the pid in their names. Deletion of versions, runtimes and staging trees goes through
 * `remove_managed_path`, which treats a missing path as success, so a removal can be repeated.
 */
#include "app/src/installs/staging.hpp"

#include <atomic>

#include "app/src/config/launch.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/dir_entries.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/directory_paths.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Shared by all threads of the process, so no two reservations draw the same number; the pid in
// the name separates processes.
std::atomic<std::uint64_t> reservation_counter{1};

std::string plain(const fs::path& p) { return core::valid_utf8_or_replaced(platform::path_text(p)); }
InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }

// Whether `path` starts with every component of `prefix`.
bool starts_with_components(const fs::path& path, const fs::path& prefix) {
    // Compares whole components, not characters: "runtimes/x/2" is not a prefix of
    // "runtimes/x/20/bin", because "2" and "20" differ.
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p)
        if (p == path.end() || *p != *q) return false;
    return true;
}

}  // namespace

// The parent is tried only if this reservation found it missing and the directory itself is gone.
// Errors are dropped, since a destructor has no way to report them.
StagingDir::~StagingDir() {
    if (!armed_) return;
    // rmdir removes only an empty directory: whatever another install put there stays.
    if (remove_managed_path(path_) && made_parent_) (void)platform::remove_empty_directory(path_.parent_path());
}

std::expected<fs::path, platform::IoError> reserve_unique_directory(const fs::path& parent, std::string_view prefix) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return std::unexpected(platform::IoError::from_errno(ec.value()));
    const std::string pid = std::to_string(platform::current_process_id());
    for (int attempt = 0; attempt < 256; ++attempt) {
        const std::uint64_t n = reservation_counter.fetch_add(1);
        fs::path candidate = parent / (std::string(prefix) + "-" + pid + "-" + std::to_string(n));
        // Creating the directory is itself the claim on the name, with no separate existence check
        // that another process could slip past. A name that is taken, perhaps left by an earlier
        // process with the same pid, moves on to the next number; any other error ends the loop at
        // once.
        auto made = platform::make_directory(candidate, 0700);
        if (made) return candidate;
        if (made.error().kind != platform::IoErrorKind::AlreadyExists) return std::unexpected(std::move(made.error()));
    }
    return std::unexpected(platform::IoError::custom(platform::IoErrorKind::AlreadyExists,
                                                     "could not reserve a unique staging directory"));
}

std::expected<StagingDir, InstallError> reserve_pending_directory(const fs::path& parent, std::string_view base_name) {
    std::error_code ec;
    // Must be asked before the reservation, which creates the parent. The link itself is examined,
    // so a dangling link counts as an existing parent.
    const bool made_parent = !fs::exists(fs::symlink_status(parent, ec));
    auto reserved = reserve_unique_directory(parent, base_name);
    if (!reserved) return std::unexpected(filesystem_error_at(parent, std::move(reserved.error())));
    return StagingDir(std::move(*reserved), made_parent);
}

// Looks two levels down, in the directories directly under `tools` and `runtimes`, where pending
// directories sit beside the installed versions. An area that cannot be listed, such as one not
// created yet, is skipped. Returns the full paths of what was removed.
std::vector<fs::path> remove_abandoned_pending_directories(const ManagedLspPaths& paths) {
    std::vector<fs::path> removed;
    // "." + version + ".pending", then "-<pid>-<n>" from `reserve_unique_directory`.
    const auto writer = [](std::string_view name) { return platform::temporary_writer_pid(name, "pending", 2, ""); };
    for (const fs::path& area : {paths.tools, paths.runtimes}) {
        auto owners = platform::list_directory(area);
        if (!owners) continue;
        for (const platform::DirectoryEntry& owner : owners->entries) {
            if (!owner.type || *owner.type != platform::EntryType::Directory) continue;
            const fs::path dir = area / owner.name;
            for (const std::string& name : platform::remove_abandoned_directories(dir, writer)) removed.push_back(dir / name);
        }
    }
    return removed;
}

std::expected<void, InstallError> activate_pending_directory(const fs::path& pending, const fs::path& final_directory,
                                                             const InstallCancelFlag& cancel,
                                                             platform::Sender<InstallEvent>& events) {
    // The last point at which cancelling takes effect: once past it, the rename and the sync run
    // to their end.
    if (cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
    (void)events.send(phase_progress(InstallPhase::Activating));
    // By handle: both parents opened without following a link, then one rename that fails
    // rather than replace or merge into whatever holds the final name.
    auto from = platform::open_directory_nofollow(pending.parent_path());
    if (!from) return std::unexpected(filesystem_error_at(final_directory, std::move(from.error())));
    auto to = platform::open_directory_nofollow(final_directory.parent_path());
    if (!to) return std::unexpected(filesystem_error_at(final_directory, std::move(to.error())));
    if (auto moved = platform::rename_at_no_replace(from->get(), pending.filename().string(), to->get(),
                                                    final_directory.filename().string());
        !moved)
        return std::unexpected(filesystem_error_at(final_directory, std::move(moved.error())));
    // Flushes the parent directory so that the new name survives a crash. A failure here is
    // reported although the rename has already happened, so the final directory exists even though
    // the caller gets an error.
    if (auto synced = platform::sync_fd(to->get()); !synced)
        return std::unexpected(filesystem_error_at(final_directory, std::move(synced.error())));
    return {};
}

// Examines the path itself rather than a link's target, so a link is refused whatever it points
// to. A missing path fails at the status call with a filesystem error.
std::expected<void, InstallError> check_managed_path_kind(const fs::path& path, bool require_file,
                                                          std::string_view label) {
    auto status = platform::status_of_path_nofollow(path);
    if (!status) return std::unexpected(filesystem_error_at(path, std::move(status.error())));
    if (status->is_symlink())
        return std::unexpected(message(std::string(label) + " " + plain(path) + " must not be a symlink or reparse point"));
    if (require_file && status->is_directory())
        return std::unexpected(message(std::string(label) + " " + plain(path) + " is not a regular file"));
    return {};
}

// Stops at the first failure. Managed path arguments may name a directory, so only the command is
// held to `require_file`; plain arguments are not looked up on disk.
std::expected<void, InstallError> check_release_layout(const fs::path& directory, const ReleaseSource& release) {
    if (auto ok = check_managed_path_kind(directory, false, "install root"); !ok) return ok;
    if (auto ok = check_managed_path_kind(directory / release.command, true, "launch command"); !ok) return ok;
    for (const auto& arg : release.args)
        if (const auto* managed = std::get_if<ManagedPathArgument>(&arg))
            if (auto ok = check_managed_path_kind(directory / managed->path, false, "launch argument path"); !ok)
                return ok;
    return {};
}

std::expected<void, InstallError> remove_managed_path(const fs::path& path) {
    auto status = platform::status_of_path_nofollow(path);
    if (!status) {
        if (status.error().kind == platform::IoErrorKind::NotFound) return {};
        return std::unexpected(filesystem_error_at(path, std::move(status.error())));
    }
    std::error_code ec;
    // The status was taken without following links, so a link at `path` goes to the second branch:
    // the link is deleted and its target stays.
    if (status->is_directory()) fs::remove_all(path, ec);  // links inside are removed, never followed
    else fs::remove(path, ec);
    if (ec) return std::unexpected(filesystem_error_at(path, platform::IoError::from_errno(ec.value())));
    return {};
}

std::expected<void, InstallError> remove_tool_version(const fs::path& tools, std::string_view recipe_id,
                                                      std::string_view version) {
    // Both names become part of a path that is deleted recursively, so they are checked before any
    // path is built; a component such as ".." would point the deletion at a parent directory.
    if (auto m = validate_safe_path_component(recipe_id, "recipe id")) return std::unexpected(message(*m));
    if (auto m = validate_safe_path_component(version, "installed recipe version")) return std::unexpected(message(*m));
    const fs::path recipe_dir = tools / std::string(recipe_id);
    if (auto removed = remove_managed_path(recipe_dir / std::string(version)); !removed) return removed;
    std::error_code ec;
    fs::directory_iterator it(recipe_dir, ec);
    // Another version or a pending directory keeps the recipe directory in place. A listing error
    // also counts as done, because the requested version is already gone.
    if (ec || it != fs::directory_iterator()) return {};
    if (auto removed = platform::remove_empty_directory(recipe_dir); !removed)
        return std::unexpected(filesystem_error_at(recipe_dir, std::move(removed.error())));
    return {};
}

// Deletes the runtime that `command` ran on, unless a record in `manifest` still starts with it.
// Pass the manifest with the removed or replaced record already taken out, otherwise that record
// keeps its own runtime alive.
std::expected<void, InstallError> remove_unused_runtime(const fs::path& root, const ManagedLspManifest& manifest,
                                                        const fs::path& command) {
    std::vector<std::string> parts;
    const auto& text = platform::path_text(command);
    for (const auto& c : path_components(text)) parts.emplace_back(c.text);
    // A command "runtimes/x/20/bin/x" gives the runtime "runtimes/x/20". A command under "tools",
    // or one with fewer than three components, names no runtime, and nothing is deleted.
    if (parts.size() < 3 || parts[0] != "runtimes") return {};
    const fs::path runtime = platform::text_path(parts[0]) / platform::text_path(parts[1]) / platform::text_path(parts[2]);
    for (const auto& [id, record] : manifest.servers)
        if (starts_with_components(record.command, runtime)) return {};
    return remove_managed_path(root / runtime);
}

}  // namespace nembra::app
