#pragma once
// The read side of safe file access: which file object a path names (identity and final
// path), what bytes it holds (a snapshot verified before and after the read, under one
// descriptor), whether it is still what an earlier snapshot saw, and where a file that does
// not exist yet would live. Symbolic links are never followed in the last component; every
// step that a rename, replace or link swap could fool is checked again against the descriptor.
// Plain functions without shared state: safe on any thread.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/src/handle.hpp"
#include "platform/src/file_identity.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

// Identical means all fields equal; see `same_stable_identity` for the looser comparison.
using WorktreeFileIdentity = platform::FileIdentity;

// Same file object in the same attached state: device, inode, generation, type, mode bits and
// link count equal; size and times ignored. Used once a file has been written.
bool same_stable_identity(const WorktreeFileIdentity& a, const WorktreeFileIdentity& b);

struct WorktreeFileSnapshot {
    std::filesystem::path final_path;  // absolute, as the descriptor resolved it
    std::string bytes;
    WorktreeFileIdentity identity;
};

struct WorktreeFileCapture {
    std::filesystem::path final_path;
    WorktreeFileIdentity identity;
};

// Failure of the public read-side operations.
struct WorktreeFileError {
    enum class Kind { NotFound, Unsupported, Changed, Io };
    Kind kind = Kind::Io;
    std::string message;  // Io only

    static WorktreeFileError io(std::string message) { return {Kind::Io, std::move(message)}; }
    friend bool operator==(const WorktreeFileError&, const WorktreeFileError&) = default;
};

std::string fmt_worktree_file_error(const WorktreeFileError& error);
// Not found → NotFound, unsupported → Unsupported, changed → Interrupted, I/O → Other; the
// message is the error's text.
platform::IoError to_io_error(const WorktreeFileError& error);

// Failure of the primitives (identity, final path, probe, link count, mutation side).
struct WorktreeIdentityError {
    enum class Kind { Io, NotFound, Unsupported, UnsupportedMetadata, Changed };
    Kind kind = Kind::Io;
    std::string detail;  // Io: the message; UnsupportedMetadata: the detail

    static WorktreeIdentityError io(std::string message) { return {Kind::Io, std::move(message)}; }
    static WorktreeIdentityError of(Kind kind) { return {kind, {}}; }
    std::string text() const;
    friend bool operator==(const WorktreeIdentityError&, const WorktreeIdentityError&) = default;
};

WorktreeFileError to_file_error(const WorktreeIdentityError& error);

// Opens an existing file for reading without following a link in the last component.
// Missing → NotFound, a link, socket or directory → Unsupported, anything else → Io.
std::expected<platform::UniqueHandle, WorktreeIdentityError> open_worktree_file_for_read(
    const std::filesystem::path& path);

// The identity of an open descriptor; anything but a regular file is Unsupported.
std::expected<WorktreeFileIdentity, WorktreeIdentityError> query_worktree_file_identity(platform::NativeHandle fd);
std::expected<std::filesystem::path, WorktreeIdentityError> final_path_of_handle(platform::NativeHandle fd);
// Absent when nothing, or nothing supported, is at the path now.
std::expected<std::optional<WorktreeFileIdentity>, WorktreeIdentityError>
probe_worktree_path_identity(const std::filesystem::path& path);
std::expected<bool, WorktreeIdentityError> path_matches_identity(
    const std::filesystem::path& path, const WorktreeFileIdentity& identity);
// Two or more links: UnsupportedMetadata, since a lock on one name does not cover the others.
std::expected<void, WorktreeIdentityError> check_hard_link_count(platform::NativeHandle fd);
std::expected<std::string, platform::IoError> read_handle_to_end(platform::NativeHandle fd);

std::expected<WorktreeFileCapture, WorktreeFileError> capture_worktree_file_identity(
    const std::filesystem::path& path);
// Fault injection for tests: runs after the open-time checks, just before the bytes are read.
struct SnapshotHooks {
    std::function<void()> before_read;
};
std::expected<WorktreeFileSnapshot, WorktreeFileError> read_worktree_file_snapshot(
    const std::filesystem::path& path, const SnapshotHooks* hooks = nullptr);
// The same verified read, with the bytes handed to `sink` block by block instead of gathered
// into one string (the caller builds a rope or a digest from them); on success the capture of
// the file that was read. The sink may have seen bytes of a read that then fails.
std::expected<WorktreeFileCapture, WorktreeFileError> read_worktree_file_blocks(
    const std::filesystem::path& path, const std::function<void(std::string_view)>& sink,
    const SnapshotHooks* hooks = nullptr);
// True only when the path still names the same file (same final path, stable identity) with
// exactly the expected bytes. A missing, replaced or unsupported file answers false; the
// error is a text for failures that say nothing about the file (I/O, hard links).
std::expected<bool, std::string> check_worktree_file_unchanged(
    const std::filesystem::path& path, const std::filesystem::path& expected_final_path,
    const WorktreeFileIdentity& expected_identity, std::string_view expected_bytes);
// The path a file that does not exist yet would have: its canonical parent joined with its
// name. A path that exists is Changed; a missing parent NotFound; no file name Unsupported.
std::expected<std::filesystem::path, WorktreeFileError> resolve_worktree_file_path(
    const std::filesystem::path& path);

// Paths compared component by component, exactly.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
bool path_starts_with(const std::filesystem::path& path, const std::filesystem::path& prefix);

}  // namespace nembra::core
