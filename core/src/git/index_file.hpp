#pragma once
// The Git index file (versions 2, 3 and 4), read and written by us: libgit2 takes its own lock
// when it writes an index, so it cannot write into the lock file that a hunk transaction holds
// while it re-checks everything. Decoding keeps every entry field and every extension's bytes,
// so that an index is written back exactly as Git would read it.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nembra::core {

using GitObjectId = std::array<std::uint8_t, 20>;

// On-disk flag bits of an entry.
inline constexpr std::uint16_t kIndexAssumeValid = 0x8000;
inline constexpr std::uint16_t kIndexExtended = 0x4000;
inline constexpr std::uint16_t kIndexStageMask = 0x3000;
inline constexpr std::uint16_t kIndexNameMask = 0x0FFF;
inline constexpr std::uint16_t kIndexSkipWorktree = 0x4000;  // in the extended flags
inline constexpr std::uint16_t kIndexIntentToAdd = 0x2000;   // in the extended flags

struct GitIndexEntry {
    // ctime s/ns, mtime s/ns, device, inode, mode, uid, gid, size: as on disk.
    std::array<std::uint32_t, 10> stat{};
    GitObjectId id{};
    std::uint16_t flags = 0;           // as on disk, name length included
    std::uint16_t extended_flags = 0;  // meaningful when `flags` has kIndexExtended
    std::string path;                  // "/"-separated, as Git stores it

    std::uint32_t mode() const { return stat[6]; }
    int stage() const { return (flags & kIndexStageMask) >> 12; }
    bool assume_valid() const { return (flags & kIndexAssumeValid) != 0; }
    bool skip_worktree() const { return (flags & kIndexExtended) && (extended_flags & kIndexSkipWorktree); }
    bool intent_to_add() const { return (flags & kIndexExtended) && (extended_flags & kIndexIntentToAdd); }
    friend bool operator==(const GitIndexEntry&, const GitIndexEntry&) = default;
};

struct GitIndexExtension {
    std::string signature;  // four bytes
    std::string data;
    friend bool operator==(const GitIndexExtension&, const GitIndexExtension&) = default;
};

struct GitIndex {
    std::uint32_t version = 2;
    std::vector<GitIndexEntry> entries;  // in file order (sorted by path, then stage)
    std::vector<GitIndexExtension> extensions;
    std::optional<GitObjectId> checksum;  // none when the trailer is 20 zero bytes
    // Where each entry started in the file read, and where the entries ended: kept so that an
    // offset table can be carried over only while it still describes the file written.
    std::vector<std::uint32_t> entry_offsets;
    std::uint32_t entries_end = 12;
};

// Decodes an index file: every layout check of the scan below, the trailer's checksum (when it
// is not zero), v4 path compression, and sorted, duplicate-free entries. The error is a text.
std::expected<GitIndex, std::string> decode_git_index(std::string_view bytes);

// Zeroes every cached stat value but the mode, so that Git looks at the file again instead of
// trusting what it last saw.
void clear_git_index_entry_stat(GitIndexEntry& entry);

// The entries of one path (all stages), as a slice of `index.entries`.
std::span<const GitIndexEntry> git_index_entries_of(const GitIndex& index, std::string_view path);
GitIndexEntry* git_index_entry_at_stage(GitIndex& index, std::string_view path, int stage);

// Sound with only extensions we can rewrite, or the signatures we cannot, in file order.
struct IndexExtensionsSupported {};
using IndexExtensionScan = std::variant<IndexExtensionsSupported, std::vector<std::string>>;

// The structural scan of the raw bytes that staging runs before any rewrite: the layout up to
// and including the extension blocks, and the signatures of the extensions present. "TREE",
// "EOIE", "IEOT" and "sdir" can be rewritten; any other is listed.
std::expected<IndexExtensionScan, std::string> scan_git_index_extensions(std::string_view bytes);

// The file for `index`, in its own version: v4 entries path-compressed against the previous
// entry as Git does it, v2/v3 padded. The cached tree is written as it is in `extensions`
// (callers drop it when entries changed); the end-of-entries marker is recomputed; the entry
// offset table is kept only while every entry still starts where it did. The trailer is the
// SHA-1 of what precedes it, or 20 zero bytes when `hashed` is false.
std::string encode_git_index(const GitIndex& index, bool hashed);

}  // namespace nembra::core
