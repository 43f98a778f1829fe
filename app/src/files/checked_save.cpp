// Saves and external-change prompt answers, queued as checked resolutions for the worker. A
// request that cannot be queued is refused with a fixed text and leaves the entry as it was.

#include "app/src/files/external_changes.hpp"

namespace nembra::app {

// Queues a save of the buffer. A known baseline becomes a Save against that state, an expected
// missing path becomes a Write that creates the file, and with neither there is nothing to compare
// the disk with, so the request is refused.
std::expected<ResolutionTicket, ExternalChangeRequestError> ExternalChangeWatcher::request_verified_write(
    core::BufferId key, core::Rope contents) {
    const WatchEntry* e = entry(key);
    if (!e) return std::unexpected(ExternalChangeRequestError::NotTracked);
    // An unanswered disk change blocks the save; it has to go through
    // request_resolution_if_current instead.
    if (e->candidate) return std::unexpected(ExternalChangeRequestError::CandidateNotCurrent);
    if (e->resolution_in_flight) return std::unexpected(ExternalChangeRequestError::ResolutionPending);
    auto bytes = std::move(contents);
    if (e->baseline)
        return send_resolution_request(key, ResolutionKind::Save, DiskSnapshot::present(*e->baseline), bytes, false);
    if (e->expected_missing_path)
        return send_resolution_request(key, ResolutionKind::Write, DiskSnapshot::missing(*e->expected_missing_path),
                                       bytes, false);
    return std::unexpected(ExternalChangeRequestError::BaselineLoading);
}

std::expected<ResolutionTicket, ExternalChangeRequestError> ExternalChangeWatcher::request_resolution_if_current(
    core::BufferId key, const DiskSnapshot& snapshot, ResolutionKind kind, core::Rope contents) {
    const WatchEntry* e = entry(key);
    if (!e) return std::unexpected(ExternalChangeRequestError::NotTracked);
    // The answer must be for the change now on record. If the disk changed again after the prompt
    // was shown, the old snapshot no longer matches and the answer is refused.
    if (!e->candidate || !(*e->candidate == snapshot))
        return std::unexpected(ExternalChangeRequestError::CandidateNotCurrent);
    if (e->resolution_in_flight) return std::unexpected(ExternalChangeRequestError::ResolutionPending);
    return send_resolution_request(key, kind, snapshot, std::move(contents), true);
}

std::expected<ResolutionTicket, ExternalChangeRequestError> ExternalChangeWatcher::request_disk_load(
    core::BufferId key, const DiskSnapshot& snapshot) {
    // Only a snapshot of a present file has contents to load.
    if (!snapshot.state()) return std::unexpected(ExternalChangeRequestError::UnsupportedResolution);
    return request_resolution_if_current(key, snapshot, ResolutionKind::Load, core::Rope());
}

std::expected<ResolutionTicket, ExternalChangeRequestError> ExternalChangeWatcher::send_resolution_request(
    core::BufferId key, ResolutionKind kind, DiskSnapshot expected, core::Rope contents,
    bool record_pending) {
    auto it = table_.find(key);
    if (it == table_.end()) return std::unexpected(ExternalChangeRequestError::NotTracked);
    WatchEntry& entry = it->second;
    const auto previous = entry.sequence;
    // The counter is raised before the request is sent, since the worker drops a request whose
    // sequence differs from it. Going from 7 to 8 also makes stale whatever still carries 7.
    entry.sequence = previous + 1;
    entry.write_counter->store(entry.sequence, std::memory_order_release);
    entry.resolution_in_flight = true;

    ResolutionRequest request{kind, expected, std::move(contents), entry.path, entry.write_counter, key,
                              entry.sequence};
    auto sent = resolutions_.try_send(std::move(request));
    // Nothing was queued, so sequence, counter and flag go back to their former values; both
    // callers have checked that the flag was clear.
    if (!sent) {
        entry.sequence = previous;
        entry.write_counter->store(previous, std::memory_order_release);
        entry.resolution_in_flight = false;
        return std::unexpected(sent.error().kind == platform::SendErrorKind::Full
                                   ? ExternalChangeRequestError::QueueFull
                                   : ExternalChangeRequestError::WorkerDisconnected);
    }
    // An inspection begun before this request may describe the disk as it was, so a new one is
    // asked for.
    entry.inspection_in_flight = false;
    entry.needs_inspection = true;
    // Prompt answers only, and only once queued: a refused answer keeps its prompt.
    if (record_pending) {
        entry.pending_resolution = expected;
        std::erase_if(prompts_,
                      [&](const ExternalChangePrompt& p) { return p.key == key && p.snapshot == expected; });
    }
    remove_results(key);
    wake_worker();
    return ResolutionTicket{key, entry.sequence};
}

}  // namespace nembra::app
