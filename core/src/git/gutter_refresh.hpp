#pragma once
// Keeps every buffer's Git gutter marks current without blocking the UI thread. Per buffer
// (by id) it remembers which version marks were last asked for, waits until editing has
// paused for 400 ms, and has its worker diff a snapshot of the rope against HEAD; the run
// loop calls `schedule_git_hunk_refresh_all` once a turn and draws `marks(id)`.
//
// One worker thread, owned here, serves every buffer; requests that queue up for the same
// buffer are coalesced to the newest, and a result for a request that was superseded (a
// newer one was sent for that buffer) is dropped.
//
// A commit or checkout changes what the marks are against without changing the buffer, so
// once a second an idle buffer in a repository has its HEAD blob id looked up again (no blob
// read, no diff); only when it moved is the buffer diffed anew.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/git/gutter_diff.hpp"
#include "core/src/rope.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

inline constexpr std::chrono::milliseconds kGitGutterPause{400};
inline constexpr std::chrono::milliseconds kGitGutterHeadRecheck{1000};

struct GitGutterRequest {
    BufferId buffer_id;
    std::uint64_t serial = 0;  // which request of this buffer this is
    std::filesystem::path path;
    Rope text;  // a snapshot: the UI thread keeps editing its own copy
    // Set for a recheck: the base the shown marks are against; nothing is diffed while HEAD
    // still has it.
    std::optional<GitGutterBase> recheck;
};

struct GitGutterResult {
    BufferId buffer_id;
    std::uint64_t serial = 0;
    std::optional<std::vector<GitGutterMark>> marks;  // none: a recheck found the base unchanged
    std::optional<GitGutterBase> base;  // none: the file is in no repository or unreadable
};

// Per buffer: what was asked for, what is shown.
struct GitGutterEntry {
    std::optional<std::uint64_t> requested_version;
    std::optional<std::uint64_t> pending_serial;  // a request is out and its result not taken
    std::uint64_t last_serial = 0;
    std::vector<GitGutterMark> marks;  // shown until replaced
    std::optional<GitGutterBase> base;  // what `marks` are against; none outside a repository
    std::chrono::steady_clock::time_point changed_at;
    std::chrono::steady_clock::time_point requested_at;  // of the last request sent
    std::uint64_t version = 0;  // the buffer version last observed
};

class GitGutterRefresh {
public:
    using Clock = std::chrono::steady_clock;
    // Called on the worker thread with the buffer's path when a file gets no marks because it
    // is in no repository or cannot be examined (the editor logs it).
    using NoMarksNote = std::function<void(const std::filesystem::path&)>;

    // `waker`, when given, is signalled whenever a result arrives.
    explicit GitGutterRefresh(NoMarksNote note = {}, std::shared_ptr<const platform::Wakeup> waker = {});
    ~GitGutterRefresh();  // stops the worker after its current diff and waits for it
    GitGutterRefresh(const GitGutterRefresh&) = delete;
    GitGutterRefresh& operator=(const GitGutterRefresh&) = delete;

    // A refresh of this buffer at once, without the pause; a pending result is abandoned.
    // After a save, an external-change event, a hunk stage or discard.
    void schedule_git_hunk_refresh(const Buffer& buffer, Clock::time_point now = Clock::now());
    // Takes finished results, notes version changes and starts the refreshes that are due.
    // Entries of buffers no longer in the list are dropped.
    void schedule_git_hunk_refresh_all(std::span<const Buffer> buffers, Clock::time_point now = Clock::now());

    // The marks to draw for a buffer; none when it has no entry yet.
    const std::vector<GitGutterMark>& marks(BufferId buffer_id) const;
    const GitGutterEntry* entry(BufferId buffer_id) const;
    // Why the worker could not start (the marks then stay empty); none when it runs.
    const std::optional<platform::IoError>& worker_error() const { return worker_error_; }

private:
    GitGutterEntry& find_entry(const Buffer& buffer, Clock::time_point now);
    void request_refresh(GitGutterEntry& entry, const Buffer& buffer, Clock::time_point now);
    void request_recheck(GitGutterEntry& entry, const Buffer& buffer, Clock::time_point now);
    bool send(GitGutterEntry& entry, const Buffer& buffer, std::optional<GitGutterBase> recheck, Clock::time_point now);
    void take_results();

    std::unordered_map<BufferId, GitGutterEntry> entries_;
    std::optional<platform::Sender<GitGutterRequest>> requests_;
    std::optional<platform::Receiver<GitGutterResult>> results_;
    std::optional<platform::IoError> worker_error_;
    std::thread worker_;
};

// The worker's body: serves requests until the request channel closes, newest per buffer
// first when several wait.
void git_hunk_refresh_worker_main(platform::Receiver<GitGutterRequest> requests,
                            platform::Sender<GitGutterResult> results,
                            const GitGutterRefresh::NoMarksNote& note);

}  // namespace nembra::core
