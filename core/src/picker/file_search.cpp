/*
 * Fills the file picker from a directory walk, the recent files or the open buffers, depending on
 * the scope. For a walk, a visitor on each walking thread gathers paths and sends them in batches
 * through the job's sender; the owner drains them into rows labelled relative to the search root.
 * Changes of scope or of the ignore setting go through one restart, which cancels the old job and
 * raises the generation before filling the list again. The visitors of a walk share a skip count,
 * a stop flag and a first-batch flag.
 */
#include "core/src/picker/file_search.hpp"

#include <atomic>

#include "core/src/buffer_list.hpp"
#include "core/src/fs_entry/walker.hpp"
#include "core/src/path_display.hpp"
#include "platform/src/directory_list.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {
namespace {

namespace fs = std::filesystem;

// Must equal the number of `FilePickerScope` values, because the tab order wraps by it; too small
// a count would leave the last scope out of reach.
constexpr uint8_t kScopeCount = 5;
// The walk's first batch is sent at this size, so that the list is drawn before every walking
// thread has filled a whole batch: about a screenful.
constexpr size_t kFirstBatch = 64;

std::string_view entry_label(const FileEntry& e) { return e.label; }

// Each walking thread fills its own batch and hands over what is left when it ends.
class BatchingVisitor : public WalkVisitor {
public:
    // The references point at the job's sender and at locals of `file_search_worker`, so a visitor
    // must not outlive that call.
    BatchingVisitor(PickerJobSender<std::string>& sender, std::atomic<uint64_t>& skipped, std::atomic<bool>& stop,
                    std::atomic<bool>& first_sent)
        : sender_(sender), skipped_(skipped), stop_(stop), first_sent_(first_sent) {
        batch_.reserve(kFileSearchBatch);
    }
    ~BatchingVisitor() override {
        // A partly filled batch goes out here, so the visitors have to be destroyed before Done is
        // sent, or these paths would come after it.
        if (!sender_.cancelled() && !batch_.empty()) (void)sender_.send_batch(std::move(batch_));
    }
    WalkControl visit(WalkEntry& entry) override {
        // Checked at each entry, so a cancelled walk, or one whose send failed on another thread,
        // ends at the next visit.
        if (sender_.cancelled() || stop_.load(std::memory_order_relaxed)) return WalkControl::Quit;
        if (entry.error) {
            // An entry that cannot be read is counted and the walk goes on; the sum is reported
            // with Done.
            skipped_.fetch_add(1, std::memory_order_relaxed);
            return WalkControl::Continue;
        }
        if (entry.type == platform::EntryType::Directory || entry.type == platform::EntryType::Symlink)
            return WalkControl::Continue;
        batch_.push_back(std::move(entry.path));
        // The exchange returns the old value, so one thread alone wins the early send. If two
        // threads reach 64 paths together, one sends and the other goes on to 256. The plain load
        // before it spares later batches the exchange.
        const bool first = batch_.size() == kFirstBatch && !first_sent_.load(std::memory_order_relaxed) &&
                           !first_sent_.exchange(true);
        if (first || batch_.size() == kFileSearchBatch) {
            std::vector<std::string> full = std::move(batch_);
            // A moved-from vector has no promised contents, so it is set to empty before being
            // filled again.
            batch_ = {};
            batch_.reserve(kFileSearchBatch);
            if (!sender_.send_batch(std::move(full))) {
                // Makes the other threads quit too, since their batches would have no taker
                // either.
                stop_ = true;
                return WalkControl::Quit;
            }
        }
        return WalkControl::Continue;
    }

private:
    PickerJobSender<std::string>& sender_;
    std::atomic<uint64_t>& skipped_;
    std::atomic<bool>& stop_;
    std::atomic<bool>& first_sent_;  // some thread has sent the walk's first batch
    std::vector<std::string> batch_;
};

std::optional<fs::path> current_directory(const FilePickerContext& context) {
    if (!context.current_file) return std::nullopt;
    fs::path parent = context.current_file->parent_path();
    // A bare name such as "a.txt" has an empty parent; "." makes it resolve to the launch
    // directory.
    if (parent.empty()) parent = ".";
    return resolve_search_root_display(parent, context.launch_directory);
}

}  // namespace

FilePickerScope next_file_picker_scope(FilePickerScope scope) {
    // From the last scope, 4 + 1 = 5 wraps to 0, the first.
    return static_cast<FilePickerScope>((static_cast<uint8_t>(scope) + 1) % kScopeCount);
}

FilePickerScope previous_file_picker_scope(FilePickerScope scope) {
    // Adding the count before taking one away keeps the value from going negative: 0 + 5 - 1 = 4,
    // the last scope.
    return static_cast<FilePickerScope>((static_cast<uint8_t>(scope) + kScopeCount - 1) % kScopeCount);
}

bool is_directory_scope(FilePickerScope scope) {
    return scope == FilePickerScope::LaunchDirectory || scope == FilePickerScope::RepositoryRoot ||
           scope == FilePickerScope::CurrentFileDirectory;
}

// Trailing separators of the root are dropped first, so "/w/" and "/w" give the same label:
// "/w/src/a" becomes "src/a". The prefix must be followed by a separator, so "/work/a" is not
// taken to lie under "/w".
std::string_view file_entry_label(std::string_view p, std::string_view r) {
    const auto separator = [](char c) { return platform::path_separators.find(c) != std::string_view::npos; };
    while (r.size() > 1 && separator(r.back())) r.remove_suffix(1);
    // A root of "/" is itself the separator, so just one character is cut: "/etc/hosts" becomes
    // "etc/hosts".
    const bool root_only = r.size() == 1 && separator(r[0]);
    if (!r.empty() && p.size() > r.size() && p.starts_with(r) && (separator(p[r.size()]) || root_only))
        return p.substr(root_only ? 1 : r.size() + 1);
    return p;
}

FileEntry make_file_entry(const fs::path& path, const fs::path& root) {
    FileEntry e;
    e.path = path;
    e.label = file_entry_label(platform::path_text(path), platform::path_text(root));
    // The walker joins names with '/'; the path opened, shown and compared takes the system's
    // separator (a no-op on POSIX, where '\\' is part of a name).
    e.path.make_preferred();
    return e;
}

fs::path resolve_search_root_display(const fs::path& path, const fs::path& base) {
    return normalized_buffer_path(path.is_absolute() ? path : base / path);
}

fs::path file_picker_search_root(FilePickerScope scope, const FilePickerContext& context,
                                 const RepositoryRootLookup& repository_root) {
    // Worked out for every scope, as all but the launch directory may use it.
    const std::optional<fs::path> current = current_directory(context);
    switch (scope) {
        case FilePickerScope::LaunchDirectory: return context.launch_directory;
        case FilePickerScope::RepositoryRoot:
            if (current)
                if (auto root = repository_root(*current))
                    return resolve_search_root_display(*root, context.launch_directory);
            return context.launch_directory;
        case FilePickerScope::CurrentFileDirectory:
        case FilePickerScope::RecentFiles:
        case FilePickerScope::OpenBuffers: break;
    }
    // Recent files and open buffers are not walked, but they get a root too: the recent files'
    // labels are made relative to it.
    return current.value_or(context.launch_directory);
}

void file_search_worker(const fs::path& root, bool show_ignored, PickerJobSender<std::string>& sender) {
    // Opened just to learn whether it can be, so that a bad root ends in a message with the reason
    // and no walk begins.
    if (auto opened = platform::open_directory(root); !opened) {
        sender.send_failed("cannot search " + platform::path_text(root) + ": " + opened.error().text());
        return;
    }
    std::atomic<uint64_t> skipped{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> first_sent{false};
    fs_entry_walker(root, show_ignored).run_parallel([&] {
        return std::make_unique<BatchingVisitor>(sender, skipped, stop, first_sent);
    });
    // Sent after the parallel walk returns, when the skip count is final; a cancelled job sends no
    // Done.
    if (!sender.cancelled()) sender.send_done(skipped.load());
}

PickerWorkerHandle<std::string> spawn_file_search_worker(fs::path root, bool show_ignored, uint64_t generation) {
    return spawn_picker_job<std::string>(generation, [root = std::move(root), show_ignored](PickerJobSender<std::string>& s) {
        file_search_worker(root, show_ignored, s);
    });
}

FileSearch open_file_picker(bool show_ignored, FilePickerScope scope, FilePickerContext context,
                            std::vector<std::string> recent_files, std::vector<FileEntry> open_buffers,
                            fs::path root) {
    // The values follow the order of the struct's members. The root stays empty and the generation
    // 0 until the restart below sets the one and raises the other to 1.
    FileSearch s{new_picker<FileEntry>({}, entry_label), std::nullopt, {}, std::move(context), std::move(recent_files),
                 std::move(open_buffers), SearchIdle{}, 0, show_ignored, scope};
    restart_file_search(s, std::move(root));
    return s;
}

void restart_file_search(FileSearch& s, fs::path root) {
    cancel_job(s.worker);
    // The new number goes to the new worker and to each later drain, so both sides agree on which
    // walk is current.
    ++s.generation;
    s.root = std::move(root);
    // Rows of the former source go at once; in a directory scope the list then stays empty until a
    // drain brings paths.
    picker_set_items(s.picker, {});
    switch (s.scope) {
        case FilePickerScope::RecentFiles: {
            std::vector<FileEntry> entries;
            for (const std::string& r : s.recent_files) entries.push_back(make_file_entry(platform::text_path(r), s.root));
            picker_set_items(s.picker, std::move(entries));
            s.status = SearchIdle{};
            return;
        }
        case FilePickerScope::OpenBuffers:
            // Passed without a move, so the search keeps its own list for the next time this scope
            // is chosen.
            picker_set_items(s.picker, s.open_buffers);
            s.status = SearchIdle{};
            return;
        default:
            s.status = SearchSearching{};
            s.worker = spawn_file_search_worker(s.root, s.show_ignored, s.generation);
    }
}

void drain_file_search_results(FileSearch& s) {
    std::vector<std::string> paths = drain_picker_job(s.worker, s.generation, s.status, kFileSearchStopped);
    // A turn that brought no paths leaves the picker untouched.
    if (paths.empty()) return;
    std::vector<FileEntry> entries;
    entries.reserve(paths.size());
    for (const std::string& p : paths) entries.push_back(make_file_entry(platform::text_path(p), s.root));
    picker_append_items(s.picker, std::move(entries));
}

void switch_file_picker_scope(FileSearch& s, FilePickerScope scope, const RepositoryRootLookup& repository_root) {
    // Set before the restart, which reads the scope to choose the source.
    s.scope = scope;
    restart_file_search(s, file_picker_search_root(scope, s.context, repository_root));
}

void toggle_file_search_ignored(FileSearch& s) {
    // The other scopes have no walk for the setting to change, so it keeps its value there.
    if (!is_directory_scope(s.scope)) return;
    s.show_ignored = !s.show_ignored;
    // The root is copied into the parameter, so the restart can move it back into the same member.
    restart_file_search(s, s.root);
}

void close_file_search(FileSearch& s) { cancel_job(s.worker); }

}  // namespace nembra::core
