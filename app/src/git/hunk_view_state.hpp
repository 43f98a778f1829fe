#pragma once
// The Git hunk view of one buffer: its state record, the diff worker that loads the hunks
// (annotated and laid out as rows), the stage and discard workers with their transactions,
// the two result channels the run loop drains every turn, and the selection with its motions.
// Everything here lives on the UI thread except the workers, which get owned copies and talk
// back only through the channels; results of an older generation are dropped unless they say
// the index or the file did change.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/git/hunk_errors.hpp"
#include "core/src/git/hunk_transaction.hpp"
#include "core/src/git/hunk_view.hpp"
#include "core/src/window_id.hpp"
#include "core/src/worktree_file.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/wakeup.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// One screen row of the view: a hunk's header, or one of its lines.
struct HunkViewRow {
    std::size_t hunk = 0;
    std::optional<core::GitHunkRow> line;  // none for the header
};

// A loaded view with its rows, as the diff worker hands it over.
struct LoadedHunkView {
    core::GitHunkView view;
    std::vector<HunkViewRow> rows;
    std::vector<std::size_t> hunk_start_rows;
};

struct HunkDiffMessage {
    std::variant<std::shared_ptr<const LoadedHunkView>, std::string> result;
    std::uint64_t generation = 0;
};

namespace hunk_outcome {
struct Staged {};
struct Discarded {
    core::WorktreeFileSnapshot snapshot;
    std::uint64_t loaded_version = 0;
};
struct Stale {
    core::GitHunkStaleness flags;
};
struct Cancelled {};
// After the claim: the file was rewritten and then restored because its path was rebound.
struct PathBindingChangedAfterRestore {
    std::string error;
};
// After the claim: the file may hold something nobody asked for.
struct IndeterminateAfterClaim {
    std::string error;
};
struct Failed {
    std::string error;
    std::string status;  // a shorter text for the status line, when the error is long; else empty
};
}  // namespace hunk_outcome

using HunkActionOutcome =
    std::variant<hunk_outcome::Staged, hunk_outcome::Discarded, hunk_outcome::Stale, hunk_outcome::Cancelled,
                 hunk_outcome::PathBindingChangedAfterRestore, hunk_outcome::IndeterminateAfterClaim,
                 hunk_outcome::Failed>;

struct HunkActionMessage {
    HunkActionOutcome outcome;
    std::uint64_t generation = 0;
    core::GitHunkId hunk_key{};
};

// A worker thread; its flag says when it has finished and may be joined. Dropped unfinished,
// it is left to end on its own.
struct HunkJob {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    core::SharedHunkTransaction transaction;  // stage and discard workers only

    HunkJob(std::thread t, std::shared_ptr<std::atomic<bool>> f, core::SharedHunkTransaction tx)
        : thread(std::move(t)), finished(std::move(f)), transaction(std::move(tx)) {}
    HunkJob(HunkJob&&) noexcept = default;
    HunkJob& operator=(HunkJob&&) noexcept;
    ~HunkJob();
};

enum class HunkAction : std::uint8_t { Stage = 0, Discard = 1, None = 2 };
enum class PendingBracket : std::uint8_t { Open = 0, Close = 1, None = 2 };

struct HunkViewLoading {};
struct HunkViewFailed {
    std::string message;
};
using HunkViewStatus = std::variant<HunkViewLoading, std::shared_ptr<const LoadedHunkView>, HunkViewFailed>;

struct RememberedHunk {
    std::uint64_t new_start = 0;
    core::GitHunkId key{};
};

struct GitHunkViewState {
    std::optional<RememberedHunk> remembered_selection;
    platform::Sender<HunkDiffMessage> diff_sender;
    platform::Receiver<HunkDiffMessage> diff_receiver;
    platform::Sender<HunkActionMessage> action_sender;
    platform::Receiver<HunkActionMessage> action_receiver;
    std::vector<HunkJob> jobs;
    HunkViewStatus status;
    core::WindowId window_id;
    core::BufferId buffer_id;
    std::uint64_t loaded_version = 0;
    std::uint64_t generation = 1;
    std::size_t selection = 0;
    std::size_t scroll_top = 0;
    bool modified_at_load = false;
    bool stale = false;
    PendingBracket pending_bracket = PendingBracket::None;
    HunkAction action_in_flight = HunkAction::None;
    bool leader = false;  // Space was pressed: p or k opens the palette

    const LoadedHunkView* loaded() const;
};

// A new view of the buffer with its diff worker started (Loading, or Failed with the text).
GitHunkViewState open_git_hunk_view(core::WindowId window_id, const core::Buffer& buffer,
                                    std::shared_ptr<const platform::Wakeup> wakeup);
// Cancels in-flight transactions and loads again from the buffer's current text.
void refresh_git_hunk_view(GitHunkViewState& state, const core::Buffer& buffer);
// Applies the newest diff result of the current generation; true when the view changed.
bool poll_hunk_diff_results(GitHunkViewState& state);
void reap_hunk_jobs(GitHunkViewState& state);
void cancel_hunk_transactions(GitHunkViewState& state);

// The rows of a loaded view (as the diff worker lays them out), exposed for tests.
LoadedHunkView lay_out_hunk_rows(core::GitHunkView view);

// Motions; true when the key was one. `page_rows` is the height of the view's area.
bool handle_hunk_view_motion(GitHunkViewState& state, const tui::KeyEvent& key, std::size_t page_rows);

// The request a stage or discard worker gets.
struct HunkMutationRequest {
    core::GitHunkView view;
    core::GitHunkId hunk_key{};
};

// What `s` or `d` (and `y` in the dialog) started, or why not.
struct HunkActionStarted {};
struct HunkNeedsConfirmation {
    std::shared_ptr<const core::GitHunkView> view;
    core::GitHunkId hunk_key{};
    std::uint64_t generation = 0, loaded_version = 0;
    std::size_t number = 1, count = 1;
    std::uint64_t old_start = 0, old_end = 0, new_start = 0, new_end = 0;
};
enum class HunkActionRefusal : std::uint8_t {
    BufferModified,
    Conflicted,
    Stale,
    NoHunkSelected,
    ActionInProgress,
};
struct HunkActionStartFailed {
    std::string text;
};
using HunkActionStart = std::variant<HunkActionStarted, HunkNeedsConfirmation, HunkActionRefusal, HunkActionStartFailed>;

HunkActionStart begin_hunk_action(GitHunkViewState& state, bool discard);
std::string spawn_hunk_mutation_worker(GitHunkViewState& state, bool discard, HunkMutationRequest request);
// The next action result that the run loop acts on, if any.
std::optional<HunkActionMessage> poll_hunk_action_results(GitHunkViewState& state);

std::string hunk_key_hex(const core::GitHunkId& key);

}  // namespace nembra::app
