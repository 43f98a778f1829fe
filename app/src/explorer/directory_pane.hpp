#pragma once
// One column of the commander: the entries of one directory with a cursor, the cursor and the
// selection remembered per directory, an incremental name search, a one-line notice and the
// sizes of its files and measured subdirectories. Listing, file metadata and directory sizes
// run on short worker threads; the pane polls them without blocking, and a result that belongs
// to an older listing (an older generation) is dropped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/src/fs_entry/directory_listing.hpp"
#include "core/src/fs_ops/fs_op_types.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

namespace fs = std::filesystem;

using DirectoryEntry = core::DirectoryListingEntry;

// The sizes of a listing's files in listing order (`kNoFileSize` for a directory, a link or an
// entry that could not be read), their total and the count of unreadable entries.
inline constexpr std::uint64_t kNoFileSize = UINT64_MAX;
struct PaneMetadataResult {
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    std::uint64_t failures = 0;
};
struct PaneSizeResult {
    std::map<fs::path, std::uint64_t> sizes;
    std::set<fs::path> incomplete;
};

template <typename Result>
struct PaneJob {
    platform::Receiver<Result> receiver;
    core::FsOpCancelFlag cancel;
    std::uint64_t generation = 0;
    std::size_t directories = 0;  // of a size job: how many were asked for
};

// A listing in flight. Its worker lists and sorts, sends the listing, then reads its files'
// metadata and sends that, so that nothing of a large directory is walked on the UI thread.
struct PaneListingLoad {
    platform::Receiver<core::DirectoryListingMessage> receiver;
    PaneJob<PaneMetadataResult> metadata;
    fs::path directory;
    std::optional<fs::path> select;
    std::size_t preferred_index = 0;
};

struct PaneSearch {
    std::string query;
    fs::path directory;
    std::optional<fs::path> anchor_path;
    std::size_t anchor_index = 0;
};

struct DirectoryPane {
    fs::path directory;
    std::vector<DirectoryEntry> entries;  // in display order, as the listing worker sorted them
    std::size_t cursor = 0;
    std::size_t scroll = 0;
    std::optional<PaneListingLoad> load;
    fs::path fallback_directory;
    bool fallback_armed = true;
    std::optional<fs::path> root_fallback;
    std::optional<fs::path> recovery_directory;
    bool mutation_reload = false;
    std::map<fs::path, fs::path> last_cursor;
    std::map<fs::path, std::set<fs::path>> selection;
    std::optional<PaneSearch> search;
    std::optional<std::string> last_search;
    std::optional<std::string> notice;
    std::vector<std::uint64_t> file_sizes;   // by entry index, once the metadata arrived
    std::map<fs::path, std::uint64_t> sizes;  // measured directories
    std::set<fs::path> incomplete_sizes;
    std::optional<std::uint64_t> files_total;
    std::uint64_t metadata_failures = 0;
    std::optional<PaneJob<PaneMetadataResult>> metadata_job;
    std::optional<PaneJob<PaneSizeResult>> size_job;
    std::uint64_t generation = 0;

    DirectoryPane() = default;
    DirectoryPane(DirectoryPane&&) noexcept = default;
    DirectoryPane& operator=(DirectoryPane&&) noexcept = default;
    // Dropping a pane stops its workers.
    ~DirectoryPane();
};

DirectoryPane new_directory_pane(fs::path directory, fs::path fallback, std::optional<fs::path> root_fallback,
                                 std::optional<fs::path> select);
// Replaces a listing in flight; the old entries stay shown until the new ones arrive.
void start_pane_listing(DirectoryPane& pane, const fs::path& directory, std::optional<fs::path> select,
                        std::size_t preferred_index);
// The per-turn poll of the listing; true when `directory` changed.
bool apply_pane_listing(DirectoryPane& pane);
void apply_pane_metadata(DirectoryPane& pane);
void apply_pane_sizes(DirectoryPane& pane);

const DirectoryEntry* pane_cursor_entry(const DirectoryPane& pane);
// The size shown for entry `index`: a file's from the metadata, a directory's once measured.
std::optional<std::uint64_t> pane_entry_size(const DirectoryPane& pane, std::size_t index);
void move_pane_cursor(DirectoryPane& pane, std::int64_t delta);
void set_pane_cursor(DirectoryPane& pane, std::size_t index);
// The scroll that keeps the cursor among `rows` visible rows.
void keep_pane_cursor_visible(DirectoryPane& pane, std::size_t rows);

void navigate_pane(DirectoryPane& pane, const fs::path& target);
// Clears the pane's transient state (size job, recovery, search, notice) before it moves.
void clear_pane_for_navigation(DirectoryPane& pane);
void enter_cursor_directory(DirectoryPane& pane);
void go_to_parent_directory(DirectoryPane& pane);
void toggle_pane_selection(DirectoryPane& pane);
bool pane_loading_other_directory(const DirectoryPane& pane);

void start_pane_search(DirectoryPane& pane);
void rerun_pane_search(DirectoryPane& pane);
void repeat_pane_search(DirectoryPane& pane, bool forward);
// The first entry from `start` on (wrapping) whose folded name contains the folded query.
std::optional<std::size_t> search_entries(const std::vector<DirectoryEntry>& entries, std::string_view query,
                                          std::size_t start, bool forward);
// The index the search started from: the anchor entry by path, else its index clamped.
std::size_t pane_search_anchor(const DirectoryPane& pane);

// A refusal text for the commander's message, or none when the size job started.
std::optional<std::string> start_directory_sizes(DirectoryPane& pane, bool all_directories);
void stop_pane_size_job(DirectoryPane& pane);

void reload_pane_after_mutation(DirectoryPane& pane, const fs::path& target, std::optional<fs::path> select);
void rebase_pane_after_rename(DirectoryPane& pane, const fs::path& old_path, const fs::path& new_path, bool reroot);
// Forgets selections and remembered cursors at or below a deleted directory.
void forget_pane_paths_under(DirectoryPane& pane, const fs::path& root);

// Whether `path` is `root` or lies below it, compared component by component.
bool path_at_or_under(const fs::path& path, const fs::path& root);
// `path` moved from under `old_root` to under `new_root`.
fs::path rebase_path(const fs::path& path, const fs::path& old_root, const fs::path& new_root);

}  // namespace nembra::app
