/*
 * Replaces a file's content through a locked descriptor and proves the result by comparing lengths
 * and digests. verified_overwrite opens the file, checks it against what the caller last saw and
 * calls replace_under_mutation_handle, which tries a temporary file first and rewrites in place
 * when that route hands back no file. The in-place route keeps a backup, writes, reads back, and
 * sends failures through the restore functions. Functions working on one descriptor share its
 * offset, so the tallies and writes here begin with a seek to the start. After the descriptor
 * closes, a fresh read by path has the last word.
 */
#include "core/src/verified_overwrite.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "core/src/save_backup.hpp"
#include "core/src/verified_replace.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/io_refusals.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

namespace {

using IdKind = WorktreeIdentityError::Kind;
using Kind = WorktreeOverwriteError::Kind;

std::unexpected<WorktreeIdentityError> changed() {
    return std::unexpected(WorktreeIdentityError::of(IdKind::Changed));
}

// Leaves rollback_problem empty, so RollbackFailed errors are built directly where both texts are
// at hand.
WorktreeOverwriteError overwrite_error(Kind kind, std::string detail = {}) {
    return WorktreeOverwriteError{kind, std::move(detail), {}};
}

// Leaves out the size, so a file whose length changed still counts as the same object here. The
// mode does take part: a changed permission bit makes the objects differ.
bool same_object(const WorktreeFileIdentity& a, const WorktreeFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.generation == b.generation &&
           a.file_type == b.file_type && a.mode == b.mode;
}

// An error means the question could not be answered; false means it was answered and the file is
// elsewhere or another one. With stable set, the weaker same_stable_identity decides, which suits
// a file whose content was just rewritten; otherwise the identities must be equal in full.
std::expected<bool, WorktreeIdentityError> handle_path_matches(
    const WorktreeMutationHandle& handle, bool stable) {
    auto id = query_worktree_file_identity(handle.fd.get());
    if (!id) return std::unexpected(id.error());
    // Without share modes the file may have been renamed away or unlinked ("... (deleted)"):
    // the descriptor must still resolve to the path it was opened at.
    auto now = final_path_of_handle(handle.fd.get());
    if (!now) return std::unexpected(now.error());
    // A moved file is settled here, before the old path is looked up.
    if (!same_path(*now, handle.final_path)) return false;
    // Equal path text does not prove that the path still leads to this file, so the path is probed
    // by itself and the result compared with the descriptor's identity.
    auto probed = probe_worktree_path_identity(handle.final_path);
    if (!probed) return std::unexpected(probed.error());
    // An empty probe result counts as a mismatch, not as an error.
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
    // Each enumerator returns inside the switch; this covers a value outside them.
    return detail;
}

platform::IoError WorktreeOverwriteError::to_io_error() const {
    using platform::IoErrorKind;
    // RolledBack, Indeterminate, RollbackFailed and Io have no counterpart below and stay Other;
    // the message from text() still tells them apart.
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

// The detail is carried over just for the kinds whose text() prints it; for the others the fixed
// sentence says it all.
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

// Both numbers are lengths, and they may be equal when only the digests differ: 10 meant and 10
// read gives "expected 10 bytes, read 10 different bytes".
std::string WriteOutcome::text() const {
    if (kind == Kind::Mismatch)
        return fmt::format("verification failed: expected {} bytes, read {} different bytes", meant, read);
    return failure;
}

// Takes the identity, locks, resolves the descriptor's path, then compares descriptor and path
// again, so that a change between these steps shows up as Changed. An early return drops the
// descriptor, and with it the lock.
std::expected<WorktreeMutationHandle, WorktreeIdentityError> open_worktree_file_for_mutation(
    const std::filesystem::path& path, const WorktreeFileIdentity& expected, HardLinks links) {
    auto fd = platform::open_existing_nofollow(path, platform::OpenAccess::ReadWrite,
                                               platform::LinkRule::AnyComponent);
    if (!fd) {
        const platform::IoError& error = fd.error();
        using platform::IoErrorKind;
        // NotADirectory means that a parent in the path is no directory, so no file can exist at
        // that path.
        if (error.kind == IoErrorKind::NotFound || error.kind == IoErrorKind::NotADirectory)
            return std::unexpected(WorktreeIdentityError::of(IdKind::NotFound));
        if (platform::is_link_refusal(error) || platform::is_special_file_refusal(error) ||
            error.kind == IoErrorKind::IsADirectory)
            return std::unexpected(WorktreeIdentityError::of(IdKind::Unsupported));
        return std::unexpected(WorktreeIdentityError::io(error.message));
    }
    const platform::NativeHandle h = fd->get();
    // This first sample is taken before the lock; the later samples must equal it, which also
    // covers the time spent locking.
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
    // The path was derived from the descriptor, but another file may have taken that name since;
    // full equality is required, and an empty probe counts as changed.
    if (!*probed || **probed != *a) return changed();
    auto b = query_worktree_file_identity(h);
    if (!b) return std::unexpected(b.error());
    if (*b != *a) return changed();
    auto matches = path_matches_identity(*final_path, *b);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return changed();
    // The link count is checked only on request, since verified_overwrite accepts files with
    // several names.
    if (links == HardLinks::Refused)
        if (auto counted = check_hard_link_count(h); !counted) return std::unexpected(counted.error());
    // The caller's expectation is compared last and by object, not by size. A caller that cares
    // about the content must still run one of the checked reads, which demand the full identity.
    if (!same_object(*b, expected)) return changed();
    return WorktreeMutationHandle{std::move(*fd), std::move(*final_path)};
}

namespace {

// The checks of a read under the mutation handle around a read that hands the bytes to `sink`.
std::expected<std::uint64_t, WorktreeIdentityError> checked_read_under_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected,
    const std::function<void(std::string_view)>& sink) {
    const platform::NativeHandle h = handle.fd.get();
    auto a = query_worktree_file_identity(h);
    if (!a) return std::unexpected(a.error());
    // Full equality this time: a size that differs from the expected one is refused before a byte
    // is read.
    if (*a != expected) return changed();
    auto probed = probe_worktree_path_identity(handle.final_path);
    if (!probed) return std::unexpected(probed.error());
    if (!*probed || **probed != *a) return changed();
    if (auto r = platform::seek_to_start(h); !r) return std::unexpected(WorktreeIdentityError::io(r.error().message));
    // The sink receives the bytes before the checks below have passed, so a caller must throw away
    // what it gathered when this function returns an error.
    auto length = platform::read_blocks_to_end(h, sink);
    if (!length) return std::unexpected(WorktreeIdentityError::io(length.error().message));
    auto b = query_worktree_file_identity(h);
    if (!b) return std::unexpected(b.error());
    // The byte count is held against the size as well: if the identity says 100 bytes and the read
    // delivered 90, the content moved during the read and the result is Changed.
    if (*b != *a || *b != expected || *length != b->size) return changed();
    auto matches = path_matches_identity(handle.final_path, *b);
    if (!matches) return std::unexpected(matches.error());
    if (!*matches) return changed();
    return *length;
}

// Hands the bytes on in order; false when the source ended before its length.
template <class Sink>
bool for_each_chunk(TextChunks bytes, Sink&& sink) {
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t start = 0;
        std::string_view chunk = bytes.chunk_at(at, &start);
        // The chunk must contain offset at. An empty chunk, one that starts later or one that ends
        // at or before it would stall the loop or skip bytes.
        if (chunk.empty() || start > at || at - start >= chunk.size()) return false;
        // A chunk may begin before at. With at = 10 and a 16-byte chunk starting at 8, 2 bytes are
        // dropped and 14 remain.
        chunk.remove_prefix(at - start);
        // Nothing past the declared size is handed on: with a size of 20 in that example, the 14
        // bytes are cut to 10 and the loop ends at 20.
        chunk = chunk.substr(0, bytes.size() - at);
        // A sink that refuses gives the same false as a source that ended early, so a caller that
        // needs the difference has to record its own error.
        if (!sink(chunk)) return false;
        at += chunk.size();
    }
    return true;
}

}  // namespace

ByteTally tally_of(TextChunks bytes) {
    Blake3Hasher hasher;
    for_each_chunk(bytes, [&](std::string_view chunk) {
        hasher.update(chunk);
        return true;
    });
    return {bytes.size(), hasher.finish()};
}

std::expected<ByteTally, platform::IoError> tally_handle_to_end(platform::NativeHandle fd) {
    // Earlier reads and writes leave the offset elsewhere; without the seek the tally would miss
    // the front of the file.
    if (auto r = platform::seek_to_start(fd); !r) return std::unexpected(r.error());
    Blake3Hasher hasher;
    auto length = platform::read_blocks_to_end(fd, [&](std::string_view block) { hasher.update(block); });
    if (!length) return std::unexpected(length.error());
    return ByteTally{*length, hasher.finish()};
}

std::expected<std::string, WorktreeIdentityError> read_under_mutation_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected) {
    std::string bytes;
    auto read = checked_read_under_handle(handle, expected, [&](std::string_view block) { bytes.append(block); });
    // Bytes already appended are dropped on error, because they may belong to a file that changed
    // during the read.
    if (!read) return std::unexpected(read.error());
    return bytes;
}

std::expected<ByteTally, WorktreeIdentityError> tally_under_mutation_handle(
    const WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected) {
    Blake3Hasher hasher;
    auto read = checked_read_under_handle(handle, expected, [&](std::string_view block) { hasher.update(block); });
    if (!read) return std::unexpected(read.error());
    // The count equals the size in the identity, as the checked read has just compared the two.
    return ByteTally{*read, hasher.finish()};
}

// Does no identity or path comparison of its own, unlike read_under_mutation_handle; it only turns
// the I/O error into an identity error.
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

// Hashes the bytes on their way to the file, then reads the file back and compares. Verified is
// returned only after the write, the length change, the sync and the read-back have all succeeded.
// Any other outcome may leave the file partly written, and putting it right is the caller's task.
WriteOutcome write_and_verify_bytes(platform::NativeHandle fd, TextChunks bytes, std::string_view label) {
    // The label and step open the message, as in "rollback sync failed: ...", so nested failures
    // stay readable.
    auto failed = [&](std::string_view step, std::string_view why) {
        return WriteOutcome{WriteOutcome::Kind::Failed, fmt::format("{} {} failed: {}", label, step, why), 0, 0, {}};
    };
    if (auto r = platform::seek_to_start(fd); !r) return failed("seek", r.error().message);
    // Gathered into large writes: a rope hands out chunks of at most 1 KiB.
    constexpr std::size_t kGather = 256 * 1024;
    std::string gathered;
    gathered.reserve(std::min<std::size_t>(kGather, bytes.size()));
    Blake3Hasher hasher;
    std::optional<platform::IoError> error;
    // The error goes into the outer variable and the result only says whether to go on. The buffer
    // is emptied even after a failed write, since nothing is retried.
    auto flush = [&] {
        if (auto r = platform::write_all(fd, gathered); !r) error = r.error();
        gathered.clear();
        return !error;
    };
    bool whole = for_each_chunk(bytes, [&](std::string_view chunk) {
        hasher.update(chunk);
        // Flushing before the append keeps the buffer within 262144 bytes: with 262000 gathered
        // and a chunk of 1024 the sum is 263024, so the 262000 go out first.
        if (gathered.size() + chunk.size() > kGather && !flush()) return false;
        // The buffer is empty at this point: anything in it plus a chunk this large exceeds the
        // limit and was just flushed. Writing the chunk directly therefore keeps the bytes in
        // order and saves a copy.
        if (chunk.size() >= kGather) {
            if (auto r = platform::write_all(fd, chunk); !r) error = r.error();
            return !error;
        }
        gathered.append(chunk);
        return true;
    });
    // What is left in the buffer after the last chunk still has to be written; a run that stopped
    // early is not completed.
    if (whole && !error) flush();
    // Tested before whole, because a failed write also makes whole false and would otherwise be
    // reported as an unreadable source.
    if (error) return failed("write", error->message);
    if (!whole) return failed("write", "the bytes to write could not be read");
    const ByteTally meant{bytes.size(), hasher.finish()};
    // Writing from offset 0 leaves an old tail behind when the new content is shorter: 40 bytes
    // over a 100-byte file would keep 60 old ones.
    if (auto r = platform::set_length(fd, meant.length); !r) return failed("length update", r.error().message);
    if (auto r = platform::sync_fd(fd); !r) return failed("sync", r.error().message);
    auto back = tally_handle_to_end(fd);
    if (!back)
        return WriteOutcome{WriteOutcome::Kind::VerificationReadFailed,
                            fmt::format("{} verification read failed: {}", label, back.error().message), 0, 0, {}};
    if (*back != meant) return WriteOutcome{WriteOutcome::Kind::Mismatch, {}, meant.length, back->length, {}};
    WriteOutcome verified;
    verified.written = meant;
    return verified;
}

std::expected<void, std::string> restore_original_bytes(const WorktreeMutationHandle& handle,
                                                        const OriginalBytes& original) {
    // First tries to confirm that the file already holds the original, then rewrites it from the
    // source. A first tally that fails or differs is not reported; it just leads to the rewrite.
    const platform::NativeHandle h = handle.fd.get();
    // When the file already holds the original, a flush and a second look are enough.
    if (auto first = tally_handle_to_end(h); first && *first == original.tally) {
        if (auto r = platform::sync_fd(h); !r) return std::unexpected("rollback sync failed: " + r.error().message);
        auto again = tally_handle_to_end(h);
        if (!again) return std::unexpected("rollback verification read failed: " + again.error().message);
        // A second tally that differs is not the end either: control falls through to the rewrite.
        if (*again == original.tally) return {};
    }
    if (!original.source) return std::unexpected(std::string("the original bytes are no longer at hand"));
    auto outcome = write_and_verify_bytes(h, *original.source, "rollback");
    if (!outcome.verified()) return std::unexpected(outcome.text());
    // A verified write proves that the file equals what the source delivered, not that the source
    // still holds the original, so the tally from before is compared too.
    if (outcome.written != original.tally)
        return std::unexpected(std::string("rollback source no longer holds the original bytes"));
    return {};
}

std::expected<void, WorktreeOverwriteError> overwrite_with_rollback(
    const WorktreeMutationHandle& handle, const OriginalBytes& original, TextChunks replacement) {
    auto outcome = write_and_verify_bytes(handle.fd.get(), replacement, "replacement");
    if (outcome.verified()) return {};
    // Any unverified outcome leads to a restore, even a failed seek that wrote nothing; there the
    // restore can find the original in place and needs no rewrite.
    auto failure = outcome.text();
    if (auto restored = restore_original_bytes(handle, original); !restored)
        return std::unexpected(WorktreeOverwriteError{Kind::RollbackFailed, std::move(failure), restored.error()});
    return std::unexpected(overwrite_error(Kind::RolledBack, std::move(failure)));
}

WorktreeOverwriteError rollback_after_post_write_failure(const WorktreeMutationHandle& handle,
                                                         const OriginalBytes& original,
                                                         const WorktreeFileIdentity& expected,
                                                         std::string failure) {
    // Moves the failure text out of the parameter, which is sound because each call is returned at
    // once and no other path uses the text afterwards.
    auto rollback_failed = [&](std::string problem) {
        return WorktreeOverwriteError{Kind::RollbackFailed, std::move(failure), std::move(problem)};
    };
    if (auto restored = restore_original_bytes(handle, original); !restored)
        return rollback_failed(restored.error());
    // Right bytes are not enough to report RolledBack: the descriptor must still have the expected
    // stable identity and the path must still lead to it, or the user would be told that a file
    // was restored which the path no longer names.
    auto id = query_worktree_file_identity(handle.fd.get());
    if (!id) return rollback_failed("could not verify restored file identity: " + id.error().text());
    if (!same_stable_identity(*id, expected))
        return rollback_failed("restored handle no longer has the expected file identity or attached state");
    auto bound = final_path_matches_handle_stable(handle);
    if (!bound) return rollback_failed("could not verify restored pathname: " + bound.error().text());
    if (!*bound) return rollback_failed("pathname no longer resolves to the restored file");
    return overwrite_error(Kind::RolledBack, std::move(failure));
}

namespace {

// In place, where a new file object would change what the user has: behind a synced backup
// of the old bytes, which also is what a rollback writes back.
std::expected<WrittenFile, WorktreeOverwriteError> overwrite_in_place(const WorktreeMutationHandle& handle,
                                                                      const WorktreeFileIdentity& expected,
                                                                      const ByteTally& current,
                                                                      TextChunks replacement,
                                                                      const OverwriteHooks* hooks) {
    auto step = [&](std::string_view name) {
        if (hooks && hooks->at_step) hooks->at_step(name);
    };
    // Taken before anything is written: the backup is given both tallies, and the later read-back
    // is compared with this one.
    const ByteTally meant = tally_of(replacement);
    // The backup has to exist before the first write; if it cannot be kept, the function ends with
    // the file untouched.
    auto backup = SaveBackup::keep(handle, current, meant);
    if (!backup)
        return std::unexpected(overwrite_error(Kind::Io, "could not replace the file, which is unchanged: " + backup.error()));
    step("backup written");
    const OriginalBytes original = backup->original();
    // A failed rollback keeps the backup, and says where it is.
    auto settle = [&](WorktreeOverwriteError error) {
        if (error.kind == Kind::RollbackFailed)
            error.rollback_problem += "; the earlier contents are kept in " + platform::path_text(backup->path());
        else
            backup->discard();
        return std::unexpected(std::move(error));
    };
    // This call has already tried its own restore, so its error goes straight to settle; going
    // through rollback below would restore a second time.
    if (auto r = overwrite_with_rollback(handle, original, replacement); !r) return settle(std::move(r.error()));
    step("replacement written");
    if (hooks && hooks->after_write) hooks->after_write();
    auto rollback = [&](std::string failure) {
        return settle(rollback_after_post_write_failure(handle, original, expected, std::move(failure)));
    };
    // The write was verified a moment ago; this second tally catches a change made since then, for
    // instance by another process.
    auto after = tally_handle_to_end(handle.fd.get());
    if (!after) return rollback("post-write verification read failed: " + after.error().message);
    if (*after != meant)
        return rollback(fmt::format("post-write bytes differ from the intended replacement (expected {}, found {})",
                                    meant.length, after->length));
    auto w = query_worktree_file_identity(handle.fd.get());
    if (!w) return rollback("post-write identity verification failed: " + w.error().text());
    auto still_bound = final_path_matches_handle_stable(handle);
    if (!still_bound) return rollback("post-write pathname verification failed: " + still_bound.error().text());
    // The path now leads elsewhere, so the restore can mend the file behind the descriptor but not
    // the binding; the rollback then reports its own path check as failed too, unless the binding
    // has come back.
    if (!*still_bound)
        return rollback(
            "post-write pathname binding changed; the opened file object and the newly bound path "
            "require manual reconciliation");
    if (!same_stable_identity(*w, expected))
        return rollback("post-write file identity or attached state changed; a concurrent metadata edit may have occurred");
    // Discarded only after the bytes, path and identity have all passed, because until then a
    // rollback would need it as its source.
    backup->discard();
    step("backup removed");
    return WrittenFile{handle.final_path, *w, meant};
}

}  // namespace

std::expected<WrittenFile, WorktreeOverwriteError> replace_under_mutation_handle(
    WorktreeMutationHandle& handle, const WorktreeFileIdentity& expected, const ByteTally& current,
    TextChunks replacement, const OverwriteHooks* hooks) {
    auto replaced = replace_through_temporary(handle, current, expected, replacement, hooks);
    if (!replaced) return std::unexpected(std::move(replaced.error()));
    // Three results are possible: an error ends the operation, a file means the temporary took its
    // place, and an empty value means that route does not apply and the content is rewritten in
    // place.
    if (*replaced) return std::move(**replaced);
    return overwrite_in_place(handle, expected, current, replacement, hooks);
}

std::expected<WrittenFile, WorktreeOverwriteError> verified_overwrite(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::uint64_t expected_length,
    const Blake3Digest& expected_digest, TextChunks replacement, const OverwriteHooks* hooks) {
    auto fail = [](Kind kind) { return std::unexpected(overwrite_error(kind)); };
    // Declared outside the block because the fresh read needs the written identity and tally after
    // the handle is gone.
    WrittenFile written;
    {
        auto handle = open_worktree_file_for_mutation(path, expected_identity, HardLinks::Allowed);
        if (!handle) return std::unexpected(to_overwrite_error(handle.error()));
        // The same path argument may resolve to another location than before, for example after a
        // directory was renamed, so the resolved paths are compared as well.
        if (!same_path(handle->final_path, expected_final_path)) return fail(Kind::Changed);
        auto current = tally_under_mutation_handle(*handle, expected_identity);
        if (!current) return std::unexpected(to_overwrite_error(current.error()));
        // An equal identity does not prove equal content, so the length and digest the caller last
        // saw must match too.
        if (current->length != expected_length || current->digest != expected_digest) return fail(Kind::Changed);
        // Identity and path binding are asked for once more after the read, to narrow the time in
        // which a change could go unnoticed before writing starts.
        auto id = query_worktree_file_identity(handle->fd.get());
        if (!id) return std::unexpected(to_overwrite_error(id.error()));
        if (*id != expected_identity) return fail(Kind::Changed);
        auto bound = final_path_matches_handle(*handle);
        if (!bound) return std::unexpected(to_overwrite_error(bound.error()));
        if (!*bound) return fail(Kind::Changed);
        if (hooks && hooks->before_write) hooks->before_write();

        auto replaced = replace_under_mutation_handle(*handle, expected_identity, *current, replacement, hooks);
        if (!replaced) return std::unexpected(std::move(replaced.error()));
        // The handle may have been let go by the replacement, so from here on only the returned
        // record is used.
        written = std::move(*replaced);
    }  // the mutation handle closes (and unlocks) here

    Blake3Hasher hasher;
    // Opens the file anew by its path, so the check covers what other programs will find there and
    // not just what the old descriptor saw.
    auto fresh = read_worktree_file_blocks(path, [&](std::string_view block) { hasher.update(block); });
    // The descriptor and its lock are gone, so nothing is rolled back from here; Indeterminate
    // tells the caller that the write happened but could not be confirmed.
    if (!fresh)
        return std::unexpected(overwrite_error(
            Kind::Indeterminate, "fresh post-write validation failed after the mutation handle closed: " +
                                     fmt_worktree_file_error(fresh.error())));
    const ByteTally seen{fresh->identity.size, hasher.finish()};
    // Compared with the identity recorded after the write, not with expected_identity: a
    // replacement through a temporary leaves a new file object at the path.
    if (!same_path(fresh->final_path, expected_final_path) || !same_stable_identity(fresh->identity, written.identity) ||
        seen != written.tally)
        return std::unexpected(overwrite_error(
            Kind::Indeterminate, "fresh post-write validation did not match the replacement bytes, file identity, and pathname"));
    return WrittenFile{std::move(fresh->final_path), fresh->identity, seen};
}

}  // namespace nembra::core
