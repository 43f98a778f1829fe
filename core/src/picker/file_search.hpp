#pragma once
// The file picker's sources and its search state, apart from drawing and keys: the scopes in
// tab order, the entries of each source (a walk of a directory, the recent files, the open
// buffers), and the walk that streams paths in batches of 256 from the walker's threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/open_buffer_entry.hpp"
#include "core/src/picker/file_picker_scope.hpp"
#include "core/src/picker/picker.hpp"
#include "core/src/picker/picker_job.hpp"

namespace nembra::core {

// Tab order, wrapping at both ends.
FilePickerScope next_file_picker_scope(FilePickerScope scope);
FilePickerScope previous_file_picker_scope(FilePickerScope scope);
// The three scopes whose entries come from a walk.
bool is_directory_scope(FilePickerScope scope);

// One row: a path to open (no buffer index) or an open buffer; `label` is the display text,
// which is also what the query matches.
using FileEntry = OpenBufferEntry;

// For a path: relative to `root` when it lies under it, else the whole path.
FileEntry make_file_entry(const std::filesystem::path& path, const std::filesystem::path& root);
// The label alone, a part of `path`.
std::string_view file_entry_label(std::string_view path, std::string_view root);

struct FilePickerContext {
    std::filesystem::path launch_directory;               // display form
    std::optional<std::filesystem::path> current_file;    // the current window's file
};

// The path itself when absolute, else joined to `base`; canonical when possible.
std::filesystem::path resolve_search_root_display(const std::filesystem::path& path,
                                                  const std::filesystem::path& base);
// The worktree root of the repository holding a directory, if any (the git module's
// `find_git_worktree_root`).
using RepositoryRootLookup = std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)>;

// Where a scope searches (the repository of the current file falls back to the launch
// directory, as every scope does without a current file).
std::filesystem::path file_picker_search_root(FilePickerScope scope, const FilePickerContext& context,
                                              const RepositoryRootLookup& repository_root);

inline constexpr size_t kFileSearchBatch = 256;
inline constexpr std::string_view kFileSearchStopped = "file search worker stopped unexpectedly";

// The walk: paths of files (not directories, not links) in batches; Done counts the entries
// that could not be read.
void file_search_worker(const std::filesystem::path& root, bool show_ignored, PickerJobSender<std::string>& sender);
PickerWorkerHandle<std::string> spawn_file_search_worker(std::filesystem::path root, bool show_ignored,
                                                         uint64_t generation);

struct FileSearch {
    Picker<FileEntry> picker;
    std::optional<PickerWorkerHandle<std::string>> worker;
    std::filesystem::path root;
    FilePickerContext context;
    std::vector<std::string> recent_files;
    std::vector<FileEntry> open_buffers;
    SearchStatus status;
    uint64_t generation = 0;
    bool show_ignored = false;
    FilePickerScope scope = FilePickerScope::LaunchDirectory;
};

// `root` is `file_picker_search_root` of the scope.
FileSearch open_file_picker(bool show_ignored, FilePickerScope scope, FilePickerContext context,
                            std::vector<std::string> recent_files, std::vector<FileEntry> open_buffers,
                            std::filesystem::path root);
// Cancels a running walk, raises the generation, empties the list and fills it for the scope.
void restart_file_search(FileSearch& search, std::filesystem::path root);
// Once per run-loop turn while the picker is open.
void drain_file_search_results(FileSearch& search);
// Tab and Shift-Tab: the next or previous scope, searched from its root; the query stays.
void switch_file_picker_scope(FileSearch& search, FilePickerScope scope, const RepositoryRootLookup& repository_root);
// Ctrl-G: in a directory scope, the walk starts again with git's rules flipped.
void toggle_file_search_ignored(FileSearch& search);
// Enter and Esc: the walk is cancelled.
void close_file_search(FileSearch& search);

}  // namespace nembra::core
