#pragma once
// Where git keeps the ignore rules that do not live in the tree: the repository's
// info/exclude and the user's excludes file (core.excludesFile, by default
// $XDG_CONFIG_HOME/git/ignore).

#include <filesystem>
#include <optional>

namespace nembra::core {

struct GitExcludes {
    std::optional<std::filesystem::path> worktree_root;    // the repository holding the directory
    std::optional<std::filesystem::path> info_exclude;     // <common git dir>/info/exclude
    std::optional<std::filesystem::path> excludes_file;    // the user's, from the configuration
};

// Looks for the repository that holds `dir` (searching upwards) and reads the configuration;
// outside a repository only the user's excludes file is found.
GitExcludes find_git_excludes(const std::filesystem::path& dir);

}  // namespace nembra::core
