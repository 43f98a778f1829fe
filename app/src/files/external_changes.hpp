#pragma once
// The run-loop side of external changes: one watch entry per buffer that has a path, keyed by
// the buffer's unique id (never its list index, which moves when buffers close). The watcher
// decides when each file is due for another look, turns the worker's events into each entry's
// knowledge (baseline: the disk state the buffer is known to match; candidate: a different
// disk state not yet resolved), queues saves and prompt answers as checked resolutions, and
// fills three queues the run loop drains every tick: prompts, resolution results and
// superseded-request notices. Nothing here blocks or touches the disk; all of it runs on the
// run-loop thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/src/editor/disk_snapshot.hpp"
#include "app/src/files/checked_write.hpp"
#include "app/src/files/external_change_worker.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

using WatchClock = std::chrono::steady_clock;

struct WatchEntry {
    std::filesystem::path path;
    std::optional<DiskFileState> baseline;
    std::optional<DiskFileState> observed;
    std::optional<std::string> manual_reason;  // while set, no disk state is accepted silently
    std::optional<std::filesystem::path> expected_missing_path;
    std::optional<DiskSnapshot> candidate;
    std::optional<DiskSnapshot> pending_resolution;
    WatchClock::time_point last_request{};
    std::optional<WatchClock::time_point> last_full_check;
    std::optional<WatchClock::time_point> missing_since;
    std::shared_ptr<std::atomic<std::uint64_t>> write_counter;
    std::uint64_t sequence = 0;
    std::shared_ptr<const std::string> shared_contents;
    bool resolution_in_flight = false;
    bool inspection_in_flight = false;
    bool needs_inspection = false;
    bool force_full_check = false;
    bool buffer_was_modified = false;
};

struct ExternalChangePrompt {
    core::BufferId key;
    DiskSnapshot snapshot;
};
struct ResolutionResult {
    ResolutionOutcome outcome;
    core::BufferId key;
    std::uint64_t sequence = 0;
};
struct SupersededNotice {
    bool resolution_was_in_flight = false;
    core::BufferId key;
    std::uint64_t sequence = 0;
};

struct ResolutionTicket {
    core::BufferId key;
    std::uint64_t sequence = 0;
};

enum class ExternalChangeRequestError {
    NotTracked,
    CandidateNotCurrent,
    UnsupportedResolution,
    ResolutionPending,
    QueueFull,
    WorkerDisconnected,
    BaselineLoading,
};
std::string_view external_change_request_error_text(ExternalChangeRequestError error);

// What the run loop should do with a queued prompt for a buffer.
enum class ExternalChangeAction {
    Reload,      // unmodified buffer, file changed: reload by itself
    Prompt,      // modified buffer (or a manual reason): ask the user
    Deleted,     // the file is gone: always ask
    Unreadable,  // the file cannot be inspected: ask, offering no load
};

class ExternalChangeWatcher {
public:
    // Starts the "nembra-external-change" worker; a poll interval of zero turns periodic
    // re-inspection off. A thread that cannot start stops the editor. Every event the worker
    // sends (an inspection, a finished save or load) signals `waker` when given.
    explicit ExternalChangeWatcher(std::chrono::milliseconds poll_interval,
                                   std::shared_ptr<const platform::Wakeup> waker = nullptr);
    // Stops the worker after it has finished every queued resolution.
    ~ExternalChangeWatcher();
    ExternalChangeWatcher(const ExternalChangeWatcher&) = delete;
    ExternalChangeWatcher& operator=(const ExternalChangeWatcher&) = delete;

    WatchClock::duration poll_interval() const { return poll_interval_; }
    const WatchEntry* entry(core::BufferId key) const;

    // Once per run-loop tick: registers new buffers, applies up to 64 events, re-arms prompts
    // of buffers that became modified, and sends the inspections that are due.
    void process_external_change_events(std::span<const core::Buffer* const> buffers,
                                        WatchClock::time_point now = WatchClock::now());
    // The same for the run loop's buffer list, whose pointers are listed in storage kept from
    // turn to turn, so that a turn allocates nothing for them.
    void process_external_change_events(std::span<const core::Buffer> buffers,
                                        WatchClock::time_point now = WatchClock::now());

    // (Re)registers the buffer from its current text; a buffer without a path is unwatched.
    void watch_buffer(const core::Buffer& buffer, WatchClock::time_point now = WatchClock::now());
    // Restarts the entry keeping its baseline, optionally with a manual reason. True when an
    // inspection is in flight or will be sent.
    bool watch_buffer_contents(const core::Buffer& buffer, std::optional<std::string> reason,
                               WatchClock::time_point now = WatchClock::now());
    // For a buffer leaving the buffer list: its entry and queued items go; answers still on
    // their way are dropped on arrival.
    void unwatch_buffer(core::BufferId key);
    bool rewatch_buffer_unless_pending(const core::Buffer& buffer);
    bool rewatch_if_loaded_candidate(const core::Buffer& buffer, std::uint64_t sequence,
                                     const DiskFileState& loaded);
    bool acknowledge_disk_snapshot(core::BufferId key, const DiskSnapshot& snapshot);
    bool requeue_candidate_prompt(core::BufferId key, const DiskSnapshot& snapshot);
    bool requeue_manual_candidate_prompt(core::BufferId key);
    void send_watch_update(core::BufferId key, WatchClock::time_point now);

    // Saves and prompt answers; never block, never touch the disk.
    std::expected<ResolutionTicket, ExternalChangeRequestError> request_verified_write(
        core::BufferId key, core::Rope contents);
    std::expected<ResolutionTicket, ExternalChangeRequestError> request_resolution_if_current(
        core::BufferId key, const DiskSnapshot& snapshot, ResolutionKind kind,
        core::Rope contents);
    std::expected<ResolutionTicket, ExternalChangeRequestError> request_disk_load(
        core::BufferId key, const DiskSnapshot& snapshot);

    ExternalChangeAction action_for(const ExternalChangePrompt& prompt, const core::Buffer& buffer) const;
    // Whether an inspection waits to be sent on a later turn: the worker cannot look for it
    // until the loop turns again.
    bool inspections_waiting() const;

    std::deque<ExternalChangePrompt>& prompts() { return prompts_; }
    std::deque<ResolutionResult>& results() { return results_; }
    std::deque<SupersededNotice>& superseded() { return superseded_; }

private:
    struct Channels;
    ExternalChangeWatcher(std::chrono::milliseconds poll_interval, Channels channels,
                          std::shared_ptr<const platform::Wakeup> waker);
    WatchEntry new_watch_entry(std::filesystem::path path, std::string text,
                               const std::optional<DiskFileState>& opened,
                               std::optional<std::filesystem::path> expected_missing,
                               WatchClock::time_point now, bool modified) const;
    void register_buffer(const core::Buffer& buffer, WatchClock::time_point now);
    void apply_event(ExternalChangeEvent event, WatchClock::time_point now);
    void apply_watch_outcome(core::BufferId key, WatchEntry& entry, WatchOutcome outcome,
                             WatchClock::time_point now);
    void report_candidate(core::BufferId key, WatchEntry& entry, DiskSnapshot snapshot);
    void remove_prompts(core::BufferId key);
    void remove_results(core::BufferId key);
    void wake_worker();
    std::expected<ResolutionTicket, ExternalChangeRequestError> send_resolution_request(
        core::BufferId key, ResolutionKind kind, DiskSnapshot expected,
        core::Rope contents, bool record_pending);

    WatchClock::duration poll_interval_;
    WatchClock::duration settle_interval_;
    platform::Sender<WatchRequest> watch_requests_;
    platform::Sender<ResolutionRequest> resolutions_;
    platform::Sender<WakeMessage> wake_;
    platform::Receiver<ExternalChangeEvent> events_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread worker_;
    std::unordered_map<core::BufferId, WatchEntry> table_;
    std::deque<ExternalChangePrompt> prompts_;
    std::deque<ResolutionResult> results_;
    std::deque<SupersededNotice> superseded_;
    std::vector<const core::Buffer*> listed_;
};

}  // namespace nembra::app
