#pragma once
// The bottom layer of the persisted state: the per-user state directory, one state file read
// under a size cap, one state file written so that no reader ever sees half of it, and the
// error of the workspace store with the fixed text of each of its variants.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/state/toml_document.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app::state {

// A state file read by `read_state_file` may be this long, and no longer.
inline constexpr std::uint64_t kWorkspaceStateLimit = 1'048'576;

namespace state_error {
struct StateDirectoryUnavailable {};
struct InvalidWorkspaceId {
    std::string id;
};
struct Oversized {
    std::filesystem::path path;
    std::uint64_t bytes = 0;
    std::uint64_t limit = 0;
};
struct UnsupportedCatalogVersion {
    std::filesystem::path path;
    std::uint32_t version = 0;
};
struct UnsupportedProfileVersion {
    std::filesystem::path path;
    std::uint32_t version = 0;
};
struct DuplicateWorkspaceId {
    std::string id;
};
struct UnknownActiveWorkspace {
    std::string id;
};
struct InvalidPersistedPath {
    std::string_view field;
};
struct InvalidSessionFocus {
    std::uint64_t focused_leaf_index = 0;
    std::uint64_t leaf_count = 0;
};
struct InvalidSessionSplit {
    std::string_view field;
    std::string_view reason;
};
struct Io {
    std::filesystem::path path;
    std::string_view operation;  // one of the fixed texts below
    platform::IoError source;
};
struct Parse {
    std::filesystem::path path;
    TomlDocumentError source;
};
struct Serialize {
    std::filesystem::path path;
    std::string source;  // the writer's message
};
struct KeptUnreadable {
    std::filesystem::path path;
};
}  // namespace state_error

// The error of the state-file helpers and the workspace store.
struct WorkspaceStateError {
    std::variant<state_error::StateDirectoryUnavailable, state_error::InvalidWorkspaceId, state_error::Oversized,
                 state_error::UnsupportedCatalogVersion, state_error::UnsupportedProfileVersion,
                 state_error::DuplicateWorkspaceId, state_error::UnknownActiveWorkspace,
                 state_error::InvalidPersistedPath, state_error::InvalidSessionFocus, state_error::InvalidSessionSplit,
                 state_error::Io, state_error::Parse, state_error::Serialize,
                 state_error::KeptUnreadable>
        value;

    // The display text shown in notices and logs.
    std::string text() const;
    // The variant name and its fields, for logs and tests.
    std::string debug() const;
    // The operating-system error of an `Io` error; none for the other variants.
    const platform::IoError* io_source() const;
};

// The `operation` texts of `state_error::Io`.
namespace state_operation {
inline constexpr std::string_view kReadMetadata = "read workspace state metadata";
inline constexpr std::string_view kOpen = "open workspace state file";
inline constexpr std::string_view kRead = "read workspace state file";
inline constexpr std::string_view kCreateDirectory = "create workspace state directory";
inline constexpr std::string_view kCreateTemporary = "create temporary workspace state file";
inline constexpr std::string_view kWriteTemporary = "write temporary workspace state file";
inline constexpr std::string_view kSyncTemporary = "sync temporary workspace state file";
inline constexpr std::string_view kCopyPermissions = "copy workspace state permissions";
inline constexpr std::string_view kReplace = "replace workspace state file";
inline constexpr std::string_view kDeleteProfile = "delete workspace profile";
}  // namespace state_operation

// A state file that failed to read is never written over: its reader marks it here, and every
// later write of it in this process is refused (`KeptUnreadable`), so the bytes stay on disk as
// the user left them until the file is mended and the editor starts again. Process-wide, like
// the log, since the writers run on the UI thread and on workers.
void keep_unreadable_state_file(const std::filesystem::path& path);
bool is_kept_unreadable(const std::filesystem::path& path);
// After a later whole read of the file, which the caller now holds in memory.
void forget_unreadable_state_file(const std::filesystem::path& path);
// The notice of a state file that failed to read: the problem and what becomes of the file.
std::string unreadable_state_notice(std::string_view problem);

// The state folder of the platform, else the local data folder. Nothing is created.
std::expected<std::filesystem::path, WorkspaceStateError> resolve_state_directory();

// The file's bytes as they are (at most 1 MiB), none when it does not exist, or `Io` /
// `Oversized` (and the file is kept: `keep_unreadable_state_file`). Never opens a file its metadata shows too large, never reads past the limit
// plus one byte, and refuses anything but a regular file (links followed) without blocking.
std::expected<std::optional<std::string>, WorkspaceStateError> read_state_file(const std::filesystem::path& path);
// The same under another cap, for the state files with limits of their own.
std::expected<std::optional<std::string>, WorkspaceStateError> read_state_file_capped(
    const std::filesystem::path& path, std::uint64_t limit);

// Writes all of `bytes` to `path` through a temporary sibling (created new, synced, given the
// target's permissions) moved over the target, so the target is always the old or the new
// whole file. Creates missing parent directories. The temporary is gone on every outcome.
// A file kept as unreadable is refused before anything is touched.
std::expected<void, WorkspaceStateError> write_state_file_atomic(const std::filesystem::path& path,
                                                                 std::string_view bytes);

// A writer killed between creating its temporary and the replace leaves it behind. Removes, in
// the state directory and its `workspaces` and `spell` folders, the temporaries of
// `write_state_file_atomic` whose writer process is gone and that are ours (a regular file of
// this user, one link, unlocked); nothing else. Returns the paths removed.
std::vector<std::filesystem::path> remove_abandoned_state_temporaries(const std::filesystem::path& state_dir);

// The name of the temporary sibling for one attempt: ".", the target's name (or
// "workspace-state.toml"), ".nembra-workspaces-", process id, counter value, attempt, ".tmp".
std::string temporary_state_file_name(const std::filesystem::path& target, long pid, std::uint64_t counter,
                                      unsigned attempt);

}  // namespace nembra::app::state
