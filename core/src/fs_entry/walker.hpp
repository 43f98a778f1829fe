#pragma once
// The directory walker behind the file search, the project grep and the directory listing:
// ignore files (.gitignore, .ignore, info/exclude, the user's git excludes file, and those of
// the root's parent directories), hidden entries visited, symbolic links never followed, and
// subdirectories opened relative to their parent's descriptor. A parallel walk runs on its own
// threads; any visitor can stop the whole walk.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/src/directory_list.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

struct WalkEntry {
    std::string path;  // the root joined with the entry's path below it
    size_t depth = 0;  // 0 for the root itself
    platform::EntryType type = platform::EntryType::Other;
    std::optional<platform::IoError> error;  // set for an entry or directory that could not be read

    // The last component of `path`.
    std::string_view name() const;
};

enum class WalkControl : uint8_t {
    Continue,
    Skip,  // do not descend into this directory
    Quit,  // stop the whole walk
};

// One per walking thread; destroyed on that thread when it has no more work, which is where a
// visitor hands over what it still holds.
class WalkVisitor {
public:
    virtual ~WalkVisitor() = default;
    virtual WalkControl visit(WalkEntry& entry) = 0;
};

struct WalkOptions {
    bool git_ignore = true;        // .gitignore, info/exclude and the user's excludes file
    bool dot_ignore = true;        // .ignore
    bool parent_ignores = true;    // the ignore files of the root's parent directories
    bool skip_root_git = true;     // the ".git" entry directly under the root
    std::optional<size_t> max_depth;
    size_t threads = 0;            // 0: one per core, at most 12
};

class DirectoryWalker {
public:
    DirectoryWalker(std::filesystem::path root, WalkOptions options);
    DirectoryWalker& max_depth(size_t depth);
    DirectoryWalker& threads(size_t count);
    const WalkOptions& options() const { return options_; }

    // Visits on the calling thread, parents before their entries.
    void run_sequential(const std::function<WalkControl(WalkEntry&)>& visit) const;
    // Visits on the walker's threads (the calling thread among them), each with its own visitor.
    void run_parallel(const std::function<std::unique_ptr<WalkVisitor>()>& make_visitor) const;

private:
    std::filesystem::path root_;
    WalkOptions options_;
};

// The walker set-up shared by every caller: git rules off when `show_ignored`, .ignore files
// always honoured, the root's own .git skipped.
DirectoryWalker fs_entry_walker(const std::filesystem::path& root, bool show_ignored);

}  // namespace nembra::core
