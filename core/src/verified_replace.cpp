#include "core/src/verified_replace.hpp"

#include <chrono>
#include <fmt/format.h>
#include <thread>

#include "core/src/save_backup.hpp"
#include "platform/src/file_attributes.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/io_refusals.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

namespace {

using Kind = WorktreeOverwriteError::Kind;
using Result = std::expected<std::optional<WrittenFile>, WorktreeOverwriteError>;

const std::optional<WrittenFile> kInPlace = std::nullopt;

Result failure(Kind kind, std::string detail = {}, std::string problem = {}) {
    return std::unexpected(WorktreeOverwriteError{kind, std::move(detail), std::move(problem)});
}

// Nothing at the path was touched.
Result untouched(std::string cause) {
    return failure(Kind::Io, "could not replace the file, which is unchanged: " + std::move(cause));
}

bool same_file_object(const WorktreeFileIdentity& a, const WorktreeFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.generation == b.generation;
}

bool path_names(const std::filesystem::path& path, const WorktreeFileIdentity& file) {
    auto probed = probe_worktree_path_identity(path);
    return probed && *probed && same_file_object(**probed, file);
}

// Failures that say no file can take this one's place, while the file itself can be written:
// a directory we may not create in (or a read-only mount holding a file bind-mounted from
// elsewhere), a name too long for the temporary, a file that is a mount point or on another
// mount than its directory, a sticky directory.
bool rename_impossible(const platform::IoError& error) {
    return platform::is_rename_refusal(error);
}

// The temporary name is removed whenever the operation ends, whatever it holds then (the new
// file before the exchange or after a put-back, the old one after success); it is kept only
// when it holds the original file that could not be put back.
struct TemporaryName {
    std::filesystem::path path;
    bool keep = false;
    ~TemporaryName() {
        if (!keep) (void)platform::remove_file(path);
    }
};

// The move over the file where the system moves nothing over an open one (Wine): every handle
// of ours on either name is let go first, the path is checked by identity to still hold the
// file checked under the lock, and the temporary then takes its place by a plain replacing
// move. Another program may open or replace the file in the moment between the last look and
// the move; the look after it tells a move of ours from anything else. A poll of our own
// watcher opens the file for a moment too, and such a short open is waited out. Nothing when
// the temporary is at the path now (its handle, locked, in `temp_fd`); an error when another
// file took the path; and when nothing moved, the file is taken again for mutation into
// `handle`, to be rewritten in place.
std::optional<Result> move_with_handles_released(WorktreeMutationHandle& handle, platform::UniqueHandle& temp_fd,
                                                 const std::filesystem::path& temp_path,
                                                 const WorktreeFileIdentity& expected,
                                                 const WorktreeFileIdentity& made, const OverwriteHooks* hooks) {
    handle.fd.reset();
    temp_fd.reset();
    if (hooks && hooks->at_step) hooks->at_step("handles released");
    auto before = probe_worktree_path_identity(handle.final_path);
    if (!before) return std::unexpected(to_overwrite_error(before.error()));
    if (!*before || **before != expected) return failure(Kind::Changed);
    std::expected<void, platform::IoError> moved;
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        moved = platform::move_replace_durable(temp_path, handle.final_path);
        if (moved || path_names(handle.final_path, made)) break;
        if (!path_names(handle.final_path, expected)) return failure(Kind::Changed);
    }
    if (!path_names(handle.final_path, made)) {
        auto again = open_worktree_file_for_mutation(handle.final_path, expected, HardLinks::Allowed);
        if (!again) return std::unexpected(to_overwrite_error(again.error()));
        if (!same_path(again->final_path, handle.final_path)) return failure(Kind::Changed);
        handle = std::move(*again);
        return Result(kInPlace);
    }
    // An error leaves `temp_fd` empty, and the checks after the move report it.
    if (auto opened = open_worktree_file_for_mutation(handle.final_path, made, HardLinks::Refused))
        temp_fd = std::move(opened->fd);
    return std::nullopt;
}

}  // namespace

Result replace_through_temporary(WorktreeMutationHandle& handle, const ByteTally& original,
                                 const WorktreeFileIdentity& expected, TextChunks replacement,
                                 const OverwriteHooks* hooks) {
    auto step = [&](std::string_view name) {
        if (hooks && hooks->at_step) hooks->at_step(name);
    };
    // A rename puts a new file object at the path. Where that would change what the user has,
    // the content is rewritten in place: other hard links would keep the old content. An owner,
    // group, mode or extended attribute (ACLs, security labels) we cannot give the new file,
    // and a directory we cannot create in or rename in, are found below.
    if (expected.link_count > 1) return kInPlace;
    auto owner = platform::query_file_owner(handle.fd.get());
    if (!owner) return untouched(owner.error().message);

    // Journalled before the temporary exists and removed after it is gone (declared before it),
    // so that the next start removes what a kill in between leaves. Best effort: a save never
    // fails for the journal's sake (the next save of the file removes the leftovers too).
    auto record = SaveRecord::write(SaveRecord::Kind::Save, handle.final_path);
    // Private until it has the file's mode: the new bytes are never readable by more people.
    auto temp = platform::create_temporary_sibling(handle.final_path, 0600);
    if (!temp) {
        if (rename_impossible(temp.error())) return kInPlace;
        return untouched("replacement create failed: " + temp.error().message);
    }
    TemporaryName name{temp->path};
    const platform::NativeHandle fd = temp->fd.get();
    // Locked before it appears at the path: other instances keep out until it is verified.
    if (auto locked = platform::try_lock_exclusive(fd); !locked)
        return untouched("replacement lock failed: " + locked.error().message);
    auto outcome = write_and_verify_bytes(fd, replacement, "replacement");
    if (!outcome.verified()) return untouched(outcome.text());
    const ByteTally meant = outcome.written;
    step("temporary written");
    // After the bytes: a write by anyone but root clears the set-user-id and set-group-id bits.
    // The attributes after the owner, whose change drops file capabilities; the mode once more
    // after them, since an ACL sets the group bits.
    if (!platform::set_owner_and_mode(fd, *owner, expected.mode)) return kInPlace;
    if (!platform::copy_extended_attributes(handle.fd.get(), fd)) return kInPlace;
    if (!platform::set_owner_and_mode(fd, *owner, expected.mode)) return kInPlace;
    step("attributes copied");
    if (auto synced = platform::sync_fd(fd); !synced)
        return untouched("replacement sync failed: " + synced.error().message);
    auto made = query_worktree_file_identity(fd);
    if (!made) return untouched(made.error().text());

    // Once more under the lock, right before the move: the path still names the file the
    // caller saw, unchanged.
    auto current = query_worktree_file_identity(handle.fd.get());
    if (!current) return std::unexpected(to_overwrite_error(current.error()));
    if (*current != expected) return failure(Kind::Changed);
    auto bound = final_path_matches_handle(handle);
    if (!bound) return std::unexpected(to_overwrite_error(bound.error()));
    if (!*bound) return failure(Kind::Changed);

    // The exchange keeps the old file at the temporary name, where it can be checked and put
    // back; a file system without exchange gets a plain rename.
    std::expected<void, platform::IoError> moved;
    if (hooks && hooks->before_replace) moved = hooks->before_replace();
    bool exchanged = true;
    bool released = false;  // no handle on the old file is left, and the old file is gone
    if (moved) {
        moved = platform::exchange_paths(name.path, handle.final_path);
        if (!moved && platform::is_exchange_unsupported(moved.error())) {
            exchanged = false;
            moved = platform::move_replace_durable(name.path, handle.final_path);
        } else if (!moved && platform::is_refused_while_open(moved.error())) {
            exchanged = false;
            released = true;
            if (auto settled = move_with_handles_released(handle, temp->fd, name.path, expected, *made, hooks))
                return std::move(*settled);
            moved = {};
        }
    }
    if (!moved && !path_names(handle.final_path, *made)) {
        if (rename_impossible(moved.error())) return kInPlace;
        return untouched("replacement move failed: " + moved.error().message);
    }

    // Swaps the two names back; an error whose swap still happened (only the sync failed) is
    // good enough, since the checks after it look again.
    // The original, which stays at the temporary name, moves to a backup name that no cleanup
    // of abandoned temporaries removes.
    auto keep_original = [&] {
        name.keep = true;
        auto kept = name.path;
        kept.replace_extension(".kept");
        if (platform::move_no_replace(name.path, kept)) name.path = kept;
        return platform::path_text(name.path);
    };
    auto put_back = [&](std::string why) -> std::optional<Result> {
        // Only our new file is swapped back: a file someone else put at the path meanwhile stays.
        if (!path_names(handle.final_path, *made)) {
            std::string at = keep_original();
            return failure(Kind::RollbackFailed, std::move(why),
                           fmt::format("the path names another file now; the original file is kept at {}", at));
        }
        if (auto back = platform::exchange_paths(name.path, handle.final_path);
            !back && path_names(handle.final_path, *made)) {
            std::string error = back.error().message;
            std::string at = keep_original();
            return failure(Kind::RollbackFailed, std::move(why),
                           fmt::format("could not move the file at {} back to its path: {}", at, error));
        }
        return std::nullopt;
    };
    if (exchanged && !path_names(name.path, expected)) {
        // Another file took the path between the last check and the exchange: it goes back.
        if (auto failed = put_back("post-write pathname binding changed; the opened file object and the newly "
                                   "bound path require manual reconciliation"))
            return *failed;
        return failure(Kind::Changed);
    }
    auto rollback = [&](std::string why) -> Result {
        if (!exchanged)
            return failure(Kind::RollbackFailed, std::move(why),
                           "the original file was replaced by a rename and cannot be put back");
        if (auto failed = put_back(why)) return *failed;
        // The original file object was never written: a look confirms it still holds its bytes.
        return std::unexpected(
            rollback_after_post_write_failure(handle, OriginalBytes{original, std::nullopt}, expected, std::move(why)));
    };
    if (!moved) return rollback("replacement move failed: " + moved.error().message);
    step("exchanged");
    if (hooks && hooks->after_write) hooks->after_write();

    const WorktreeMutationHandle replaced{std::move(temp->fd), handle.final_path};
    auto after = tally_handle_to_end(replaced.fd.get());
    if (!after) return rollback("post-write verification read failed: " + after.error().message);
    if (*after != meant)
        return rollback(fmt::format("post-write bytes differ from the intended replacement (expected {}, found {})",
                                    meant.length, after->length));
    auto written = query_worktree_file_identity(replaced.fd.get());
    if (!written) return rollback("post-write identity verification failed: " + written.error().text());
    auto still_bound = final_path_matches_handle_stable(replaced);
    if (!still_bound) return rollback("post-write pathname verification failed: " + still_bound.error().text());
    if (!*still_bound)
        return rollback(
            "post-write pathname binding changed; the opened file object and the newly bound path require "
            "manual reconciliation");
    auto now_owner = platform::query_file_owner(replaced.fd.get());
    // Without the old file to compare with, the copy made before the move stands.
    auto same_attributes = released ? std::expected<bool, platform::IoError>(true)
                                    : platform::same_extended_attributes(handle.fd.get(), replaced.fd.get());
    if (!same_file_object(*written, *made) || written->mode != expected.mode || written->link_count != 1 ||
        !now_owner || *now_owner != *owner || !same_attributes || !*same_attributes)
        return rollback("post-write file identity or attached state changed; a concurrent metadata edit may have occurred");
    return WrittenFile{handle.final_path, *written, meant};
}

}  // namespace nembra::core
