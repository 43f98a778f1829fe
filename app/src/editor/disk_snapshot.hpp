#pragma once
// A file on disk as one inspection found it, the equality rule every external-change decision
// uses, and the verified whole-file read (retried while the file changes under it).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/src/blake3.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

struct DiskFileState {
    std::filesystem::path path;  // final path the read reported
    std::uint64_t length = 0;
    core::Blake3Digest digest{};
    std::shared_ptr<const core::WorktreeFileIdentity> identity;  // shared, immutable
    std::optional<std::int64_t> modified_ns;  // our readers leave it absent
};

// Identities: both absent, the same record, or equal in every field.
bool same_disk_state(const DiskFileState& a, const DiskFileState& b);

struct DiskPresent {
    DiskFileState state;
};
struct DiskMissing {
    std::filesystem::path path;
};
struct DiskUnreadable {
    std::filesystem::path path;
    std::string message;
    platform::IoErrorKind kind = platform::IoErrorKind::Other;
};

struct DiskSnapshot {
    std::variant<DiskPresent, DiskMissing, DiskUnreadable> value;

    static DiskSnapshot present(DiskFileState state) { return {DiskPresent{std::move(state)}}; }
    static DiskSnapshot missing(std::filesystem::path path) { return {DiskMissing{std::move(path)}}; }
    static DiskSnapshot unreadable(std::filesystem::path path, std::string message,
                                   platform::IoErrorKind kind) {
        return {DiskUnreadable{std::move(path), std::move(message), kind}};
    }
    const DiskFileState* state() const;  // the Present state, else null
    bool is_missing() const { return std::holds_alternative<DiskMissing>(value); }
    bool is_unreadable() const { return std::holds_alternative<DiskUnreadable>(value); }
    friend bool operator==(const DiskSnapshot& a, const DiskSnapshot& b);
};

struct DiskRead {
    std::string bytes;
    DiskFileState state;
};

// Builds the state of a verified read: its final path, length, BLAKE3 digest and identity.
DiskFileState disk_state_from_snapshot(const core::WorktreeFileSnapshot& snapshot);

// Up to three verified reads, one after the other, while the file changes during the read.
std::expected<DiskRead, platform::IoError> read_disk_snapshot_with_retry(
    const std::filesystem::path& path);
// The state alone, the file hashed as it is read and never held whole.
std::expected<DiskFileState, platform::IoError> read_disk_state(const std::filesystem::path& path);

platform::IoError worktree_error_to_io_error(const core::WorktreeFileError& error);

}  // namespace nembra::app
