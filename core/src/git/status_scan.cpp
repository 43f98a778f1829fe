/*
 * Scans a repository's status with libgit2 as two diffs: HEAD's tree against the index, then the
 * index against the worktree. Each delta is folded into a map keyed by validated path, where the
 * first diff fills the index side and the second the worktree side. At the end each path is looked
 * up on disk and the map becomes the sorted entry list. Cancellation and the entry limit are
 * checked both inside libgit2's callbacks and in the loops here. An error at any step discards the
 * partial result and returns a failure text.
 */
#include "core/src/git/status_scan.hpp"

#include <fmt/format.h>

#include <map>
#include <system_error>

#include "core/src/git/repository.hpp"
#include "core/src/path_display.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

// Cancellation has no result type of its own: it comes back as a `GitStatusFailed` with this text.
constexpr std::string_view kCancelled = "Git status scan cancelled";
// What libgit2 reports for a diff aborted from our callbacks.
constexpr int kStopCode = -7036;

// A null flag means that the scan cannot be cancelled.
bool is_cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// Shared with the library's producers through the diff callbacks: they stop the diff when
// the scan is cancelled or a diff alone grows past what could still fit under the limit.
// A rename pairs two deltas into one path, so a diff of more than twice the entry limit
// cannot fit under it; stopping there keeps memory bounded while the exact check stays per
// path.
struct DiffGuard {
    const std::atomic<bool>* cancel = nullptr;
    std::size_t delta_limit = 0;
    std::size_t deltas = 0;
    bool over_limit = false;
};

// libgit2 calls this for each delta before adding it. A negative return aborts the diff, whereas a
// positive one would only skip the delta, so the stop code has to be negative.
int guard_notify(const ::git_diff*, const git_diff_delta*, const char*, void* payload) {
    auto* guard = static_cast<DiffGuard*>(payload);
    if (is_cancelled(guard->cancel)) return kStopCode;
    if (++guard->deltas > guard->delta_limit) {
        guard->over_limit = true;
        return kStopCode;
    }
    return 0;
}

// Covers stretches where files are compared but no delta turns up, during which `guard_notify`
// would not run.
int guard_progress(const ::git_diff*, const char*, const char*, void* payload) {
    return is_cancelled(static_cast<DiffGuard*>(payload)->cancel) ? kStopCode : 0;
}

// A path seen by only one of the diffs keeps `Unchanged` on the other side.
struct Sides {
    GitStatusKind index_kind = GitStatusKind::Unchanged;
    GitStatusKind worktree_kind = GitStatusKind::Unchanged;
    std::optional<std::filesystem::path> index_source;
    std::optional<std::filesystem::path> worktree_source;
};

std::string limit_text(std::size_t limit) { return fmt::format("Git status exceeds the {} entry safety limit", limit); }

// The untracked listing that `status.showUntrackedFiles` asks for: "no", "normal" (an
// untracked directory as one entry) or "all".
std::uint32_t untracked_flags(git_repository* repo) {
    git_config* raw = nullptr;
    // A config that cannot be read does not fail the scan; it falls back to the normal listing.
    // The string read below belongs to the snapshot, so `config` has to outlive `v`.
    if (git_repository_config_snapshot(&raw, repo) < 0) return GIT_DIFF_INCLUDE_UNTRACKED;
    ConfigPtr config(raw);
    const char* value = nullptr;
    if (git_config_get_string(&value, config.get(), "status.showUntrackedFiles") < 0 || value == nullptr)
        return GIT_DIFF_INCLUDE_UNTRACKED;
    std::string_view v(value);
    // The false spellings of a Git boolean count as "no". Any other text except "all", such as
    // "true", gives the normal listing.
    if (v == "no" || v == "false" || v == "off" || v == "0") return 0;
    if (v == "all") return GIT_DIFF_INCLUDE_UNTRACKED | GIT_DIFF_RECURSE_UNTRACKED_DIRS;
    return GIT_DIFF_INCLUDE_UNTRACKED;
}

GitStatusKind kind_of_rename(const git_diff_delta* d) {
    return d->status == GIT_DELTA_COPIED ? GitStatusKind::Copied : GitStatusKind::Renamed;
}

// Holds the state of a single scan: `run` fills `map_` and moves out of it, so an instance is good
// for one call.
class Scan {
public:
    Scan(const std::atomic<bool>* cancel, std::size_t limit) : cancel_(cancel), limit_(limit) {}

    GitStatusScan run(const std::filesystem::path& directory) {
        if (is_cancelled(cancel_)) return failed(std::string(kCancelled));
        auto repo = open_repository_containing(directory);
        if (!repo) {
            if (repo.error().not_found) return GitStatusNoRepository{};
            return failed("could not discover Git repository: " + repo.error().message);
        }
        auto worktree = repository_worktree(repo->get());
        if (!worktree) return failed("Git repository has no worktree");
        std::error_code ec;
        // Resolving the root first means that `git_status_path_kind` meets only symlinks below it,
        // not ones on the way to it.
        auto canonical = std::filesystem::canonical(*worktree, ec);
        if (ec) return failed(fmt::format("could not resolve Git worktree {}: {}", worktree->string(), ec.message()));
        root_ = strip_verbatim_prefix(canonical);

        git_repository* r = repo->get();
        git_index* index_raw = nullptr;
        if (git_repository_index(&index_raw, r) < 0) return failed("could not configure Git status: " + libgit2_error_text());
        IndexPtr index(index_raw);
        // `intent_to_add` asks the same index object that both diffs read. The pointer is borrowed
        // from `index` and is valid only while `run` is active.
        index_ = index.get();
        GitTreePtr head_tree;
        if (auto error = head_tree_of(r, head_tree)) return failed("could not configure Git status: " + *error);

        git_diff_options options{};
        git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
        // With a limit of 10 the guard lets 22 deltas through. Even if all of them pair up as
        // renames they make 11 paths, so stopping at the 23rd cannot refuse a diff that the
        // pairing would have brought under the limit.
        DiffGuard guard{cancel_, 2 * (limit_ + 1), 0, false};
        options.notify_cb = guard_notify;
        options.progress_cb = guard_progress;
        options.payload = &guard;
        // Without this flag libgit2 reports a file that became a symlink as a deletion plus an
        // addition instead of one type change.
        options.flags = GIT_DIFF_INCLUDE_TYPECHANGE;

        ::git_diff* staged_raw = nullptr;
        if (git_diff_tree_to_index(&staged_raw, r, head_tree.get(), index.get(), &options) < 0)
            return diff_failed(guard, "could not start Git status scan: ");
        DiffPtr staged(staged_raw);
        // Pairs a deleted and an added file that are at least 50 percent alike. Only the staged
        // diff gets this step, so a file moved without staging shows as one deleted and one added
        // path.
        git_diff_find_options find{};
        git_diff_find_options_init(&find, GIT_DIFF_FIND_OPTIONS_VERSION);
        find.flags = GIT_DIFF_FIND_RENAMES;
        find.rename_threshold = 50;
        find.rename_limit = 1000;
        if (git_diff_find_similar(staged.get(), &find) < 0) return diff_failed(guard, "Git status scan failed: ");

        // Each diff is measured on its own. With a limit of 100, 100 staged renames (200 deltas)
        // plus edits to the same 100 files stay at 100 paths, but a running total of 300 would
        // pass the guard's 202.
        guard.deltas = 0;
        options.flags = GIT_DIFF_INCLUDE_TYPECHANGE | untracked_flags(r);
        ::git_diff* unstaged_raw = nullptr;
        if (git_diff_index_to_workdir(&unstaged_raw, r, index.get(), &options) < 0)
            return diff_failed(guard, "Git status scan failed: ");
        DiffPtr unstaged(unstaged_raw);

        // The staged diff goes first. It stores conflicts on the worktree side, so a later
        // unstaged delta for the same path replaces that kind.
        for (auto [diff, staged_side] : {std::pair{staged.get(), true}, std::pair{unstaged.get(), false}}) {
            std::size_t n = git_diff_num_deltas(diff);
            for (std::size_t i = 0; i < n; ++i) {
                // Checked before every delta, so the map never grows beyond one entry over the
                // limit.
                if (map_.size() > limit_) return failed(limit_text(limit_));
                const git_diff_delta* d = git_diff_get_delta(diff, i);
                if (is_cancelled(cancel_)) return failed(std::string(kCancelled));
                auto error = staged_side ? add_staged(d) : add_unstaged(d);
                if (error) return failed(std::move(*error));
            }
        }
        // Catches a path added by the very last delta, which the check inside the loop no longer
        // sees.
        if (map_.size() > limit_) return failed(limit_text(limit_));

        GitStatusScanned scanned;
        scanned.root = root_;
        scanned.entries.reserve(map_.size());
        for (auto& [path, sides] : map_) {
            if (is_cancelled(cancel_)) return failed(std::string(kCancelled));
            // The kind on disk is read now, after the diffs, so it reflects any change made in
            // between. The sources are moved out, while the path is a const map key and is copied.
            scanned.entries.push_back({path, sides.index_kind, sides.worktree_kind, std::move(sides.index_source),
                                       std::move(sides.worktree_source), git_status_path_kind(root_, path)});
        }
        return scanned;
    }

private:
    static GitStatusScan failed(std::string message) { return GitStatusFailed{std::move(message)}; }

    // The order matters: a diff stopped by our callbacks has no useful libgit2 text, so our own
    // two reasons are tried first.
    GitStatusScan diff_failed(const DiffGuard& guard, std::string_view prefix) {
        if (is_cancelled(cancel_)) return failed(std::string(kCancelled));
        if (guard.over_limit) return failed(limit_text(limit_));
        return failed(std::string(prefix) + libgit2_error_text());
    }

    // HEAD's tree, or none on an unborn branch (everything in the index is then added).
    static std::optional<std::string> head_tree_of(git_repository* r, GitTreePtr& tree) {
        int unborn = git_repository_head_unborn(r);
        // An empty optional means success here and in the `add_` methods; a string is the error.
        // `tree` stays null, which libgit2 diffs as an empty tree.
        if (unborn == 1) return std::nullopt;
        if (unborn < 0) return libgit2_error_text();
        git_oid id;
        git_commit* commit_raw = nullptr;
        if (git_reference_name_to_id(&id, r, "HEAD") < 0 || git_commit_lookup(&commit_raw, r, &id) < 0)
            return libgit2_error_text();
        CommitPtr commit(commit_raw);
        git_tree* tree_raw = nullptr;
        if (git_commit_tree(&tree_raw, commit.get()) < 0) return libgit2_error_text();
        tree.reset(tree_raw);
        return std::nullopt;
    }

    // Records one delta on the index side. Deltas that are skipped return like a success, while a
    // refused path returns a text that fails the whole scan.
    std::optional<std::string> add_staged(const git_diff_delta* d) {
        GitStatusKind kind;
        std::optional<std::filesystem::path> source;
        switch (d->status) {
            case GIT_DELTA_ADDED:
                // An intent-to-add entry holds no content yet: nothing is staged.
                if (intent_to_add(d->new_file.path)) return std::nullopt;
                kind = GitStatusKind::Added;
                break;
            case GIT_DELTA_DELETED: kind = GitStatusKind::Deleted; break;
            case GIT_DELTA_MODIFIED:
            case GIT_DELTA_TYPECHANGE: kind = GitStatusKind::Modified; break;
            case GIT_DELTA_RENAMED:
            case GIT_DELTA_COPIED: {
                auto s = validate_git_status_path(d->old_file.path);
                if (!s) return s.error();
                source = std::move(*s);
                kind = kind_of_rename(d);
                break;
            }
            // A conflict has no staged state to show, so the index side stays `Unchanged`.
            case GIT_DELTA_CONFLICTED: return set_worktree(d, GitStatusKind::Unmerged, std::nullopt);
            default: return std::nullopt;
        }
        // libgit2 fills in the same path on both sides of a deletion, so `new_file` serves for
        // every kind that gets here.
        auto path = validate_git_status_path(d->new_file.path);
        if (!path) return path.error();
        Sides& sides = map_[*path];
        sides.index_kind = kind;
        sides.index_source = std::move(source);
        return std::nullopt;
    }

    std::optional<std::string> add_unstaged(const git_diff_delta* d) {
        switch (d->status) {
            case GIT_DELTA_DELETED: return set_worktree(d, GitStatusKind::Deleted, std::nullopt);
            case GIT_DELTA_MODIFIED:
            case GIT_DELTA_TYPECHANGE:
                // An intent-to-add file differs from its empty index entry and so arrives as
                // modified. As `add_staged` skips it, the path ends up `Unchanged` in the index
                // and `Added` in the worktree.
                return set_worktree(d, intent_to_add(d->new_file.path) ? GitStatusKind::Added : GitStatusKind::Modified,
                                    std::nullopt);
            case GIT_DELTA_CONFLICTED: return set_worktree(d, GitStatusKind::Unmerged, std::nullopt);
            case GIT_DELTA_ADDED:  // an intent-to-add entry
            case GIT_DELTA_UNTRACKED: return set_worktree(d, GitStatusKind::Added, std::nullopt);
            case GIT_DELTA_RENAMED:
            case GIT_DELTA_COPIED: {
                auto s = validate_git_status_path(d->old_file.path);
                if (!s) return s.error();
                return set_worktree(d, kind_of_rename(d), std::move(*s));
            }
            default: return std::nullopt;  // unmodified, ignored, unreadable
        }
    }

    bool intent_to_add(const char* path) const {
        // Stage 0 is the normal entry. A conflicted path has only higher stages, so the look-up
        // gives null and the answer is false.
        const git_index_entry* e = git_index_get_bypath(index_, path, 0);
        return e != nullptr && (e->flags_extended & GIT_INDEX_ENTRY_INTENT_TO_ADD) != 0;
    }

    std::optional<std::string> set_worktree(const git_diff_delta* d, GitStatusKind kind,
                                            std::optional<std::filesystem::path> source) {
        auto path = validate_git_status_path(d->new_file.path);
        if (!path) return path.error();
        // Creates the entry or extends the one the staged diff made; the index fields are left
        // alone.
        Sides& sides = map_[*path];
        sides.worktree_kind = kind;
        sides.worktree_source = std::move(source);
        return std::nullopt;
    }

    const std::atomic<bool>* cancel_;
    std::size_t limit_;
    git_index* index_ = nullptr;
    std::filesystem::path root_;
    // So "a/b" sorts before "a.txt", although '.' comes before '/' in byte order.
    std::map<std::filesystem::path, Sides> map_;  // path order is component by component
};

}  // namespace

// The enum value is the index, so the order of `GitStatusKind` has to follow this string and its
// values have to stay within 0 to 6.
char git_status_letter(GitStatusKind kind) { return "AMDRCU "[static_cast<std::size_t>(kind)]; }

// Turns Git's '/'-separated bytes into a relative path that cannot climb out of the root. Empty
// parts and later "." parts are dropped, so "a/./b" and "a//b" both give a/b, while "./a" is
// refused.
std::expected<std::filesystem::path, std::string> validate_git_status_path(std::string_view bytes) {
    constexpr auto own_separator = static_cast<char>(std::filesystem::path::preferred_separator);
    auto unsafe = [&] { return std::unexpected("Git returned unsafe repository path " + std::string(bytes)); };
    if (bytes.empty() || bytes.front() == '/') return unsafe();
    std::filesystem::path out;
    std::size_t start = 0;
    bool first = true;
    // `<=` allows one more round after a trailing slash: "build/" yields "build" and then an empty
    // part, which is skipped.
    while (start <= bytes.size()) {
        std::size_t slash = bytes.find('/', start);
        std::size_t end = slash == std::string_view::npos ? bytes.size() : slash;
        std::string_view part = bytes.substr(start, end - start);
        if (part == ".." || (part == "." && first)) return unsafe();
        // Where the system has a separator of its own ('\\' on Windows) a part holding it would
        // be read as several ("..\\..\\x" climbs out), and ':' names a drive or a stream there.
        if (own_separator != '/' && (part.find(own_separator) != std::string_view::npos ||
                                     part.find(':') != std::string_view::npos))
            return unsafe();
        if (!part.empty() && part != ".") out /= platform::text_path(part);
        first = false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (out.empty()) return unsafe();
    return out;
}

// Walks down one component at a time without following links, because a single look-up of the full
// path would silently pass through a symlinked parent. With `link` a symlink, "link" is `Symlink`
// but "link/x" is `Unsafe`.
GitStatusPathKind git_status_path_kind(const std::filesystem::path& root, const std::filesystem::path& relative) {
    std::filesystem::path at = root;
    auto it = relative.begin();
    while (it != relative.end()) {
        const auto& part = *it;
        ++it;
        const bool last = it == relative.end();
        // A part with a root would make `/=` replace the path built so far instead of extending
        // it.
        if (part.empty() || part == "." || part == ".." || part.has_root_path()) return GitStatusPathKind::Unsafe;
        at /= part;
        std::error_code ec;
        auto status = std::filesystem::symlink_status(at, ec);
        if (ec) {
            // A missing parent also ends here, so a file in a deleted directory is `Missing`. Any
            // other error, such as denied access, is `Unsafe`.
            return ec == std::errc::no_such_file_or_directory ? GitStatusPathKind::Missing : GitStatusPathKind::Unsafe;
        }
        if (std::filesystem::is_symlink(status)) return last ? GitStatusPathKind::Symlink : GitStatusPathKind::Unsafe;
        if (!last && !std::filesystem::is_directory(status)) return GitStatusPathKind::Unsafe;
        // Whatever is neither a symlink nor a directory counts as `File`.
        if (last) return std::filesystem::is_directory(status) ? GitStatusPathKind::Directory : GitStatusPathKind::File;
    }
    // Reached only for an empty relative path, where the loop never runs.
    return GitStatusPathKind::Unsafe;
}

GitStatusScan scan_git_status(const std::filesystem::path& directory, const std::atomic<bool>* cancel,
                              std::size_t entry_limit) {
    return Scan(cancel, entry_limit).run(directory);
}

}  // namespace nembra::core
