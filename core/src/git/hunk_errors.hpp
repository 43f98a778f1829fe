#pragma once
// The failures of the hunk view's operations (loading, staging, discarding), each a kind and
// what it carries, with the fixed texts the status line shows.

#include <filesystem>
#include <string>
#include <vector>

namespace nembra::core {

// Which parts of a view's sources changed since it was computed; all false means fresh.
struct GitHunkStaleness {
    bool index = false;
    bool filters = false;
    bool worktree = false;
    bool fresh() const { return !index && !filters && !worktree; }
    friend bool operator==(const GitHunkStaleness&, const GitHunkStaleness&) = default;
};

// "Git hunk view is stale (index: …, filters: …, worktree: …)".
std::string fmt_stale_view(const GitHunkStaleness& staleness);

struct GitHunkError {
    enum class Kind {
        ResolvePath,           // carries a text
        NotInRepository,
        NoWorktree,
        OutsideWorktree,
        PathNotRepresentable,
        IndexRead,             // carries a text
        Untracked,
        Submodule,
        NotRegularFile,
        UnsafeMetadata,        // carries a text
        Binary,
        NonUtf8,
        BlobRead,              // carries a text
        Filters,               // carries a text
        Identify,              // carries a text
        ModeOnly,
    };
    Kind kind = Kind::ResolvePath;
    std::string detail;

    std::string text() const;
    friend bool operator==(const GitHunkError&, const GitHunkError&) = default;
};

struct GitHunkStageError {
    enum class Kind {
        Cancelled,
        Conflicted,
        Stale,                  // `staleness`
        HunkMissing,
        UnsupportedExtensions,  // `signatures`
        UnsupportedFlags,       // `detail`: the markers, each with a leading blank
        RoundTrip,              // `detail`
        View,                   // `view`
        Lock,                   // `detail`
        IndexRead,              // `detail`
        Apply,                  // `detail`
        Clean,                  // `detail`
        BlobWrite,              // `detail`
        IndexWrite,             // `detail`
    };
    Kind kind = Kind::Cancelled;
    std::string detail;
    GitHunkStaleness staleness;
    std::vector<std::string> signatures;
    GitHunkError view;
    std::filesystem::path held_lock;  // Lock: the lock file of another program in the way

    std::string text() const;
};

struct GitHunkDiscardError {
    enum class Kind {
        Cancelled,
        Conflicted,
        Stale,           // `staleness`
        HunkMissing,
        View,            // `view`
        UnsafeMetadata,  // `detail`: the reason
        WorktreeLock,    // `detail`
        IndexLock,       // `detail`
        IndexRead,       // `detail`
        Reverse,         // `detail`
        Write,           // `detail`: why the write failed before it changed the file
        Restored,        // `detail`: why the write was undone
        ReboundRestored, // `detail`: the reason
        InDoubt,         // `detail`: the failure; `second`: the restoration's or verification's text
    };
    Kind kind = Kind::Cancelled;
    std::string detail;
    std::string second;
    GitHunkStaleness staleness;
    GitHunkError view;
    std::filesystem::path held_lock;  // WorktreeLock, IndexLock: the lock file in the way

    std::string text() const;
};

}  // namespace nembra::core
