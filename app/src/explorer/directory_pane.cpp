/*
 * Holds the state of one directory pane and fills it from detached threads. A listing is requested
 * with start_pane_listing, and its worker sends first the sorted entries, then the file sizes;
 * directory sizes come from a separate job on request. The apply functions poll the channels
 * without blocking and are the place where results enter the pane. Each applied or cleared listing
 * raises the pane's generation, and a result carrying an older one is thrown away. A shared flag
 * asks a worker to stop, since detached threads cannot be joined. Failed listings fall back in
 * steps: the saved fallback, the root fallback, or the parents of a directory lost to a file
 * operation.
 */
#include "app/src/explorer/directory_pane.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>

#include "core/src/background_waker.hpp"
#include "core/src/buffer_list.hpp"
#include "core/src/fs_ops/directory_size.hpp"
#include "core/src/unicode.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

// One flag is shared by the pane and its worker, so it lives until both have let go of it.
core::FsOpCancelFlag new_cancel_flag() { return std::make_shared<std::atomic<bool>>(false); }

template <typename Job>
void drop_job(std::optional<Job>& job) {
    // Moving from an optional leaves it engaged with a moved-from job, whose flag is then null;
    // hence the second check.
    if (!job) return;
    if (job->cancel) job->cancel->store(true);
    job.reset();
}

// Runs body on its own thread and returns the receiving end at once. A body that returns nothing,
// as on cancellation, sends nothing. The generation is stored with the job so the apply function
// can tell whether the listing has changed since.
template <typename Result, typename Body>
PaneJob<Result> spawn_pane_job(std::uint64_t generation, Body body) {
    auto [tx, rx] = platform::make_channel<Result>();
    core::FsOpCancelFlag cancel = new_cancel_flag();
    auto sender = std::make_shared<platform::Sender<Result>>(std::move(tx));
    // A thread that cannot start drops its sender: the poll sees the job end without a result.
    // A result wakes the loop, so it is drawn at once rather than at the end of its poll.
    (void)platform::spawn_detached_thread([sender, cancel, body = std::move(body)]() mutable {
        if (std::optional<Result> result = body(cancel); result && sender->send(std::move(*result)))
            core::signal_background_waker();
    });
    return PaneJob<Result>{std::move(rx), std::move(cancel), generation, 0};
}

// A large listing is freed on a thread of its own: hundreds of thousands of names and paths
// take longer to free than a frame may.
void drop_in_background(std::vector<DirectoryEntry>&& entries) {
    // Nothing has been moved yet at this point: the parameter is a reference, so a smaller vector
    // stays with the caller, who frees it by assigning or clearing.
    if (entries.size() < 4096) return;
    auto held = std::make_shared<std::vector<DirectoryEntry>>(std::move(entries));
    (void)platform::spawn_detached_thread([held]() mutable { held.reset(); });
}

// Drops everything derived from the entries. Must run whenever they are replaced, because
// file_sizes is matched to them by index.
void reset_directory_results(DirectoryPane& pane) {
    ++pane.generation;
    drop_job(pane.metadata_job);
    drop_job(pane.size_job);
    pane.file_sizes.clear();
    pane.sizes.clear();
    pane.incomplete_sizes.clear();
    pane.files_total.reset();
    pane.metadata_failures = 0;
}

// Returns one size per path, in the same order, with kNoFileSize where none is known. When
// cancelled is set the result is partial and must be discarded.
PaneMetadataResult read_file_sizes(const std::vector<fs::path>& files, const core::FsOpCancelFlag& cancel,
                                   bool& cancelled) {
    PaneMetadataResult result;
    result.sizes.reserve(files.size());
    for (const fs::path& path : files) {
        if (cancel->load()) {
            cancelled = true;
            return result;
        }
        std::uint64_t size = kNoFileSize;
        std::error_code ec;
        // Links are not followed, so a symbolic link gets no size even if it points to a regular
        // file.
        const fs::file_status status = fs::symlink_status(path, ec);
        if (!ec && status.type() == fs::file_type::regular) {
            const std::uintmax_t bytes = fs::file_size(path, ec);
            if (!ec) {
                size = bytes;
                // Saturates instead of wrapping: with a total of UINT64_MAX - 10, a file of 11
                // bytes pins it at UINT64_MAX.
                result.total = bytes > UINT64_MAX - result.total ? UINT64_MAX : result.total + bytes;
            }
        }
        if (ec && result.failures != UINT64_MAX) ++result.failures;
        result.sizes.push_back(size);
    }
    return result;
}

// Lists `directory` (everything shown, ignore files do not apply), sends the sorted listing and
// then the metadata of its entries. A cancelled metadata read sends nothing. Each result wakes
// the loop, so that (after a file operation, say) it is drawn at once, not at the end of a poll.
void pane_listing_worker(const fs::path& directory, platform::Sender<core::DirectoryListingMessage>& listing_tx,
                         platform::Sender<PaneMetadataResult>& metadata_tx, const core::FsOpCancelFlag& cancel) {
    fs::path shown = core::normalized_buffer_path(directory);
    auto entries = core::list_directory_entries(shown, true);
    if (!entries) {
        if (listing_tx.send(std::unexpected(entries.error()))) core::signal_background_waker();
        return;
    }
    std::vector<fs::path> paths;
    paths.reserve(entries->size());
    // Directories keep their slot as an empty path, so that index i of the sizes still means entry
    // i. The paths are copied now because the entries are moved into the message below.
    for (const DirectoryEntry& e : *entries) paths.push_back(e.is_dir ? fs::path() : e.path);
    // If the listing cannot be delivered, its sizes are of no use either and the read is skipped.
    if (!listing_tx.send(core::DirectoryListing{std::move(shown), std::move(*entries)})) return;
    core::signal_background_waker();
    bool cancelled = false;
    PaneMetadataResult metadata = read_file_sizes(paths, cancel, cancelled);
    if (!cancelled && metadata_tx.send(std::move(metadata))) core::signal_background_waker();
    // The paths go with the thread, not with the UI thread's turn.
}

void clear_listing(DirectoryPane& pane) {
    drop_in_background(std::move(pane.entries));
    // Needed even after the line above, which leaves small vectors untouched.
    pane.entries.clear();
    pane.cursor = 0;
    pane.scroll = 0;
    pane.search.reset();
    reset_directory_results(pane);
}

// Keyed by pane.directory, so it must run before that changes. An empty pane leaves the remembered
// entry alone.
void remember_pane_cursor(DirectoryPane& pane) {
    if (const DirectoryEntry* entry = pane_cursor_entry(pane)) pane.last_cursor[pane.directory] = entry->path;
}

// Paths of one listing are all made the same way, so their bytes compare (much faster than
// comparing them component by component over a large directory).
std::optional<std::size_t> index_of_path(const std::vector<DirectoryEntry>& entries, const fs::path& path) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].path.native() == path.native()) return i;
    return std::nullopt;
}

// Installs a new listing and places the cursor: on the selected path if given, otherwise on the
// entry it was on before. The recovery state is cleared first, since the directory could be read.
void apply_listing_success(DirectoryPane& pane, core::DirectoryListing listing, PaneJob<PaneMetadataResult> metadata,
                           std::optional<fs::path> select, std::size_t preferred) {
    pane.notice.reset();
    pane.root_fallback.reset();
    pane.recovery_directory.reset();
    pane.mutation_reload = false;
    std::optional<fs::path> old_cursor_path;
    // Read from the old entries, so this has to come before they are replaced.
    if (const DirectoryEntry* entry = pane_cursor_entry(pane)) old_cursor_path = entry->path;
    const std::size_t old_scroll = pane.scroll;
    pane.directory = std::move(listing.display_path);
    drop_in_background(std::move(pane.entries));
    pane.entries = std::move(listing.entries);
    bool found = false;
    if (pane.entries.empty()) {
        pane.cursor = 0;
    } else if (select) {
        auto at = index_of_path(pane.entries, *select);
        found = at.has_value();
        // A selected entry that has vanished leaves the cursor near its old index: with preferred
        // 7 and 7 entries left, it goes to 6.
        pane.cursor = at.value_or(std::min(preferred, pane.entries.size() - 1));
    } else {
        auto at = old_cursor_path ? index_of_path(pane.entries, *old_cursor_path) : std::nullopt;
        found = at.has_value();
        pane.cursor = at.value_or(0);
    }
    // Keeps the old scroll unless that would put the cursor above the first row: cursor 40 with
    // scroll 30 keeps 30, cursor 5 gives 5. If the wanted entry was not found, the view starts at
    // the top.
    pane.scroll = pane.entries.empty() || !found ? 0 : std::min({pane.entries.size() - 1, pane.cursor, old_scroll});
    reset_directory_results(pane);
    // Stamped after the reset, which has just raised the generation; an earlier stamp would make
    // the sizes of this very listing look stale.
    metadata.generation = pane.generation;
    pane.metadata_job = std::move(metadata);
}

// Chooses the next step after a failed listing. The root fallback comes first, then the climb to a
// parent after a file operation; otherwise just a notice, with the old entries and directory kept.
void apply_listing_error(DirectoryPane& pane, const std::string& error) {
    if (pane.root_fallback) {
        fs::path target = std::move(*pane.root_fallback);
        // Cleared before the retry, so a second failure cannot come back to the same fallback.
        pane.root_fallback.reset();
        pane.notice = "Explorer directory unavailable; loading cwd";
        pane.fallback_armed = false;
        start_pane_listing(pane, target, std::nullopt, 0);
    } else if (pane.mutation_reload) {
        if (pane.recovery_directory) {
            fs::path target = std::move(*pane.recovery_directory);
            pane.recovery_directory.reset();
            pane.notice = "Directory unavailable after filesystem mutation; trying " + target.string();
            reload_pane_after_mutation(pane, target, std::nullopt);
        } else {
            pane.notice = "Could not recover a directory after filesystem mutation: " + error;
            pane.mutation_reload = false;
            // No parent is left to try, and the mutation reload has made the old entries
            // unreliable, so the pane is left empty with its notice.
            clear_listing(pane);
        }
    } else {
        pane.notice = "Could not read directory: " + error;
    }
}

}  // namespace

// Raises the stop flags without waiting for the workers. They hold their own share of the flag and
// of the senders, so they can outlive the pane.
DirectoryPane::~DirectoryPane() {
    if (load && load->metadata.cancel) load->metadata.cancel->store(true);
    drop_job(metadata_job);
    drop_job(size_job);
}

DirectoryPane new_directory_pane(fs::path directory, fs::path fallback, std::optional<fs::path> root_fallback,
                                 std::optional<fs::path> select) {
    DirectoryPane pane;
    pane.directory = std::move(directory);
    pane.fallback_directory = std::move(fallback);
    pane.root_fallback = std::move(root_fallback);
    // Lets apply_pane_listing replace a failed first listing by the fallback once. Navigation and
    // a successful listing disarm it.
    pane.fallback_armed = true;
    start_pane_listing(pane, pane.directory, std::move(select), 0);
    return pane;
}

// Starts reading a directory and replaces any load in flight. pane.directory and the entries stay
// as they are until the result is applied, so the old listing remains on view meanwhile.
void start_pane_listing(DirectoryPane& pane, const fs::path& directory, std::optional<fs::path> select,
                        std::size_t preferred_index) {
    // Stops the size reading of the replaced load; its listing is dropped with the receiver when
    // pane.load is assigned below.
    if (pane.load) pane.load->metadata.cancel->store(true);
    auto [listing_tx, listing_rx] = platform::make_channel<core::DirectoryListingMessage>();
    auto [metadata_tx, metadata_rx] = platform::make_channel<PaneMetadataResult>();
    core::FsOpCancelFlag cancel = new_cancel_flag();
    auto senders = std::make_shared<std::pair<platform::Sender<core::DirectoryListingMessage>, platform::Sender<PaneMetadataResult>>>(
        std::move(listing_tx), std::move(metadata_tx));
    auto started = platform::spawn_detached_thread([directory, senders, cancel] {
        pane_listing_worker(directory, senders->first, senders->second, cancel);
    });
    // A thread that did not start is reported through the channel, so the next poll treats it like
    // any other failed listing.
    if (!started) (void)senders->first.send(std::unexpected(started.error()));
    // The metadata job gets generation 0 for now; apply_listing_success sets the real one once the
    // listing is in place.
    pane.load = PaneListingLoad{std::move(listing_rx), PaneJob<PaneMetadataResult>{std::move(metadata_rx), cancel, 0, 0},
                                directory, std::move(select), preferred_index};
}

// Polls the listing without blocking and returns whether the pane now shows another directory.
// That includes a change made by the recovery after a failure.
bool apply_pane_listing(DirectoryPane& pane) {
    const fs::path before = pane.directory;
    if (pane.load) {
        auto message = pane.load->receiver.try_recv();
        if (message) {
            PaneListingLoad load = std::move(*pane.load);
            // Cleared before the result is handled, because the handlers may start another
            // listing; a later reset would throw that one away.
            pane.load.reset();
            if (*message) {
                pane.fallback_armed = false;
                apply_listing_success(pane, std::move(**message), std::move(load.metadata), std::move(load.select),
                                      load.preferred_index);
            } else if (pane.fallback_armed && load.directory != pane.fallback_directory) {
                // The fallback is tried once, and not at all if it is the directory that just
                // failed. Its own failure then goes to apply_listing_error.
                pane.fallback_armed = false;
                start_pane_listing(pane, pane.fallback_directory, std::nullopt, 0);
                pane.notice = "Saved directory unavailable; loading fallback";
            } else {
                apply_listing_error(pane, message->error().text());
            }
        } else if (message.error() == platform::RecvError::Disconnected) {
            // The worker ended without sending a listing, so waiting longer would never bring one.
            pane.load.reset();
            apply_listing_error(pane, "directory read failed unexpectedly");
        }
    }
    if (pane.search) {
        // Runs at each poll, not just when a listing arrives. A search in the same directory is
        // repeated over the current entries; one begun in another directory ends.
        if (pane.search->directory == pane.directory)
            rerun_pane_search(pane);
        else
            pane.search.reset();
    }
    return pane.directory != before;
}

void apply_pane_metadata(DirectoryPane& pane) {
    if (!pane.metadata_job) return;
    auto message = pane.metadata_job->receiver.try_recv();
    if (!message && message.error() == platform::RecvError::Empty) return;
    // Copied out because drop_job destroys the job. The message has already been taken from the
    // channel.
    const std::uint64_t generation = pane.metadata_job->generation;
    drop_job(pane.metadata_job);
    if (!message) {
        // A job that ended without a result counts as one failure.
        if (pane.metadata_failures != UINT64_MAX) ++pane.metadata_failures;
        return;
    }
    // Both conditions guard the match by index: the sizes must belong to this listing and have one
    // value per entry.
    if (generation != pane.generation || message->sizes.size() != pane.entries.size()) return;
    pane.file_sizes = std::move(message->sizes);
    pane.files_total = message->total;
    pane.metadata_failures = message->failures;
}

void apply_pane_sizes(DirectoryPane& pane) {
    if (!pane.size_job) return;
    auto message = pane.size_job->receiver.try_recv();
    if (!message && message.error() == platform::RecvError::Empty) return;
    const std::uint64_t generation = pane.size_job->generation;
    drop_job(pane.size_job);
    // A cancelled or broken measurement leaves the known sizes as they were.
    if (!message || generation != pane.generation) return;
    for (auto& [path, size] : message->sizes) pane.sizes[path] = size;
    pane.incomplete_sizes.merge(message->incomplete);
}

const DirectoryEntry* pane_cursor_entry(const DirectoryPane& pane) {
    return pane.cursor < pane.entries.size() ? &pane.entries[pane.cursor] : nullptr;
}

// Files are looked up by index, directories by path. No value means not known yet or not
// measurable, which differs from a size of 0.
std::optional<std::uint64_t> pane_entry_size(const DirectoryPane& pane, std::size_t index) {
    if (index >= pane.entries.size()) return std::nullopt;
    const DirectoryEntry& entry = pane.entries[index];
    if (entry.is_dir) {
        if (auto it = pane.sizes.find(entry.path); it != pane.sizes.end()) return it->second;
        return std::nullopt;
    }
    if (index < pane.file_sizes.size() && pane.file_sizes[index] != kNoFileSize) return pane.file_sizes[index];
    return std::nullopt;
}

void move_pane_cursor(DirectoryPane& pane, std::int64_t delta) {
    if (pane.entries.empty()) return;
    const auto last = static_cast<std::int64_t>(pane.entries.size() - 1);
    // Computed as signed, so a step past the top clamps to 0 instead of wrapping: from 3, a delta
    // of -5 gives 0; among 10 entries, +20 gives 9.
    set_pane_cursor(pane, static_cast<std::size_t>(std::clamp(static_cast<std::int64_t>(pane.cursor) + delta,
                                                              std::int64_t{0}, last)));
}

void set_pane_cursor(DirectoryPane& pane, std::size_t index) {
    if (pane.entries.empty()) return;
    pane.cursor = std::min(index, pane.entries.size() - 1);
    // A reload of this directory in flight lands on the entry chosen meanwhile.
    if (pane.load && pane.load->directory == pane.directory) {
        pane.load->select = pane.entries[pane.cursor].path;
        pane.load->preferred_index = pane.cursor;
    }
}

void keep_pane_cursor_visible(DirectoryPane& pane, std::size_t rows) {
    if (pane.cursor < pane.scroll) pane.scroll = pane.cursor;
    // With 10 rows, scroll 0 and cursor 12, scroll becomes 3 and rows 3 to 12 are shown. With no
    // rows this step is skipped, as no scroll could show the cursor.
    if (rows > 0 && pane.cursor >= pane.scroll + rows) pane.scroll = pane.cursor - rows + 1;
}

// Goes to a directory and back to the entry last used there, if one is remembered.
void navigate_pane(DirectoryPane& pane, const fs::path& target) {
    pane.fallback_armed = false;
    // Must precede the cursor reset below, or the first entry would be remembered instead of the
    // one being left.
    remember_pane_cursor(pane);
    pane.cursor = 0;
    std::optional<fs::path> select;
    if (auto it = pane.last_cursor.find(target); it != pane.last_cursor.end()) select = it->second;
    start_pane_listing(pane, target, std::move(select), 0);
}

// Drops what belongs to the directory being left, including the recovery steps, so that a failure
// of the new listing ends in a plain notice. The entries stay until the new ones arrive.
void clear_pane_for_navigation(DirectoryPane& pane) {
    stop_pane_size_job(pane);
    pane.mutation_reload = false;
    pane.recovery_directory.reset();
    pane.root_fallback.reset();
    pane.search.reset();
    pane.notice.reset();
}

void enter_cursor_directory(DirectoryPane& pane) {
    const DirectoryEntry* entry = pane_cursor_entry(pane);
    if (!entry || !entry->is_dir) return;
    // A copy, as the entry belongs to the pane that is about to be changed.
    const fs::path target = entry->path;
    clear_pane_for_navigation(pane);
    navigate_pane(pane, target);
}

void go_to_parent_directory(DirectoryPane& pane) {
    const fs::path parent = pane.directory.parent_path();
    // The root is its own parent and a bare relative name has an empty one; neither has anywhere
    // to go.
    if (parent.empty() || parent == pane.directory) return;
    clear_pane_for_navigation(pane);
    pane.fallback_armed = false;
    remember_pane_cursor(pane);
    // Selects the directory just left, so going up lands on it rather than on the entry last
    // remembered in the parent.
    start_pane_listing(pane, parent, pane.directory, 0);
}

void toggle_pane_selection(DirectoryPane& pane) {
    const DirectoryEntry* entry = pane_cursor_entry(pane);
    if (!entry) return;
    // Selections are kept per directory, so they outlast navigation.
    std::set<fs::path>& set = pane.selection[pane.directory];
    // erase returns how many it removed: 0 means the entry was not selected and is added.
    if (!set.erase(entry->path)) set.insert(entry->path);
}

bool pane_loading_other_directory(const DirectoryPane& pane) {
    return pane.load && pane.load->directory != pane.directory;
}

void start_pane_search(DirectoryPane& pane) {
    PaneSearch search;
    search.directory = pane.directory;
    // The anchor is held as a path and an index: the path follows the entry if a reload moves it,
    // the index serves if it is gone.
    if (const DirectoryEntry* entry = pane_cursor_entry(pane)) search.anchor_path = entry->path;
    search.anchor_index = pane.cursor;
    pane.search = std::move(search);
}

// Finds the first name containing the query, ignoring case, starting at start itself and going
// round once.
std::optional<std::size_t> search_entries(const std::vector<DirectoryEntry>& entries, std::string_view query,
                                          std::size_t start, bool forward) {
    if (query.empty() || entries.empty()) return std::nullopt;
    const std::string folded = core::to_lower(query);
    const std::size_t count = entries.size();
    // Needs the check for empty entries above, as a count of 0 would divide by zero.
    start %= count;
    for (std::size_t i = 0; i < count; ++i) {
        // Adding count keeps the unsigned subtraction from wrapping. Backwards from 1 among 5
        // entries, the order is 1, 0, 4, 3, 2.
        const std::size_t at = forward ? (start + i) % count : (start + count - i) % count;
        if (entries[at].folded_name.find(folded) != std::string::npos) return at;
    }
    return std::nullopt;
}

std::size_t pane_search_anchor(const DirectoryPane& pane) {
    if (!pane.search || pane.entries.empty()) return 0;
    if (pane.search->anchor_path)
        if (auto at = index_of_path(pane.entries, *pane.search->anchor_path)) return *at;
    return std::min(pane.search->anchor_index, pane.entries.size() - 1);
}

void rerun_pane_search(DirectoryPane& pane) {
    if (!pane.search) return;
    const std::size_t anchor = pane_search_anchor(pane);
    // Searches from the anchor, not from the cursor, so a changed query is not affected by earlier
    // matches. With an empty query or no match, the cursor returns to the anchor.
    set_pane_cursor(pane, search_entries(pane.entries, pane.search->query, anchor, true).value_or(anchor));
}

void repeat_pane_search(DirectoryPane& pane, bool forward) {
    if (!pane.last_search || pane.entries.empty()) return;
    const std::size_t count = pane.entries.size();
    // Starts one entry beyond the cursor so the current match is not found again at once.
    // Backwards from 0 among 5 entries it starts at 4; a sole match is still reached after a full
    // round.
    const std::size_t start = forward ? (pane.cursor + 1) % count : (pane.cursor + count - 1) % count;
    if (auto at = search_entries(pane.entries, *pane.last_search, start, forward)) set_pane_cursor(pane, *at);
}

// Returns nothing when the measurement has started, otherwise the reason it has not. A running
// measurement is stopped only once there is something new to measure.
std::optional<std::string> start_directory_sizes(DirectoryPane& pane, bool all_directories) {
    if (pane_loading_other_directory(pane) || pane.mutation_reload)
        return "Directory size not started: wait for directory loading to finish";
    std::vector<fs::path> paths;
    if (all_directories) {
        for (const DirectoryEntry& e : pane.entries)
            if (e.is_dir) paths.push_back(e.path);
        if (paths.empty()) return "Directory size not started: no visible directories";
    } else {
        const DirectoryEntry* entry = pane_cursor_entry(pane);
        if (!entry || !entry->is_dir) return "Directory size not started: cursor is not a directory";
        paths.push_back(entry->path);
    }
    stop_pane_size_job(pane);
    for (const fs::path& p : paths) {
        // Old values go first, so a directory being measured again shows no outdated size or
        // incomplete mark.
        pane.sizes.erase(p);
        pane.incomplete_sizes.erase(p);
    }
    // Taken before the lambda moves the paths away.
    const std::size_t count = paths.size();
    pane.size_job = spawn_pane_job<PaneSizeResult>(
        pane.generation, [paths = std::move(paths)](const core::FsOpCancelFlag& cancel) -> std::optional<PaneSizeResult> {
            PaneSizeResult result;
            for (const fs::path& path : paths) {
                const core::DirectorySize size = core::measure_directory_size(path, cancel);
                // Cancelling discards the whole batch, including directories already measured.
                if (size.status == core::DirectorySizeStatus::Cancelled) return std::nullopt;
                result.sizes[path] = size.bytes;
                if (size.status == core::DirectorySizeStatus::Incomplete) result.incomplete.insert(path);
            }
            return result;
        });
    pane.size_job->directories = count;
    return std::nullopt;
}

void stop_pane_size_job(DirectoryPane& pane) { drop_job(pane.size_job); }

// Reads a directory again after a file operation, or climbs to a parent if it is gone. From
// /a/b/c, repeated failures lead to /a/b, /a and /, after which no recovery directory is left.
void reload_pane_after_mutation(DirectoryPane& pane, const fs::path& target, std::optional<fs::path> select) {
    const fs::path parent = target.parent_path();
    pane.recovery_directory = parent.empty() || parent == target ? std::nullopt : std::optional<fs::path>(parent);
    pane.fallback_armed = false;
    std::optional<fs::path> cursor_path;
    if (const DirectoryEntry* entry = pane_cursor_entry(pane)) cursor_path = entry->path;
    const std::size_t cursor = pane.cursor;
    // The cursor's path and index are passed on before clear_listing wipes them. Without a
    // selection, the new listing looks for the same entry and otherwise uses the index.
    start_pane_listing(pane, target, select ? std::move(select) : std::move(cursor_path), cursor);
    // Unlike navigation, the directory changes at once: the old entries may no longer exist.
    pane.directory = target;
    // Makes a failure try the recovery directory, and holds back directory sizes until a listing
    // succeeds or recovery ends.
    pane.mutation_reload = true;
    clear_listing(pane);
}

// Compares whole components, so /a/bc is not under /a/b although the text begins the same. A path
// counts as under itself.
bool path_at_or_under(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

// Skips as many components as old_root has, without comparing them, so callers check
// path_at_or_under first. With /x/a renamed to /x/b, /x/a/f becomes /x/b/f, and /x/a itself
// becomes /x/b.
fs::path rebase_path(const fs::path& path, const fs::path& old_root, const fs::path& new_root) {
    fs::path out = new_root;
    auto p = path.begin();
    for (auto r = old_root.begin(); r != old_root.end() && p != path.end(); ++r, ++p) {}
    for (; p != path.end(); ++p) out /= *p;
    return out;
}

void rebase_pane_after_rename(DirectoryPane& pane, const fs::path& old_path, const fs::path& new_path, bool reroot) {
    const bool same_parent = old_path.parent_path() == new_path.parent_path();
    std::map<fs::path, std::set<fs::path>> rebuilt;
    for (auto& [directory, set] : pane.selection) {
        std::set<fs::path> paths = std::move(set);
        // A selected entry renamed in place stays selected under its new name; one moved to
        // another directory loses its selection here.
        if (paths.erase(old_path) && same_parent && directory == old_path.parent_path()) paths.insert(new_path);
        fs::path key = directory;
        // With reroot, what lay below the old path moved along with it, so both the directory keys
        // and the selected paths are rewritten.
        if (reroot) {
            std::set<fs::path> moved;
            for (const fs::path& p : paths) moved.insert(path_at_or_under(p, old_path) ? rebase_path(p, old_path, new_path) : p);
            paths = std::move(moved);
            if (path_at_or_under(key, old_path)) key = rebase_path(key, old_path, new_path);
        }
        // Merged rather than assigned, since two old keys can end up as the same directory.
        rebuilt[key].merge(paths);
    }
    pane.selection = std::move(rebuilt);
    if (!reroot) return;
    std::map<fs::path, fs::path> cursors;
    for (auto& [directory, path] : pane.last_cursor) {
        auto move = [&](const fs::path& p) { return path_at_or_under(p, old_path) ? rebase_path(p, old_path, new_path) : p; };
        // Key and value are rebased separately: the parent /x keeps its key while its remembered
        // entry /x/a becomes /x/b.
        cursors[move(directory)] = move(path);
    }
    pane.last_cursor = std::move(cursors);
}

// Forgets selections and remembered cursors at or below root. Directories outside it keep their
// entry in the map, with just the affected paths taken out.
void forget_pane_paths_under(DirectoryPane& pane, const fs::path& root) {
    std::erase_if(pane.selection, [&](const auto& entry) { return path_at_or_under(entry.first, root); });
    for (auto& [directory, set] : pane.selection)
        std::erase_if(set, [&](const fs::path& p) { return path_at_or_under(p, root); });
    std::erase_if(pane.last_cursor, [&](const auto& entry) {
        return path_at_or_under(entry.first, root) || path_at_or_under(entry.second, root);
    });
}

}  // namespace nembra::app
