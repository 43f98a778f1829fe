#include "app/src/files/external_change_worker.hpp"

#include <chrono>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

namespace nembra::app {

namespace {

using platform::IoErrorKind;

WatchOutcome outcome_of(WatchOutcome::Kind kind) {
    WatchOutcome outcome;
    outcome.kind = kind;
    return outcome;
}

WatchOutcome present(DiskFileState state) {
    WatchOutcome outcome = outcome_of(WatchOutcome::Kind::Present);
    outcome.snapshot = DiskSnapshot::present(std::move(state));
    return outcome;
}

WatchOutcome unreadable(std::string message, IoErrorKind kind) {
    WatchOutcome outcome = outcome_of(WatchOutcome::Kind::Unreadable);
    outcome.message = std::move(message);
    outcome.error_kind = kind;
    return outcome;
}

WatchOutcome inspect_contents(const WatchRequest& request, const ExpectContents& expected) {
    auto read = read_disk_state(request.path);
    if (!read) return watch_outcome_from_io_error(read.error());
    WatchOutcome outcome = outcome_of(WatchOutcome::Kind::ContentsChecked);
    std::string_view bytes = expected.bytes ? std::string_view(*expected.bytes) : std::string_view();
    outcome.expected_digest = core::blake3_digest(bytes);
    outcome.expected_length = bytes.size();
    outcome.snapshot = DiskSnapshot::present(std::move(*read));
    return outcome;
}

WatchOutcome inspect_missing(const WatchRequest& request, const ExpectMissing& expected) {
    auto read = read_disk_state(request.path);
    if (read) return present(std::move(*read));
    if (read.error().kind != IoErrorKind::NotFound) return watch_outcome_from_io_error(read.error());
    auto resolved = core::resolve_worktree_file_path(request.path);
    if (!resolved) {
        auto error = worktree_error_to_io_error(resolved.error());
        return unreadable(error.text(), error.kind);
    }
    if (core::same_path(*resolved, expected.path)) return outcome_of(WatchOutcome::Kind::StillMissing);
    return unreadable(fmt::format("missing path resolved to {} instead of {}", resolved->string(),
                                  expected.path.string()),
                      IoErrorKind::Interrupted);
}

// The identity shortcut at its cheapest: one open of the path, one identity query and the
// final name of what was opened. Anything but an exact match is looked at again the careful way.
bool identity_still(const std::filesystem::path& path, const DiskFileState& state) {
    auto fd = core::open_worktree_file_for_read(path);
    if (!fd) return false;
    auto identity = core::query_worktree_file_identity(fd->get());
    if (!identity || *identity != *state.identity) return false;
    auto final_path = core::final_path_of_handle(fd->get());
    return final_path && core::same_path(*final_path, state.path);
}

WatchOutcome inspect_state(const WatchRequest& request, const ExpectState& expected) {
    if (!request.full_check && expected.state.identity && identity_still(request.path, expected.state))
        return outcome_of(WatchOutcome::Kind::Unchanged);
    auto captured = core::capture_worktree_file_identity(request.path);
    if (!captured) return watch_outcome_from_io_error(worktree_error_to_io_error(captured.error()));
    const auto& state = expected.state;
    if (!request.full_check && state.identity && core::same_path(captured->final_path, state.path) &&
        captured->identity == *state.identity)
        return outcome_of(WatchOutcome::Kind::Unchanged);
    auto read = read_disk_state(request.path);
    if (!read) return watch_outcome_from_io_error(read.error());
    return present(std::move(*read));
}

// Whether the inspection found the file as the run loop expects it: by its identity, or read
// whole (the periodic content check) with the same identity, length and digest.
bool found_as_expected(const WatchRequest& request, const WatchOutcome& outcome) {
    if (outcome.kind == WatchOutcome::Kind::Unchanged) return true;
    const auto* expected = std::get_if<ExpectState>(&request.expectation);
    return expected && outcome.kind == WatchOutcome::Kind::Present &&
           outcome.snapshot == DiskSnapshot::present(expected->state);
}

// False when the run loop is gone and the worker should end. A file found as it was wakes
// nobody: the loop takes the answer on its next turn, and an idle editor stays asleep.
bool send_event(ExternalChangeWorkerEnds& ends, ExternalChangeEvent event, bool quiet = false) {
    for (;;) {
        auto sent = quiet ? ends.events.try_send_quietly(std::move(event)) : ends.events.try_send(std::move(event));
        if (sent) return true;
        if (sent.error().kind == platform::SendErrorKind::Disconnected) return false;
        if (ends.stop->load(std::memory_order_acquire)) return true;  // dropped while stopping
        event = std::move(sent.error().value);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

using Clock = std::chrono::steady_clock;

// The last request of every watched file, looked at again each poll interval while the loop
// does not ask (an idle loop does not turn). What the loop already knows is not sent: a file
// found as expected, or one still missing where a new file is expected. What differs is sent
// and wakes the loop, and the expectation then moves to what was found, as the loop's next
// request would.
class StandingWatches {
public:
    explicit StandingWatches(std::chrono::milliseconds interval) : interval_(interval) {}

    void answered(WatchRequest request, const WatchOutcome& outcome, Clock::time_point now) {
        if (interval_.count() == 0 || !request.current_sequence) {
            watches_.erase(request.key);
            return;
        }
        auto previous = watches_.find(request.key);
        std::optional<Clock::time_point> last_full =
            previous == watches_.end() ? std::nullopt : previous->second.last_full;
        std::weak_ptr<const std::atomic<std::uint64_t>> current = request.current_sequence;
        request.current_sequence.reset();
        // A loop that turns asks again itself one interval after its request; the worker's own
        // look comes one interval later, and then every interval while nobody asks.
        Watch watch{std::move(request), std::move(current), now + 2 * interval_, last_full, outcome.kind};
        follow(watch, outcome, now);
        watches_.insert_or_assign(watch.request.key, std::move(watch));
    }

    // Whether the answer to a request only repeats what the last look under it found: a file
    // still missing where a new one is expected, which tells the loop nothing it must wake for.
    bool repeats(const WatchRequest& request, const WatchOutcome& outcome) const {
        const auto it = watches_.find(request.key);
        return it != watches_.end() && it->second.request.sequence == request.sequence &&
               still_missing(it->second.last_kind, outcome);
    }

    std::optional<Clock::time_point> next_due() const {
        std::optional<Clock::time_point> due;
        for (const auto& [key, watch] : watches_)
            if (!due || watch.due < *due) due = watch.due;
        return due;
    }

    // The watches that are due, each looked at once; false when the loop is gone.
    bool look_again(ExternalChangeWorkerEnds& ends, Clock::time_point now) {
        for (auto it = watches_.begin(); it != watches_.end();) {
            Watch& watch = it->second;
            const auto current = watch.current.lock();
            if (!current || current->load(std::memory_order_acquire) != watch.request.sequence) {
                it = watches_.erase(it);  // unwatched, or restarted under a newer request
                continue;
            }
            if (watch.due > now) {
                ++it;
                continue;
            }
            watch.due = now + interval_;
            const auto* state = std::get_if<ExpectState>(&watch.request.expectation);
            watch.request.full_check = state && full_check_due(state->state.length, watch.last_full, now);
            WatchOutcome outcome = inspect_watch_request(watch.request);
            const bool known = found_as_expected(watch.request, outcome) || still_missing(watch.last_kind, outcome);
            const core::BufferId key = watch.request.key;
            const std::uint64_t sequence = watch.request.sequence;
            watch.last_kind = outcome.kind;
            follow(watch, outcome, now);
            ++it;
            if (!known && !send_event(ends, ExternalChangeEvent{std::move(outcome), key, sequence})) return false;
        }
        return true;
    }

private:
    struct Watch {
        WatchRequest request;
        std::weak_ptr<const std::atomic<std::uint64_t>> current;
        Clock::time_point due;
        std::optional<Clock::time_point> last_full;
        WatchOutcome::Kind last_kind = WatchOutcome::Kind::Unchanged;
    };

    // A whole read is the periodic content check; a file found in a new state is expected in
    // it from now on (a file that appeared where a new one is expected stays expected missing,
    // as the loop keeps it).
    static bool still_missing(WatchOutcome::Kind last, const WatchOutcome& outcome) {
        return outcome.kind == WatchOutcome::Kind::StillMissing && last == WatchOutcome::Kind::StillMissing;
    }

    static void follow(Watch& watch, const WatchOutcome& outcome, Clock::time_point now) {
        using Kind = WatchOutcome::Kind;
        if (outcome.kind != Kind::Present && outcome.kind != Kind::ContentsChecked) return;
        watch.last_full = now;
        if (std::holds_alternative<ExpectMissing>(watch.request.expectation)) return;
        if (const DiskFileState* state = outcome.snapshot.state()) watch.request.expectation = ExpectState{*state};
    }

    std::chrono::milliseconds interval_;
    std::unordered_map<core::BufferId, Watch> watches_;
};

// Performs one queued resolution, if any; nullopt when there was none, false when the worker
// must end.
std::optional<bool> serve_resolution(ExternalChangeWorkerEnds& ends) {
    auto request = ends.resolutions.try_recv();
    if (!request) return std::nullopt;
    auto outcome = perform_resolution(*request);
    if (!outcome) return true;
    return send_event(ends, ExternalChangeEvent{std::move(*outcome), request->key, request->sequence});
}

}  // namespace

WatchOutcome watch_outcome_from_io_error(const platform::IoError& error) {
    if (error.kind == IoErrorKind::NotFound) return outcome_of(WatchOutcome::Kind::Missing);
    if (error.kind == IoErrorKind::Interrupted) return outcome_of(WatchOutcome::Kind::Interrupted);
    return unreadable(error.text(), error.kind);
}

WatchOutcome inspect_watch_request(const WatchRequest& request) {
    return std::visit(
        [&](const auto& expected) -> WatchOutcome {
            using T = std::decay_t<decltype(expected)>;
            if constexpr (std::is_same_v<T, ExpectContents>) return inspect_contents(request, expected);
            else if constexpr (std::is_same_v<T, ExpectMissing>) return inspect_missing(request, expected);
            else return inspect_state(request, expected);
        },
        request.expectation);
}

void external_change_worker_main(ExternalChangeWorkerEnds ends) {
    StandingWatches standing(ends.poll_interval);
    for (;;) {
        if (ends.stop->load(std::memory_order_acquire)) {
            // Pending saves are finished before the process exits; inspections are dropped.
            auto served = serve_resolution(ends);
            if (!served || !*served) return;
            continue;
        }
        if (auto served = serve_resolution(ends)) {
            if (!*served) return;
            continue;
        }
        if (auto request = ends.watch_requests.try_recv()) {
            WatchOutcome outcome = inspect_watch_request(*request);
            const bool quiet = found_as_expected(*request, outcome) || standing.repeats(*request, outcome);
            const core::BufferId key = request->key;
            const std::uint64_t sequence = request->sequence;
            standing.answered(std::move(*request), outcome, Clock::now());
            if (!send_event(ends, ExternalChangeEvent{std::move(outcome), key, sequence}, quiet)) return;
            continue;
        }
        if (ends.stop->load(std::memory_order_acquire)) return;
        if (auto due = standing.next_due()) {
            if (*due <= Clock::now()) {
                if (!standing.look_again(ends, Clock::now())) return;
                continue;
            }
            auto woken = ends.wake.recv_for(*due - Clock::now());
            if (!woken && woken.error() == platform::RecvError::Disconnected) return;
            continue;
        }
        if (!ends.wake.recv()) return;
    }
}

}  // namespace nembra::app
