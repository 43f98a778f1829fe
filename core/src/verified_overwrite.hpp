#pragma once
// In-place replacement of an existing file's whole content: the same inode keeps its path,
// mode and links; no temporary file, no rename. It writes only when the file is still exactly
// what the caller last saw, proves afterwards that the file holds the new bytes at the same
// path, and puts the original bytes back (verified) when anything fails once writing began.
//
// Linux has no share modes, so nothing stops another process from writing, renaming or
// unlinking the file while we hold it. An exclusive flock keeps out cooperating programs; for
// everything else the identity, path-binding and read-back checks after every write detect
// what a share mode would have prevented.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/src/blake3.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/fd.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// A read-write descriptor on the file (opened refusing links anywhere in the path, flocked)
// and the final path it resolved to when it was opened.
struct WorktreeMutationHandle {
    platform::UniqueFd fd;
    std::filesystem::path final_path;
};

struct WorktreeOverwriteError {
    enum class Kind {
        NotFound,
        Unsupported,
        UnsupportedMetadata,
        Changed,
        RolledBack,
        Indeterminate,
        RollbackFailed,
        Io,
    };
    Kind kind = Kind::Io;
    std::string detail;            // metadata detail, failure, reason or I/O message
    std::string rollback_problem;  // RollbackFailed only

    std::string text() const;
    platform::IoError to_io_error() const;
    friend bool operator==(const WorktreeOverwriteError&, const WorktreeOverwriteError&) = default;
};

WorktreeOverwriteError to_overwrite_error(const WorktreeIdentityError& error);

// What `write_and_verify_bytes` saw.
struct WriteOutcome {
    enum class Kind { Verified, Failed, VerificationReadFailed, Mismatch };
    Kind kind = Kind::Verified;
    std::string failure;  // Failed, VerificationReadFailed: the whole text
    std::uint64_t meant = 0, read = 0;  // Mismatch

    bool verified() const { return kind == Kind::Verified; }
    std::string text() const;
};

std::expected<WorktreeMutationHandle, WorktreeIdentityError> open_worktree_file_for_mutation(
    const std::filesystem::path& path, const WorktreeFileIdentity& expected);
std::expected<std::string, WorktreeIdentityError> read_under_mutation_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected);
std::expected<std::string, WorktreeIdentityError> read_mutation_handle_bytes(
    const WorktreeMutationHandle& handle);
// Whether the handle's path still names the file the handle holds: identical / same stable
// identity. Also false when the descriptor itself now resolves elsewhere.
std::expected<bool, WorktreeIdentityError> final_path_matches_handle(
    const WorktreeMutationHandle& handle);
std::expected<bool, WorktreeIdentityError> final_path_matches_handle_stable(
    const WorktreeMutationHandle& handle);

// Label is "replacement" or "rollback": write from offset 0, cut to length, fsync, read back.
WriteOutcome write_and_verify_bytes(int fd, std::string_view bytes, std::string_view label);
// Empty on success, else the problem text.
std::expected<void, std::string> restore_original_bytes(const WorktreeMutationHandle& handle,
                                                        std::string_view original);
std::expected<void, WorktreeOverwriteError> overwrite_with_rollback(
    const WorktreeMutationHandle& handle, std::string_view original, std::string_view replacement);
// RolledBack or RollbackFailed.
WorktreeOverwriteError rollback_after_post_write_failure(const WorktreeMutationHandle& handle,
                                                         std::string_view original,
                                                         const WorktreeFileIdentity& expected,
                                                         std::string failure);

// Fault injection for tests: run at the two points where a race matters most.
struct OverwriteHooks {
    std::function<void()> before_write;  // all pre-write checks passed
    std::function<void()> after_write;   // replacement written and verified through the handle
};

// Replaces the file's content when it still is the expected file (final path, identity,
// length and digest of the current bytes); returns a fresh snapshot of the written file.
std::expected<WorktreeFileSnapshot, WorktreeOverwriteError> verified_overwrite(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::uint64_t expected_length,
    const Blake3Digest& expected_digest, std::string_view replacement,
    const OverwriteHooks* hooks = nullptr);

}  // namespace nembra::core
