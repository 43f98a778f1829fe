/*
 * Gives a file operation's worker its link to the rest of the program and turns its results into a
 * summary. Events leave by one channel and collision answers come back by another; a full channel
 * is tried again after a pause, and a closed one ends the wait. The cancel flag carries the
 * request and `cancelled` records that the worker took notice, so a false result from the
 * cancellable senders means stop. Results are counted in tallies, merged, turned into item
 * outcomes and summed up, with each status derived from the counters unless one was forced.
 */
#include "core/src/fs_ops/fs_op_context.hpp"

#include <chrono>
#include <limits>
#include <thread>

#include "core/src/background_waker.hpp"

namespace nembra::core {
namespace {

using namespace std::chrono_literals;

// The pause between two tries on a full channel. In send_cancellable_event() it is also about how
// long a cancel request can go unseen.
constexpr auto full_channel_retry = 5ms;
// The longest single wait for an answer before the cancel flag is looked at again.
constexpr auto decision_wait_slice = 20ms;

}  // namespace

FsOpWorkerContext::FsOpWorkerContext(platform::Sender<FsOpEvent> events_,
                                     platform::Receiver<CollisionDecisionMessage> decisions_,
                                     FsOpCancelFlag cancel_, FsOpKind kind_)
    : events(std::move(events_)), decisions(std::move(decisions_)), cancel(std::move(cancel_)), kind(kind_) {}

bool FsOpWorkerContext::cancel_requested() const { return cancel->load(std::memory_order_relaxed); }

// Allocates the buffer on first use and hands out the same memory on every call, so a new use
// overwrites the bytes of the one before. The contents start uninitialised: read only what was
// written.
std::span<char> FsOpWorkerContext::chunk_buffer() {
    if (!chunk) chunk = std::make_unique_for_overwrite<char[]>(fs_op_chunk_bytes);
    return {chunk.get(), fs_op_chunk_bytes};
}

// Stops the operation from the worker's own side. Both marks are needed: the flag makes later
// cancel checks fail, and `cancelled` tells that the stop took effect.
void FsOpWorkerContext::cancel_now() {
    cancel->store(true, std::memory_order_relaxed);
    cancelled = true;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = a + b;
    // Unsigned addition wraps, and a wrapped sum is smaller than either operand. The maximum minus
    // 1, plus 3, wraps to 1, which is below the first operand, so the maximum is returned.
    return sum < a ? std::numeric_limits<std::uint64_t>::max() : sum;
}

// Every delivered event wakes the run loop, which would otherwise take it only at the end of its
// poll; progress is throttled, so the wakes stay few.
void emit_fs_op_event(FsOpWorkerContext& context, FsOpEvent event) {
    for (;;) {
        auto sent = context.events.try_send(std::move(event));
        if (sent) return signal_background_waker();
        if (sent.error().kind == platform::SendErrorKind::Disconnected) return;
        // A failed send hands the event back inside the error. Without taking it back, the next
        // round would send a moved-from value.
        event = std::move(sent.error().value);
        std::this_thread::sleep_for(full_channel_retry);
    }
}

// Returns true only when the event was delivered. Every false return leaves `cancelled` set, so
// callers can stop without asking why.
bool send_cancellable_event(FsOpWorkerContext& context, FsOpEvent event) {
    for (;;) {
        if (context.cancel_requested()) {
            context.cancelled = true;
            return false;
        }
        auto sent = context.events.try_send(std::move(event));
        if (sent) {
            signal_background_waker();
            return true;
        }
        // With no receiver left, nobody can follow the operation or answer its questions, so this
        // counts as a cancel.
        if (sent.error().kind == platform::SendErrorKind::Disconnected) {
            context.cancel_now();
            return false;
        }
        event = std::move(sent.error().value);
        std::this_thread::sleep_for(full_channel_retry);
    }
}

// Sends the current counters without throttling. Work that reports often should go through
// report_throttled_progress().
bool report_fs_op_progress(FsOpWorkerContext& context, FsOpPhase phase, std::optional<std::filesystem::path> source,
                           std::optional<std::filesystem::path> destination) {
    FsOpProgress progress{context.entries_total, context.bytes_total, std::move(source), std::move(destination),
                          context.entries_done,  context.bytes_done,  context.kind,      phase};
    return send_cancellable_event(context, std::move(progress));
}

bool ProgressThrottle::due(FsOpPhase at, std::chrono::steady_clock::time_point now) {
    // A change of phase passes at once; within a phase the interval must have run out. `last_sent`
    // moves only on a pass: with an interval of 100 ms and a pass at 0, a call at 60 is refused
    // and one at 120 passes. If refusals moved it too, calls 60 ms apart would never pass.
    if (phase == at && now - last_sent < interval) return false;
    phase = at;
    last_sent = now;
    return true;
}

bool report_throttled_progress(FsOpWorkerContext& context, FsOpPhase phase, const std::filesystem::path& source,
                               const std::filesystem::path* destination) {
    // Checked ahead of the throttle, because a throttled call does not reach the check in the
    // sender and would otherwise miss the cancel.
    if (context.cancel_requested()) {
        context.cancelled = true;
        return false;
    }
    // True here means "carry on", not "sent".
    if (!context.progress_throttle.due(phase, std::chrono::steady_clock::now())) return true;
    return report_fs_op_progress(context, phase, source,
                                 destination ? std::optional<std::filesystem::path>(*destination) : std::nullopt);
}

// Blocks the worker until the question is answered or the operation is cancelled, unless an
// earlier answer for all collisions settles it. A Replace answer carries the destination record
// that was passed in; the other answers carry none.
CollisionAnswer ask_collision_decision(FsOpWorkerContext& context, const std::filesystem::path& source,
                                       const std::filesystem::path& destination, FsEntryKind source_kind,
                                       const PlannedEntry& destination_record) {
    using Kind = CollisionAnswer::Kind;
    if (context.standing_decision == StandingDecision::ReplaceAll) return {Kind::Replace, destination_record};
    if (context.standing_decision == StandingDecision::SkipAll) return {Kind::Skip, std::nullopt};

    std::uint64_t id = context.next_question_id;
    // Stops at the maximum rather than wrapping to ids that were already used, which an old answer
    // could match.
    if (context.next_question_id != std::numeric_limits<std::uint64_t>::max()) ++context.next_question_id;
    FsOpCollisionQuestion question{source,      destination,  id, source_kind != destination_record.kind,
                                   context.kind, source_kind, destination_record.kind};
    // The question goes through the cancellable sender, so a full channel does not keep the worker
    // from noticing a cancel.
    if (!send_cancellable_event(context, std::move(question))) return {Kind::Cancelled, std::nullopt};

    for (;;) {
        if (context.cancel_requested()) {
            context.cancelled = true;
            return {Kind::Cancelled, std::nullopt};
        }
        auto message = context.decisions.recv_for(decision_wait_slice);
        if (!message) {
            if (message.error() == platform::RecvError::Disconnected) {
                context.cancel_now();
                return {Kind::Cancelled, std::nullopt};
            }
            // The slice ran out without an answer, so the loop returns to the cancel check.
            continue;
        }
        if (message->question_id != id) continue;  // a late answer to an earlier question
        switch (message->decision) {
            case CollisionDecision::Replace: return {Kind::Replace, destination_record};
            case CollisionDecision::Skip: return {Kind::Skip, std::nullopt};
            case CollisionDecision::Cancel: context.cancel_now(); return {Kind::Cancelled, std::nullopt};
            case CollisionDecision::ReplaceAll:
                // Kept in the context, so later collisions of this operation are answered at the
                // top of the function without a question.
                context.standing_decision = StandingDecision::ReplaceAll;
                return {Kind::Replace, destination_record};
            case CollisionDecision::SkipAll:
                context.standing_decision = StandingDecision::SkipAll;
                return {Kind::Skip, std::nullopt};
        }
    }
}

// Counts the items by status and derives one overall status from the counts. With no items and no
// cancel the result is Complete, and skipped items alone do not spoil it either.
FsOpSummary summarize_fs_op_outcomes(FsOpKind kind, bool cancelled, std::vector<FsOpItemOutcome> items) {
    FsOpSummary summary;
    for (const auto& item : items) {
        switch (item.status) {
            case FsOpItemStatus::Completed: ++summary.completed; break;
            case FsOpItemStatus::Skipped: ++summary.skipped; break;
            case FsOpItemStatus::Failed: ++summary.failed; break;
            case FsOpItemStatus::Partial: ++summary.partial; break;
            case FsOpItemStatus::Unstarted: ++summary.unstarted; break;
        }
        summary.bytes = saturating_add(summary.bytes, item.bytes);
    }
    // The order of the tests decides. A partial item outweighs everything. Cancelled needs every
    // item unstarted: one completed and two unstarted give Partial. Without a cancel, three
    // completed and one failed give Failed.
    if (summary.partial > 0)
        summary.status = FsOpOverallStatus::Partial;
    else if (cancelled)
        summary.status = summary.completed + summary.skipped + summary.failed == 0 ? FsOpOverallStatus::Cancelled
                                                                                   : FsOpOverallStatus::Partial;
    else if (summary.failed + summary.unstarted > 0)
        summary.status = FsOpOverallStatus::Failed;
    else
        summary.status = FsOpOverallStatus::Complete;
    // Moved only after the loop above has read the items.
    summary.items = std::move(items);
    summary.cancelled = cancelled;
    summary.kind = kind;
    return summary;
}

namespace {

// The counters of `n` entries that all ended one way; a failure counts one entry failed and
// the rest unstarted.
template <typename Record>
void count_entries(Record& record, FsOpItemStatus status, std::uint64_t n) {
    record.entries_total = n;
    switch (status) {
        case FsOpItemStatus::Completed: record.entries_completed = n; break;
        case FsOpItemStatus::Skipped: record.entries_skipped = n; break;
        case FsOpItemStatus::Unstarted: record.entries_unstarted = n; break;
        case FsOpItemStatus::Failed:
            record.entries_failed = 1;
            // Five entries give one failed and four unstarted. The test for zero keeps the
            // unsigned subtraction from wrapping to a huge count.
            record.entries_unstarted = n == 0 ? 0 : n - 1;
            break;
        case FsOpItemStatus::Partial: break;
    }
}

// An item of at least one entry that ended as `status`; a failure carries its error as the one
// entry outcome.
FsOpItemOutcome plain_item(FsOpItemStatus status, std::optional<std::filesystem::path> source,
                           std::optional<std::filesystem::path> destination, std::uint64_t n,
                           std::optional<FsOpError> error = std::nullopt) {
    FsOpItemOutcome item;
    if (error) {
        // The entry is shown under its source, or under its destination when there is no source.
        // Both paths are copied here because they are moved into the item further down.
        std::filesystem::path shown = source ? *source : destination ? *destination : std::filesystem::path();
        item.entries.push_back({std::move(shown), destination, std::move(error), status});
    }
    item.source = std::move(source);
    item.destination = std::move(destination);
    // An item stands for at least one entry, so a count of zero, as from a source that was not
    // scanned, becomes one.
    count_entries(item, status, n == 0 ? 1 : n);
    item.status = status;
    return item;
}

}  // namespace

// Builds the item for a failure that stopped all of its `n` entries: one counts as failed and the
// others as unstarted, with the error kept in the single entry outcome.
FsOpItemOutcome failed_item_outcome(std::optional<std::filesystem::path> source,
                                    std::optional<std::filesystem::path> destination, std::uint64_t n,
                                    FsOpError error) {
    return plain_item(FsOpItemStatus::Failed, std::move(source), std::move(destination), n, std::move(error));
}

// Wraps one error as a whole operation's result. The one failed item and no cancel make the
// overall status Failed.
FsOpSummary single_failure_summary(FsOpKind kind, std::optional<std::filesystem::path> source,
                                   std::optional<std::filesystem::path> destination, FsOpError error) {
    std::vector<FsOpItemOutcome> items;
    items.push_back(failed_item_outcome(std::move(source), std::move(destination), 1, std::move(error)));
    return summarize_fs_op_outcomes(kind, false, std::move(items));
}

FsOpItemOutcome completed_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination) {
    return plain_item(FsOpItemStatus::Completed, std::move(source), std::move(destination), 1);
}

FsOpItemOutcome skipped_item_outcome(std::optional<std::filesystem::path> source,
                                     std::optional<std::filesystem::path> destination) {
    return plain_item(FsOpItemStatus::Skipped, std::move(source), std::move(destination), 1);
}

FsOpItemOutcome unstarted_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination, std::uint64_t n) {
    return plain_item(FsOpItemStatus::Unstarted, std::move(source), std::move(destination), n);
}

// The order matters, as the first match wins. Three completed and two skipped of five give
// Partial, five skipped give Skipped, and four skipped with one failed give Failed. Four skipped
// with one unstarted fall through to Unstarted, as does an item whose counters are all zero.
FsOpItemStatus item_status_from_counts(const FsOpItemOutcome& item) {
    if (item.entries_total > 0 && item.entries_completed == item.entries_total) return FsOpItemStatus::Completed;
    if (item.entries_completed > 0) return FsOpItemStatus::Partial;
    if (item.entries_total > 0 && item.entries_skipped == item.entries_total) return FsOpItemStatus::Skipped;
    if (item.entries_failed > 0) return FsOpItemStatus::Failed;
    return FsOpItemStatus::Unstarted;
}

}  // namespace nembra::core

namespace nembra::core {

// Adds another tally to this one, for example a child's to its parent's. It takes the other by
// value so that its entry outcomes can be moved, and appends them after those already here, which
// keeps the order of the merges.
void CopyItemTally::merge(CopyItemTally other) {
    for (auto& entry : other.entries) entries.push_back(std::move(entry));
    entries_total = saturating_add(entries_total, other.entries_total);
    entries_completed = saturating_add(entries_completed, other.entries_completed);
    entries_skipped = saturating_add(entries_skipped, other.entries_skipped);
    entries_failed = saturating_add(entries_failed, other.entries_failed);
    entries_unstarted = saturating_add(entries_unstarted, other.entries_unstarted);
    bytes = saturating_add(bytes, other.bytes);
    // The first forced status stays, so with two different ones the order of merging decides.
    if (!forced_status) forced_status = other.forced_status;
}

namespace {

// A node's tally of `entries` that all ended as `status`, with the node as its one entry outcome.
CopyItemTally plain_tally(FsOpItemStatus status, const std::filesystem::path& source,
                          std::optional<std::filesystem::path> destination, std::uint64_t entries,
                          std::optional<FsOpError> error = std::nullopt) {
    CopyItemTally tally;
    tally.entries.push_back({source, std::move(destination), std::move(error), status});
    count_entries(tally, status, entries);
    return tally;
}

}  // namespace

// The whole subtree under the node is counted: the node as failed and its other entries as
// unstarted, so that the totals still add up after a merge.
CopyItemTally failed_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                           std::uint64_t entries, FsOpError error) {
    return plain_tally(FsOpItemStatus::Failed, source, std::move(destination), entries, std::move(error));
}

CopyItemTally skipped_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                            std::uint64_t entries) {
    return plain_tally(FsOpItemStatus::Skipped, source, std::move(destination), entries);
}

CopyItemTally unstarted_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                              std::uint64_t entries) {
    return plain_tally(FsOpItemStatus::Unstarted, source, std::move(destination), entries);
}

// Sets counters only and adds no entry outcome, so a large successful copy does not grow the list
// by one element for each file.
CopyItemTally completed_tally(std::uint64_t entries, std::uint64_t bytes) {
    CopyItemTally tally;
    count_entries(tally, FsOpItemStatus::Completed, entries);
    tally.bytes = bytes;
    return tally;
}

FsOpItemOutcome item_outcome_from_tally(CopyItemTally tally, std::optional<std::filesystem::path> source,
                                        std::optional<std::filesystem::path> destination) {
    FsOpItemOutcome item;
    item.entries = std::move(tally.entries);
    item.source = std::move(source);
    item.destination = std::move(destination);
    item.entries_total = tally.entries_total;
    item.entries_completed = tally.entries_completed;
    item.entries_skipped = tally.entries_skipped;
    item.entries_failed = tally.entries_failed;
    item.entries_unstarted = tally.entries_unstarted;
    item.bytes = tally.bytes;
    // Must come after the counters are copied, since the derived status is read from the item and
    // not from the tally. A forced status takes precedence over whatever the counters say.
    item.status = tally.forced_status ? *tally.forced_status : item_status_from_counts(item);
    return item;
}

}  // namespace nembra::core
