#pragma once
// A copy is built in a private staging directory under the fixed name "payload", verified
// against the record made while writing it, and committed with one rename that never
// replaces; a confirmed destination swaps names with it in one step (where the file system
// cannot swap, it is first moved aside as "backup" and moved back if the new content cannot
// take its place).

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/src/blake3.hpp"
#include "core/src/fs_ops/fs_entries.hpp"
#include "core/src/fs_ops/fs_op_context.hpp"

namespace nembra::core {

// A file's bytes are copied, digested and read back in segments of this size, side by side on
// the workers; each segment is sent to the disk as soon as it is copied.
inline constexpr std::uint64_t staged_segment_bytes = std::uint64_t{8} << 20;

struct StagedEntry;
struct StagedFile {
    std::uint64_t size = 0;
    std::vector<Blake3Digest> segments;  // one per `staged_segment_bytes` of the source as read
};
struct StagedChild;
struct StagedDirectory {
    std::vector<StagedChild> children;  // in the order staged
};
struct StagedLink {
    std::filesystem::path target;
};
struct StagedEntry {
    std::variant<StagedFile, StagedDirectory, StagedLink> kind;
    FsEntryIdentity identity;
};
struct StagedChild {
    std::string name;
    StagedEntry entry;
};

// A few threads beside the caller for the many small files of a tree: creating, copying and
// reading back each, or deleting it, is a handful of system calls, which the kernel serves side
// by side. The threads start with the first batch and end with the object; where the system
// gives none, the caller runs every job itself.
// The first failure among jobs shared out in an order: a job after it is skipped, and a job
// before it still runs, however far the workers have got, so the first failure in the order is
// the one told. A job may start after a later one has already failed.
class FirstFailure {
public:
    explicit FirstFailure(std::size_t jobs) : at_(jobs) {}
    // Whether job `i` comes after a failed one and is left undone.
    bool passed(std::size_t i) const { return at_.load(std::memory_order_relaxed) < i; }
    void failed(std::size_t i) {
        std::size_t seen = at_.load(std::memory_order_relaxed);
        while (i < seen && !at_.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
        }
    }

private:
    std::atomic<std::size_t> at_;
};

class EntryWorkers {
public:
    static constexpr std::size_t kHelpers = 3;
    EntryWorkers();
    ~EntryWorkers();
    EntryWorkers(const EntryWorkers&) = delete;
    EntryWorkers& operator=(const EntryWorkers&) = delete;

    // Runs `job(item, worker)` for every item below `items` and returns once all have ended;
    // `worker` 0 is the owner's thread, each other a helper that runs one job at a time.
    // `caller` is the worker calling: the owner, or a helper from within a job (a batch nested
    // in a job is shared out as well, so that one large subtree does not stay on one thread).
    // While its own items are being finished elsewhere, the caller runs items of batches
    // started after its own.
    void run(std::size_t items, const std::function<void(std::size_t item, std::size_t worker)>& job,
             std::size_t caller = 0);
    // A copy buffer of `fs_op_chunk_bytes` for a helper (worker 1 and up).
    std::span<char> buffer(std::size_t worker);
    // What the helpers counted (bytes copied, entries deleted), for the owner's progress reports.
    void count(std::uint64_t bytes) { counted_ += bytes; }
    std::uint64_t take_counted() { return counted_.exchange(0); }

private:
    struct State;
    void start();
    std::shared_ptr<State> state_;
    std::vector<std::thread> threads_;
    std::vector<std::unique_ptr<char[]>> buffers_;
    std::atomic<std::uint64_t> counted_{0};
    bool started_ = false;
};

// Reads the staged tree back against the record made while writing it, side by side on
// `workers` as it was staged.
std::expected<void, FsOpError> verify_staged_tree(const StagedEntry& entry, const OpenDirectory& parent,
                                                  const std::string& name, const std::filesystem::path& path,
                                                  EntryWorkers& workers);

// The commit without replacement: "payload" moves to `name` under the destination parent.
std::expected<void, FsOpError> commit_staged_payload(const OpenDirectory& staging, const OpenDirectory& destination_parent,
                                                     const std::string& name, const std::filesystem::path& destination);

struct ReplacementResult {
    bool replaced = false;
    std::optional<FsOpError> warning;  // with replaced
    std::optional<FsOpError> error;    // without
};
ReplacementResult replace_with_backup(const OpenDirectory& staging, const OpenDirectory& destination_parent,
                                      const std::string& name, const std::filesystem::path& destination,
                                      const PlannedEntry& confirmed, const FsOpFaults* faults = nullptr);

std::expected<void, FsOpError> remove_replacement_backup(const OpenDirectory& staging,
                                                         const std::filesystem::path& backup);

// After the commit: every committed entry takes the source's permission bits, filtered by the
// process's umask as any new entry is; directories after their children. Links keep theirs.
std::expected<void, FsOpError> restore_inherited_permissions(const FsPlanNode& node, const OpenDirectory& parent,
                                                             const std::string& name, const std::filesystem::path& path);

}  // namespace nembra::core
