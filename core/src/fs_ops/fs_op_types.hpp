#pragma once
// What crosses between the UI thread and a file-operation worker (the request, the event
// stream, collision decisions), the error record every step produces, and the outcome records
// an operation ends with.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/src/channel.hpp"

namespace nembra::core {

// The chunk size of every file read and write of the engine.
inline constexpr std::size_t fs_op_chunk_bytes = 256 * 1024;

enum class FsOpKind : std::uint8_t { Create, Rename, Copy, Delete };
std::string_view fs_op_kind_name(FsOpKind kind);  // "Create", "Rename", "Copy", "Delete"

// What an entry is, read without following a link. On this platform every symbolic link is a
// `FileLink` (a link carries no directory flag of its own); FIFOs, sockets and devices are
// `OtherReparsePoint`: the engine lists and deletes them but never copies them.
enum class FsEntryKind : std::uint8_t { File, Directory, FileLink, DirectoryLink, OtherReparsePoint };

// An entry's identity: device, inode number and birth time (inode numbers are reused at once).
struct FsEntryIdentity {
    std::uint64_t volume_serial = 0;
    std::uint64_t file_index = 0;
    std::int64_t birth_ns = 0;
    friend bool operator==(const FsEntryIdentity&, const FsEntryIdentity&) = default;
};

struct AncestorRecord {
    std::filesystem::path path;
    FsEntryIdentity identity;
};

// What planning recorded of one existing entry.
struct PlannedEntry {
    std::vector<AncestorRecord> ancestors;  // root first, ending with the entry's parent
    FsEntryIdentity identity;
    FsEntryKind kind = FsEntryKind::File;
};

struct FsOpCreate {
    std::filesystem::path parent;
    std::string name;
    std::uint8_t entry_kind = 0;  // bit 0: 0 = file, 1 = directory
};
struct FsOpRename {
    std::filesystem::path source;
    std::string new_name;
};
struct FsOpCopy {
    std::vector<std::filesystem::path> sources;
    std::filesystem::path destination_directory;
    std::optional<std::string> custom_name;  // meaningful with exactly one source
};
struct FsOpDelete {
    std::vector<std::filesystem::path> paths;
};
using FsOpRequest = std::variant<FsOpCreate, FsOpRename, FsOpCopy, FsOpDelete>;
FsOpKind fs_op_request_kind(const FsOpRequest& request);

enum class FsOpPhase : std::uint8_t { Planning, Creating, Renaming, Copying, Deleting, CleaningUp };
// "Planning", "Creating", "Renaming", "Copying", "Deleting", "Cleaning up"
std::string_view fs_op_phase_text(FsOpPhase phase);

enum class FsOpErrorKind : std::uint8_t {
    InvalidInput = 0,
    InvalidRequest = 1,
    NotFound = 2,
    PermissionDenied = 3,
    NotADirectory = 4,
    AlreadyExists = 5,
    SamePath = 6,
    IntoItself = 7,
    DuplicateDestination = 8,
    OverlappingSources = 9,
    UnsupportedType = 11,
    UnsupportedReparsePoint = 12,
    SourceChanged = 13,
    DestinationChanged = 14,
    Cancelled = 15,
    CleanupFailed = 16,
    RollbackFailed = 17,
    Io = 18,
};

struct FsOpError {
    std::string message;
    std::optional<std::filesystem::path> path;
    std::optional<std::filesystem::path> other_path;
    FsOpErrorKind kind = FsOpErrorKind::Io;
};

// The path (lossy display form), ": " and the message; the message alone without a path.
std::string fmt_fs_op_error(const FsOpError& error);

enum class FsOpItemStatus : std::uint8_t { Completed, Skipped, Failed, Partial, Unstarted };
std::string_view fs_op_item_status_word(FsOpItemStatus status);  // "completed", "skipped", …

struct FsOpEntryOutcome {
    std::filesystem::path path;
    std::optional<std::filesystem::path> destination;
    std::optional<FsOpError> error;
    FsOpItemStatus status = FsOpItemStatus::Failed;
};

struct FsOpItemOutcome {
    std::vector<FsOpEntryOutcome> entries;
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> destination;
    std::uint64_t entries_total = 0;
    std::uint64_t entries_completed = 0;
    std::uint64_t entries_skipped = 0;
    std::uint64_t entries_failed = 0;
    std::uint64_t entries_unstarted = 0;
    std::uint64_t bytes = 0;
    FsOpItemStatus status = FsOpItemStatus::Completed;
};

enum class FsOpOverallStatus : std::uint8_t { Complete, Partial, Failed, Cancelled };
std::string_view fs_op_overall_word(FsOpOverallStatus status);  // "complete", "partial", …

struct FsOpSummary {
    std::vector<FsOpItemOutcome> items;
    std::uint64_t completed = 0;
    std::uint64_t skipped = 0;
    std::uint64_t failed = 0;
    std::uint64_t partial = 0;
    std::uint64_t unstarted = 0;
    std::uint64_t bytes = 0;
    bool cancelled = false;
    FsOpKind kind = FsOpKind::Create;
    FsOpOverallStatus status = FsOpOverallStatus::Complete;
    // What an earlier operation cut short left in these directories and could not be put back.
    std::vector<std::string> notices;
};

struct FsOpStarted {
    FsOpKind kind;
    std::uint64_t count;
};
struct FsOpProgress {
    std::optional<std::uint64_t> entries_total;
    std::optional<std::uint64_t> bytes_total;
    std::optional<std::filesystem::path> source;
    std::optional<std::filesystem::path> destination;
    std::uint64_t entries_done = 0;
    std::uint64_t bytes_done = 0;
    FsOpKind kind = FsOpKind::Create;
    FsOpPhase phase = FsOpPhase::Planning;
};
struct FsOpCollisionQuestion {
    std::filesystem::path source;
    std::filesystem::path destination;
    std::uint64_t question_id = 0;
    bool kinds_differ = false;
    FsOpKind kind = FsOpKind::Copy;
    FsEntryKind source_kind = FsEntryKind::File;
    FsEntryKind destination_kind = FsEntryKind::File;
};
struct FsOpFinished {
    FsOpSummary summary;
};
using FsOpEvent = std::variant<FsOpStarted, FsOpProgress, FsOpCollisionQuestion, FsOpFinished>;

enum class CollisionDecision : std::uint8_t { Replace, Skip, Cancel, ReplaceAll, SkipAll };
struct CollisionDecisionMessage {
    std::uint64_t question_id = 0;
    CollisionDecision decision = CollisionDecision::Skip;
};

using FsOpCancelFlag = std::shared_ptr<std::atomic<bool>>;

// The UI's hold on one running operation. The worker thread is detached: the end of the
// operation is seen on `events` alone (disconnected after `Finished`).
struct FsOpHandle {
    platform::Receiver<FsOpEvent> events;
    platform::Sender<CollisionDecisionMessage> decisions;
    FsOpCancelFlag cancel;
};

}  // namespace nembra::core
