#pragma once
// Finding the Git repository that holds a path, and where its working tree is.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/src/git/libgit2.hpp"

namespace nembra::core {

struct RepositoryDiscoveryError {
    bool not_found = false;  // no repository at or above the directory: not a failure
    std::string message;     // the library's text otherwise
};

// Opens the repository that contains `directory`, searching upward from it.
std::expected<RepositoryPtr, RepositoryDiscoveryError> open_repository_containing(
    const std::filesystem::path& directory);

// The worktree directory as the library reports it; none for a bare repository.
std::optional<std::filesystem::path> repository_worktree(git_repository* repo);

// The canonical worktree root of the repository that contains `directory`; none outside any
// repository, for a bare one, or when the root cannot be resolved.
std::optional<std::filesystem::path> find_git_worktree_root(const std::filesystem::path& directory);

}  // namespace nembra::core
