// Registering buffers with the watcher and sending inspections: the entry life cycle. Every
// restart advances the entry's sequence, which makes its outstanding inspections and
// resolutions stale.

#include "app/src/files/external_changes.hpp"

#include <algorithm>

namespace nembra::app {

namespace {

// Hashed chunk by chunk: the text is not copied for it.
std::optional<DiskFileState> opened_file_of(const core::Buffer& buffer) {
    // Both the path and the identity are needed to describe a file on disk; with only one the
    // buffer has to be watched in another way. The digest and length come from the buffer's text,
    // so the file is not read here.
    if (!buffer.disk_path || !buffer.disk_identity) return std::nullopt;
    core::Blake3Hasher hasher;
    for (std::string_view chunk : buffer.text().chunks()) hasher.update(chunk);
    return DiskFileState{*buffer.disk_path, buffer.len_bytes(), hasher.finish(),
                         std::make_shared<const core::WorktreeFileIdentity>(*buffer.disk_identity),
                         std::nullopt};
}

std::filesystem::path watched_path_of(const core::Buffer& buffer) {
    // Falls back to `path`, which must then be set: watch_buffer checks this before calling, and
    // register_buffer leaves it to its caller.
    if (buffer.disk_path && buffer.disk_identity) return *buffer.disk_path;
    return *buffer.path;
}

// Outstanding requests carry the old sequence and share this counter, so raising both together
// lets the worker see that they are superseded. For example, a request sent with sequence 4 is
// stale once the counter reads 5.
void advance(WatchEntry& entry) {
    ++entry.sequence;
    entry.write_counter->store(entry.sequence, std::memory_order_release);
}

}  // namespace

// Sets up one of three comparisons: against the opened file's state, against an expected absence,
// or, when neither is given, against the text itself. The text is dropped in the first two cases.
WatchEntry ExternalChangeWatcher::new_watch_entry(std::filesystem::path path, std::string text,
                                                  const std::optional<DiskFileState>& opened,
                                                  std::optional<std::filesystem::path> expected_missing,
                                                  WatchClock::time_point now, bool modified) const {
    WatchEntry entry;
    entry.path = std::move(path);
    entry.baseline = opened;
    entry.observed = opened;
    if (!opened && !expected_missing) entry.shared_contents = std::make_shared<const std::string>(std::move(text));
    entry.expected_missing_path = std::move(expected_missing);
    // Due at once: the first inspection goes out on this tick.
    entry.last_request = now.time_since_epoch() >= poll_interval_ ? now - poll_interval_ : now;
    entry.write_counter = std::make_shared<std::atomic<std::uint64_t>>(0);
    entry.needs_inspection = true;
    entry.buffer_was_modified = modified;
    return entry;
}

// Replaces any entry the buffer already had. Nothing is sent from here; the new entry is only
// marked as needing an inspection.
void ExternalChangeWatcher::register_buffer(const core::Buffer& buffer, WatchClock::time_point now) {
    auto opened = opened_file_of(buffer);
    // Only a buffer without a file to compare against is watched by its text.
    std::string text = !opened && !buffer.is_new_file ? buffer.text().to_string() : std::string();
    std::optional<std::filesystem::path> expected_missing;
    if (buffer.is_new_file) expected_missing = *buffer.path;
    table_.insert_or_assign(buffer.id(), new_watch_entry(watched_path_of(buffer), std::move(text), opened,
                                                         std::move(expected_missing), now, buffer.modified));
}

// Restarts watching from the buffer's current text, forgetting candidates, manual reasons and
// questions. A buffer without a path has nothing to watch, so its entry is removed.
void ExternalChangeWatcher::watch_buffer(const core::Buffer& buffer, WatchClock::time_point now) {
    const auto key = buffer.id();
    if (!buffer.path) {
        table_.erase(key);
        return;
    }
    std::string text = buffer.text().to_string();
    if (auto it = table_.find(key); it != table_.end()) {
        WatchEntry& entry = it->second;
        entry.path = watched_path_of(buffer);
        advance(entry);
        // An existing entry drops its known disk states and compares by text from now on, so the
        // next inspection establishes the state of the file again.
        entry.baseline.reset();
        entry.observed.reset();
        entry.candidate.reset();
        entry.pending_resolution.reset();
        entry.expected_missing_path.reset();
        entry.manual_reason.reset();
        entry.shared_contents = std::make_shared<const std::string>(std::move(text));
        entry.needs_inspection = true;
        // The in-flight flags belong to requests that advance() has just made stale. Left set,
        // they would make send_watch_update below only postpone the new inspection.
        entry.resolution_in_flight = entry.inspection_in_flight = entry.force_full_check = false;
        entry.buffer_was_modified = false;
        entry.last_request = now;
        entry.last_full_check.reset();
        entry.missing_since.reset();
    } else {
        auto opened = opened_file_of(buffer);
        table_.emplace(key, new_watch_entry(watched_path_of(buffer), std::move(text), opened, std::nullopt, now,
                                            false));
    }
    // Clearing comes before sending, because sending can queue a new prompt when the worker is
    // gone, and that one has to survive.
    remove_prompts(key);
    remove_results(key);
    send_watch_update(key, now);
}

// Forces a full comparison while keeping what an existing entry already expects, unlike
// watch_buffer. Returns whether an inspection is on its way or still waiting with a text or
// baseline to compare against.
bool ExternalChangeWatcher::watch_buffer_contents(const core::Buffer& buffer, std::optional<std::string> reason,
                                                  WatchClock::time_point now) {
    const auto key = buffer.id();
    auto it = table_.find(key);
    if (it == table_.end()) {
        if (!buffer.path) return false;
        it = table_.emplace(key, new_watch_entry(*buffer.path, buffer.text().to_string(), std::nullopt,
                                                 std::nullopt, now, buffer.modified))
                 .first;
    }
    WatchEntry& entry = it->second;
    // Both values are read before advance() and the reset below, as the notice must describe the
    // resolution that is being superseded.
    bool was_in_flight = entry.resolution_in_flight;
    auto old_sequence = entry.sequence;
    advance(entry);
    entry.resolution_in_flight = entry.inspection_in_flight = false;
    // The forced check also gets past the early return in send_watch_update that applies when
    // polling is off.
    entry.needs_inspection = entry.force_full_check = true;
    // Without a new reason an earlier one stays in force.
    if (reason) entry.manual_reason = std::move(reason);
    entry.pending_resolution.reset();
    entry.candidate.reset();

    remove_prompts(key);
    remove_results(key);
    // An older notice for this buffer is replaced, leaving the one with the latest superseded
    // sequence.
    std::erase_if(superseded_, [&](const SupersededNotice& n) { return n.key == key; });
    superseded_.push_back({was_in_flight, key, old_sequence});
    send_watch_update(key, now);
    const WatchEntry& after = table_.at(key);
    return after.inspection_in_flight ||
           (after.needs_inspection && (after.shared_contents || after.baseline));
}

void ExternalChangeWatcher::unwatch_buffer(core::BufferId key) {
    // A save already queued still runs (the text it carries may exist nowhere else now);
    // only its answer is dropped.
    table_.erase(key);
    remove_prompts(key);
    remove_results(key);
    std::erase_if(superseded_, [&](const SupersededNotice& n) { return n.key == key; });
}

bool ExternalChangeWatcher::rewatch_buffer_unless_pending(const core::Buffer& buffer) {
    // watch_buffer would clear the manual reason and the candidate, so an entry with such a reason
    // is left untouched.
    if (auto* e = entry(buffer.id()); e && e->manual_reason) return false;
    watch_buffer(buffer);
    return true;
}

// Restarts watching after a load only if nothing has moved on: the sequence still matches, no
// resolution is running, the candidate is the state that was loaded, and the buffer still holds
// exactly that text. An edit made since the load therefore returns false and leaves the entry as
// it was.
bool ExternalChangeWatcher::rewatch_if_loaded_candidate(const core::Buffer& buffer, std::uint64_t sequence,
                                                        const DiskFileState& loaded) {
    const WatchEntry* e = entry(buffer.id());
    if (!e || e->sequence != sequence || e->resolution_in_flight || !e->candidate) return false;
    const DiskFileState* candidate = e->candidate->state();
    if (!candidate || !same_disk_state(*candidate, loaded)) return false;
    std::string text = buffer.text().to_string();
    // Comparing the lengths first avoids hashing a text that cannot match.
    if (text.size() != loaded.length || core::blake3_digest(text) != loaded.digest) return false;
    watch_buffer(buffer);
    return true;
}

// Accepts the snapshot only while it is still the current candidate, so an answer to an outdated
// question changes nothing. The snapshot is recorded as the pending resolution; the baseline is
// not changed here.
bool ExternalChangeWatcher::acknowledge_disk_snapshot(core::BufferId key, const DiskSnapshot& snapshot) {
    auto it = table_.find(key);
    if (it == table_.end() || !it->second.candidate || !(*it->second.candidate == snapshot)) return false;
    it->second.pending_resolution = snapshot;
    std::erase_if(prompts_, [&](const ExternalChangePrompt& p) { return p.key == key && p.snapshot == snapshot; });
    return true;
}

bool ExternalChangeWatcher::requeue_candidate_prompt(core::BufferId key, const DiskSnapshot& snapshot) {
    auto it = table_.find(key);
    if (it == table_.end() || !it->second.candidate || !(*it->second.candidate == snapshot)) return false;
    // The same snapshot is not queued twice for a buffer; one already waiting still counts as
    // success.
    bool queued = std::ranges::any_of(
        prompts_, [&](const ExternalChangePrompt& p) { return p.key == key && p.snapshot == snapshot; });
    if (!queued) prompts_.push_back({key, snapshot});
    return true;
}

bool ExternalChangeWatcher::requeue_manual_candidate_prompt(core::BufferId key) {
    const WatchEntry* e = entry(key);
    if (!e || !e->manual_reason || !e->candidate) return false;
    // Copied so that the snapshot passed on does not refer into the table entry it is compared
    // with.
    DiskSnapshot candidate = *e->candidate;
    return requeue_candidate_prompt(key, candidate);
}

void ExternalChangeWatcher::send_watch_update(core::BufferId key, WatchClock::time_point now) {
    auto it = table_.find(key);
    if (it == table_.end()) return;
    WatchEntry& entry = it->second;
    // One request at a time per entry: the wish for another is remembered in needs_inspection.
    if (entry.resolution_in_flight || entry.inspection_in_flight) {
        entry.needs_inspection = true;
        return;
    }
    // With an interval of 0 polling is off, and an entry with a baseline is inspected only when
    // forced. Entries without a baseline go on, since their file state is not established yet.
    if (poll_interval_.count() == 0 && entry.baseline && !entry.force_full_check) {
        entry.needs_inspection = false;
        return;
    }
    WatchExpectation expectation;
    bool is_state = false;
    // The order matters: a text to compare against takes precedence over an expected absence, and
    // that over a known state. With none of them the entry waits.
    if (entry.shared_contents) {
        expectation = ExpectContents{entry.shared_contents};
    } else if (entry.expected_missing_path) {
        expectation = ExpectMissing{*entry.expected_missing_path};
    } else if (!entry.baseline) {
        entry.needs_inspection = true;
        return;
    } else {
        // The latest observed state is preferred to the baseline, so the file is compared with
        // what was last seen on disk.
        expectation = ExpectState{entry.observed ? *entry.observed : *entry.baseline};
        is_state = true;
    }
    // A large file is read and hashed again only when its identity changed (or on demand).
    const DiskFileState* known = entry.observed ? &*entry.observed : entry.baseline ? &*entry.baseline : nullptr;
    bool full = entry.force_full_check || full_check_due(known ? known->length : 0, entry.last_full_check, now);
    // The worker keeps the request standing and looks again by itself while the sequence holds.
    auto sent = watch_requests_.try_send(
        WatchRequest{entry.path, std::move(expectation), full, key, entry.sequence, entry.write_counter});
    if (sent) {
        entry.inspection_in_flight = true;
        // Cleared only after a successful send; a failed one must not lose the demand for a full
        // check.
        entry.needs_inspection = entry.force_full_check = false;
        entry.last_request = now;
        wake_worker();
        return;
    }
    if (sent.error().kind == platform::SendErrorKind::Full) {
        entry.needs_inspection = true;
        // Forcing the retry keeps it alive when polling is off: with interval 0 and a baseline,
        // the next call would otherwise clear needs_inspection and send nothing.
        if (is_state) entry.force_full_check = true;
        return;
    }
    auto gone = DiskSnapshot::unreadable(entry.path, "external-change worker disconnected",
                                         platform::IoErrorKind::BrokenPipe);
    // A send error other than a full queue is shown as an unreadable file. Once that is the
    // candidate, further attempts do not queue the same prompt again.
    if (!entry.candidate || !(*entry.candidate == gone)) {
        entry.candidate = gone;
        prompts_.push_back({key, std::move(gone)});
    }
    entry.needs_inspection = false;
}

}  // namespace nembra::app
