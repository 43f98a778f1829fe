/*
 * Reads a staged copy back, compares it with what was recorded while staging, moves it to its
 * destination name and sets the planned permissions. Verification recurses through verify_entry,
 * and each directory's children and each file's segments form a batch on the same EntryWorkers, so
 * batches nest and a waiting thread helps with newer ones. A free destination is taken by
 * commit_staged_payload, a confirmed existing one by replace_with_backup, which swaps the two
 * entries or falls back to moving the old one aside. Permissions are applied in a separate walk
 * over the plan, children before their directory.
 */
#include "core/src/fs_ops/fs_staging.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/src/fs_ops/fs_leftovers.hpp"
#include "core/src/fs_ops/fs_relative.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

// One batch of jobs. A thread that picks a batch late may find no item left to claim and so
// never calls the job, whose owner may be gone.
struct EntryWorkerBatch {
    // Borrowed from the caller of run(), which does not return before the last item has finished;
    // after that the pointer must not be followed.
    const std::function<void(std::size_t, std::size_t)>* job = nullptr;
    // Set before the batch is published under the mutex and not changed afterwards, so it is read
    // without a lock.
    std::size_t items = 0;
    std::uint64_t started = 0;  // batches are numbered in the order they start
    // May run past `items`, since a claim that comes too late still adds one: after five claims on
    // three items it stands at 5, and claims 3 and 4 run nothing.
    std::atomic<std::size_t> next{0};
    // Counts completed jobs, not claimed ones; the owner of the batch waits for this to reach
    // `items`.
    std::atomic<std::size_t> finished{0};

    // Only a hint for pick(); whether an item is really left is decided by the claim in run_one.
    bool has_items() const { return next.load(std::memory_order_relaxed) < items; }
};

namespace {

// How deep the batches a thread waits on may nest before it stops taking in other batches'
// items while it waits: each level holds a few directories open.
constexpr int kMaxHelpingDepth = 32;
// Counts the run() calls in progress on this thread. It is per thread because helping piles up on
// the thread's own call stack.
thread_local int batch_depth = 0;

}  // namespace

// Held jointly by the EntryWorkers object and its threads. The mutex guards `active`, `started`
// and `stop`; the counters inside a batch are atomic and change without it.
struct EntryWorkers::State {
    std::mutex mutex;
    std::condition_variable changed;  // a batch started or ended
    // Kept in ascending order of `started`, because run() numbers and appends a batch under one
    // lock.
    std::vector<std::shared_ptr<EntryWorkerBatch>> active;
    std::uint64_t started = 0;
    bool stop = false;

    // The newest batch started after `after` with an item left (with `mutex` held): the
    // deepest directories first, so that few are open at a time.
    std::shared_ptr<EntryWorkerBatch> pick(std::uint64_t after) {
        // Used-up batches are dropped here, so a batch may stay in the list for a while after its
        // last item was claimed.
        std::erase_if(active, [](const auto& b) { return !b->has_items(); });
        // With batches 2, 4 and 7 open, `after` = 3 yields 7, while `after` = 7 yields none.
        // Numbers start at 1, so 0 accepts any batch.
        for (auto it = active.rbegin(); it != active.rend(); ++it)
            if ((*it)->started > after) return *it;
        return nullptr;
    }

    // Claims and runs one item of `b`; false when none was left.
    bool run_one(EntryWorkerBatch& b, std::size_t worker) {
        // The old value of the counter is the claimed index, so no two threads get the same item.
        const std::size_t i = b.next.fetch_add(1);
        if (i >= b.items) return false;
        (*b.job)(i, worker);
        if (b.finished.fetch_add(1) + 1 == b.items) {
            // `finished` changes outside the mutex, so the lock is taken before notifying.
            // Otherwise a waiter that had just tested its condition but was not yet asleep could
            // miss the only wake-up.
            std::lock_guard lock(mutex);
            changed.notify_all();
        }
        return true;
    }
};

EntryWorkers::EntryWorkers() : state_(std::make_shared<State>()) {}

// A helper looks at `stop` only between items, so the join waits for an item that is still
// running.
EntryWorkers::~EntryWorkers() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->changed.notify_all();
    for (auto& t : threads_) t.join();
}

void EntryWorkers::start() {
    // Set before any thread is tried, so that a failed start is not repeated on each run.
    started_ = true;
    buffers_.resize(kHelpers);
    // Helpers are numbered from 1; number 0 belongs to the thread that owns the workers. If a
    // thread cannot start, the ones already running carry on, and with none at all run() does the
    // work itself.
    for (std::size_t w = 1; w <= kHelpers; ++w) {
        auto thread = platform::spawn_thread([state = state_, w] {
            for (;;) {
                std::shared_ptr<EntryWorkerBatch> b;
                {
                    std::unique_lock lock(state->mutex);
                    // A helper waits here outside any job, so it may take any batch. The condition
                    // itself assigns `b`, which is therefore set whenever the wait ends without
                    // `stop`.
                    state->changed.wait(lock, [&] { return state->stop || (b = state->pick(0)); });
                    if (state->stop) return;
                }
                // The result does not matter: if another thread took the last item, the helper
                // goes back to waiting.
                state->run_one(*b, w);
            }
        });
        if (!thread) break;
        threads_.push_back(std::move(*thread));
    }
}

// Worker 1 uses slot 0, and the block is allocated on first use with its contents uninitialised.
// Each helper touches only its own slot, so no lock is needed. Number 0 has no slot and must not
// be passed.
std::span<char> EntryWorkers::buffer(std::size_t worker) {
    auto& b = buffers_.at(worker - 1);
    if (!b) b = std::make_unique_for_overwrite<char[]>(fs_op_chunk_bytes);
    return {b.get(), fs_op_chunk_bytes};
}

// Returns only after all items have run, so `job` may refer to locals of the caller. A job may
// call run() again, passing the worker number it was given as `caller`.
void EntryWorkers::run(std::size_t items, const std::function<void(std::size_t item, std::size_t worker)>& job,
                       std::size_t caller) {
    if (items > 1 && !started_) start();
    // With one item or no helpers the work runs in order on this thread, without touching the
    // shared state; with zero items it returns at once.
    if (items <= 1 || threads_.empty()) {
        for (std::size_t i = 0; i < items; ++i) job(i, caller);
        return;
    }
    State& state = *state_;
    auto b = std::make_shared<EntryWorkerBatch>();
    b->job = &job;
    b->items = items;
    {
        std::lock_guard lock(state.mutex);
        b->started = ++state.started;
        state.active.push_back(b);
    }
    state.changed.notify_all();
    // Counted while the caller drains and waits, so that batches started from within its jobs see
    // the deeper level.
    ++batch_depth;
    while (state.run_one(*b, caller)) {
    }
    // The last items may be running elsewhere; meanwhile the caller helps with batches started
    // after its own (within a job of this batch, or of another thread's), never with an older
    // one, whose job may be the one this thread is inside.
    for (;;) {
        std::shared_ptr<EntryWorkerBatch> other;
        {
            std::unique_lock lock(state.mutex);
            // By now each item of this batch has been claimed, so the batch completes without this
            // thread. That is why merely waiting is enough at the depth limit. If the batch is
            // already finished, the condition stops there and `other` stays empty.
            state.changed.wait(lock, [&] {
                return b->finished.load() == items ||
                       (batch_depth < kMaxHelpingDepth && (other = state.pick(b->started)));
            });
            // Tested again because the wait can also end with another batch picked. Leaving
            // `other` behind is harmless, as picking a batch claims no item.
            if (b->finished.load() == items) break;
        }
        // Just one item, then the caller's own batch is looked at again, so that run() does not
        // return much later than it could.
        state.run_one(*other, caller);
    }
    --batch_depth;
}

namespace {

FsOpError changed(const char* message, const std::filesystem::path& path) {
    return fs_op_error(FsOpErrorKind::SourceChanged, message, path);
}

// The workers, and the one of them that reads here: the entries of a directory and the segments
// of a file are read side by side. The owner's thread reads through `owner_buffer`, a helper
// through its own.
struct ReadBack {
    EntryWorkers& workers;
    // 0 stands for the thread that called verify_staged_tree, higher numbers for the helpers.
    std::size_t worker = 0;
    std::span<char> owner_buffer;

    ReadBack on(std::size_t w) const { return {workers, w, owner_buffer}; }
    std::span<char> buffer() const { return worker == 0 ? owner_buffer : workers.buffer(worker); }
};

std::expected<void, FsOpError> verify_entry(const StagedEntry& entry, const OpenDirectory& parent,
                                            const std::string& name, const std::filesystem::path& path,
                                            const ReadBack& read);

// Each segment read back and digested, only up to the size just probed, without a read for
// the end.
std::expected<void, FsOpError> verify_file(const StagedFile& file, std::uint64_t probed_size, const OpenDirectory& parent,
                                           const std::string& name, const std::filesystem::path& path,
                                           const ReadBack& read) {
    const auto changed_content = [&] { return std::unexpected(changed("staged file content changed before commit", path)); };
    if (probed_size != file.size) return changed_content();
    // The division rounds up: an empty file has no segments, one of exactly staged_segment_bytes
    // has one, and a single byte more makes two. Past this check, index `k` is valid in both
    // `same` and `file.segments`.
    if (file.segments.size() != (file.size + staged_segment_bytes - 1) / staged_segment_bytes) return changed_content();
    auto fd = platform::open_file_for_read_at(parent.fd.get(), name);
    if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
    // One slot per segment, each written by a single thread, so no lock is needed. A slot starts
    // out as false, which counts as a mismatch until the digest has been compared.
    std::vector<std::expected<bool, FsOpError>> same(file.segments.size());
    const auto segment = [&](std::size_t k, std::size_t worker) {
        // A segment job starts no further batch, so the thread cannot take up another read while
        // this buffer is in use.
        const std::span<char> buffer = read.on(worker).buffer();
        const std::uint64_t offset = k * staged_segment_bytes;
        // The last segment may be shorter: for a size of two segments plus 10 bytes, segment 2
        // starts at twice staged_segment_bytes and has length 10.
        const std::uint64_t length = std::min(staged_segment_bytes, file.size - offset);
        Blake3Hasher hasher;
        for (std::uint64_t done = 0; done < length;) {
            // Each read names its own offset, so the segments can share one descriptor. The span
            // is cut to what is left, so a read does not run into the next segment.
            auto n = platform::read_some_at(fd->get(), buffer.subspan(0, std::min<std::uint64_t>(buffer.size(), length - done)),
                                            offset + done);
            if (!n) {
                same[k] = std::unexpected(fs_op_error_from_io(path, n.error()));
                return;
            }
            // The file ends before its probed size, so it was shortened after the probe; that
            // counts as changed content and not as a read error.
            if (*n == 0) {
                same[k] = false;
                return;
            }
            hasher.update({buffer.data(), *n});
            done += *n;
        }
        same[k] = hasher.finish() == file.segments[k];
    };
    read.workers.run(same.size(), segment, read.worker);
    // Results are looked at in segment order, so which problem is reported does not depend on
    // which thread was faster.
    for (auto& s : same) {
        if (!s) return std::unexpected(s.error());
        if (!*s) return changed_content();
    }
    return {};
}

// The names are compared before any child is read, so an extra or a missing entry is found without
// reading file contents.
std::expected<void, FsOpError> verify_directory(const StagedDirectory& dir, const OpenDirectory& parent,
                                                const std::string& name, const std::filesystem::path& path,
                                                const ReadBack& read) {
    auto fd = platform::open_directory_at(parent.fd.get(), name.c_str());
    if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
    auto identity = read_handle_identity(fd->get(), path);
    if (!identity) return std::unexpected(identity.error());
    OpenDirectory opened{path, std::move(*fd), *identity};
    auto listed = enumerate_directory_names_to_end(opened);
    if (!listed) return std::unexpected(listed.error());
    std::vector<std::string> recorded;
    recorded.reserve(dir.children.size());
    for (const auto& child : dir.children) recorded.push_back(child.name);
    // The listing and the record may be in different orders, so both are sorted the same way.
    // Sorting works on a copy of the recorded names and leaves `dir.children` in its own order for
    // the reports below.
    sort_names_bytewise(*listed);
    sort_names_bytewise(recorded);
    if (*listed != recorded) return std::unexpected(changed("staged directory entries changed before commit", path));
    // Slots start out as success, so a skipped child looks fine here; the earlier child whose
    // failure caused the skip is found first by the loop at the end.
    std::vector<std::expected<void, FsOpError>> results(dir.children.size());
    // A failed child leaves the children after it in the order unread.
    FirstFailure failure(results.size());
    const auto child = [&](std::size_t i, std::size_t w) {
        if (failure.passed(i)) return;
        const auto& c = dir.children[i];
        results[i] = verify_entry(c.entry, opened, c.name, path / c.name, read.on(w));
        if (!results[i]) failure.failed(i);
    };
    // Blocks until the children are done, which keeps `opened` and `results` alive for the jobs
    // that refer to them.
    read.workers.run(results.size(), child, read.worker);
    // The first failure in the directory's order is the one told.
    for (auto& r : results)
        if (!r) return r;
    return {};
}

// Goes from cheap to costly: presence, identity, kind, then content. An entry replaced by another
// with equal content still fails on its identity.
std::expected<void, FsOpError> verify_entry(const StagedEntry& entry, const OpenDirectory& parent,
                                            const std::string& name, const std::filesystem::path& path,
                                            const ReadBack& read) {
    auto probe = probe_relative_entry(parent, name, path);
    if (!probe) return std::unexpected(probe.error());
    if (!*probe) return std::unexpected(changed("a staged entry disappeared before commit", path));
    if ((*probe)->identity != entry.identity)
        return std::unexpected(changed("a staged entry identity changed before commit", path));
    const FsEntryKind kind = (*probe)->kind;
    if (auto* file = std::get_if<StagedFile>(&entry.kind)) {
        if (kind != FsEntryKind::File) return std::unexpected(changed("a staged regular file changed type", path));
        return verify_file(*file, (*probe)->status.size, parent, name, path, read);
    }
    if (auto* dir = std::get_if<StagedDirectory>(&entry.kind)) {
        if (kind != FsEntryKind::Directory) return std::unexpected(changed("a staged directory changed type", path));
        return verify_directory(*dir, parent, name, path, read);
    }
    const auto& link = std::get<StagedLink>(entry.kind);
    // Either kind of link is accepted; what is compared is the stored target text, and the link is
    // read without being followed.
    if (kind != FsEntryKind::FileLink && kind != FsEntryKind::DirectoryLink)
        return std::unexpected(changed("a staged symbolic link changed type", path));
    auto target = platform::read_link_at(parent.fd.get(), name);
    if (!target) return std::unexpected(fs_op_error_from_io(path, target.error()));
    if (*target != link.target) return std::unexpected(changed("staged symbolic-link content changed before commit", path));
    return {};
}

}  // namespace

std::expected<void, FsOpError> verify_staged_tree(const StagedEntry& entry, const OpenDirectory& parent,
                                                  const std::string& name, const std::filesystem::path& path,
                                                  EntryWorkers& workers) {
    // One buffer per thread for the whole tree: a fresh 256 KiB block per file costs more than
    // reading it.
    auto buffer = std::make_unique_for_overwrite<char[]>(fs_op_chunk_bytes);
    // The calling thread enters as worker 0 with this buffer; helpers allocate theirs when they
    // first read.
    return verify_entry(entry, parent, name, path, ReadBack{workers, 0, {buffer.get(), fs_op_chunk_bytes}});
}

// The move never replaces, so a destination that has appeared meanwhile makes it fail and leaves
// the copy in staging.
std::expected<void, FsOpError> commit_staged_payload(const OpenDirectory& staging, const OpenDirectory& destination_parent,
                                                     const std::string& name, const std::filesystem::path& destination) {
    return rename_by_handle(staging, "payload", destination_parent, name, destination, std::nullopt);
}

// Success means that the copy holds the destination name, possibly with a warning about cleanup.
// On the swap route the old entry ends up under "payload", on the fallback route under "backup".
ReplacementResult replace_with_backup(const OpenDirectory& staging, const OpenDirectory& destination_parent,
                                      const std::string& name, const std::filesystem::path& destination,
                                      const PlannedEntry& confirmed, const FsOpFaults* faults) {
    const auto failed = [](FsOpError e) { return ReplacementResult{false, std::nullopt, std::move(e)}; };
    const auto payload_path = staging.path / "payload";
    const auto backup_path = staging.path / "backup";
    const auto removal_warning = [&](const FsOpError& removed) {
        FsOpError warning;
        warning.kind = FsOpErrorKind::CleanupFailed;
        warning.message = "replacement completed, but the original backup could not be removed: " + fmt_fs_op_error(removed);
        warning.path = removed.path;
        warning.other_path = destination;
        return ReplacementResult{true, std::move(warning), std::nullopt};
    };

    // This check goes by path, the next one by name under the open parent, which is the directory
    // the moves below act on. The two may differ if the path has come to lead elsewhere.
    if (auto r = recheck_confirmed_destination(confirmed, destination); !r) return failed(r.error());
    auto before = probe_relative_entry(destination_parent, name, destination);
    if (!before) return failed(before.error());
    if (!*before)
        return failed(fs_op_error(FsOpErrorKind::DestinationChanged,
                                  "the confirmed destination disappeared before replacement", destination));
    if ((*before)->identity != confirmed.identity || (*before)->kind != confirmed.kind)
        return failed(fs_op_error(FsOpErrorKind::DestinationChanged,
                                  "the confirmed destination changed before replacement", destination));
    // Takes the whole probe result, so a failed probe and an empty name both count as not
    // confirmed.
    const auto is_confirmed = [&](const std::expected<std::optional<RelativeProbe>, FsOpError>& probe) {
        return probe && *probe && (*probe)->identity == (*before)->identity && (*probe)->kind == (*before)->kind;
    };

    // The copy and the destination swap names in one step, so that the name never stands empty;
    // what came out must be the confirmed entry, which then goes with the staging directory.
    auto swapped = exchange_by_handle(staging, "payload", destination_parent, name, destination, faults);
    if (!swapped) return failed(swapped.error());
    if (*swapped) {
        note_fs_op_step(faults, "exchanged");
        // After the swap, "payload" names the entry that used to be the destination. If it is not
        // the confirmed one, a second swap returns both entries to where they were.
        if (!is_confirmed(probe_relative_entry(staging, "payload", payload_path))) {
            if (auto back = exchange_by_handle(staging, "payload", destination_parent, name, destination, faults);
                !back || !*back)
                return failed(fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                                    "an unconfirmed destination was swapped out; swapping it back failed",
                                                    destination, payload_path));
            return failed(fs_op_error(FsOpErrorKind::DestinationChanged,
                                      "the destination changed during replacement and was restored", destination));
        }
        // Despite its name, this path now leads to the replaced entry; the copy already sits at
        // the destination.
        if (auto removed = remove_replacement_backup(staging, payload_path); !removed)
            return removal_warning(removed.error());
        note_fs_op_step(faults, "replaced entry removed");
        return ReplacementResult{true, std::nullopt, std::nullopt};
    }

    // A file system that cannot swap: the destination moves aside as "backup" first, behind a
    // record that lets the next start put it back if the copy never takes its name.
    auto payload = probe_relative_entry(staging, "payload", payload_path);
    // The copy's identity goes into the record, so the copy has to be found before anything moves.
    if (!payload) return failed(payload.error());
    if (!*payload)
        return failed(fs_op_error(FsOpErrorKind::SourceChanged, "a staged entry disappeared before commit", payload_path));
    // Must come before the destination moves aside: if the process ended in between without a
    // record, nothing would tell where the backup belongs.
    if (auto recorded = write_private_move_record(staging, {"", "", name, (*payload)->identity}); !recorded)
        return failed(recorded.error());
    // Moved without an expected identity; the check follows on the moved entry, where a mismatch
    // is put back under its old name.
    if (auto r = rename_by_handle(destination_parent, name, staging, "backup", backup_path, std::nullopt); !r)
        return failed(r.error());
    note_fs_op_step(faults, "destination hidden");
    auto moved = probe_relative_entry(staging, "backup", backup_path);
    if (!moved) return failed(moved.error());
    if (!*moved)
        return failed(fs_op_error(FsOpErrorKind::RollbackFailed, "the moved replacement backup disappeared", backup_path));
    if (!is_confirmed(moved)) {
        if (auto back = rename_by_handle(staging, "backup", destination_parent, name, destination, std::nullopt); !back)
            return failed(fs_op_error_two_paths(
                FsOpErrorKind::RollbackFailed,
                "an unconfirmed destination was moved; restoring it also failed (" + fmt_fs_op_error(back.error()) + ")",
                destination, backup_path));
        return failed(fs_op_error(FsOpErrorKind::DestinationChanged,
                                  "the destination changed during replacement and was restored", destination));
    }

    // If someone takes the name while it stands empty, this move fails, and so does the move back,
    // as neither replaces. The error then carries both messages, and the original remains as
    // "backup".
    if (auto commit = commit_staged_payload(staging, destination_parent, name, destination); !commit) {
        if (auto back = rename_by_handle(staging, "backup", destination_parent, name, destination, std::nullopt); !back)
            return failed(fs_op_error_two_paths(FsOpErrorKind::RollbackFailed,
                                                "replacement failed (" + fmt_fs_op_error(commit.error()) +
                                                    "); restoring the original also failed (" +
                                                    fmt_fs_op_error(back.error()) + ")",
                                                destination, backup_path));
        return failed(commit.error());
    }
    note_fs_op_step(faults, "committed");

    if (auto removed = remove_replacement_backup(staging, backup_path); !removed) return removal_warning(removed.error());
    return ReplacementResult{true, std::nullopt, std::nullopt};
}

// Removes a file, a link or a whole directory tree, taking only the last component of `backup` as
// the name under `staging`. An entry already gone counts as removed.
std::expected<void, FsOpError> remove_replacement_backup(const OpenDirectory& staging,
                                                         const std::filesystem::path& backup) {
    auto name = final_name_of(backup);
    if (!name) return std::unexpected(fs_op_error(FsOpErrorKind::CleanupFailed, "the cleanup child has no name", backup));
    return remove_private_tree(staging, *name, backup);
}

namespace {

// Setting a mode on a descriptor does not apply the umask as creation does, so it is taken off
// here. With umask 022, 04775 is first cut to 0775 and then becomes 0755.
std::expected<void, FsOpError> apply_mode(platform::NativeHandle fd, std::uint32_t mode, unsigned umask, const std::filesystem::path& path) {
    if (auto set = platform::set_mode_of_fd(fd, mode & 0777 & ~umask); !set)
        return std::unexpected(fs_op_error_from_io(path, set.error()));
    return {};
}

std::expected<void, FsOpError> restore_permissions(const FsPlanNode& node, const OpenDirectory& parent,
                                                   const std::string& name, const std::filesystem::path& path,
                                                   unsigned umask) {
    if (auto* dir = std::get_if<DirectoryNode>(&node.kind)) {
        auto fd = platform::open_directory_at(parent.fd.get(), name.c_str());
        if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
        auto identity = read_handle_identity(fd->get(), path);
        if (!identity) return std::unexpected(identity.error());
        OpenDirectory opened{path, std::move(*fd), *identity};
        for (const auto& child : dir->children) {
            // Below the root, a copy has the same name as its source, so the name comes from the
            // plan; the root's own name is given by the caller.
            auto child_name = final_name_of(child.source);
            if (!child_name)
                return std::unexpected(
                    fs_op_error(FsOpErrorKind::InvalidInput, "a copied child has no file name", child.source));
            if (auto r = restore_permissions(child, opened, *child_name, path / *child_name, umask); !r) return r;
        }
        // The directory comes after its children: a mode without search permission for the owner,
        // such as 0600, would keep the children from being opened.
        return apply_mode(opened.fd.get(), dir->mode, umask, path);
    }
    if (auto* file = std::get_if<FileNode>(&node.kind)) {
        // Created with its final bits already (the umask applied by the kernel, as here).
        if (staged_file_mode(file->mode) == (file->mode & 0777)) return {};
        // Reached for modes without owner read, such as 0200: the file was staged as 0600, so it
        // can still be opened here before its final mode takes that away.
        auto fd = platform::open_file_for_read_at(parent.fd.get(), name);
        if (!fd) return std::unexpected(fs_op_error_from_io(path, fd.error()));
        return apply_mode(fd->get(), file->mode, umask, path);
    }
    // Nothing is applied to a link, and its target is not touched.
    if (std::holds_alternative<LinkNode>(node.kind)) return {};
    // A copy plan holds only directories, files and links; any other node here is a programming
    // error, not a condition of the disk.
    platform::invariant_failure("internal error: entered unreachable code: delete node in copy permission pass");
}

}  // namespace

// The umask is read once and handed down, so the whole tree is treated with the same mask.
std::expected<void, FsOpError> restore_inherited_permissions(const FsPlanNode& node, const OpenDirectory& parent,
                                                             const std::string& name, const std::filesystem::path& path) {
    return restore_permissions(node, parent, name, path, platform::process_umask());
}

}  // namespace nembra::core
