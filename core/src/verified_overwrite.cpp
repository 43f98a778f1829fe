#include "core/src/verified_overwrite.hpp"

#include <cerrno>
#include <fmt/format.h>

#include "core/src/verified_replace.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"

namespace nembra::core {

namespace {

using IdKind = WorktreeIdentityError::Kind;
using Kind = WorktreeOverwriteError::Kind;

std::unexpected<WorktreeIdentityError> changed() {
    return std::unexpected(WorktreeIdentityError::of(IdKind::Changed));
}

WorktreeOverwriteError overwrite_error(Kind kind, std::string detail = {}) {
    return WorktreeOverwriteError{kind, std::move(detail), {}};
}

bool same_object(const WorktreeFileIdentity& a, const WorktreeFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.generation == b.generation &&
           a.file_type == b.file_type && a.mode == b.mode;
}

std::expected<bool, WorktreeIdentityError> handle_path_matches(
    const WorktreeMutationHandle& handle, bool stable) {
    auto id = query_worktree_file_identity(handle.fd.get());
    if (!id) return std::unexpected(id.error());
    // Without share modes the file may have been renamed away or unlinked ("... (deleted)"):
    // the descriptor must still resolve to the path it was opened at.
    auto now = final_path_of_handle(handle.fd.get());
    if (!now) return std::unexpected(now.error());
    if (!same_path(*now, handle.final_path)) return false;
    auto probed = probe_worktree_path_identity(handle.final_path);
    if (!probed) return std::unexpected(probed.error());
    if (!*probed) return false;
    return stable ? same_stable_identity(**probed, *id) : **probed == *id;
}

}  // namespace

std::string WorktreeOverwriteError::text() const {
    switch (kind) {
        case Kind::NotFound: return "worktree path does not exist";
        case Kind::Unsupported: return "only non-symlink regular disk files are supported";
        case Kind::UnsupportedMetadata: return "worktree file has unsupported metadata: " + detail;
        case Kind::Changed: return "worktree path, file identity, or bytes changed";
        case Kind::RolledBack:
            return "worktree overwrite failed under an exclusive mutation handle, but the original "
                   "bytes were restored and verified: " +
                   detail;
        case Kind::Indeterminate:
            return "worktree overwrite outcome is indeterminate and requires manual revalidation: " +
                   detail;
        case Kind::RollbackFailed:
            return "worktree overwrite failed under an exclusive mutation handle (" + detail +
                   ") and restoring the original bytes also failed (" + rollback_problem + ")";
        case Kind::Io: return detail;
    }
    return detail;
}

platform::IoError WorktreeOverwriteError::to_io_error() const {
    using platform::IoErrorKind;
    IoErrorKind io_kind = IoErrorKind::Other;
    switch (kind) {
        case Kind::NotFound: io_kind = IoErrorKind::NotFound; break;
        case Kind::Unsupported:
        case Kind::UnsupportedMetadata: io_kind = IoErrorKind::Unsupported; break;
        case Kind::Changed: io_kind = IoErrorKind::Interrupted; break;
        default: break;
    }
    return platform::IoError::custom(io_kind, text());
}

WorktreeOverwriteError to_overwrite_error(const WorktreeIdentityError& error) {
    switch (error.kind) {
        case IdKind::Io: return overwrite_error(Kind::Io, error.detail);
        case IdKind::NotFound: return overwrite_error(Kind::NotFound);
        case IdKind::Unsupported: return overwrite_error(Kind::Unsupported);
        case IdKind::UnsupportedMetadata: return overwrite_error(Kind::UnsupportedMetadata, error.detail);
        case IdKind::Changed: return overwrite_error(Kind::Changed);
    }
    return overwrite_error(Kind::Io, error.detail);
}

std::string WriteOutcome::text() const {
    if (kind == Kind::Mismatch)
        return fmt::format("verification failed: expected {} bytes, read {} different bytes", meant, read);
    return failure;
}

std::expected<WorktreeMutationHandle, WorktreeIdentityError> open_worktree_file_for_mutation(
    const std::filesystem::path& path, const WorktreeFileIdentity& expected, HardLinks links) {
    auto fd = platform::open_existing_nofollow(path, platform::OpenAccess::ReadWrite,
                                               platform::LinkRule::AnyComponent);
    if (!fd) {
        switch (fd.error().os_code) {
            case ENOENT:
            case ENOTDIR: return std::unexpected(WorktreeIdentityError::of(IdKind::NotFound));
            case ELOOP:
            case ENXIO:
            case EISDIR: return std::unexpected(WorktreeIdentityError::of(IdKind::Unsupported));
            default: return std::unexpected(WorktreeIdentityError::io(fd.error().message));
        }
    }
    const int h = fd->get();
    auto a = query_worktree_file_identity(h);
    if (!a) return std::unexpected(a.error());
    // The nearest thing to a share mode: other instances of us, and any program that flocks,
    // stay out while the handle is open.
    if (auto locked = platform::try_lock_exclusive(h); !locked) {
        return std::unexpected(WorktreeIdentityError::io(
            "the file is locked by another program: " + locked.error().message));
    }
    auto final_path = final_path_of_handle(h);
    if (!final_path) return std::unexpected(final_path.error());
    auto probed = probe_worktree_path_identity(*final_path);
    if (!probed) return std::unexpected(probed.error());
    if (!*probed || **probed != *a) return changed();
    auto b = query_worktree_file_identity(h);
    if (!b) return std::unexpected(b.error());
    if (*b != *a) return changed();
    auto matches = path_matches_identity(*final_path, *b);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return changed();
    if (links == HardLinks::Refused)
        if (auto counted = check_hard_link_count(h); !counted) return std::unexpected(counted.error());
    if (!same_object(*b, expected)) return changed();
    return WorktreeMutationHandle{std::move(*fd), std::move(*final_path)};
}

std::expected<std::string, WorktreeIdentityError> read_under_mutation_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected) {
    const int h = handle.fd.get();
    auto a = query_worktree_file_identity(h);
    if (!a) return std::unexpected(a.error());
    if (*a != expected) return changed();
    auto probed = probe_worktree_path_identity(handle.final_path);
    if (!probed) return std::unexpected(probed.error());
    if (!*probed || **probed != *a) return changed();
    auto bytes = read_handle_to_end(h);
    if (!bytes) return std::unexpected(WorktreeIdentityError::io(bytes.error().message));
    auto b = query_worktree_file_identity(h);
    if (!b) return std::unexpected(b.error());
    if (*b != *a || *b != expected || bytes->size() != b->size) return changed();
    auto matches = path_matches_identity(handle.final_path, *b);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return changed();
    return std::move(*bytes);
}

std::expected<std::string, WorktreeIdentityError> read_mutation_handle_bytes(
    const WorktreeMutationHandle& handle) {
    auto bytes = read_handle_to_end(handle.fd.get());
    if (!bytes) return std::unexpected(WorktreeIdentityError::io(bytes.error().message));
    return std::move(*bytes);
}

std::expected<bool, WorktreeIdentityError> final_path_matches_handle(
    const WorktreeMutationHandle& handle) {
    return handle_path_matches(handle, false);
}

std::expected<bool, WorktreeIdentityError> final_path_matches_handle_stable(
    const WorktreeMutationHandle& handle) {
    return handle_path_matches(handle, true);
}

WriteOutcome write_and_verify_bytes(int fd, std::string_view bytes, std::string_view label) {
    auto failed = [&](std::string_view step, const platform::IoError& e) {
        return WriteOutcome{WriteOutcome::Kind::Failed, fmt::format("{} {} failed: {}", label, step, e.message)};
    };
    if (auto r = platform::seek_to_start(fd); !r) return failed("seek", r.error());
    if (auto r = platform::write_all(fd, bytes); !r) return failed("write", r.error());
    if (auto r = platform::set_length(fd, bytes.size()); !r) return failed("length update", r.error());
    if (auto r = platform::sync_fd(fd); !r) return failed("sync", r.error());
    auto back = read_handle_to_end(fd);
    if (!back)
        return WriteOutcome{WriteOutcome::Kind::VerificationReadFailed,
                            fmt::format("{} verification read failed: {}", label, back.error().message)};
    if (*back != bytes) return WriteOutcome{WriteOutcome::Kind::Mismatch, {}, bytes.size(), back->size()};
    return WriteOutcome{};
}

std::expected<void, std::string> restore_original_bytes(const WorktreeMutationHandle& handle,
                                                        std::string_view original) {
    const int h = handle.fd.get();
    // When the file already holds the original, a flush and a second look are enough.
    if (auto first = read_handle_to_end(h); first && *first == original) {
        if (auto r = platform::sync_fd(h); !r) return std::unexpected("rollback sync failed: " + r.error().message);
        auto again = read_handle_to_end(h);
        if (!again) return std::unexpected("rollback verification read failed: " + again.error().message);
        if (*again == original) return {};
    }
    auto outcome = write_and_verify_bytes(h, original, "rollback");
    if (outcome.verified()) return {};
    return std::unexpected(outcome.text());
}

std::expected<void, WorktreeOverwriteError> overwrite_with_rollback(
    const WorktreeMutationHandle& handle, std::string_view original, std::string_view replacement) {
    auto outcome = write_and_verify_bytes(handle.fd.get(), replacement, "replacement");
    if (outcome.verified()) return {};
    auto failure = outcome.text();
    if (auto restored = restore_original_bytes(handle, original); !restored)
        return std::unexpected(WorktreeOverwriteError{Kind::RollbackFailed, std::move(failure), restored.error()});
    return std::unexpected(overwrite_error(Kind::RolledBack, std::move(failure)));
}

WorktreeOverwriteError rollback_after_post_write_failure(const WorktreeMutationHandle& handle,
                                                         std::string_view original,
                                                         const WorktreeFileIdentity& expected,
                                                         std::string failure) {
    auto rollback_failed = [&](std::string problem) {
        return WorktreeOverwriteError{Kind::RollbackFailed, std::move(failure), std::move(problem)};
    };
    if (auto restored = restore_original_bytes(handle, original); !restored)
        return rollback_failed(restored.error());
    auto id = query_worktree_file_identity(handle.fd.get());
    if (!id) return rollback_failed("could not verify restored file identity: " + id.error().text());
    if (!same_stable_identity(*id, expected))
        return rollback_failed("restored handle no longer has the expected file identity or attached state");
    auto bound = final_path_matches_handle_stable(handle);
    if (!bound) return rollback_failed("could not verify restored pathname: " + bound.error().text());
    if (!*bound) return rollback_failed("pathname no longer resolves to the restored file");
    return overwrite_error(Kind::RolledBack, std::move(failure));
}

std::expected<WorktreeFileSnapshot, WorktreeOverwriteError> verified_overwrite(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::uint64_t expected_length,
    const Blake3Digest& expected_digest, std::string_view replacement, const OverwriteHooks* hooks) {
    auto fail = [](Kind kind) { return std::unexpected(overwrite_error(kind)); };
    std::string original;
    WorktreeFileIdentity written;
    {
        auto handle = open_worktree_file_for_mutation(path, expected_identity, HardLinks::Allowed);
        if (!handle) return std::unexpected(to_overwrite_error(handle.error()));
        if (!same_path(handle->final_path, expected_final_path)) return fail(Kind::Changed);
        auto current = read_under_mutation_handle(*handle, expected_identity);
        if (!current) return std::unexpected(to_overwrite_error(current.error()));
        original = std::move(*current);
        if (original.size() != expected_length || blake3_digest(original) != expected_digest)
            return fail(Kind::Changed);
        auto id = query_worktree_file_identity(handle->fd.get());
        if (!id) return std::unexpected(to_overwrite_error(id.error()));
        if (*id != expected_identity) return fail(Kind::Changed);
        auto bound = final_path_matches_handle(*handle);
        if (!bound) return std::unexpected(to_overwrite_error(bound.error()));
        if (!*bound) return fail(Kind::Changed);
        if (hooks && hooks->before_write) hooks->before_write();

        auto replaced = replace_through_temporary(*handle, original, expected_identity, replacement, hooks);
        if (!replaced) return std::unexpected(std::move(replaced.error()));
        if (*replaced) {
            written = **replaced;
        } else {
            // In place, where a new file object would change what the user has. From here on the
            // first byte may be written: every failure puts the original back.
            if (auto r = overwrite_with_rollback(*handle, original, replacement); !r)
                return std::unexpected(std::move(r.error()));
            if (hooks && hooks->after_write) hooks->after_write();
            auto rollback = [&](std::string failure) {
                return std::unexpected(
                    rollback_after_post_write_failure(*handle, original, expected_identity, std::move(failure)));
            };
            auto after = read_mutation_handle_bytes(*handle);
            if (!after) return rollback("post-write verification read failed: " + after.error().text());
            if (*after != replacement)
                return rollback(fmt::format("post-write bytes differ from the intended replacement (expected {}, found {})",
                                            replacement.size(), after->size()));
            auto w = query_worktree_file_identity(handle->fd.get());
            if (!w) return rollback("post-write identity verification failed: " + w.error().text());
            auto still_bound = final_path_matches_handle_stable(*handle);
            if (!still_bound) return rollback("post-write pathname verification failed: " + still_bound.error().text());
            if (!*still_bound)
                return rollback(
                    "post-write pathname binding changed; the opened file object and the newly bound path "
                    "require manual reconciliation");
            if (!same_stable_identity(*w, expected_identity))
                return rollback("post-write file identity or attached state changed; a concurrent metadata edit may have occurred");
            written = *w;
        }
    }  // the mutation handle closes (and unlocks) here

    auto fresh = read_worktree_file_snapshot(path);
    if (!fresh)
        return std::unexpected(overwrite_error(
            Kind::Indeterminate, "fresh post-write validation failed after the mutation handle closed: " +
                                     fmt_worktree_file_error(fresh.error())));
    if (!same_path(fresh->final_path, expected_final_path) ||
        !same_stable_identity(fresh->identity, written) || fresh->bytes != replacement)
        return std::unexpected(overwrite_error(
            Kind::Indeterminate, "fresh post-write validation did not match the replacement bytes, file identity, and pathname"));
    return std::move(*fresh);
}

}  // namespace nembra::core
