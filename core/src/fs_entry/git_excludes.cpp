/*
 * Asks libgit2 where the ignore rules outside the tree are kept. It tries to open a repository
 * around the directory, takes the configuration from it or else from the user's defaults, and
 * reads the excludes file setting from there. A step that fails leaves its field empty or leads to
 * the default location; no error is reported.
 */
#include "core/src/fs_entry/git_excludes.hpp"

#include <git2.h>

#include <memory>
#include <mutex>

#include "platform/src/known_dirs.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

void init_libgit2() {
    static std::once_flag once;
    std::call_once(once, [] { git_libgit2_init(); });
}

struct RepoFree {
    void operator()(git_repository* r) const { git_repository_free(r); }
};
struct ConfigFree {
    void operator()(git_config* c) const { git_config_free(c); }
};

// "/src/app/" becomes "/src/app", while a lone "/" stays.
std::filesystem::path without_trailing_slash(const char* p) {
    std::string s(p);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

GitExcludes find_git_excludes(const std::filesystem::path& dir) {
    init_libgit2();
    GitExcludes out;
    git_repository* raw_repo = nullptr;
    std::unique_ptr<git_repository, RepoFree> repo;
    if (git_repository_open_ext(&raw_repo, platform::path_text(dir).c_str(), 0, nullptr) == 0) repo.reset(raw_repo);
    git_config* raw_config = nullptr;
    if (repo) {
        // A bare repository has no working directory, so the root stays empty while info_exclude
        // is still set.
        if (const char* workdir = git_repository_workdir(repo.get())) out.worktree_root = without_trailing_slash(workdir);
        // The common directory is used because linked worktrees share one info/exclude, which is
        // not in their own git directory.
        out.info_exclude = platform::text_path(git_repository_commondir(repo.get())) / "info" / "exclude";
        if (git_repository_config_snapshot(&raw_config, repo.get()) != 0) raw_config = nullptr;
    } else {
        git_config* live = nullptr;
        if (git_config_open_default(&live) == 0) {
            if (git_config_snapshot(&raw_config, live) != 0) raw_config = nullptr;
            // The snapshot is independent of the live configuration, which can be freed right
            // away.
            git_config_free(live);
        }
    }
    std::unique_ptr<git_config, ConfigFree> config(raw_config);
    if (config) {
        git_buf buf = GIT_BUF_INIT;
        // An empty value counts as unset and leads to the default below.
        if (git_config_get_path(&buf, config.get(), "core.excludesFile") == 0 && buf.ptr && *buf.ptr)
            out.excludes_file = platform::text_path(buf.ptr);
        git_buf_dispose(&buf);
    }
    if (!out.excludes_file) {
        // The default is a sibling of the program's own folder: from /home/u/.config/nembra it
        // would be /home/u/.config/git/ignore.
        if (auto nembra_config = platform::known_dir(platform::KnownDir::Config))
            out.excludes_file = nembra_config->parent_path() / "git" / "ignore";
    }
    return out;
}

}  // namespace nembra::core
