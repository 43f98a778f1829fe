#pragma once
// Replacing an existing file's whole content, only while the file is still exactly what the
// caller last saw, and proving afterwards that the path holds the new bytes.
//
// The new bytes go to a temporary sibling first, synced, with the file's owner, group and mode,
// which then takes the file's place in one atomic exchange: a crash at any moment leaves either
// the old file or the new one, never a half-written one. Where a rename would change what the
// user has (hard links, an owner or mode we cannot give the new file, extended attributes, a
// directory we cannot create in), the content is rewritten in place instead, and any failure
// once writing began puts the original bytes back (verified).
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

// Whether a file with more than one name may be opened for mutation. Saves rewrite such a file
// in place, which changes it under every name, as the user expects of a hard link.
enum class HardLinks { Refused, Allowed };

std::expected<WorktreeMutationHandle, WorktreeIdentityError> open_worktree_file_for_mutation(
    const std::filesystem::path& path, const WorktreeFileIdentity& expected,
    HardLinks links = HardLinks::Refused);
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

// Fault injection for tests: run at the points where a race or a failure matters most.
struct OverwriteHooks {
    std::function<void()> before_write;  // all pre-write checks passed
    // The temporary holds the new bytes and the file was checked once more; an error returned
    // here stands for a failed move over the file.
    std::function<std::expected<void, platform::IoError>()> before_replace;
    std::function<void()> after_write;  // the path holds the replacement, written and verified
};

// Replaces the file's content when it still is the expected file (final path, identity,
// length and digest of the current bytes); returns a fresh snapshot of the written file, which
// is a new file object unless the content was rewritten in place.
std::expected<WorktreeFileSnapshot, WorktreeOverwriteError> verified_overwrite(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::uint64_t expected_length,
    const Blake3Digest& expected_digest, std::string_view replacement,
    const OverwriteHooks* hooks = nullptr);

}  // namespace nembra::core
