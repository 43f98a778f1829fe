/*
 * Serialises changes to the install manifest between processes and writes them so that a failure
 * part-way leaves the old one in place. A caller takes the lock, reads the manifest, changes its
 * copy and writes it back while the ManifestLock is still alive; neither the read nor the write
 * takes the lock itself. Failures come back as InstallError values carrying the path concerned or
 * a rendered message.
 */
#include "app/src/installs/manifest_lock.hpp"

#include <chrono>
#include <thread>

#include "app/src/installs/artifact_download.hpp"
#include "core/src/utf8_check.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/lock_release.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// Deletes the temporary file unless the write went through.
struct TemporaryGuard {
    // Not copyable, so only one guard ever deletes a given file; the writer below builds it in
    // place inside an optional for that reason.
    explicit TemporaryGuard(fs::path p) : path(std::move(p)) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    fs::path path;
    bool armed = true;
    ~TemporaryGuard() {
        if (armed) (void)platform::remove_file(path);
    }
};

// The lock file, opened read-write or made (0600) when missing; a link in its place is refused.
std::expected<platform::UniqueHandle, platform::IoError> open_lock_file(const fs::path& path) {
    // Opening and creating are separate steps, so another process can create the file between
    // them. AlreadyExists then leads back to the open, and any other outcome ends the loop.
    for (;;) {
        auto opened = platform::open_existing_nofollow(path, platform::OpenAccess::ReadWrite,
                                                       platform::LinkRule::FinalComponent);
        if (opened || opened.error().kind != platform::IoErrorKind::NotFound) return opened;
        auto made = platform::create_new_file(path, 0600);
        // Another process made it in between: open theirs.
        if (made || made.error().kind != platform::IoErrorKind::AlreadyExists) return made;
    }
}

}  // namespace

// The handle is tested because a lock that was moved from has none left to release. The member's
// own destructor runs after this body, so the unlock comes before the close.
ManifestLock::~ManifestLock() {
    if (fd_) platform::release_lock(fd_.get());
}

std::expected<ManifestLock, InstallError> acquire_manifest_lock(const ManagedLspPaths& paths,
                                                                const InstallCancelFlag& cancel) {
    // The root must exist before the lock file can be made in it, which matters on the first
    // install.
    if (auto made = create_managed_directories(paths.root); !made) return std::unexpected(std::move(made.error()));
    const fs::path lock_file = paths.root / "manifest.lock";
    auto opened = open_lock_file(lock_file);
    if (!opened) return std::unexpected(filesystem_error_at(lock_file, std::move(opened.error())));
    platform::UniqueHandle fd = std::move(*opened);
    for (;;) {
        // The flag is read before each attempt, so a job cancelled beforehand never takes the
        // lock, and a waiting one notices after at most about one sleep.
        if (cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
        auto locked = platform::try_lock_exclusive(fd.get());
        if (locked) return ManifestLock(std::move(fd));
        // Only WouldBlock means another holder and is worth waiting for; any other error would
        // repeat, so it is returned.
        if (locked.error().kind != platform::IoErrorKind::WouldBlock)
            return std::unexpected(filesystem_error_at(lock_file, std::move(locked.error())));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A manifest that exists but cannot be read or parsed is an error and is not replaced by an empty
// one, since writing that back would lose the records of installed servers.
std::expected<ManagedLspManifest, InstallError> read_manifest_for_update(const ManagedLspPaths& paths) {
    auto loaded = load_managed_manifest(paths);
    if (loaded) return loaded->value_or(ManagedLspManifest{});
    if (auto* read = std::get_if<ManifestReadError>(&loaded.error().detail))
        return std::unexpected(filesystem_error_at(paths.manifest, std::move(read->error)));
    if (auto* parse = std::get_if<ManifestParseError>(&loaded.error().detail))
        return std::unexpected(InstallError{install_error::ManifestNotPersisted{
            "could not parse " + core::valid_utf8_or_replaced(platform::path_text(paths.manifest)) + ": " +
            state::render_toml_document_error(parse->error)}});
    return std::unexpected(InstallError{install_error::ManifestNotPersisted{loaded.error().text()}});
}

std::expected<void, InstallError> write_manifest_atomically(const ManagedLspPaths& paths,
                                                            const ManagedLspManifest& manifest) {
    const fs::path parent = paths.manifest.has_parent_path() ? paths.manifest.parent_path() : fs::path(".");
    if (auto made = create_managed_directories(parent); !made) return std::unexpected(std::move(made.error()));
    // Serialised before any file is made, so a manifest that cannot be written as text leaves
    // nothing to clean up.
    auto text = serialize_managed_manifest(manifest);
    if (!text) return std::unexpected(InstallError{install_error::ManifestNotPersisted{text.error()}});

    std::string name = paths.manifest.filename().string();
    if (name.empty() || core::first_utf8_error(name)) name = "manifest.toml";
    std::optional<TemporaryGuard> guard;
    // Declared after the guard so that an early return closes the handle first and deletes the
    // file second.
    platform::UniqueHandle fd;
    for (int n = 0; n < 256 && !guard; ++n) {
        // The process id keeps editors apart and the counter steps over leftovers: process 4242
        // tries .manifest.toml.nembra-lsp-install-4242-0.tmp first, then the same name with
        // 4242-1, up to 255. The file sits beside the manifest so that the final move stays within
        // one directory.
        const fs::path candidate =
            parent / ("." + name + ".nembra-lsp-install-" + std::to_string(platform::current_process_id()) + "-" +
                      std::to_string(n) + ".tmp");
        auto created = platform::create_new_file(candidate, 0600);
        if (created) {
            fd = std::move(*created);
            guard.emplace(candidate);
        } else if (created.error().kind != platform::IoErrorKind::AlreadyExists) {
            return std::unexpected(filesystem_error_at(paths.manifest, std::move(created.error())));
        }
    }
    if (!guard)
        return std::unexpected(filesystem_error_at(
            paths.manifest, platform::IoError::custom(platform::IoErrorKind::AlreadyExists,
                                                      "could not reserve a temporary managed install manifest file")));
    if (auto w = platform::write_all(fd.get(), *text); !w)
        return std::unexpected(filesystem_error_at(guard->path, std::move(w.error())));
    // The content is synced before the move; otherwise a crash could leave the manifest's name on
    // a file whose data never reached the disk.
    if (auto s = platform::sync_fd(fd.get()); !s)
        return std::unexpected(filesystem_error_at(guard->path, std::move(s.error())));
    fd.reset();
    if (auto moved = platform::move_replace_durable(guard->path, paths.manifest); !moved)
        return std::unexpected(filesystem_error_at(paths.manifest, std::move(moved.error())));
    // After the move the temporary name no longer belongs to this write, so the guard must not
    // delete it.
    guard->armed = false;
    return {};
}

}  // namespace nembra::app
