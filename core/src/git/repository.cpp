#include "core/src/git/repository.hpp"

#include <system_error>

#include "core/src/path_display.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

namespace {

// Discovery finds a repository where some directory at or above the start holds ".git" or is
// itself one (it holds HEAD). Where no directory up to the root holds either, the answer is
// known without opening libgit2, which a file outside any repository then never loads.
bool may_hold_repository(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(directory, ec);
    if (ec) return true;
    for (;;) {
        // A look-up that fails for another reason than absence leaves the question to libgit2.
        for (const char* name : {".git", "HEAD"})
            if (std::filesystem::symlink_status(dir / name, ec).type() != std::filesystem::file_type::not_found)
                return true;
        if (dir == dir.parent_path()) return false;
        dir = dir.parent_path();
    }
}

}  // namespace

std::expected<RepositoryPtr, RepositoryDiscoveryError> open_repository_containing(
    const std::filesystem::path& directory) {
    if (!may_hold_repository(directory))
        return std::unexpected(
            RepositoryDiscoveryError{true, "could not find repository at '" + platform::path_text(directory) + "'"});
    libgit2_ready();
    git_repository* repo = nullptr;
    int rc = git_repository_open_ext(&repo, platform::path_text(directory).c_str(), 0, nullptr);
    if (rc == GIT_ENOTFOUND) return std::unexpected(RepositoryDiscoveryError{true, libgit2_error_text()});
    if (rc < 0) return std::unexpected(RepositoryDiscoveryError{false, libgit2_error_text()});
    return RepositoryPtr(repo);
}

std::optional<std::filesystem::path> repository_worktree(git_repository* repo) {
    const char* workdir = git_repository_workdir(repo);
    if (workdir == nullptr || git_repository_is_bare(repo)) return std::nullopt;
    return platform::text_path(workdir);
}

std::optional<std::filesystem::path> find_git_worktree_root(const std::filesystem::path& directory) {
    auto repo = open_repository_containing(directory);
    if (!repo) return std::nullopt;
    auto worktree = repository_worktree(repo->get());
    if (!worktree) return std::nullopt;
    std::error_code ec;
    auto canonical = std::filesystem::canonical(*worktree, ec);
    if (ec) return std::nullopt;
    return strip_verbatim_prefix(canonical);
}

}  // namespace nembra::core
