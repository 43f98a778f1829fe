/*
 * Tracks what is known about the file behind each buffer and decides when the worker should look
 * at it next. On each tick, new buffers gain entries, the worker's answers are matched to entries
 * by key and sequence number, prompts are re-armed, and then due inspections are sent. An
 * inspection answer either moves an entry's baseline or sets its candidate, and a new candidate
 * normally queues a prompt; finished resolutions also land in the results queue. The table and
 * queues belong to the calling thread alone and need no lock, since the worker is reached through
 * channels.
 */
#include "app/src/files/external_changes.hpp"

#include <algorithm>
#include <limits>

#include "platform/src/invariant.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {

namespace {

constexpr size_t kWatchRequestCapacity = 32;
constexpr size_t kResolutionCapacity = 8;
constexpr size_t kEventCapacity = 64;
// Equal to the event channel's capacity, so one tick can empty a full channel, yet a busy worker
// cannot hold the loop longer than 64 events.
constexpr size_t kEventsPerTick = 64;

// How long a file must stay missing before it is reported: two poll intervals, but at least 500
// ms. A poll of 100 ms gives 500 ms, a poll of 2000 ms gives 4000 ms, and a poll of zero still
// gives 500 ms.
WatchClock::duration settle_interval_for(std::chrono::milliseconds poll) {
    using D = WatchClock::duration;
    constexpr auto floor = std::chrono::milliseconds(500);
    // Doubling a huge interval would overflow the clock's duration type, so anything above half
    // its range becomes the maximum instead.
    if (poll.count() > std::chrono::duration_cast<std::chrono::milliseconds>(D::max()).count() / 2)
        return D::max();
    return std::max<D>(std::chrono::duration_cast<D>(poll * 2), floor);
}

}  // namespace

// Both ends of all four channels, held together only until the constructor splits them between the
// watcher and the worker.
struct ExternalChangeWatcher::Channels {
    std::pair<platform::Sender<WatchRequest>, platform::Receiver<WatchRequest>> watch =
        platform::make_bounded_channel<WatchRequest>(kWatchRequestCapacity);
    std::pair<platform::Sender<ResolutionRequest>, platform::Receiver<ResolutionRequest>> resolution =
        platform::make_bounded_channel<ResolutionRequest>(kResolutionCapacity);
    // One slot is enough: a wake message carries no data, and one that is already waiting makes
    // the worker look at all its queues.
    std::pair<platform::Sender<WakeMessage>, platform::Receiver<WakeMessage>> wake =
        platform::make_bounded_channel<WakeMessage>(1);
    std::pair<platform::Sender<ExternalChangeEvent>, platform::Receiver<ExternalChangeEvent>> events =
        platform::make_bounded_channel<ExternalChangeEvent>(kEventCapacity);
};

std::string_view external_change_request_error_text(ExternalChangeRequestError error) {
    switch (error) {
        case ExternalChangeRequestError::NotTracked: return "buffer is not tracked for external changes";
        case ExternalChangeRequestError::CandidateNotCurrent:
            return "external-change candidate is no longer current";
        case ExternalChangeRequestError::UnsupportedResolution:
            return "candidate does not support this resolution";
        case ExternalChangeRequestError::ResolutionPending:
            return "an external-change resolution is already pending";
        case ExternalChangeRequestError::QueueFull: return "external-change resolution queue is full";
        case ExternalChangeRequestError::WorkerDisconnected: return "external-change worker disconnected";
        case ExternalChangeRequestError::BaselineLoading:
            return "verified disk baseline is still loading; retry the save";
    }
    // Reached only by a value outside the enumeration, which gets the NotTracked text.
    return "buffer is not tracked for external changes";
}

// Creates the channels first and delegates, so that one set of pairs can supply both the members
// here and the worker's ends.
ExternalChangeWatcher::ExternalChangeWatcher(std::chrono::milliseconds poll_interval,
                                             std::shared_ptr<const platform::Wakeup> waker)
    : ExternalChangeWatcher(poll_interval, Channels{}, std::move(waker)) {}

ExternalChangeWatcher::ExternalChangeWatcher(std::chrono::milliseconds poll_interval, Channels channels,
                                             std::shared_ptr<const platform::Wakeup> waker)
    : poll_interval_(std::chrono::duration_cast<WatchClock::duration>(poll_interval)),
      settle_interval_(settle_interval_for(poll_interval)),
      watch_requests_(std::move(channels.watch.first)),
      resolutions_(std::move(channels.resolution.first)),
      wake_(std::move(channels.wake.first)),
      events_(std::move(channels.events.second)),
      stop_(std::make_shared<std::atomic<bool>>(false)) {
    // Set before the thread starts, so that the worker's first event can already signal the loop.
    if (waker) events_.set_waker(std::move(waker));
    ExternalChangeWorkerEnds ends{std::move(channels.watch.second), std::move(channels.resolution.second),
                                  std::move(channels.wake.second), std::move(channels.events.first), stop_,
                                  poll_interval};
    // The lambda holds the ends through a shared pointer, so copying it copies only the pointer.
    // The body moves the ends out and can therefore run only once.
    auto body = std::make_shared<ExternalChangeWorkerEnds>(std::move(ends));
    auto thread = platform::spawn_named_thread("nembra-external-change",
                                               [body] { external_change_worker_main(std::move(*body)); });
    platform::invariant(thread.has_value(), "external-change worker thread should start");
    worker_ = std::move(*thread);
}

ExternalChangeWatcher::~ExternalChangeWatcher() {
    // The flag is stored before the wake message is sent, so a worker roused by that message sees
    // it. If the slot is full, the message already there does the same job.
    stop_->store(true, std::memory_order_release);
    (void)wake_.try_send(WakeMessage{});
    // Waits for the queued resolutions to finish. Nobody drains the events by now, but once stop
    // is set the worker drops an event that does not fit, so a full channel cannot block the join.
    if (worker_.joinable()) worker_.join();
}

// Null when the key is not tracked. The pointer survives other insertions into the table but not
// the removal of its own entry.
const WatchEntry* ExternalChangeWatcher::entry(core::BufferId key) const {
    auto it = table_.find(key);
    return it == table_.end() ? nullptr : &it->second;
}

void ExternalChangeWatcher::wake_worker() { (void)wake_.try_send(WakeMessage{}); }

void ExternalChangeWatcher::remove_prompts(core::BufferId key) {
    std::erase_if(prompts_, [&](const ExternalChangePrompt& p) { return p.key == key; });
}

void ExternalChangeWatcher::remove_results(core::BufferId key) {
    std::erase_if(results_, [&](const ResolutionResult& r) { return r.key == key; });
}

// A missing or unreadable file is decided before the buffer's state is considered, so even an
// unmodified buffer is never reloaded from one. A key without an entry is judged by the modified
// flag alone.
ExternalChangeAction ExternalChangeWatcher::action_for(const ExternalChangePrompt& prompt,
                                                       const core::Buffer& buffer) const {
    if (prompt.snapshot.is_missing()) return ExternalChangeAction::Deleted;
    if (prompt.snapshot.is_unreadable()) return ExternalChangeAction::Unreadable;
    const WatchEntry* e = entry(prompt.key);
    if (buffer.modified || (e && e->manual_reason)) return ExternalChangeAction::Prompt;
    return ExternalChangeAction::Reload;
}

// Entries with work in flight are left out, because the worker's answer will bring them up again.
bool ExternalChangeWatcher::inspections_waiting() const {
    return std::ranges::any_of(table_, [](const auto& item) {
        const WatchEntry& e = item.second;
        return e.needs_inspection && !e.inspection_in_flight && !e.resolution_in_flight;
    });
}

// Queues a prompt only for news. A repeated candidate is ignored, and one equal to the pending
// resolution is recorded without a prompt. Any other snapshot replaces the key's queued prompts:
// if the file goes from A to B before A's prompt is drained, only B is asked about. It also clears
// the pending resolution, so a later return to A prompts again.
void ExternalChangeWatcher::report_candidate(core::BufferId key, WatchEntry& entry, DiskSnapshot snapshot) {
    if (entry.candidate && *entry.candidate == snapshot) return;
    entry.candidate = snapshot;
    if (entry.pending_resolution && *entry.pending_resolution == snapshot) return;
    entry.pending_resolution.reset();
    remove_prompts(key);
    prompts_.push_back({key, std::move(snapshot)});
}

void ExternalChangeWatcher::process_external_change_events(std::span<const core::Buffer* const> buffers,
                                                           WatchClock::time_point now) {
    for (const core::Buffer* buffer : buffers) {
        if (!buffer->path || table_.contains(buffer->id())) continue;
        register_buffer(*buffer, now);
        send_watch_update(buffer->id(), now);
    }

    for (size_t i = 0; i < kEventsPerTick; ++i) {
        auto event = events_.try_recv();
        if (!event) break;
        apply_event(std::move(*event), now);
    }

    for (const core::Buffer* buffer : buffers) {
        auto it = table_.find(buffer->id());
        if (it == table_.end()) continue;
        WatchEntry& entry = it->second;
        if (!buffer->modified) {
            entry.buffer_was_modified = false;
            continue;
        }
        // Leaves before the flag below is updated, so a buffer that became modified during the
        // resolution still counts as newly modified once it ends.
        if (entry.resolution_in_flight) continue;
        // A candidate already being settled while the buffer was unmodified must be put forward
        // again once there are edits to lose, because the action for it changes from reload to
        // prompt.
        if (!entry.buffer_was_modified && entry.candidate && entry.pending_resolution &&
            *entry.pending_resolution == *entry.candidate) {
            entry.pending_resolution.reset();
            bool queued = std::ranges::any_of(prompts_, [&](const ExternalChangePrompt& p) {
                return p.key == it->first && p.snapshot == *entry.candidate;
            });
            if (!queued) prompts_.push_back({it->first, *entry.candidate});
        }
        entry.buffer_was_modified = true;
    }

    // Keys are gathered first, so that nothing is sent while the table is being walked.
    std::vector<core::BufferId> due;
    for (auto& [key, entry] : table_) {
        bool polled = poll_interval_.count() > 0 && now - entry.last_request >= poll_interval_;
        if (entry.resolution_in_flight) {
            // Set on every tick, whatever the poll interval, so the file is looked at again after
            // the resolution.
            entry.needs_inspection = true;
        } else if (entry.inspection_in_flight) {
            // No second request goes out beside the first; the flag makes the arriving answer
            // trigger a follow-up.
            if (polled) entry.needs_inspection = true;
        } else if (entry.needs_inspection || polled) {
            due.push_back(key);
        }
    }
    for (auto key : due) send_watch_update(key, now);
}

void ExternalChangeWatcher::process_external_change_events(std::span<const core::Buffer> buffers,
                                                           WatchClock::time_point now) {
    // Old pointers may dangle after the buffer list changes, so they are cleared here before
    // anything reads them.
    listed_.clear();
    for (const core::Buffer& buffer : buffers) listed_.push_back(&buffer);
    process_external_change_events(std::span<const core::Buffer* const>(listed_), now);
}

void ExternalChangeWatcher::apply_event(ExternalChangeEvent event, WatchClock::time_point now) {
    auto it = table_.find(event.key);
    // An answer for a removed or restarted entry changes nothing, not even the in-flight flags:
    // with the entry at sequence 7, an event numbered 6 is dropped.
    if (it == table_.end() || it->second.sequence != event.sequence) return;
    WatchEntry& entry = it->second;
    if (auto* watch = std::get_if<WatchOutcome>(&event.outcome)) {
        apply_watch_outcome(event.key, entry, std::move(*watch), now);
        return;
    }
    auto& outcome = std::get<ResolutionOutcome>(event.outcome);
    entry.resolution_in_flight = false;
    // The resolution moved the sequence on, which ended the worker's standing look at the file:
    // a request under the new one starts it again this turn.
    entry.needs_inspection = true;
    if (auto* written = std::get_if<ResolutionWritten>(&outcome)) {
        entry.baseline = written->state;
        entry.observed = written->state;
        entry.expected_missing_path.reset();
        entry.candidate.reset();
        entry.pending_resolution.reset();
        entry.manual_reason.reset();
        entry.shared_contents.reset();
        // An answer to an inspection sent before the write is dropped as stale and could not clear
        // this flag, which would keep the entry from being sent again.
        entry.inspection_in_flight = false;
        entry.last_request = now;
        entry.last_full_check = now;
        entry.missing_since.reset();
        remove_prompts(event.key);
    } else if (auto* conflict = std::get_if<ResolutionConflict>(&outcome)) {
        entry.missing_since.reset();
        if (auto* state = conflict->found.state()) {
            entry.observed = *state;
            entry.last_full_check = now;
        }
        // The baseline stays as it was. A file found missing here is reported at once, without the
        // settle time that inspections wait for.
        report_candidate(event.key, entry, conflict->found);
    }
    // Comes last because the branches above point into the outcome. Outcomes that match neither
    // branch are passed on as well.
    results_.push_back({std::move(outcome), event.key, event.sequence});
}

void ExternalChangeWatcher::apply_watch_outcome(core::BufferId key, WatchEntry& entry, WatchOutcome outcome,
                                                WatchClock::time_point now) {
    using Kind = WatchOutcome::Kind;
    entry.inspection_in_flight = false;
    // Remembered so that prompts can be withdrawn below if this answer removes the candidate.
    bool had_candidate = entry.candidate.has_value();
    switch (outcome.kind) {
        case Kind::Present:
        case Kind::ContentsChecked: {
            const DiskFileState& state = *outcome.snapshot.state();
            entry.missing_since.reset();
            entry.last_full_check = now;
            entry.observed = state;
            auto accept = [&] {
                entry.baseline = state;
                entry.candidate.reset();
                entry.pending_resolution.reset();
            };
            if (outcome.kind == Kind::ContentsChecked) {
                entry.shared_contents.reset();
                // Describes the bytes the buffer held at registration, not what is on disk. If the
                // buffer held 3 bytes and the disk has 5 different ones, the 3-byte state becomes
                // the baseline and the 5-byte one the candidate; should the file return to the old
                // bytes, a later read matches the baseline and is accepted.
                DiskFileState held{state.path, outcome.expected_length, outcome.expected_digest, nullptr,
                                   std::nullopt};
                if (outcome.expected_digest == state.digest && !entry.manual_reason) {
                    accept();
                } else {
                    // With equal digests this point is reached only because of a manual reason,
                    // and a baseline already known is then kept.
                    if (outcome.expected_digest != state.digest || !entry.baseline) entry.baseline = held;
                    report_candidate(key, entry, outcome.snapshot);
                }
            } else if (entry.baseline && entry.baseline->digest == state.digest && !entry.manual_reason) {
                // The bytes are the same though the file may have been rewritten, so the baseline
                // takes over the state just read.
                accept();
            } else {
                report_candidate(key, entry, outcome.snapshot);
            }
            break;
        }
        case Kind::StillMissing:
            entry.missing_since.reset();
            entry.observed.reset();
            if (!entry.manual_reason) {
                entry.candidate.reset();
                entry.pending_resolution.reset();
            }
            break;
        case Kind::Unchanged:
            entry.missing_since.reset();
            // The file can be read again, so a missing or unreadable candidate is out of date. A
            // candidate with a file state stays, as an unchanged file does not settle it.
            if (entry.candidate && !entry.candidate->state() && !entry.manual_reason) {
                entry.candidate.reset();
                entry.pending_resolution.reset();
            }
            break;
        case Kind::Interrupted: entry.needs_inspection = true; break;
        case Kind::Missing:
            // Only the first sighting sets the time, so a file briefly absent while being replaced
            // raises no prompt. With a 1 s poll the settle time is 2 s: missing at 10 s and 11 s
            // stays silent, at 12 s it is reported.
            if (!entry.missing_since) entry.missing_since = now;
            if (now - *entry.missing_since >= settle_interval_)
                report_candidate(key, entry,
                                 DiskSnapshot::missing(entry.baseline ? entry.baseline->path : entry.path));
            break;
        case Kind::Unreadable:
            report_candidate(key, entry,
                             DiskSnapshot::unreadable(entry.path, std::move(outcome.message), outcome.error_kind));
            break;
    }
    if (had_candidate && !entry.candidate) remove_prompts(key);
    // Sent right away, since the in-flight flag is now clear; this covers an interrupted look and
    // a poll that came due while waiting.
    if (entry.needs_inspection) send_watch_update(key, now);
}

}  // namespace nembra::app
