#include "core/src/fs_ops/fs_op_context.hpp"

#include <chrono>
#include <limits>
#include <thread>

namespace nembra::core {
namespace {

using namespace std::chrono_literals;

constexpr auto full_channel_retry = 5ms;
constexpr auto decision_wait_slice = 20ms;

}  // namespace

FsOpWorkerContext::FsOpWorkerContext(platform::Sender<FsOpEvent> events_,
                                     platform::Receiver<CollisionDecisionMessage> decisions_,
                                     FsOpCancelFlag cancel_, FsOpKind kind_)
    : events(std::move(events_)), decisions(std::move(decisions_)), cancel(std::move(cancel_)), kind(kind_) {}

bool FsOpWorkerContext::cancel_requested() const { return cancel->load(std::memory_order_relaxed); }

void FsOpWorkerContext::cancel_now() {
    cancel->store(true, std::memory_order_relaxed);
    cancelled = true;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = a + b;
    return sum < a ? std::numeric_limits<std::uint64_t>::max() : sum;
}

void emit_fs_op_event(FsOpWorkerContext& context, FsOpEvent event) {
    for (;;) {
        auto sent = context.events.try_send(std::move(event));
        if (sent) return;
        if (sent.error().kind == platform::SendErrorKind::Disconnected) return;
        event = std::move(sent.error().value);
        std::this_thread::sleep_for(full_channel_retry);
    }
}

bool send_cancellable_event(FsOpWorkerContext& context, FsOpEvent event) {
    for (;;) {
        if (context.cancel_requested()) {
            context.cancelled = true;
            return false;
        }
        auto sent = context.events.try_send(std::move(event));
        if (sent) return true;
        if (sent.error().kind == platform::SendErrorKind::Disconnected) {
            context.cancel_now();
            return false;
        }
        event = std::move(sent.error().value);
        std::this_thread::sleep_for(full_channel_retry);
    }
}

bool report_fs_op_progress(FsOpWorkerContext& context, FsOpPhase phase, std::optional<std::filesystem::path> source,
                           std::optional<std::filesystem::path> destination) {
    FsOpProgress progress{context.entries_total, context.bytes_total, std::move(source), std::move(destination),
                          context.entries_done,  context.bytes_done,  context.kind,      phase};
    return send_cancellable_event(context, std::move(progress));
}

CollisionAnswer ask_collision_decision(FsOpWorkerContext& context, const std::filesystem::path& source,
                                       const std::filesystem::path& destination, FsEntryKind source_kind,
                                       const PlannedEntry& destination_record) {
    using Kind = CollisionAnswer::Kind;
    if (context.standing_decision == StandingDecision::ReplaceAll) return {Kind::Replace, destination_record};
    if (context.standing_decision == StandingDecision::SkipAll) return {Kind::Skip, std::nullopt};

    std::uint64_t id = context.next_question_id;
    if (context.next_question_id != std::numeric_limits<std::uint64_t>::max()) ++context.next_question_id;
    FsOpCollisionQuestion question{source,      destination,  id, source_kind != destination_record.kind,
                                   context.kind, source_kind, destination_record.kind};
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
            continue;
        }
        if (message->question_id != id) continue;  // a late answer to an earlier question
        switch (message->decision) {
            case CollisionDecision::Replace: return {Kind::Replace, destination_record};
            case CollisionDecision::Skip: return {Kind::Skip, std::nullopt};
            case CollisionDecision::Cancel: context.cancel_now(); return {Kind::Cancelled, std::nullopt};
            case CollisionDecision::ReplaceAll:
                context.standing_decision = StandingDecision::ReplaceAll;
                return {Kind::Replace, destination_record};
            case CollisionDecision::SkipAll:
                context.standing_decision = StandingDecision::SkipAll;
                return {Kind::Skip, std::nullopt};
        }
    }
}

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
    if (summary.partial > 0)
        summary.status = FsOpOverallStatus::Partial;
    else if (cancelled)
        summary.status = summary.completed + summary.skipped + summary.failed == 0 ? FsOpOverallStatus::Cancelled
                                                                                   : FsOpOverallStatus::Partial;
    else if (summary.failed + summary.unstarted > 0)
        summary.status = FsOpOverallStatus::Failed;
    else
        summary.status = FsOpOverallStatus::Complete;
    summary.items = std::move(items);
    summary.cancelled = cancelled;
    summary.kind = kind;
    return summary;
}

FsOpItemOutcome failed_item_outcome(std::optional<std::filesystem::path> source,
                                    std::optional<std::filesystem::path> destination, std::uint64_t n,
                                    FsOpError error) {
    FsOpItemOutcome item;
    std::filesystem::path shown = source ? *source : destination ? *destination : std::filesystem::path();
    item.entries.push_back({std::move(shown), destination, std::move(error), FsOpItemStatus::Failed});
    item.source = std::move(source);
    item.destination = std::move(destination);
    item.entries_total = n == 0 ? 1 : n;
    item.entries_failed = 1;
    item.entries_unstarted = n == 0 ? 0 : n - 1;
    item.status = FsOpItemStatus::Failed;
    return item;
}

FsOpSummary single_failure_summary(FsOpKind kind, std::optional<std::filesystem::path> source,
                                   std::optional<std::filesystem::path> destination, FsOpError error) {
    std::vector<FsOpItemOutcome> items;
    items.push_back(failed_item_outcome(std::move(source), std::move(destination), 1, std::move(error)));
    return summarize_fs_op_outcomes(kind, false, std::move(items));
}

FsOpItemOutcome completed_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination) {
    FsOpItemOutcome item;
    item.source = std::move(source);
    item.destination = std::move(destination);
    item.entries_total = 1;
    item.entries_completed = 1;
    item.status = FsOpItemStatus::Completed;
    return item;
}

FsOpItemOutcome skipped_item_outcome(std::optional<std::filesystem::path> source,
                                     std::optional<std::filesystem::path> destination) {
    FsOpItemOutcome item;
    item.source = std::move(source);
    item.destination = std::move(destination);
    item.entries_total = 1;
    item.entries_skipped = 1;
    item.status = FsOpItemStatus::Skipped;
    return item;
}

FsOpItemOutcome unstarted_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination, std::uint64_t n) {
    FsOpItemOutcome item;
    item.source = std::move(source);
    item.destination = std::move(destination);
    item.entries_total = n == 0 ? 1 : n;
    item.entries_unstarted = item.entries_total;
    item.status = FsOpItemStatus::Unstarted;
    return item;
}

FsOpItemStatus item_status_from_counts(const FsOpItemOutcome& item) {
    if (item.entries_total > 0 && item.entries_completed == item.entries_total) return FsOpItemStatus::Completed;
    if (item.entries_completed > 0) return FsOpItemStatus::Partial;
    if (item.entries_total > 0 && item.entries_skipped == item.entries_total) return FsOpItemStatus::Skipped;
    if (item.entries_failed > 0) return FsOpItemStatus::Failed;
    return FsOpItemStatus::Unstarted;
}

}  // namespace nembra::core

namespace nembra::core {

void CopyItemTally::merge(CopyItemTally other) {
    for (auto& entry : other.entries) entries.push_back(std::move(entry));
    entries_total = saturating_add(entries_total, other.entries_total);
    entries_completed = saturating_add(entries_completed, other.entries_completed);
    entries_skipped = saturating_add(entries_skipped, other.entries_skipped);
    entries_failed = saturating_add(entries_failed, other.entries_failed);
    entries_unstarted = saturating_add(entries_unstarted, other.entries_unstarted);
    bytes = saturating_add(bytes, other.bytes);
    if (!forced_status) forced_status = other.forced_status;
}

CopyItemTally failed_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                           std::uint64_t entries, FsOpError error) {
    CopyItemTally tally;
    tally.entries.push_back({source, std::move(destination), std::move(error), FsOpItemStatus::Failed});
    tally.entries_total = entries;
    tally.entries_failed = 1;
    tally.entries_unstarted = entries == 0 ? 0 : entries - 1;
    return tally;
}

CopyItemTally skipped_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                            std::uint64_t entries) {
    CopyItemTally tally;
    tally.entries.push_back({source, std::move(destination), std::nullopt, FsOpItemStatus::Skipped});
    tally.entries_total = entries;
    tally.entries_skipped = entries;
    return tally;
}

CopyItemTally unstarted_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                              std::uint64_t entries) {
    CopyItemTally tally;
    tally.entries.push_back({source, std::move(destination), std::nullopt, FsOpItemStatus::Unstarted});
    tally.entries_total = entries;
    tally.entries_unstarted = entries;
    return tally;
}

CopyItemTally completed_tally(std::uint64_t entries, std::uint64_t bytes) {
    CopyItemTally tally;
    tally.entries_total = entries;
    tally.entries_completed = entries;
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
    item.status = tally.forced_status ? *tally.forced_status : item_status_from_counts(item);
    return item;
}

}  // namespace nembra::core
