#pragma once
// The repository status behind the explorer's Git tab: every path with a staged change (HEAD
// against the index) or an unstaged one (index against the working tree, untracked files
// included), one entry per path, sorted, with rename sources and what the path is on disk.
// At most `kGitStatusEntryLimit` paths, and only plain relative paths, so that the tab never
// builds a file path that leaves the working tree. Cancellable at any point.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/src/git/libgit2.hpp"

namespace nembra::core {

inline constexpr std::size_t kGitStatusEntryLimit = 100000;

enum class GitStatusKind : std::uint8_t { Added, Modified, Deleted, Renamed, Copied, Unmerged, Unchanged };

// The Git tab's letter for a kind: one of "AMDRCU ".
char git_status_letter(GitStatusKind kind);

enum class GitStatusPathKind : std::uint8_t {
    File,
    Directory,
    Symlink,  // the last component is a symbolic link
    Missing,
    Unsafe,   // a link or non-directory among the parents, or metadata that could not be read
};

struct GitStatusEntry {
    std::filesystem::path path;  // relative to the worktree, normal components only
    GitStatusKind index_kind = GitStatusKind::Unchanged;
    GitStatusKind worktree_kind = GitStatusKind::Unchanged;
    std::optional<std::filesystem::path> index_source;     // of a staged rename or copy
    std::optional<std::filesystem::path> worktree_source;  // of an unstaged rename or copy
    GitStatusPathKind path_kind = GitStatusPathKind::File;
    friend bool operator==(const GitStatusEntry&, const GitStatusEntry&) = default;
};

struct GitStatusNoRepository {
    friend bool operator==(const GitStatusNoRepository&, const GitStatusNoRepository&) = default;
};
struct GitStatusFailed {
    std::string message;
    friend bool operator==(const GitStatusFailed&, const GitStatusFailed&) = default;
};
struct GitStatusScanned {
    std::filesystem::path root;  // the canonical worktree directory, for display
    std::vector<GitStatusEntry> entries;  // sorted by path, component by component
    friend bool operator==(const GitStatusScanned&, const GitStatusScanned&) = default;
};
using GitStatusScan = std::variant<GitStatusNoRepository, GitStatusFailed, GitStatusScanned>;

// The whole scan on the calling thread. `cancel` (may be null) is read throughout; once it
// is set the scan fails with "Git status scan cancelled". More than `entry_limit` paths fail
// the scan (tests lower the limit; the editor keeps the default).
GitStatusScan scan_git_status(const std::filesystem::path& directory, const std::atomic<bool>* cancel,
                              std::size_t entry_limit = kGitStatusEntryLimit);

// A path as the library gives it, accepted only when made of normal components (an interior "."
// and repeated separators vanish). Its bytes are kept as they are: on this system a name that
// is not UTF-8 is still an ordinary name. The error is the scan's message.
std::expected<std::filesystem::path, std::string> validate_git_status_path(std::string_view bytes);

// What the path is on disk now, read component by component from `root` without following
// any link.
GitStatusPathKind git_status_path_kind(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace nembra::core
