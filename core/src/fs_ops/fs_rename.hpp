#pragma once
// Renaming one entry inside its directory, optionally replacing a confirmed existing entry:
// the source goes to a private name first, a record in a private staging directory says how to
// undo that, a replaced entry swaps names with the source in one step (or, where the file system
// cannot swap, goes to a private backup first), and every failure moves back what was moved, in
// reverse order.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_relative.hpp"

namespace nembra::core {

struct RenameInputs {
    const OpenDirectory& directory;  // the source's directory, opened by open_confirmed_parent
    std::string source_name;
    std::string new_name;  // already accepted by validate_windows_entry_name
    std::filesystem::path destination;
    PlannedEntry source;
    std::optional<PlannedEntry> replace;  // the confirmed destination, when replacing
    const FsOpFaults* faults = nullptr;
};

// Success carries an optional warning (kind CleanupFailed).
std::expected<std::optional<FsOpError>, FsOpError> execute_rename(const RenameInputs& inputs);

std::expected<void, FsOpError> rollback_rename(const OpenDirectory& directory, const std::string& new_name,
                                               const std::filesystem::path& destination, const OpenDirectory& staging,
                                               const PlannedEntry& destination_record);

FsOpError rename_backup_warning(const std::filesystem::path& destination, const FsOpError& cleanup);

}  // namespace nembra::core
