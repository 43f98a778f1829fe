#include "core/src/fs_ops/fs_rename.hpp"

#include "core/src/fs_ops/fs_relative.hpp"
#include "core/src/fs_ops/fs_staging.hpp"

namespace nembra::core {
namespace {

bool same_entry(const RelativeProbe& probe, const PlannedEntry& planned) {
    return probe.kind == planned.kind && probe.identity == planned.identity;
}

FsOpError rename_and_rollback_failed(const FsOpError& failure, const FsOpError& rollback,
                                     const std::filesystem::path& destination, const std::filesystem::path& private_path) {
    return fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                 "rename failed (" + fmt_fs_op_error(failure) + "); rollback failed (" +
                                     fmt_fs_op_error(rollback) + ")",
                                 destination, private_path);
}

}  // namespace

FsOpError rename_backup_warning(const std::filesystem::path& destination, const FsOpError& cleanup) {
    FsOpError warning;
    warning.kind = FsOpErrorKind::CleanupFailed;
    warning.message = "rename completed, but the replaced-entry backup could not be removed: " + fmt_fs_op_error(cleanup);
    warning.path = cleanup.path;
    warning.other_path = destination;
    return warning;
}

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

std::expected<std::optional<FsOpError>, FsOpError> execute_rename(const RenameInputs& in) {
    const OpenDirectory& dir = in.directory;
    const FsEntryIdentity source_identity = in.source.identity;
    const auto source_path = dir.path / in.source_name;

    // 1. A free private name beside the source.
    std::string private_name;
    for (;;) {
        private_name = private_rename_name(next_private_name_number());
        auto probe = probe_relative_entry(dir, private_name, dir.path / private_name);
        if (!probe) return std::unexpected(probe.error());
        if (!*probe) break;
    }
    const auto private_path = dir.path / private_name;
    const auto fail = [](FsOpError e) { return std::expected<std::optional<FsOpError>, FsOpError>(std::unexpected(std::move(e))); };

    // 2. The source goes to the private name.
    if (auto moved = rename_by_handle(dir, in.source_name, dir, private_name, private_path, source_identity); !moved)
        return fail(moved.error());

    const auto restore_source = [&]() { return rename_relative(dir, private_name, in.source_name, source_identity); };
    // Restores the source; the restore's own failure wins over `error`.
    const auto restore_then_fail = [&](FsOpError error) {
        if (auto restored = restore_source(); !restored) return fail(restored.error());
        return fail(std::move(error));
    };

    // 3. What sits under the private name must be the planned source.
    auto moved = probe_relative_entry(dir, private_name, private_path);
    if (!moved) return fail(moved.error());
    if (!*moved)
        return fail(fs_op_error(FsOpErrorKind::RollbackFailed, "the privately moved rename source disappeared", private_path));
    if (!same_entry(**moved, in.source)) {
        if (auto back = rename_relative(dir, private_name, in.source_name, std::nullopt); !back)
            return fail(fs_op_error_two_paths(
                FsOpErrorKind::RollbackFailed,
                "the moved source identity changed; restoring it failed (" + fmt_fs_op_error(back.error()) + ")",
                source_path, private_path));
        return fail(fs_op_error(FsOpErrorKind::SourceChanged, "the rename source changed during its private move", source_path));
    }

    // 4. Nothing to replace: the final move.
    if (!in.replace) {
        auto done = rename_by_handle(dir, private_name, dir, in.new_name, in.destination, source_identity);
        if (done) {
            if (auto synced = sync_open_directory(dir); !synced) return std::optional<FsOpError>(synced.error());
            return std::optional<FsOpError>();
        }
        if (auto restored = restore_source(); !restored)
            return fail(rename_and_rollback_failed(done.error(), restored.error(), in.destination, private_path));
        return fail(done.error());
    }

    // 5. Replacing the confirmed destination.
    const PlannedEntry& target = *in.replace;
    auto present = probe_relative_entry(dir, in.new_name, in.destination);
    if (!present) return restore_then_fail(present.error());
    if (!*present)
        return restore_then_fail(
            fs_op_error(FsOpErrorKind::DestinationChanged, "the confirmed rename destination disappeared", in.destination));
    if (!same_entry(**present, target))
        return restore_then_fail(
            fs_op_error(FsOpErrorKind::DestinationChanged, "the confirmed rename destination changed", in.destination));

    auto staging = allocate_staging_directory(dir);
    if (!staging) return restore_then_fail(staging.error());
    const auto backup_path = staging->path / "backup";

    if (auto aside = rename_by_handle(dir, in.new_name, *staging, "backup", backup_path, target.identity); !aside) {
        if (auto restored = restore_source(); !restored) return fail(restored.error());
        (void)remove_private_container(dir, *staging);
        return fail(aside.error());
    }

    auto backup = probe_relative_entry(*staging, "backup", backup_path);
    if (!backup) {
        auto rolled = rollback_rename(dir, in.new_name, in.destination, *staging, target);
        auto restored = restore_source();
        if (!rolled) return fail(rolled.error());
        if (!restored) return fail(restored.error());
        return fail(backup.error());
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
        auto rolled = rollback_rename(dir, in.new_name, in.destination, *staging, target);
        auto restored = restore_source();
        if (!rolled) return fail(rename_and_rollback_failed(done.error(), rolled.error(), in.destination, private_path));
        if (!restored)
            return fail(rename_and_rollback_failed(done.error(), restored.error(), in.destination, private_path));
        return fail(done.error());
    }

    std::optional<FsOpError> warning;
    if (auto synced = sync_open_directory(dir); !synced) warning = synced.error();
    if (auto removed = remove_replacement_backup(*staging, backup_path); !removed)
        return std::optional<FsOpError>(rename_backup_warning(in.destination, removed.error()));
    if (auto removed = remove_private_container(dir, *staging); !removed)
        return std::optional<FsOpError>(rename_backup_warning(in.destination, removed.error()));
    return warning;
}

}  // namespace nembra::core
