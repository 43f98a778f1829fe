#include "app/src/files/external_change_worker.hpp"

#include <chrono>
#include <thread>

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

WatchOutcome inspect_state(const WatchRequest& request, const ExpectState& expected) {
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
            const bool quiet = found_as_expected(*request, outcome);
            if (!send_event(ends, ExternalChangeEvent{std::move(outcome), request->key, request->sequence}, quiet))
                return;
            continue;
        }
        if (ends.stop->load(std::memory_order_acquire)) return;
        if (!ends.wake.recv()) return;
    }
}

}  // namespace nembra::app
