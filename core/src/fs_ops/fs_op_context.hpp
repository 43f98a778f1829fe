#pragma once
// The worker's side of one file operation: its context (counters, channels, cancel flag,
// standing collision answer), progress reports, collision questions, and the outcome records
// every step builds.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <optional>
#include <vector>

#include "core/src/fs_ops/fs_op_types.hpp"

namespace nembra::core {

enum class StandingDecision : std::uint8_t { None, ReplaceAll, SkipAll };

// Per-entry and per-chunk progress would be thousands of events a second on a tree of small
// files, each one waking the UI: the first event of a phase goes out at once, later ones at
// most once per interval. The cancel flag is still read at every report.
inline constexpr std::chrono::milliseconds fs_op_progress_interval{50};

struct ProgressThrottle {
    std::optional<FsOpPhase> phase;
    std::chrono::steady_clock::time_point last_sent;
    std::chrono::nanoseconds interval = fs_op_progress_interval;  // zero: every report is due

    // Whether an event of `phase` is due at `now`; a due event counts as sent.
    bool due(FsOpPhase phase, std::chrono::steady_clock::time_point now);
};

// Fault injection for tests: `after_step` runs after each step of a move that a kill could cut
// (by the step's name), and `refuse_exchange` makes every swap fail as on a file system that
// cannot swap, so that the fallback runs.
struct FsOpFaults {
    std::function<void(std::string_view step)> after_step;
    bool refuse_exchange = false;
};

struct FsOpWorkerContext {
    FsOpWorkerContext(platform::Sender<FsOpEvent> events, platform::Receiver<CollisionDecisionMessage> decisions,
                      FsOpCancelFlag cancel, FsOpKind kind);

    std::optional<std::uint64_t> entries_total;
    std::optional<std::uint64_t> bytes_total;
    platform::Sender<FsOpEvent> events;
    platform::Receiver<CollisionDecisionMessage> decisions;
    FsOpCancelFlag cancel;
    std::uint64_t next_question_id = 1;
    std::uint64_t entries_done = 0;
    std::uint64_t bytes_done = 0;
    bool cancelled = false;
    StandingDecision standing_decision = StandingDecision::None;
    FsOpKind kind;
    ProgressThrottle progress_throttle;
    std::unique_ptr<char[]> chunk;
    // Fault injection for tests: runs when a source file's bytes have all been read, before the
    // check that the file did not change while it was read.
    std::function<void(const std::filesystem::path& source)> after_source_read;
    FsOpFaults faults;

    bool cancel_requested() const;
    // The one buffer of `fs_op_chunk_bytes` that every file of the operation is copied through.
    std::span<char> chunk_buffer();
    // Raises the shared flag and records that this operation saw cancellation.
    void cancel_now();
};

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

// Delivers `Started` or `Finished`: retries a full channel every 5 ms; a gone receiver drops it.
void emit_fs_op_event(FsOpWorkerContext& context, FsOpEvent event);
// Sends one `Progress` from the context's counters; false means stop as cancelled.
bool report_fs_op_progress(FsOpWorkerContext& context, FsOpPhase phase,
                           std::optional<std::filesystem::path> source,
                           std::optional<std::filesystem::path> destination);
// The same for the reports of long phases (copy planning and copying), through the context's
// throttle: a report that is not due sends nothing and copies nothing, but still reads the
// cancel flag. `destination` may be null.
bool report_throttled_progress(FsOpWorkerContext& context, FsOpPhase phase, const std::filesystem::path& source,
                               const std::filesystem::path* destination);
// The send loop shared by every event that may be cancelled: a raised flag, or a receiver that
// is gone (which raises the flag), ends it with false.
bool send_cancellable_event(FsOpWorkerContext& context, FsOpEvent event);

struct CollisionAnswer {
    enum class Kind : std::uint8_t { Replace, Skip, Cancelled };
    Kind kind = Kind::Cancelled;
    std::optional<PlannedEntry> destination;  // with Replace: the record the caller re-checks
};
CollisionAnswer ask_collision_decision(FsOpWorkerContext& context, const std::filesystem::path& source,
                                       const std::filesystem::path& destination, FsEntryKind source_kind,
                                       const PlannedEntry& destination_record);

FsOpSummary summarize_fs_op_outcomes(FsOpKind kind, bool cancelled, std::vector<FsOpItemOutcome> items);
FsOpItemOutcome failed_item_outcome(std::optional<std::filesystem::path> source,
                                    std::optional<std::filesystem::path> destination, std::uint64_t n,
                                    FsOpError error);
FsOpSummary single_failure_summary(FsOpKind kind, std::optional<std::filesystem::path> source,
                                   std::optional<std::filesystem::path> destination, FsOpError error);

// The plain item shapes of the executor.
FsOpItemOutcome completed_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination);
FsOpItemOutcome skipped_item_outcome(std::optional<std::filesystem::path> source,
                                     std::optional<std::filesystem::path> destination);
FsOpItemOutcome unstarted_item_outcome(std::optional<std::filesystem::path> source,
                                       std::optional<std::filesystem::path> destination, std::uint64_t n = 1);
// The status an item's counters give when no step forced one.
FsOpItemStatus item_status_from_counts(const FsOpItemOutcome& item);

}  // namespace nembra::core

namespace nembra::core {

// The result of executing one planned copy or delete tree.
struct CopyItemTally {
    std::vector<FsOpEntryOutcome> entries;
    std::uint64_t entries_total = 0;
    std::uint64_t entries_completed = 0;
    std::uint64_t entries_skipped = 0;
    std::uint64_t entries_failed = 0;
    std::uint64_t entries_unstarted = 0;
    std::uint64_t bytes = 0;
    std::optional<FsOpItemStatus> forced_status;

    // Adds the counters, appends the outcomes; the first forced status wins.
    void merge(CopyItemTally other);
};

// The tally shapes of one node (its source, destination and entry count).
CopyItemTally failed_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                           std::uint64_t entries, FsOpError error);
CopyItemTally skipped_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                            std::uint64_t entries);
CopyItemTally unstarted_tally(const std::filesystem::path& source, std::optional<std::filesystem::path> destination,
                              std::uint64_t entries);
CopyItemTally completed_tally(std::uint64_t entries, std::uint64_t bytes);

// The item outcome of a tally: its counters and outcomes, the status forced or from the counts.
FsOpItemOutcome item_outcome_from_tally(CopyItemTally tally, std::optional<std::filesystem::path> source,
                                        std::optional<std::filesystem::path> destination);

}  // namespace nembra::core
