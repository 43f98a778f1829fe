/*
 * Schedules gutter diffs on the UI side and runs them on one worker thread, with a channel in each
 * direction. The entries belong to the UI side alone; the worker sees only the snapshots inside
 * requests. An entry ties the two together by serial: sending sets `pending_serial`, and a result
 * is accepted only while that serial still matches. Each turn first takes results, then decides
 * per buffer between waiting, a full diff and a HEAD recheck.
 */
#include "core/src/git/gutter_refresh.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/src/buffer_lookup.hpp"
#include "platform/src/thread.hpp"

namespace nembra::core {

void git_hunk_refresh_worker_main(platform::Receiver<GitGutterRequest> requests,
                            platform::Sender<GitGutterResult> results,
                            const GitGutterRefresh::NoMarksNote& note) {
    for (;;) {
        auto first = requests.recv();
        // `recv` fails once the sending side is gone, which is how the destructor ends this loop.
        if (!first) return;
        // Everything queued meanwhile: only the newest request of each buffer is worth a diff.
        std::vector<GitGutterRequest> batch;
        batch.push_back(std::move(*first));
        while (auto more = requests.try_recv()) {
            auto same = std::find_if(batch.begin(), batch.end(),
                                     [&](const GitGutterRequest& r) { return r.buffer_id == more->buffer_id; });
            // Replacing in place keeps the buffer's turn: requests A1, B1, A2 become A2, B1.
            if (same != batch.end()) *same = std::move(*more);
            else batch.push_back(std::move(*more));
        }
        for (auto& request : batch) {
            GitGutterResult result{request.buffer_id, request.serial, std::nullopt, std::nullopt};
            if (request.recheck) {
                result.base = git_gutter_base(request.path);
                // An unchanged base is still answered, without marks, because the entry stays
                // pending until a result with its serial arrives. A file that has left its
                // repository yields no base, differs from the recheck value and falls through to
                // the full diff.
                if (result.base == request.recheck) {
                    if (!results.send(std::move(result))) return;
                    continue;
                }
            }
            auto diff = git_gutter_diff_with_base(request.path, request.text);
            if (!diff && note) note(request.path);
            // Failure sends an empty list, not an absent one: absent would leave the old marks on
            // display.
            result.marks = diff ? std::move(diff->marks) : std::vector<GitGutterMark>{};
            result.base = diff ? std::optional<GitGutterBase>(std::move(diff->base)) : std::nullopt;
            if (!results.send(std::move(result))) return;
        }
    }
}

GitGutterRefresh::GitGutterRefresh(NoMarksNote note, std::shared_ptr<const platform::Wakeup> waker) {
    auto [request_tx, request_rx] = platform::make_channel<GitGutterRequest>();
    auto [result_tx, result_rx] = platform::make_channel<GitGutterResult>();
    // Set before the thread starts, so that even the first result signals it.
    if (waker) result_rx.set_waker(std::move(waker));
    auto thread = platform::spawn_named_thread(
        "nembra-git-gutter",
        [rx = std::make_shared<platform::Receiver<GitGutterRequest>>(std::move(request_rx)),
         tx = std::move(result_tx), note = std::move(note)]() mutable {
            git_hunk_refresh_worker_main(std::move(*rx), std::move(tx), note);
        });
    // Both channel members stay empty here, and the later scheduling calls take that as having no
    // worker.
    if (!thread) {
        worker_error_ = thread.error();
        return;
    }
    worker_ = std::move(*thread);
    requests_.emplace(std::move(request_tx));
    results_.emplace(std::move(result_rx));
}

GitGutterRefresh::~GitGutterRefresh() {
    requests_.reset();  // the worker ends once its current batch is done
    results_.reset();   // and at once if it is sending
    // Joining before the resets would wait forever, since an idle worker blocks in `recv` until
    // the sender is destroyed.
    if (worker_.joinable()) worker_.join();
}

GitGutterEntry& GitGutterRefresh::find_entry(const Buffer& buffer, Clock::time_point now) {
    auto [it, inserted] = entries_.try_emplace(buffer.id());
    // A new entry has no `requested_version`, so it counts as changed and gets its first diff
    // after the usual pause.
    if (inserted) {
        it->second.changed_at = now;
        it->second.version = buffer.version();
    }
    return it->second;
}

// The caller must have checked that `requests_` and `buffer.path` are set. Overwriting
// `pending_serial` is what abandons an earlier request: its result no longer matches.
bool GitGutterRefresh::send(GitGutterEntry& entry, const Buffer& buffer, std::optional<GitGutterBase> recheck,
                            Clock::time_point now) {
    entry.requested_at = now;
    const std::uint64_t serial = ++entry.last_serial;
    if (!requests_->send(GitGutterRequest{buffer.id(), serial, *buffer.path, buffer.text(), std::move(recheck)})) {
        entry.pending_serial.reset();
        return false;
    }
    entry.pending_serial = serial;
    return true;
}

void GitGutterRefresh::request_refresh(GitGutterEntry& entry, const Buffer& buffer, Clock::time_point now) {
    // Recorded even when nothing can be sent, so that a buffer without a path is not tried again
    // every turn.
    entry.requested_version = entry.version;
    if (!buffer.path || !requests_) {
        entry.marks.clear();
        entry.base.reset();
        entry.pending_serial.reset();
        return;
    }
    (void)send(entry, buffer, std::nullopt, now);
}

void GitGutterRefresh::request_recheck(GitGutterEntry& entry, const Buffer& buffer, Clock::time_point now) {
    if (!entry.base || !buffer.path || !requests_) return;
    // Measured from the last request of either kind, so a fresh diff also postpones the recheck.
    if (now - entry.requested_at < kGitGutterHeadRecheck) return;
    (void)send(entry, buffer, entry.base, now);
}

void GitGutterRefresh::take_results() {
    if (!results_) return;
    for (;;) {
        auto result = results_->try_recv();
        if (!result) {
            if (result.error() == platform::RecvError::Disconnected) {
                // The worker is gone: nothing pending will arrive; the old marks stay.
                for (auto& [id, entry] : entries_) entry.pending_serial.reset();
                results_.reset();
                requests_.reset();
            }
            return;
        }
        auto it = entries_.find(result->buffer_id);
        // If serial 4 was followed by 5, the result for 4 is skipped and the entry goes on waiting
        // for 5. Results of closed buffers find no entry and are skipped too.
        if (it == entries_.end() || it->second.pending_serial != result->serial) continue;  // superseded
        it->second.pending_serial.reset();
        it->second.base = std::move(result->base);
        if (result->marks) it->second.marks = std::move(*result->marks);
    }
}

void GitGutterRefresh::schedule_git_hunk_refresh(const Buffer& buffer, Clock::time_point now) {
    GitGutterEntry& entry = find_entry(buffer, now);
    entry.version = buffer.version();
    entry.changed_at = now;
    request_refresh(entry, buffer, now);
}

void GitGutterRefresh::schedule_git_hunk_refresh_all(std::span<const Buffer> buffers, Clock::time_point now) {
    // Taken first so that a buffer whose result has just arrived can send its next request in this
    // same turn.
    take_results();
    for (const Buffer& buffer : buffers) {
        GitGutterEntry& entry = find_entry(buffer, now);
        if (buffer.version() != entry.version) {
            entry.version = buffer.version();
            entry.changed_at = now;
        }
        // At most one scheduled request per buffer is out. An edit made meanwhile is already noted
        // in `version`, so it is picked up after the result is taken.
        if (entry.pending_serial) continue;
        if (entry.requested_version == entry.version) {
            request_recheck(entry, buffer, now);
            continue;
        }
        // Each observed edit restarts the pause: changes seen at 0 and 300 ms lead to a request at
        // 700 ms, not 400.
        if (now - entry.changed_at < kGitGutterPause) continue;
        request_refresh(entry, buffer, now);
    }
    if (keys_all_open(entries_, buffers)) return;
    std::unordered_set<BufferId> live;
    for (const Buffer& buffer : buffers) live.insert(buffer.id());
    std::erase_if(entries_, [&](const auto& kv) { return !live.contains(kv.first); });
}

const GitGutterEntry* GitGutterRefresh::entry(BufferId buffer_id) const {
    auto it = entries_.find(buffer_id);
    return it == entries_.end() ? nullptr : &it->second;
}

const std::vector<GitGutterMark>& GitGutterRefresh::marks(BufferId buffer_id) const {
    // Static because the function returns a reference, which must outlive the call when there is
    // no entry.
    static const std::vector<GitGutterMark> none;
    const GitGutterEntry* e = entry(buffer_id);
    return e ? e->marks : none;
}

}  // namespace nembra::core
