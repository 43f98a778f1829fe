/*
 * Walks a directory tree and hands the entries that the ignore rules let through to a visitor, on
 * one or several threads. walk() builds a Walk, which loads the rules from outside the tree, and
 * then visits and lists the root on the calling thread before any helper starts. Each directory
 * listed yields tasks for its subdirectories, which the threads share through a WorkStack until it
 * is empty and no thread is busy. Ignore files found on the way down form a linked chain of
 * IgnoreLevel that the tasks carry along. One atomic flag, owned by Walk, stops all threads.
 */
#include "core/src/fs_entry/walker.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/src/fs_entry/git_excludes.hpp"
#include "core/src/fs_entry/ignore_file.hpp"
#include "platform/src/small_files.hpp"
#include "platform/src/thread.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/open_nofollow.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;
using platform::EntryType;
using platform::IoError;
using platform::IoErrorKind;

// Larger ignore files are reported and left out rather than read whole.
constexpr size_t kMaxIgnoreFileBytes = size_t{8} << 20;

// The ignore files of one directory, shared by everything below it.
struct IgnoreLevel {
    // Only levels that hold patterns are linked, so this may be several directories up; null ends
    // the chain.
    std::shared_ptr<const IgnoreLevel> parent;
    IgnoreFile dot_ignore;
    IgnoreFile git_ignore;
    // For "src" this is 4, so "src/a.c" is matched as "a.c". It stays 0 for the root and for its
    // parents, which use `prepend` instead.
    size_t strip = 0;     // bytes of a root-relative path that name this directory, with its '/'
    // With the root at /repo/sub, the level for /repo holds "sub/" here, so "a.c" is matched as
    // "sub/a.c".
    std::string prepend;  // for a parent of the root: the root's path below it, with a '/'
};

struct SharedRules {
    IgnoreFile info_exclude;
    IgnoreFile excludes_file;
    std::string exclude_prepend;  // the root's path below the repository root, with a '/'
};

// `rel` as seen from a directory: the part below it, or the root's path below it in front.
std::string_view relative_to(std::string_view rel, size_t strip, const std::string& prepend, std::string& scratch) {
    // The result points into `rel` or into `scratch`, so it holds only until the next call with
    // the same scratch. `strip` fits within `rel` because a level is asked only about entries
    // below its directory.
    if (prepend.empty()) return rel.substr(strip);
    scratch.assign(prepend);
    scratch.append(rel);
    return scratch;
}

// Precedence as ripgrep has it: .ignore files before .gitignore files, a deeper directory
// before its parents, then info/exclude and the user's excludes file.
bool is_ignored(const IgnoreLevel* innermost, const SharedRules& shared, std::string_view rel, bool is_dir,
                std::string& scratch) {
    // The first file with a matching pattern decides, even when it re-includes: a whitelist match
    // returns false at once and no weaker rule is asked.
    for (const IgnoreLevel* l = innermost; l; l = l->parent.get()) {
        if (l->dot_ignore.empty()) continue;
        const IgnoreMatch m = l->dot_ignore.matched(relative_to(rel, l->strip, l->prepend, scratch), is_dir);
        if (m != IgnoreMatch::None) return m == IgnoreMatch::Ignore;
    }
    // A separate pass, so that a .ignore in a distant parent outranks a .gitignore right beside
    // the entry.
    for (const IgnoreLevel* l = innermost; l; l = l->parent.get()) {
        if (l->git_ignore.empty()) continue;
        const IgnoreMatch m = l->git_ignore.matched(relative_to(rel, l->strip, l->prepend, scratch), is_dir);
        if (m != IgnoreMatch::None) return m == IgnoreMatch::Ignore;
    }
    for (const IgnoreFile* f : {&shared.info_exclude, &shared.excludes_file}) {
        if (f->empty()) continue;
        const IgnoreMatch m = f->matched(relative_to(rel, 0, shared.exclude_prepend, scratch), is_dir);
        if (m != IgnoreMatch::None) return m == IgnoreMatch::Ignore;
    }
    return false;
}

// A missing ignore file (or one that is a link or not a file) is simply absent; any other
// failure is an error to report.
std::optional<IoError> read_ignore_file(platform::NativeHandle dir_fd, const char* name, IgnoreFile& out) {
    auto text = platform::read_small_file_at(dir_fd, name, kMaxIgnoreFileBytes);
    if (text) {
        out = IgnoreFile::parse(*text);
        return std::nullopt;
    }
    const IoError& e = text.error();
    if (e.kind == IoErrorKind::NotFound || e.kind == IoErrorKind::IsADirectory || e.kind == IoErrorKind::InvalidInput ||
        platform::is_link_refusal(e))
        return std::nullopt;
    return e;
}

// For rules from outside the tree: any failure, not only a missing file, means no rules from that
// path, and nothing is reported.
std::optional<IgnoreFile> read_ignore_path(const fs::path& path) {
    auto text = platform::read_small_file(path, kMaxIgnoreFileBytes);
    if (!text) return std::nullopt;
    return IgnoreFile::parse(*text);
}

// a + "/" + b, built in place (the operator chain trips a false -Wrestrict in g++ 12).
std::string join_path(std::string_view a, std::string_view b) {
    // Callers pass an empty `b` to get a prefix: "src" gives "src/", while "/" stays "/". An empty
    // `a` gives just `b`.
    std::string out;
    out.reserve(a.size() + 1 + b.size());
    out.append(a);
    if (!a.empty() && a.back() != '/') out.push_back('/');
    out.append(b);
    return out;
}

// A directory still to be listed. Shared ownership keeps the parent's descriptor open after the
// parent's own listing is done, so `name` can still be opened relative to it; the last
// subdirectory opened lets it go.
struct DirTask {
    std::shared_ptr<platform::UniqueHandle> parent_fd;  // null for the root
    std::string name;
    std::string rel;  // below the root, "" for the root
    size_t depth = 0;
    std::shared_ptr<const IgnoreLevel> levels;
};

// LIFO, so the walk goes depth first and few directory descriptors are open at once.
class WorkStack {
public:
    explicit WorkStack(std::atomic<bool>& quit) : quit_(quit) {}
    void push(std::vector<DirTask>& tasks) {
        if (tasks.empty()) return;
        {
            std::lock_guard lock(mutex_);
            // Pushed in reverse so that the first subdirectory listed is popped first: for a, b, c
            // the top of the stack is a.
            for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) stack_.push_back(std::move(*it));
        }
        tasks.clear();
        cv_.notify_all();
    }
    std::optional<DirTask> pop() {
        std::unique_lock lock(mutex_);
        // An empty stack alone does not end the walk, since a busy thread may still push
        // subdirectories. It takes an empty stack with nobody busy, or the quit flag.
        cv_.wait(lock, [&] { return !stack_.empty() || busy_ == 0 || quit_.load(); });
        if (quit_.load() || stack_.empty()) {
            // The quit flag is set without the mutex and without a wake-up, so a thread that sees
            // the end here passes it on to those still waiting.
            cv_.notify_all();
            return std::nullopt;
        }
        DirTask t = std::move(stack_.back());
        stack_.pop_back();
        ++busy_;
        return t;
    }
    void finished_one() {
        std::lock_guard lock(mutex_);
        if (--busy_ == 0 && stack_.empty()) cv_.notify_all();
    }
    void wake_all() { cv_.notify_all(); }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<DirTask> stack_;
    size_t busy_ = 0;
    std::atomic<bool>& quit_;
};

// What the threads of one walk share. After construction only `quit_` changes, so process() can
// run on several threads at once, provided each brings its own visitor and `subdirs`.
class Walk {
public:
    Walk(const fs::path& root, const WalkOptions& options) : options_(options) {
        root_text_ = platform::path_text(root);
        prefix_ = join_path(root_text_.empty() ? std::string_view(".") : std::string_view(root_text_), "");
        if (options_.git_ignore || options_.dot_ignore) load_outer_rules(root);
    }

    // Opens the root and yields it; false when nothing more is to be walked.
    bool start(WalkVisitor& visitor, DirTask& root_task, std::shared_ptr<platform::UniqueHandle>& root_fd) {
        WalkEntry entry;
        entry.path = root_text_;
        auto fd = platform::open_directory(root_text_.empty() ? fs::path(".") : platform::text_path(root_text_));
        if (!fd) {
            entry.error = fd.error();
            visitor.visit(entry);
            return false;
        }
        entry.type = EntryType::Directory;
        const WalkControl c = visitor.visit(entry);
        // Skip and Quit both end the walk here, as everything else lies below the root. A depth
        // limit of 0 yields the root alone.
        if (c != WalkControl::Continue || (options_.max_depth && *options_.max_depth == 0)) return false;
        root_fd = std::make_shared<platform::UniqueHandle>(std::move(*fd));
        root_task.levels = outer_levels_;
        return true;
    }

    // Lists one directory, yields its entries and queues its subdirectories.
    void process(DirTask& task, std::shared_ptr<platform::UniqueHandle> fd, WalkVisitor& visitor,
                 std::vector<DirTask>& subdirs) {
        const std::string dir_path = task.rel.empty() ? root_text_ : prefix_ + task.rel;
        // Only the root arrives with a descriptor. Any other directory is opened by name from its
        // parent's, which is released before the result is checked, so a failure does not hold on
        // to it.
        if (!fd) {
            auto opened = platform::open_directory_at(task.parent_fd->get(), task.name.c_str());
            task.parent_fd.reset();
            if (!opened) return report(visitor, dir_path, task.depth, opened.error());
            fd = std::make_shared<platform::UniqueHandle>(std::move(*opened));
        }
        std::shared_ptr<const IgnoreLevel> levels = std::move(task.levels);
        if (options_.git_ignore || options_.dot_ignore) {
            auto level = std::make_shared<IgnoreLevel>();
            std::optional<IoError> e1, e2;
            if (options_.dot_ignore) e1 = read_ignore_file(fd->get(), ".ignore", level->dot_ignore);
            if (options_.git_ignore) e2 = read_ignore_file(fd->get(), ".gitignore", level->git_ignore);
            if (e1) report(visitor, join(dir_path, ".ignore"), task.depth + 1, *e1);
            if (e2) report(visitor, join(dir_path, ".gitignore"), task.depth + 1, *e2);
            if (!level->dot_ignore.empty() || !level->git_ignore.empty()) {
                level->parent = std::move(levels);
                level->strip = task.rel.empty() ? 0 : task.rel.size() + 1;
                levels = std::move(level);
            }
        }
        auto listing = platform::list_open_directory(fd->get());
        if (!listing) return report(visitor, dir_path, task.depth, listing.error());
        const size_t depth = task.depth + 1;
        // With a limit of 2, entries at depth 2 are still visited, but the directories among them
        // are not opened.
        const bool descend = !options_.max_depth || depth < *options_.max_depth;
        std::string scratch;
        for (platform::DirectoryEntry& d : listing->entries) {
            if (quit_.load(std::memory_order_relaxed)) return;
            if (depth == 1 && options_.skip_root_git && d.name == ".git") continue;
            std::string rel = task.rel.empty() ? d.name : join_path(task.rel, d.name);
            if (!d.type) {
                // Without a type the directory-only patterns cannot be tested, so the error is
                // reported without asking the ignore rules.
                report(visitor, prefix_ + rel, depth, d.type.error());
                continue;
            }
            const bool is_dir = *d.type == EntryType::Directory;
            if (levels || has_shared_) {
                // An ignored directory is neither visited nor queued, so a '!' pattern cannot
                // bring back anything below it.
                if (is_ignored(levels.get(), shared_, rel, is_dir, scratch)) continue;
            }
            WalkEntry entry;
            entry.path = prefix_ + rel;
            entry.depth = depth;
            entry.type = *d.type;
            const WalkControl c = visitor.visit(entry);
            if (c == WalkControl::Quit) {
                quit_ = true;
                return;
            }
            if (is_dir && descend && c == WalkControl::Continue)
                subdirs.push_back(DirTask{fd, std::move(d.name), std::move(rel), depth, levels});
        }
        // The entries read before a listing broke off have been visited above; the error follows
        // as one more entry for the directory itself.
        if (listing->error) report(visitor, dir_path, task.depth, *listing->error);
    }

    std::atomic<bool>& quit() { return quit_; }

private:
    static std::string join(const std::string& dir, const char* name) { return join_path(dir, name); }

    void report(WalkVisitor& visitor, std::string path, size_t depth, const IoError& error) {
        WalkEntry entry;
        entry.path = std::move(path);
        entry.depth = depth;
        entry.error = error;
        if (visitor.visit(entry) == WalkControl::Quit) quit_ = true;
    }

    // The rules that come from outside the tree: parent directories' ignore files (up to the
    // repository root, or the file-system root outside a repository) and git's exclude files.
    void load_outer_rules(const fs::path& root) {
        std::error_code ec;
        const fs::path abs = fs::absolute(root, ec).lexically_normal();
        if (ec) return;
        // Looked up even with git rules off, because the repository root also limits the climb
        // through the parents below.
        const GitExcludes git = find_git_excludes(abs);
        if (options_.git_ignore) {
            if (git.info_exclude)
                if (auto f = read_ignore_path(*git.info_exclude)) shared_.info_exclude = std::move(*f);
            if (git.excludes_file)
                if (auto f = read_ignore_path(*git.excludes_file)) shared_.excludes_file = std::move(*f);
            if (git.worktree_root) {
                const fs::path below = abs.lexically_relative(*git.worktree_root);
                if (!below.empty() && below != "." && *below.begin() != "..") shared_.exclude_prepend = join_path(platform::path_text(below), "");
            }
            has_shared_ = !shared_.info_exclude.empty() || !shared_.excludes_file.empty();
        }
        if (!options_.parent_ignores) return;
        std::vector<fs::path> parents;  // nearest first
        const fs::path stop = git.worktree_root.value_or(fs::path());
        if (abs != stop) {
            for (fs::path p = abs.parent_path();; p = p.parent_path()) {
                parents.push_back(p);
                if (p == stop || p == p.parent_path()) break;
            }
        }
        std::shared_ptr<const IgnoreLevel> chain;
        // Farthest parent first, so that each new level can point to the one above it and the
        // chain starts at the nearest. For a root /repo/a/b the prefixes are "a/b/" for /repo and
        // "b/" for /repo/a.
        for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
            auto level = std::make_shared<IgnoreLevel>();
            if (options_.dot_ignore)
                if (auto f = read_ignore_path(*it / ".ignore")) level->dot_ignore = std::move(*f);
            if (options_.git_ignore)
                if (auto f = read_ignore_path(*it / ".gitignore")) level->git_ignore = std::move(*f);
            if (level->dot_ignore.empty() && level->git_ignore.empty()) continue;
            level->prepend = join_path(platform::path_text(abs.lexically_relative(*it)), "");
            level->parent = std::move(chain);
            chain = std::move(level);
        }
        outer_levels_ = std::move(chain);
    }

    WalkOptions options_;
    std::string root_text_;
    std::string prefix_;
    SharedRules shared_;
    bool has_shared_ = false;
    std::shared_ptr<const IgnoreLevel> outer_levels_;
    std::atomic<bool> quit_{false};
};

class FunctionVisitor : public WalkVisitor {
public:
    explicit FunctionVisitor(const std::function<WalkControl(WalkEntry&)>& f) : f_(f) {}
    WalkControl visit(WalkEntry& entry) override { return f_(entry); }

private:
    const std::function<WalkControl(WalkEntry&)>& f_;
};

// `make_visitor` is called once for the root and once in each working thread. Helpers may call it
// at the same time, so it has to allow that.
void walk(const fs::path& root, const WalkOptions& options, size_t thread_count,
          const std::function<std::unique_ptr<WalkVisitor>()>& make_visitor) {
    Walk w(root, options);
    WorkStack stack(w.quit());
    {
        std::unique_ptr<WalkVisitor> visitor = make_visitor();
        DirTask root_task;
        std::shared_ptr<platform::UniqueHandle> root_fd;
        if (!w.start(*visitor, root_task, root_fd)) return;
        std::vector<DirTask> subdirs;
        w.process(root_task, std::move(root_fd), *visitor, subdirs);
        stack.push(subdirs);
    }
    auto work = [&] {
        std::unique_ptr<WalkVisitor> visitor = make_visitor();
        std::vector<DirTask> subdirs;
        while (auto task = stack.pop()) {
            w.process(*task, nullptr, *visitor, subdirs);
            task.reset();  // lets go of the parent's descriptor before taking more work
            stack.push(subdirs);
            // Has to come after the push. Were the count lowered first, other threads could find
            // an empty stack with nobody busy and leave while subdirectories were still to come.
            stack.finished_one();
        }
        visitor.reset();
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < thread_count; ++i) {
        auto t = platform::spawn_thread(work);
        if (!t) break;  // fewer threads walk; the calling thread always does
        helpers.push_back(std::move(*t));
    }
    work();
    stack.wake_all();
    for (std::thread& t : helpers) t.join();
}

}  // namespace

// The view points into `path` and holds only while that is unchanged. "a/b//" gives "b"; "/" alone
// gives an empty name.
std::string_view WalkEntry::name() const {
    std::string_view p = path;
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    const size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

DirectoryWalker::DirectoryWalker(fs::path root, WalkOptions options) : root_(std::move(root)), options_(options) {}

DirectoryWalker& DirectoryWalker::max_depth(size_t depth) {
    options_.max_depth = depth;
    return *this;
}

DirectoryWalker& DirectoryWalker::threads(size_t count) {
    options_.threads = count;
    return *this;
}

void DirectoryWalker::run_sequential(const std::function<WalkControl(WalkEntry&)>& visit) const {
    walk(root_, options_, 1, [&] { return std::make_unique<FunctionVisitor>(visit); });
}

void DirectoryWalker::run_parallel(const std::function<std::unique_ptr<WalkVisitor>()>& make_visitor) const {
    size_t n = options_.threads;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 here; 32
    // cores give 12 threads.
    if (n == 0) n = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 12);
    walk(root_, options_, n, make_visitor);
}

DirectoryWalker fs_entry_walker(const fs::path& root, bool show_ignored) {
    WalkOptions options;
    options.git_ignore = !show_ignored;
    return DirectoryWalker(root, options);
}

}  // namespace nembra::core
