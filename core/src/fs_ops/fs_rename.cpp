/*
 * Carries out a rename as a chain of moves that never replace, with probes that compare kind and
 * identity against the plan, since a name may change hands between a check and a move. The undo
 * record is written before the source first moves, and the code discards it only when the source
 * is under its old or its new name. Failures before the new name holds the confirmed source are
 * returned as errors, in most cases after moving entries back. After that point the rename stands,
 * and trouble with cleanup or syncing is only a warning.
 */
#include "core/src/fs_ops/fs_rename.hpp"

#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/fs_ops/fs_staging.hpp"

namespace nembra::core {
namespace {

// Kind is compared as well as identity, so a planned file does not match a directory that reports
// the same identity.
bool same_entry(const RelativeProbe& probe, const PlannedEntry& planned) {
    return probe.kind == planned.kind && probe.identity == planned.identity;
}

// Keeps both messages and both paths, because after a failed rollback an entry may still sit under
// the private path and the user needs to know where to look.
FsOpError rename_and_rollback_failed(const FsOpError& failure, const FsOpError& rollback,
                                     const std::filesystem::path& destination, const std::filesystem::path& private_path) {
    return fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                 "rename failed (" + fmt_fs_op_error(failure) + "); rollback failed (" +
                                     fmt_fs_op_error(rollback) + ")",
                                 destination, private_path);
}

}  // namespace

// `path` is where the cleanup stopped and `other_path` is the entry that now has its new name. It
// also serves when the staging directory itself could not be removed.
FsOpError rename_backup_warning(const std::filesystem::path& destination, const FsOpError& cleanup) {
    FsOpError warning;
    warning.kind = FsOpErrorKind::CleanupFailed;
    warning.message = "rename completed, but the replaced-entry backup could not be removed: " + fmt_fs_op_error(cleanup);
    warning.path = cleanup.path;
    warning.other_path = destination;
    return warning;
}

// An occupied destination is reported as RollbackFailed before the move is tried, and the backup
// then stays in the staging directory. The move checks the recorded identity, so only the
// confirmed entry goes back.
std::expected<void, FsOpError> rollback_rename(const OpenDirectory& directory, const std::string& new_name,
                                               const std::filesystem::path& destination, const OpenDirectory& staging,
                                               const PlannedEntry& destination_record) {
    auto probe = probe_relative_entry(directory, new_name, destination);
    if (!probe) return std::unexpected(probe.error());
    if (*probe)
        return std::unexpected(
            fs_op_error(FsOpErrorKind::RollbackFailed, "the rename destination was occupied during rollback", destination));
    return rename_by_handle(staging, "backup", directory, new_name, destination, destination_record.identity);
}

// Example for renaming "a" to "b" with process id 900 and the counter at 5, no other thread
// drawing numbers: "a" becomes ".nembra-rename-900-5", the record goes into ".nembra-fs-op-900-6",
// and then the private name becomes "b". Under the private name the entry can be probed before it
// takes the new name.
std::expected<std::optional<FsOpError>, FsOpError> execute_rename(const RenameInputs& in) {
    const OpenDirectory& dir = in.directory;
    const FsEntryIdentity source_identity = in.source.identity;
    const auto source_path = dir.path / in.source_name;
    // The explicit std::unexpected matters: a bare FsOpError would convert to the optional warning
    // and be returned as success.
    const auto fail = [](FsOpError e) { return std::expected<std::optional<FsOpError>, FsOpError>(std::unexpected(std::move(e))); };

    // 1. A free private name beside the source.
    std::string private_name;
    // Ends at the first free name or at a probe error. The probe only selects a name; should
    // someone take it afterwards, the move refuses to replace it.
    for (;;) {
        private_name = private_rename_name(next_private_name_number());
        auto probe = probe_relative_entry(dir, private_name, dir.path / private_name);
        if (!probe) return fail(probe.error());
        if (!*probe) break;
    }
    const auto private_path = dir.path / private_name;

    // 2. The record that lets the next start undo a rename cut short: where the source came from
    // and what the new name holds once it is done.
    auto staging = allocate_staging_directory(dir);
    if (!staging) return fail(staging.error());
    // The result is dropped so that the failure which led here is the one reported.
    const auto discard_staging = [&] { (void)remove_private_container(dir, *staging); };
    if (auto recorded = write_private_move_record(*staging, {in.source_name, private_name, in.new_name, source_identity});
        !recorded) {
        discard_staging();
        return fail(recorded.error());
    }
    note_fs_op_step(in.faults, "recorded");

    // 3. The source goes to the private name.
    if (auto moved = rename_by_handle(dir, in.source_name, dir, private_name, private_path, source_identity); !moved) {
        // Nothing has moved yet, so only the staging directory has to go.
        discard_staging();
        return fail(moved.error());
    }
    note_fs_op_step(in.faults, "source hidden");

    // Restores the source; the restore's own failure wins over `error`, and the staging
    // directory with its record stays while the source is still hidden.
    const auto restore_source = [&]() -> std::expected<void, FsOpError> {
        // If another entry has taken the old name meanwhile, this move fails instead of replacing
        // it, and the source stays under the private name.
        auto restored = rename_relative(dir, private_name, in.source_name, source_identity);
        if (restored) discard_staging();
        return restored;
    };
    const auto restore_then_fail = [&](FsOpError error) {
        if (auto restored = restore_source(); !restored) return fail(restored.error());
        return fail(std::move(error));
    };

    // 4. What sits under the private name must be the planned source.
    auto moved = probe_relative_entry(dir, private_name, private_path);
    // If the probe fails or finds nothing, the source's whereabouts are not settled, so the
    // staging directory and its record are left in place.
    if (!moved) return fail(moved.error());
    if (!*moved)
        return fail(fs_op_error(FsOpErrorKind::RollbackFailed, "the privately moved rename source disappeared", private_path));
    if (!same_entry(**moved, in.source)) {
        // No identity is asked for here: the entry is known not to be the planned one, and the aim
        // is to return it to the name it was taken from.
        if (auto back = rename_relative(dir, private_name, in.source_name, std::nullopt); !back)
            return fail(fs_op_error_two_paths(
                FsOpErrorKind::RollbackFailed,
                "the moved source identity changed; restoring it failed (" + fmt_fs_op_error(back.error()) + ")",
                source_path, private_path));
        discard_staging();
        return fail(fs_op_error(FsOpErrorKind::SourceChanged, "the rename source changed during its private move", source_path));
    }

    // What is left once the new name holds the source: the staging directory, the directory's
    // entries made durable.
    const auto finish = [&](std::optional<FsOpError> warning) -> std::expected<std::optional<FsOpError>, FsOpError> {
        // The first warning is kept and later ones are dropped. The sync comes last so that one
        // call covers both the rename and the removal of the staging directory, and it runs even
        // when that removal failed.
        if (auto removed = remove_private_container(dir, *staging); !removed && !warning)
            warning = rename_backup_warning(in.destination, removed.error());
        if (auto synced = sync_open_directory(dir); !synced && !warning) warning = synced.error();
        return warning;
    };

    // 5. Nothing to replace: the final move.
    if (!in.replace) {
        // An entry that has appeared under the new name since planning makes this move fail, and
        // the source then returns to its old name.
        auto done = rename_by_handle(dir, private_name, dir, in.new_name, in.destination, source_identity);
        if (done) {
            note_fs_op_step(in.faults, "renamed");
            return finish(std::nullopt);
        }
        if (auto restored = restore_source(); !restored)
            return fail(rename_and_rollback_failed(done.error(), restored.error(), in.destination, private_path));
        return fail(done.error());
    }

    // 6. Replacing the confirmed destination.
    const PlannedEntry& target = *in.replace;
    // The confirmation was given earlier, so the destination is looked at again just before it is
    // touched; one that is gone or different is left alone.
    auto present = probe_relative_entry(dir, in.new_name, in.destination);
    if (!present) return restore_then_fail(present.error());
    if (!*present)
        return restore_then_fail(
            fs_op_error(FsOpErrorKind::DestinationChanged, "the confirmed rename destination disappeared", in.destination));
    if (!same_entry(**present, target))
        return restore_then_fail(
            fs_op_error(FsOpErrorKind::DestinationChanged, "the confirmed rename destination changed", in.destination));

    // The source and the destination swap names in one step, so that the new name is never
    // empty; the replaced entry then sits under the private name until it is removed.
    auto swapped = exchange_by_handle(dir, private_name, dir, in.new_name, in.destination, in.faults);
    if (!swapped) return restore_then_fail(swapped.error());
    if (*swapped) {
        note_fs_op_step(in.faults, "exchanged");
        // Both sides are probed after the swap, as either name could have changed hands just
        // before it. The test below must keep its order: each probe is checked for failure and for
        // absence before it is dereferenced.
        auto now_new = probe_relative_entry(dir, in.new_name, in.destination);
        auto now_private = probe_relative_entry(dir, private_name, private_path);
        if (!now_new || !*now_new || !same_entry(**now_new, in.source) || !now_private || !*now_private ||
            !same_entry(**now_private, target)) {
            if (auto back = exchange_by_handle(dir, private_name, dir, in.new_name, in.destination, in.faults);
                !back || !*back)
                return fail(fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                                  "the rename destination changed during the swap; swapping back failed",
                                                  in.destination, private_path));
            return restore_then_fail(fs_op_error(FsOpErrorKind::DestinationChanged,
                                                 "the rename destination changed during its private move", in.destination));
        }
        std::optional<FsOpError> warning;
        // The private name now holds the replaced entry, not the source.
        if (auto removed = remove_private_tree(dir, private_name, private_path); !removed)
            warning = rename_backup_warning(in.destination, removed.error());
        else
            note_fs_op_step(in.faults, "replaced entry removed");
        return finish(std::move(warning));
    }

    // A file system that cannot swap: the destination moves aside into the staging directory
    // first; the record puts it back if the rename is cut before the source takes its name.
    const auto backup_path = staging->path / "backup";
    if (auto aside = rename_by_handle(dir, in.new_name, *staging, "backup", backup_path, target.identity); !aside)
        return restore_then_fail(aside.error());
    note_fs_op_step(in.faults, "destination hidden");

    auto backup = probe_relative_entry(*staging, "backup", backup_path);
    if (!backup) {
        // The backup must leave the staging directory before the source is restored, because
        // restore_source then deletes that directory with all its contents. If the backup cannot
        // go back, the staging directory therefore stays.
        auto rolled = rollback_rename(dir, in.new_name, in.destination, *staging, target);
        if (!rolled) return fail(rolled.error());
        return restore_then_fail(backup.error());
    }
    if (!*backup)
        return restore_then_fail(
            fs_op_error(FsOpErrorKind::RollbackFailed, "the privately moved destination backup disappeared", backup_path));
    if (!same_entry(**backup, target)) {
        if (auto rolled = rollback_rename(dir, in.new_name, in.destination, *staging, target); !rolled)
            return fail(rolled.error());
        return restore_then_fail(fs_op_error(FsOpErrorKind::DestinationChanged,
                                             "the rename destination changed during its private move", in.destination));
    }

    if (auto done = rename_by_handle(dir, private_name, dir, in.new_name, in.destination, source_identity); !done) {
        // Undone in reverse order: first the destination returns from the backup, then the source
        // from its private name. The second step is skipped when the first fails, since it would
        // delete the backup together with the staging directory.
        auto rolled = rollback_rename(dir, in.new_name, in.destination, *staging, target);
        if (!rolled) return fail(rename_and_rollback_failed(done.error(), rolled.error(), in.destination, private_path));
        if (auto restored = restore_source(); !restored)
            return fail(rename_and_rollback_failed(done.error(), restored.error(), in.destination, private_path));
        return fail(done.error());
    }
    note_fs_op_step(in.faults, "renamed");

    std::optional<FsOpError> warning;
    // Removed before finish() clears the staging directory, so that a failure here is the warning
    // that is kept.
    if (auto removed = remove_replacement_backup(*staging, backup_path); !removed)
        warning = rename_backup_warning(in.destination, removed.error());
    return finish(std::move(warning));
}

}  // namespace nembra::core
