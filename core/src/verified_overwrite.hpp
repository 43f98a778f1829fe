#pragma once
// Replacing an existing file's whole content, only while the file is still exactly what the
// caller last saw, and proving afterwards that the path holds the new bytes.
//
// The new bytes go to a temporary sibling first, synced, with the file's owner, group, mode
// and extended attributes (security labels and ACLs included), which then takes the file's
// place in one atomic exchange: a crash at any moment leaves either the old file or the new
// one, never a half-written one. Where a rename would change what the user has (hard links,
// an owner, mode or attribute we cannot give the new file, a directory we cannot create in),
// the content is rewritten in place instead, and only once a synced backup copy of the old
// bytes exists (see `save_backup.hpp`); any failure once writing began puts the original
// bytes back (verified).
//
// The new bytes are streamed from their chunks and every check compares lengths and digests
// computed as the bytes pass: no copy of the old or the new content is held in memory.
//
// Linux has no share modes, so nothing stops another process from writing, renaming or
// unlinking the file while we hold it. An exclusive flock keeps out cooperating programs; for
// everything else the identity, path-binding and read-back checks after every write detect
// what a share mode would have prevented.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/blake3.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// A read-write descriptor on the file (opened refusing links anywhere in the path, flocked)
// and the final path it resolved to when it was opened.
struct WorktreeMutationHandle {
    platform::UniqueHandle fd;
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

// The length and digest of some bytes, taken as they streamed past.
struct ByteTally {
    std::uint64_t length = 0;
    Blake3Digest digest{};
    friend bool operator==(const ByteTally&, const ByteTally&) = default;
};
ByteTally tally_of(TextChunks bytes);
// Length and digest of everything from offset 0, read in blocks.
std::expected<ByteTally, platform::IoError> tally_handle_to_end(platform::NativeHandle fd);

// The bytes a rollback puts back: their tally, and where they can be read again (a backup
// copy, or the caller's own copy). Without a source a rollback can only confirm that the file
// still holds them.
struct OriginalBytes {
    ByteTally tally;
    std::optional<TextChunks> source;
};

// What a verified write left at the path.
struct WrittenFile {
    std::filesystem::path final_path;
    WorktreeFileIdentity identity;
    ByteTally tally;
};

// What `write_and_verify_bytes` saw.
struct WriteOutcome {
    enum class Kind { Verified, Failed, VerificationReadFailed, Mismatch };
    Kind kind = Kind::Verified;
    std::string failure;  // Failed, VerificationReadFailed: the whole text
    std::uint64_t meant = 0, read = 0;  // Mismatch
    ByteTally written;                  // Verified: what the file holds now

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
// The same checked read, with the bytes only counted and hashed.
std::expected<ByteTally, WorktreeIdentityError> tally_under_mutation_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected);
std::expected<std::string, WorktreeIdentityError> read_mutation_handle_bytes(
    const WorktreeMutationHandle& handle);
// Whether the handle's path still names the file the handle holds: identical / same stable
// identity. Also false when the descriptor itself now resolves elsewhere.
std::expected<bool, WorktreeIdentityError> final_path_matches_handle(
    const WorktreeMutationHandle& handle);
std::expected<bool, WorktreeIdentityError> final_path_matches_handle_stable(
    const WorktreeMutationHandle& handle);

// Label is "replacement" or "rollback": write from offset 0, cut to length, fsync, read back
// and compare length and digest with what was written.
WriteOutcome write_and_verify_bytes(platform::NativeHandle fd, TextChunks bytes, std::string_view label);
// Empty on success, else the problem text.
std::expected<void, std::string> restore_original_bytes(const WorktreeMutationHandle& handle,
                                                        const OriginalBytes& original);
std::expected<void, WorktreeOverwriteError> overwrite_with_rollback(
    const WorktreeMutationHandle& handle, const OriginalBytes& original, TextChunks replacement);
// RolledBack or RollbackFailed.
WorktreeOverwriteError rollback_after_post_write_failure(const WorktreeMutationHandle& handle,
                                                         const OriginalBytes& original,
                                                         const WorktreeFileIdentity& expected,
                                                         std::string failure);

// Fault injection for tests: run at the points where a race or a failure matters most.
struct OverwriteHooks {
    std::function<void()> before_write;  // all pre-write checks passed
    // The temporary holds the new bytes and the file was checked once more; an error returned
    // here stands for a failed move over the file.
    std::function<std::expected<void, platform::IoError>()> before_replace;
    std::function<void()> after_write;  // the path holds the replacement, written and verified
    // Between the steps that change the disk, named: "temporary written", "attributes copied",
    // "exchanged", "backup written", "replacement written", "backup removed", and "handles
    // released" where the file is let go for its move (a system that moves nothing over an open
    // file). A test kills the process here.
    std::function<void(std::string_view step)> at_step;
};

// The write itself, for a caller that opened the file for mutation and checked it: the file
// still holds bytes of this tally and has the expected identity. Through a temporary and an
// exchange, or in place behind a backup; every failure once writing began puts the original
// back. On success the path holds the replacement, verified through a descriptor on it. Where
// the system moves nothing over an open file the handle is let go for the move (see
// `replace_through_temporary`): the caller uses it no more afterwards.
std::expected<WrittenFile, WorktreeOverwriteError> replace_under_mutation_handle(
    WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected, const ByteTally& current,
    TextChunks replacement, const OverwriteHooks* hooks = nullptr);

// Replaces the file's content when it still is the expected file (final path, identity,
// length and digest of the current bytes); returns what a fresh read of the written file saw,
// a new file object unless the content was rewritten in place.
std::expected<WrittenFile, WorktreeOverwriteError> verified_overwrite(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::uint64_t expected_length,
    const Blake3Digest& expected_digest, TextChunks replacement, const OverwriteHooks* hooks = nullptr);

}  // namespace nembra::core
