/*
 * Loads, navigates and acts on the unstaged hunks of one buffer, with the Git work done on worker
 * threads. Opening or refreshing starts a diff worker, whose rows come back over a channel and
 * enter the state when poll_hunk_diff_results runs; stage and discard workers report the same way
 * through poll_hunk_action_results. Workers hold copies of their inputs and never touch the view
 * state. Each message carries the generation current when its worker started, and a refresh raises
 * that number, which is how results of an earlier load are told apart. Finished threads are joined
 * by reap_hunk_jobs, called from the start, refresh and poll paths.
 */
#include "app/src/git/hunk_view_state.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "app/src/base/language_catalog.hpp"
#include "core/src/git/hunk_discard.hpp"
#include "core/src/git/hunk_line_annotation.hpp"
#include "core/src/git/hunk_stage.hpp"
#include "core/src/highlight.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

using namespace hunk_outcome;

// Subtraction that stops at zero, so an upward motion past the first row cannot wrap around: 3
// minus 10 gives 0.
template <typename T>
std::size_t sat_sub(std::size_t a, T b) {
    return a > static_cast<std::size_t>(b) ? a - static_cast<std::size_t>(b) : 0;
}

// Header rows and line rows both carry the index of their hunk, so a selection on either one finds
// it. Gives nothing while no view is loaded or when the list is empty.
std::optional<std::size_t> hunk_of_selection(const GitHunkViewState& state) {
    const LoadedHunkView* loaded = state.loaded();
    if (!loaded || state.selection >= loaded->rows.size()) return std::nullopt;
    const std::size_t hunk = loaded->rows[state.selection].hunk;
    if (hunk >= loaded->view.hunks.size()) return std::nullopt;
    return hunk;
}

// Starts a worker thread and keeps it in the job list.
std::expected<void, platform::IoError> start_job(GitHunkViewState& state, std::string name,
                                                 core::SharedHunkTransaction transaction,
                                                 std::function<void()> body) {
    reap_hunk_jobs(state);
    // Shared between the job and its thread, because a detached thread may still set the flag
    // after the job itself is gone.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto thread = platform::spawn_named_thread(std::move(name), [finished, body = std::move(body)] {
        body();
        // Set as the last step, so a join made after seeing it waits only for the thread to exit
        // and not for Git.
        finished->store(true);
    });
    if (!thread) return std::unexpected(thread.error());
    // The transaction stays with the job so that cancel_hunk_transactions can reach it; a diff
    // worker passes null. If the spawn failed, nothing has been added to the list.
    state.jobs.emplace_back(std::move(*thread), std::move(finished), std::move(transaction));
    return {};
}

void start_diff_worker(GitHunkViewState& state, const core::Buffer& buffer) {
    if (!buffer.path) {
        state.status = HunkViewFailed{"hunk mode requires a saved file"};
        return;
    }
    // Path and text are copied out before the thread starts, so the worker compares the buffer as
    // it was at this moment and later edits cannot disturb it.
    std::filesystem::path path = *buffer.path;
    std::string text = buffer.text().to_string();
    const std::string path_text = path.string();
    const core::Language language = detect_language_from_path(std::optional<std::string_view>(path_text));
    auto sender = state.diff_sender;
    const std::uint64_t generation = state.generation;
    auto started = start_job(state, "nembra-git-hunks", nullptr, [=]() mutable {
        auto view = core::load_git_hunk_view(path, text);
        // The result starts out as an empty error string and is replaced on both paths below; the
        // generation lets the poll drop the message if a refresh came in between.
        HunkDiffMessage message{std::string(), generation};
        if (!view) {
            message.result = view.error().text();
        } else {
            auto loaded = lay_out_hunk_rows(std::move(*view));
            const core::Highlighter highlighter = core::new_highlighter(language);
            // Annotated per hunk: each is a small document of its own.
            std::vector<core::GitHunkRow> lines;
            std::size_t at = 0;
            while (at < loaded.rows.size()) {
                // Each pass begins at a header row and runs to the next one. With rows header, a,
                // b, header, c the first pass covers 0 to 3, annotates rows 1 and 2, and leaves at
                // on 3.
                const std::size_t hunk = loaded.rows[at].hunk;
                std::size_t end = at + 1;
                while (end < loaded.rows.size() && loaded.rows[end].hunk == hunk && loaded.rows[end].line) ++end;
                lines.clear();
                for (std::size_t i = at + 1; i < end; ++i) lines.push_back(*loaded.rows[i].line);
                core::annotate_hunk_lines(highlighter, lines);
                for (std::size_t i = at + 1; i < end; ++i) loaded.rows[i].line = std::move(lines[i - at - 1]);
                at = end;
            }
            // Published as shared and const, so the view and an open discard question can hold the
            // same rows without copying or locking.
            message.result = std::make_shared<const LoadedHunkView>(std::move(loaded));
        }
        (void)sender.send(std::move(message));
    });
    if (!started) {
        state.status = HunkViewFailed{"could not start Git hunk worker: " + started.error().message};
        return;
    }
    // Setting this after the start loses no result: the worker only sends to the channel, and the
    // status changes when the poll takes the message in.
    state.status = HunkViewLoading{};
}

// A lock of another program in the way: the one-line status names it relative to the worktree,
// so that "might need manual deletion" is on screen (the whole text goes to the log).
Failed lock_failure(const HunkMutationRequest& request, std::string error, const std::filesystem::path& held) {
    if (held.empty()) return Failed{std::move(error), {}};
    std::filesystem::path worktree = request.view.path;
    for (auto it = request.view.relative_path.begin(); it != request.view.relative_path.end(); ++it)
        worktree = worktree.parent_path();
    std::filesystem::path shown = held.lexically_relative(worktree);
    // A lock outside the worktree would show as a chain of "..", and one with no relative form as
    // nothing, so both are shown by their full path. The empty test must come first, since the
    // other reads the first component.
    if (shown.empty() || *shown.begin() == "..") shown = held;
    return Failed{std::move(error), fmt::format("Git lock '{}' is held and might need manual deletion (see Logs)",
                                                shown.string())};
}

// Cancellation and staleness get outcomes of their own because the poll and its caller treat them
// differently from a failure; the remaining errors go through lock_failure, which adds a short
// text if a lock was held.
HunkActionOutcome stage_outcome(const HunkMutationRequest& request, const core::SharedHunkTransaction& tx) {
    auto staged = core::stage_git_hunk({request.view, request.hunk_key}, tx);
    if (staged) return Staged{};
    using K = core::GitHunkStageError::Kind;
    if (staged.error().kind == K::Cancelled) return Cancelled{};
    if (staged.error().kind == K::Stale) return Stale{staged.error().staleness};
    return lock_failure(request, staged.error().text(), staged.error().held_lock);
}

HunkActionOutcome discard_outcome(const HunkMutationRequest& request, const core::SharedHunkTransaction& tx,
                                  std::uint64_t loaded_version) {
    auto done = core::discard_git_hunk({request.view, request.hunk_key}, tx);
    // The buffer version seen at load travels with the restored bytes, so the receiver can tell
    // which state of the buffer the discard was based on.
    if (done) return Discarded{{done->final_path, std::move(done->bytes), done->identity}, loaded_version};
    using K = core::GitHunkDiscardError::Kind;
    const auto& e = done.error();
    switch (e.kind) {
        case K::Cancelled: return Cancelled{};
        case K::Stale: return Stale{e.staleness};
        // These two outcomes are the ones that poll_hunk_action_results delivers even after a
        // refresh and that mark the view stale, so they must not be folded into the plain failure
        // below.
        case K::ReboundRestored: return PathBindingChangedAfterRestore{e.text()};
        case K::InDoubt: return IndeterminateAfterClaim{e.text()};
        default: return lock_failure(request, e.text(), e.held_lock);
    }
}

}  // namespace

HunkJob& HunkJob::operator=(HunkJob&& other) noexcept {
    if (this != &other) {
        // A std::thread that is still joinable ends the program when it is assigned over or
        // destroyed, so it is let go first.
        if (thread.joinable()) thread.detach();
        thread = std::move(other.thread);
        finished = std::move(other.finished);
        transaction = std::move(other.transaction);
    }
    return *this;
}

// Dropping a job does not wait for its Git command. The worker can outlive the view because it
// owns its inputs, its sender and a share of the finished flag; asking it to stop is a separate
// step, cancel_hunk_transactions.
HunkJob::~HunkJob() {
    if (thread.joinable()) thread.detach();
}

// Null while loading and after a failure. The pointer is borrowed from the status, so it must not
// be used after the status has been replaced.
const LoadedHunkView* GitHunkViewState::loaded() const {
    if (auto* view = std::get_if<std::shared_ptr<const LoadedHunkView>>(&status)) return view->get();
    return nullptr;
}

std::string hunk_key_hex(const core::GitHunkId& key) {
    std::string out;
    // Two digits per byte with the leading zero kept, so a byte of 10 gives "0a" and keys of equal
    // length give texts of equal length.
    for (auto b : key) out += fmt::format("{:02x}", b);
    return out;
}

// Puts one header row, which has no line, before the rows of each hunk and notes where it stands.
// Two hunks with 3 and 2 lines give 7 rows with starts 0 and 4. The lines are copied, so later
// annotation changes the rows and not the view.
LoadedHunkView lay_out_hunk_rows(core::GitHunkView view) {
    LoadedHunkView loaded;
    for (std::size_t h = 0; h < view.hunks.size(); ++h) {
        loaded.hunk_start_rows.push_back(loaded.rows.size());
        loaded.rows.push_back({h, std::nullopt});
        for (const auto& line : view.hunks[h].rows) loaded.rows.push_back({h, line});
    }
    loaded.view = std::move(view);
    return loaded;
}

GitHunkViewState open_git_hunk_view(core::WindowId window_id, const core::Buffer& buffer,
                                    std::shared_ptr<const platform::Wakeup> wakeup) {
    auto [diff_tx, diff_rx] = platform::make_channel<HunkDiffMessage>();
    auto [action_tx, action_rx] = platform::make_channel<HunkActionMessage>();
    // The wakers are set before the worker starts, so that even a very quick result finds them in
    // place.
    if (wakeup) {
        diff_rx.set_waker(wakeup);
        action_rx.set_waker(wakeup);
    }
    GitHunkViewState state{std::nullopt,    std::move(diff_tx), std::move(diff_rx), std::move(action_tx),
                           std::move(action_rx), {},             HunkViewLoading{},   window_id,
                           buffer.id(),     buffer.version()};
    // Fixed at load time: begin_hunk_action refuses to stage or discard for as long as this is
    // set, and a refresh reads it anew.
    state.modified_at_load = buffer.modified;
    start_diff_worker(state, buffer);
    return state;
}

void reap_hunk_jobs(GitHunkViewState& state) {
    for (std::size_t i = 0; i < state.jobs.size();) {
        if (!state.jobs[i].finished->load()) {
            ++i;
            continue;
        }
        if (state.jobs[i].thread.joinable()) state.jobs[i].thread.join();
        // The last job fills the gap, so the order of jobs is not kept. The index stays where it
        // is, because the job moved in has yet to be checked.
        if (i + 1 != state.jobs.size()) state.jobs[i] = std::move(state.jobs.back());
        state.jobs.pop_back();
    }
}

void cancel_hunk_transactions(GitHunkViewState& state) {
    for (auto& job : state.jobs)
        if (job.transaction) core::cancel_hunk_transaction(*job.transaction);
}

void refresh_git_hunk_view(GitHunkViewState& state, const core::Buffer& buffer) {
    // Must come before the new worker is started, which replaces the status and with it the hunks.
    // If nothing is loaded, a selection remembered by an earlier refresh is kept.
    if (auto hunk = hunk_of_selection(state)) {
        const auto& h = state.loaded()->view.hunks[*hunk];
        state.remembered_selection = RememberedHunk{h.new_start, h.id};
    }
    cancel_hunk_transactions(state);
    reap_hunk_jobs(state);
    // Raised before the new worker starts, so that its result carries the new number and messages
    // of earlier workers no longer count as current.
    ++state.generation;
    state.loaded_version = buffer.version();
    state.modified_at_load = buffer.modified;
    state.stale = false;
    state.pending_bracket = PendingBracket::None;
    state.action_in_flight = HunkAction::None;
    start_diff_worker(state, buffer);
}

// Returns true when the status changed. Messages of earlier generations are dropped on the way to
// the first current one.
bool poll_hunk_diff_results(GitHunkViewState& state) {
    reap_hunk_jobs(state);
    std::optional<HunkDiffMessage> current;
    while (auto message = state.diff_receiver.try_recv()) {
        if (message->generation != state.generation) continue;
        current = std::move(*message);
        break;
    }
    if (!current) return false;
    if (auto* failed = std::get_if<std::string>(&current->result)) {
        // Returning here leaves remembered_selection untouched, so a later refresh that succeeds
        // can still go back to the hunk.
        state.status = HunkViewFailed{*failed};
        return true;
    }
    auto loaded = std::get<std::shared_ptr<const LoadedHunkView>>(current->result);
    const auto& hunks = loaded->view.hunks;
    std::optional<RememberedHunk> remembered = std::exchange(state.remembered_selection, std::nullopt);
    if (remembered && !hunks.empty()) {
        std::size_t chosen = 0;
        // The same hunk is looked for by id first, since its line numbers may have moved. Failing
        // that, the hunk whose new start is nearest is taken, the earlier one on a tie: for a
        // remembered 50, hunks at 40 and 60 give 40.
        auto same = std::ranges::find_if(hunks, [&](const core::GitHunk& h) { return h.id == remembered->key; });
        if (same != hunks.end()) {
            chosen = static_cast<std::size_t>(same - hunks.begin());
        } else if (hunks.size() > 1) {
            auto distance = [&](const core::GitHunk& h) {
                // The line numbers are unsigned, so the smaller is always taken from the larger.
                return h.new_start > remembered->new_start ? h.new_start - remembered->new_start
                                                           : remembered->new_start - h.new_start;
            };
            for (std::size_t i = 1; i < hunks.size(); ++i)
                if (distance(hunks[i]) < distance(hunks[chosen])) chosen = i;
        }
        state.selection = loaded->hunk_start_rows[chosen];
    } else {
        // With nothing to return to, the first added or removed line is selected: after a header
        // and three context lines that is row 4. Row 0 is the fallback.
        state.selection = 0;
        for (std::size_t i = 0; i < loaded->rows.size(); ++i)
            if (loaded->rows[i].line && loaded->rows[i].line->kind != core::GitHunkRowKind::Context) {
                state.selection = i;
                break;
            }
    }
    state.scroll_top = 0;
    state.status = std::move(loaded);
    return true;
}

// Returns true when the key was taken, even if the selection could not move, and false to leave
// the key to the caller.
bool handle_hunk_view_motion(GitHunkViewState& state, const tui::KeyEvent& key, std::size_t page_rows) {
    using tui::KeyCode;
    const LoadedHunkView* loaded = state.loaded();
    if (!loaded || loaded->rows.empty()) {
        state.pending_bracket = PendingBracket::None;
        return false;
    }
    const std::size_t last = loaded->rows.size() - 1;
    // At least one row, so the page keys still move when the pane has no height.
    const std::size_t page = std::max<std::size_t>(page_rows, 1);
    const std::size_t half = std::max<std::size_t>(page / 2, 1);
    const bool ctrl = (key.modifiers & tui::modifier::Control) != 0;
    const bool plain = (key.modifiers & ~tui::modifier::Shift) == 0;
    auto is = [&](char32_t c) { return key.code == KeyCode::Char && key.character == c; };
    // Read and cleared in one step, so a bracket counts for the very next key only; any other key
    // in between drops it.
    const PendingBracket bracket = std::exchange(state.pending_bracket, PendingBracket::None);
    std::size_t& sel = state.selection;
    // Compares before adding, so a large step cannot overflow. With last 9 and sel 7, a step of 5
    // finds 7 above 4 and goes to 9, while a step of 1 gives 8.
    auto down = [&](std::size_t n) { sel = std::min(last, sel > last - std::min(last, n) ? last : sel + n); };
    if (is(U'[') && plain) {
        state.pending_bracket = PendingBracket::Open;
        return true;
    } else if (is(U']') && plain) {
        state.pending_bracket = PendingBracket::Close;
        return true;
    } else if (is(U'h') && plain && bracket != PendingBracket::None) {
        const auto& starts = loaded->hunk_start_rows;
        if (bracket == PendingBracket::Open) {
            // Finds the nearest header strictly above the selection. With starts 0 and 4, row 5
            // goes to 4, its own header, row 4 goes to 0, and row 0 stays.
            auto it = std::lower_bound(starts.begin(), starts.end(), sel);
            if (it != starts.begin()) sel = *std::prev(it);
        } else {
            // Finds the nearest header strictly below: row 1 goes to 4, and within the last hunk
            // the selection stays.
            auto it = std::upper_bound(starts.begin(), starts.end(), sel);
            if (it != starts.end()) sel = *it;
        }
    } else if (is(U'j') || key.code == KeyCode::Down) {
        down(1);
    } else if (is(U'k') || key.code == KeyCode::Up) {
        sel = sat_sub(sel, 1);
    } else if (is(U'g') || key.code == KeyCode::Home) {
        sel = 0;
    } else if (is(U'G') || key.code == KeyCode::End) {
        sel = last;
    } else if (ctrl && is(U'd')) {
        down(half);
    } else if (ctrl && is(U'u')) {
        sel = sat_sub(sel, half);
    } else if ((ctrl && is(U'f')) || key.code == KeyCode::PageDown) {
        down(page);
    } else if ((ctrl && is(U'b')) || key.code == KeyCode::PageUp) {
        sel = sat_sub(sel, page);
    } else {
        return false;
    }
    sel = std::min(sel, last);
    // Scrolls just far enough to show the selection: with 10 rows and the top at 0, selecting row
    // 12 moves the top to 3.
    if (page_rows == 0) state.scroll_top = sel;
    else if (sel < state.scroll_top) state.scroll_top = sel;
    else if (sel >= state.scroll_top + page_rows) state.scroll_top = sel - page_rows + 1;
    return true;
}

// The order of the checks decides which refusal is reported when several apply. A discard that
// needs confirmation starts no thread and leaves action_in_flight alone; it returns what the
// question needs, with the generation and version it was asked for.
HunkActionStart begin_hunk_action(GitHunkViewState& state, bool discard) {
    if (state.modified_at_load) return HunkActionRefusal::BufferModified;
    if (state.stale) return HunkActionRefusal::Stale;
    if (state.action_in_flight != HunkAction::None) return HunkActionRefusal::ActionInProgress;
    const LoadedHunkView* loaded = state.loaded();
    if (!loaded) return HunkActionRefusal::NoHunkSelected;
    if (loaded->view.conflicted) return HunkActionRefusal::Conflicted;
    auto hunk = hunk_of_selection(state);
    if (!hunk) return HunkActionRefusal::NoHunkSelected;
    const core::GitHunk& h = loaded->view.hunks[*hunk];
    if (discard && loaded->view.confirm_discard) {
        const auto& owner = std::get<std::shared_ptr<const LoadedHunkView>>(state.status);
        const std::size_t number =
            static_cast<std::size_t>(std::ranges::find_if(loaded->view.hunks, [&](const core::GitHunk& x) {
                                         return x.id == h.id;
                                     }) -
                                     loaded->view.hunks.begin()) +
            1;
        // This pointer aims at the view but shares ownership of the whole loaded object, so a
        // refresh while the question is open cannot free the hunks it refers to.
        return HunkNeedsConfirmation{std::shared_ptr<const core::GitHunkView>(owner, &owner->view),
                                     h.id,
                                     state.generation,
                                     state.loaded_version,
                                     number,
                                     loaded->view.hunks.size(),
                                     h.old_start,
                                     h.old_end,
                                     h.new_start,
                                     h.new_end};
    }
    auto started = spawn_hunk_mutation_worker(state, discard, {loaded->view, h.id});
    if (!started.empty()) return HunkActionStartFailed{std::move(started)};
    return HunkActionStarted{};
}

// Returns an empty string on success and the error text otherwise.
std::string spawn_hunk_mutation_worker(GitHunkViewState& state, bool discard, HunkMutationRequest request) {
    auto transaction = core::make_hunk_transaction();
    auto sender = state.action_sender;
    const std::uint64_t generation = state.generation, version = state.loaded_version;
    auto started = start_job(
        state, discard ? "nembra-git-hunk-discard" : "nembra-git-hunk-stage", transaction,
        [=, request = std::move(request)]() mutable {
            HunkActionOutcome outcome = Cancelled{};
            // Checked on the worker before anything is changed. A failed check gives Failed, a
            // changed state gives Stale, and only a fresh view reaches the stage or discard step,
            // which can itself still report Stale.
            auto fresh = core::check_git_hunk_view_fresh(request.view);
            if (!fresh) outcome = Failed{fresh.error().text(), {}};
            else if (!fresh->fresh()) outcome = Stale{*fresh};
            else outcome = discard ? discard_outcome(request, transaction, version) : stage_outcome(request, transaction);
            (void)sender.send(HunkActionMessage{std::move(outcome), generation, request.hunk_key});
        });
    if (!started) return "could not start Git hunk validation: " + started.error().message;
    // Set only once the thread runs, so a failed start does not block the next action.
    state.action_in_flight = discard ? HunkAction::Discard : HunkAction::Stage;
    return {};
}

// Hands out one message per call, so the caller repeats until it gets nothing.
std::optional<HunkActionMessage> poll_hunk_action_results(GitHunkViewState& state) {
    reap_hunk_jobs(state);
    while (auto message = state.action_receiver.try_recv()) {
        const bool current = message->generation == state.generation;
        const bool changed_disk = std::holds_alternative<Staged>(message->outcome) ||
                                  std::holds_alternative<Discarded>(message->outcome);
        const bool post_claim = std::holds_alternative<PathBindingChangedAfterRestore>(message->outcome) ||
                                std::holds_alternative<IndeterminateAfterClaim>(message->outcome);
        // A result from before a refresh is dropped unless it may have touched the index or the
        // file. A stage begun in generation 3 is still reported in generation 4, but does not
        // clear that generation's action_in_flight.
        if (!current && !changed_disk && !post_claim) continue;
        if (current) state.action_in_flight = HunkAction::None;
        if (current && std::holds_alternative<Stale>(message->outcome)) state.stale = true;
        // After such an outcome the rows can no longer be relied on, whatever the generation, so
        // the view is marked stale and the other transactions are cancelled.
        if (post_claim) {
            state.stale = true;
            state.action_in_flight = HunkAction::None;
            cancel_hunk_transactions(state);
        }
        return std::move(*message);
    }
    return std::nullopt;
}

}  // namespace nembra::app
