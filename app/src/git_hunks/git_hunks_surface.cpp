/*
 * Connects the Git hunk view to the run loop: keys start a refresh, a save, a motion or a hunk
 * action, and a later turn collects the worker's answer and brings buffer, gutter, file watcher
 * and view back in line. The optional view in the surfaces is the shared state, tied to its buffer
 * by id. A discard passes through a prompt that is checked again on confirmation, because the view
 * or the buffer may have moved on by then. After a discard the worker's snapshot is put into the
 * buffer only once version, pathname and encoding have been checked; otherwise the view goes stale
 * and the watcher is asked to hold the buffer.
 */
#include "app/src/git_hunks/git_hunks_surface.hpp"

#include <fmt/format.h>

#include "app/src/files/saving.hpp"
#include "app/src/git_hunks/hunk_view_render.hpp"
#include "app/src/loop/drains.hpp"
#include "app/src/palette/palette_surface.hpp"
#include "app/src/program/logging.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/windows/window_panes.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/path_display.hpp"
#include "core/src/text_escape.hpp"

namespace nembra::app {
namespace {

using namespace hunk_outcome;

// The pointer aims into the optional itself, so it dangles after close_view or after a new view is
// emplaced. Callers here that close the view return without touching it again.
GitHunkViewState* view_of(RunLoopState& state) {
    return state.surfaces.git_hunks ? &*state.surfaces.git_hunks : nullptr;
}

// The view remembers a buffer id, and the position is looked up afresh on each call since
// positions in the buffer list may change. The result is empty when no view is open or when the
// buffer is not found, so a value also proves that the view exists.
std::optional<std::size_t> view_buffer_index(const RunLoopState& state) {
    if (!state.surfaces.git_hunks) return std::nullopt;
    return core::buffer_index_for_id(state.buffers, state.surfaces.git_hunks->buffer_id);
}

// The mode goes back to Normal only if it is still GitHunks, so that closing the view underneath
// another mode leaves that mode in place. Resetting the optional destroys the view with its
// channels and jobs; references to it end here.
void close_view(RunLoopState& state) {
    state.surfaces.git_hunks.reset();
    if (state.mode == Mode::GitHunks) state.mode = Mode::Normal;
}

// Clearing the in-flight action matters as much as the flag. While it is set, Esc and q cancel
// instead of closing, w refuses to save and r takes the cancelling path.
void mark_stale(GitHunkViewState& view) {
    view.stale = true;
    view.action_in_flight = HunkAction::None;
}

std::string shown_path(const core::Buffer& buffer) {
    return buffer.path ? core::utf8_lossy(buffer.path->native()) : std::string("<unnamed>");
}

// Pending writes are keyed by buffer id, so a save of this buffer counts no matter where it was
// started.
bool save_in_flight(const RunLoopState& state, const GitHunkViewState& view) {
    return state.pending_writes.contains(view.buffer_id);
}

// Does nothing when the buffer is not found. Otherwise the diff starts again from the text held in
// the editor, so a caller that wants the disk contents must replace the buffer text first.
void reload(RunLoopState& state, GitHunkViewState& view) {
    if (auto index = view_buffer_index(state)) refresh_git_hunk_view(view, state.buffers[*index]);
}

// Picks one of three refreshes: cancel a running action and load again, diff the unsaved text as
// it stands, or, for an unmodified buffer, read the file anew and diff that. The order matters,
// because the disk is read only after the first two cases have been ruled out.
void refresh_key(RunLoopState& state, GitHunkViewState& view) {
    if (auto refused = mandatory_resolution_block(state, view.buffer_id, "refresh Git hunks")) {
        state.status_message = std::move(*refused);
        return;
    }
    const bool loading = std::holds_alternative<HunkViewLoading>(view.status);
    // A load with an action still in flight is let through, so that r can cancel the action in the
    // branch below.
    if (loading && view.action_in_flight == HunkAction::None) {
        state.status_message = "Git hunk refresh already in progress";
        return;
    }
    auto index = view_buffer_index(state);
    if (!index) return;
    if (view.action_in_flight != HunkAction::None) {
        reload(state, view);
        state.status_message = "Cancelling the in-flight Git hunk transaction and refreshing...";
        return;
    }
    core::Buffer& buffer = state.buffers[*index];
    // Unsaved edits are diffed from the editor's text. Going on to the disk read would replace
    // them with the file's contents.
    if (buffer.modified) {
        reload(state, view);
        state.status_message = "Refreshing Git hunks from unsaved buffer...";
        return;
    }
    if (auto refused = mandatory_resolution_block(state, view.buffer_id, "reload the pathname")) {
        state.status_message = "Git hunk refresh failed: " + *refused;
        return;
    }
    auto snapshot = core::read_worktree_file_snapshot(*buffer.path);
    if (!snapshot) {
        state.status_message = "Git hunk refresh failed: " + core::fmt_worktree_file_error(snapshot.error());
        return;
    }
    // Checked before the buffer is touched, so a file with invalid UTF-8 leaves the text, the
    // modified flag and the disk identity as they were.
    if (!core::is_valid_utf8(snapshot->bytes)) {
        state.status_message = "Git hunk refresh failed: the file is not valid UTF-8";
        return;
    }
    if (auto replaced = replace_buffer_text_keeping_views(state.buffers, state.layout, *index, snapshot->bytes, true);
        !replaced) {
        state.status_message = "Git hunk refresh failed: " + replaced.error().message;
        return;
    }
    // Buffer and snapshot now hold the same bytes, so the buffer counts as unmodified and takes
    // the identity that was read together with those bytes. Both are set only after the
    // replacement succeeded, and before the gutter, the watcher and the view are updated from the
    // buffer.
    buffer.modified = false;
    buffer.disk_identity = snapshot->identity;
    state.git_gutter.schedule_git_hunk_refresh(buffer, state.turn_time);
    if (state.external_changes) state.external_changes->rewatch_buffer_unless_pending(buffer);
    if (!std::holds_alternative<HunkViewLoading>(view.status)) reload(state, view);
    state.status_message = "Refreshing Git hunks...";
}

// Turns the answer of begin_hunk_action into a status text or, for a discard that needs consent,
// into a prompt. In that case no worker is started here; confirm_git_hunk_discard does it later. A
// pending external change blocks the action and marks the view stale, since its hunks may no
// longer fit the file.
void action_key(RunLoopState& state, GitHunkViewState& view, bool discard) {
    if (auto refused = mandatory_resolution_block(state, view.buffer_id, "run a Git hunk action")) {
        mark_stale(view);
        state.status_message = std::move(*refused);
        return;
    }
    HunkActionStart start = begin_hunk_action(view, discard);
    if (std::holds_alternative<HunkActionStarted>(start)) {
        state.status_message = discard ? "Discarding selected Git hunk..." : "Staging selected Git hunk...";
    } else if (auto* confirm = std::get_if<HunkNeedsConfirmation>(&start)) {
        auto index = view_buffer_index(state);
        DiscardHunkPrompt prompt;
        prompt.path = confirm->view->path;
        prompt.hunk_number = confirm->number;
        prompt.hunk_count = confirm->count;
        // Ranges are half open and count from zero, while the prompt counts from one. An old range
        // of 4 to 6 is shown as start 5 with 2 lines; an empty new range of 4 to 4 becomes start 5
        // with 0 lines. The comparison keeps the unsigned subtraction from wrapping if the end
        // lies before the start.
        auto lines = [](std::uint64_t s, std::uint64_t e) { return e > s ? e - s : 0; };
        prompt.old_start = confirm->old_start + 1;
        prompt.old_lines = lines(confirm->old_start, confirm->old_end);
        prompt.new_start = confirm->new_start + 1;
        prompt.new_lines = lines(confirm->new_start, confirm->new_end);
        prompt.buffer_id = view.buffer_id;
        // Version and generation are recorded so that the confirmation can tell whether the buffer
        // or the view changed while the question was open.
        prompt.buffer_version = index ? state.buffers[*index].version() : 0;
        // The prompt shares ownership of the view it asks about, so the hunk key still belongs to
        // the right hunks even if the state loads another view in the meantime.
        prompt.view = confirm->view;
        prompt.hunk_key = confirm->hunk_key;
        prompt.generation = confirm->generation;
        state.discard_hunk_prompt = std::move(prompt);
        state.status_message = "Confirm Git hunk discard with y";
    } else if (auto* refusal = std::get_if<HunkActionRefusal>(&start)) {
        switch (*refusal) {
            case HunkActionRefusal::BufferModified:
                state.status_message =
                    "Actions disabled for unsaved buffers; press w to save and refresh, or Esc to return to the editor";
                break;
            case HunkActionRefusal::Conflicted: state.status_message = "Actions disabled for conflicted files"; break;
            case HunkActionRefusal::Stale: state.status_message = "Git hunk view is stale; press r to refresh"; break;
            case HunkActionRefusal::NoHunkSelected: state.status_message = "No Git hunk selected"; break;
            case HunkActionRefusal::ActionInProgress:
                state.status_message = "A Git hunk action is already in progress";
                break;
        }
    } else {
        state.status_message = std::get<HunkActionStartFailed>(start).text;
    }
}

// Forces the watcher to hold the buffer for a manual decision; false when it could not.
bool force_revalidation(RunLoopState& state, const core::Buffer& buffer, std::string reason) {
    // Without a watcher this is false, and the reason is dropped.
    return state.external_changes && state.external_changes->watch_buffer_contents(buffer, std::move(reason));
}

// The file on disk has already changed when this runs, so no early return undoes the discard; each
// says what became of the editor's copy. The checks run from cheap to costly and all come before
// the buffer is replaced, except the second pathname check, which has to follow it.
void after_discard(RunLoopState& state, GitHunkViewState& view, const Discarded& done, const std::string& key) {
    auto index = view_buffer_index(state);
    if (!index) return;
    core::Buffer& buffer = state.buffers[*index];
    if (auto refused = mandatory_resolution_block(state, view.buffer_id, "apply or refresh after the Git hunk discard")) {
        mark_stale(view);
        state.status_message = "Git hunk was discarded on disk, but " + *refused;
        return;
    }
    // The snapshot may replace only the text the discard was based on. If the hunks were loaded at
    // version 12 and the buffer is now at 13, writing the snapshot would wipe out the newer edit,
    // so the buffer stays and the watcher is asked to hold it for a decision.
    if (buffer.modified || buffer.version() != done.loaded_version) {
        mark_stale(view);
        force_revalidation(state, buffer,
                           "Git hunk discard changed the file while the editor buffer diverged; inspect the external "
                           "state before loading it");
        log_message(LogLevel::Warn, "git", "discarded hunk " + key + " while the buffer diverged");
        state.status_message =
            "Git hunk was discarded on disk, but the shared buffer changed after confirmation; editor contents were "
            "not overwritten";
        return;
    }
    // Yields a reason, or nothing when the path still leads to the same file with the same bytes.
    // A check that could not be made and a check that found a difference give separate texts, but
    // both stop the reload. Since it captures by reference, each call looks at the buffer's path
    // at that moment.
    auto path_problem = [&]() -> std::optional<std::string> {
        if (!buffer.path) return "shared buffer no longer has a pathname";
        auto same = core::check_worktree_file_unchanged(*buffer.path, done.snapshot.final_path, done.snapshot.identity,
                                                        done.snapshot.bytes);
        if (!same) return "pathname verification failed: " + same.error();
        if (!*same) return "the current pathname no longer resolves to the verified file object";
        return std::nullopt;
    };
    if (auto problem = path_problem()) {
        mark_stale(view);
        force_revalidation(state, buffer,
                           "The pathname changed after Git hunk discard; automatic reload is disabled until the "
                           "external state is resolved manually");
        log_message(LogLevel::Error, "git", "discarded hunk " + key + ": " + *problem);
        state.status_message = "Git hunk was discarded through the verified original handle, but " + *problem +
                               "; no pathname was reopened and the editor buffer was not changed";
        return;
    }
    if (!core::is_valid_utf8(done.snapshot.bytes)) {
        mark_stale(view);
        force_revalidation(state, buffer,
                           "Git hunk discard returned unexpected non-UTF-8 bytes; inspect the external state manually");
        log_message(LogLevel::Error, "git", "discarded hunk " + key + " returned non-UTF-8 bytes");
        state.status_message =
            "Git hunk discard returned verified bytes that were unexpectedly not UTF-8; the editor buffer was not "
            "changed";
        return;
    }
    // The bytes come from the worker's snapshot, not from a second read of the path, so what
    // enters the buffer is exactly what was verified above.
    if (auto replaced = replace_buffer_text_keeping_views(state.buffers, state.layout, *index, done.snapshot.bytes, false);
        !replaced) {
        mark_stale(view);
        force_revalidation(state, buffer, "Applying verified Git hunk discard bytes failed; inspect the external state manually");
        log_message(LogLevel::Error, "git", "could not apply discarded hunk " + key + ": " + replaced.error().message);
        state.status_message =
            "Git hunk was discarded on disk, but applying its verified bytes to the shared buffer failed: " +
            replaced.error().message;
        return;
    }
    buffer.modified = false;
    buffer.disk_identity = done.snapshot.identity;
    // Asked again because the path may have been rebound while the text was being replaced. On
    // failure the buffer keeps the new text and identity, but watcher, gutter and view are not
    // reset, as that would tie them to a different file.
    if (auto problem = path_problem()) {
        mark_stale(view);
        force_revalidation(state, buffer,
                           "The pathname changed while verified Git hunk bytes were being applied; automatic reload "
                           "is disabled until the external state is resolved manually");
        log_message(LogLevel::Error, "git", "discarded hunk " + key + ": " + *problem);
        state.status_message = "Applied the discard worker's exact verified bytes, but " + *problem +
                               " before external tracking could be reset; the Git hunk view is stale";
        return;
    }
    if (state.external_changes) state.external_changes->rewatch_buffer_unless_pending(buffer);
    state.git_gutter.schedule_git_hunk_refresh(buffer, state.turn_time);
    // The refresh must follow the replacement, because the diff is loaded from the buffer's
    // current text.
    refresh_git_hunk_view(view, buffer);
    log_message(LogLevel::Info, "git", "discarded hunk " + key + " in " + shown_path(buffer) + "; reloaded shared buffer");
    state.status_message = "Discarded Git hunk; reloaded buffer and refreshing...";
}

// Handles both discard outcomes in which the file was touched but its final state needs a manual
// decision. The buffer text is left alone. If the buffer is not found or the watcher declines, the
// message ends in "could not be scheduled" instead of "was forced", so the user can tell whether a
// prompt will follow.
void after_post_claim_failure(RunLoopState& state, GitHunkViewState& view, std::string_view reason_start,
                              std::string_view kind, const std::string& error, const std::string& key) {
    mark_stale(view);
    bool forced = false;
    if (auto index = view_buffer_index(state))
        forced = force_revalidation(state, state.buffers[*index], std::string(reason_start) + error);
    log_message(LogLevel::Error, "git", error);
    state.status_message = fmt::format("{}; hunk {} is stale and {} {}", error, key, kind,
                                       forced ? "was forced" : "could not be scheduled");
}

// Takes the message by value, so the outcome stays alive while the handlers refresh the view it
// came from. Staging leaves the worktree text alone and needs just a new diff, while a discard
// must also update the buffer through after_discard.
void apply_action_result(RunLoopState& state, GitHunkViewState& view, HunkActionMessage message) {
    const std::string key = hunk_key_hex(message.hunk_key);
    std::visit(
        [&](auto& outcome) {
            using O = std::decay_t<decltype(outcome)>;
            if constexpr (std::is_same_v<O, Staged>) {
                // The hunk is already in the index at this point. A block therefore holds back
                // only the refresh, and the text still reports the staging as done.
                if (auto refused = mandatory_resolution_block(state, view.buffer_id, "refresh after staging the Git hunk")) {
                    mark_stale(view);
                    state.status_message = "Staged Git hunk, but " + *refused;
                    return;
                }
                auto index = view_buffer_index(state);
                if (!index) return;
                state.git_gutter.schedule_git_hunk_refresh(state.buffers[*index], state.turn_time);
                refresh_git_hunk_view(view, state.buffers[*index]);
                log_message(LogLevel::Info, "git",
                            "staged hunk " + key + " in " + shown_path(state.buffers[*index]) + "; refreshing hunk view");
                state.status_message = "Staged Git hunk; refreshing unstaged changes...";
            } else if constexpr (std::is_same_v<O, Discarded>) {
                after_discard(state, view, outcome, key);
            } else if constexpr (std::is_same_v<O, Stale>) {
                const std::string text = fmt::format(
                    "Git hunk view is stale (index: {}, filters: {}, worktree: {}); press r to refresh",
                    outcome.flags.index, outcome.flags.filters, outcome.flags.worktree);
                log_message(LogLevel::Warn, "git", text);
                state.status_message = text;
            } else if constexpr (std::is_same_v<O, Cancelled>) {
                state.status_message = "Git hunk action was cancelled";
            } else if constexpr (std::is_same_v<O, PathBindingChangedAfterRestore>) {
                after_post_claim_failure(state, view,
                                         "Git hunk discard restored the original opened-file bytes, but the pathname "
                                         "binding changed and must be resolved manually: ",
                                         "mandatory external-change revalidation", outcome.error, key);
            } else if constexpr (std::is_same_v<O, IndeterminateAfterClaim>) {
                after_post_claim_failure(state, view,
                                         "Git hunk discard reached an indeterminate post-claim outcome and requires "
                                         "manual revalidation: ",
                                         "external-change revalidation", outcome.error, key);
            } else {
                // Reached by Failed, the one alternative not named above. Another alternative
                // added to the variant would also land here and has to compile with an error text,
                // or get its own branch.
                log_message(LogLevel::Error, "git", outcome.error);
                state.status_message = "Could not apply Git hunk action: " + outcome.error;
            }
        },
        message.outcome);
}

// Page motions use the height of the focused pane, the same rectangle the view is drawn into, so
// they follow splits and screen resizes.
std::size_t page_rows(const RunLoopState& state) {
    return focused_pane_rect(state, frame_areas(state.screen_size).editor).height;
}

}  // namespace

// A block also closes a view that is already open, so no hunks stay on screen for a path in
// dispute. Otherwise the new view replaces an older one and remembers this window's id, which
// guard_git_hunk_binding compares later.
void open_git_hunks_from_editor(RunLoopState& state) {
    core::Window& window = focused_window(state);
    core::Buffer& buffer = state.buffers[window.buffer_index];
    if (auto refused = mandatory_resolution_block(state, buffer.id(), "open Git hunk mode for this path")) {
        state.status_message = std::move(*refused);
        close_view(state);
        return;
    }
    state.surfaces.git_hunks.emplace(open_git_hunk_view(window.id, buffer, state.wakeup));
    state.mode = Mode::GitHunks;
}

bool git_hunks_open(const RunLoopState& state) { return state.surfaces.git_hunks.has_value(); }

// The view shows while the buffer is still the text it was loaded from; else the pane does.
bool git_hunks_shown(const RunLoopState& state) {
    // The index is tested first: it has a value only when a view is open, which is what permits
    // the dereference after it. An edit that changes the version hides the view and its cursor
    // without closing it.
    auto index = view_buffer_index(state);
    return index && state.buffers[*index].version() == state.surfaces.git_hunks->loaded_version;
}

void draw_git_hunks_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    if (!git_hunks_shown(state)) return;
    const core::Rect pane = focused_pane_rect(state, areas.editor);
    tui::Style blank;
    blank.bg = state.theme.background;
    // Blanks the whole pane first, so that cells the hunk rows do not reach show the background
    // and not what was drawn there before.
    fill_rect(frame, pane, blank);
    render_git_hunk_view(frame, pane, *state.surfaces.git_hunks, state.theme);
}

tui::CursorRequest git_hunks_cursor(const RunLoopState& state, const FrameAreas& areas) {
    if (!git_hunks_shown(state)) return std::nullopt;
    auto at = git_hunk_view_cursor_position(*state.surfaces.git_hunks, focused_pane_rect(state, areas.editor));
    if (!at) return std::nullopt;
    return tui::CursorPosition{at->first, at->second};
}

// The order of the tests is the rule here. A pending leader takes the key first, then closing and
// saving, which stay available while a save is running; refresh, actions and motions come after
// the save check and wait for it.
void git_hunks_key(RunLoopState& state, const tui::KeyEvent& key) {
    GitHunkViewState* view = view_of(state);
    if (!view) return;
    using tui::KeyCode;
    const bool plain = key.modifiers == 0;
    auto is = [&](char32_t c) { return key.code == KeyCode::Char && key.character == c; };
    // The exchange clears the leader whatever key follows, and that key is used up even if it
    // opens nothing. Space and then d thus opens no discard question.
    if (std::exchange(view->leader, false)) {
        if (plain && (is(U'p') || is(U'k'))) open_command_palette(state.surfaces, state, PaletteContext::git_hunks());
        return;
    }
    if (is(U' ')) {
        view->leader = plain;
        return;
    }
    if (key.code == KeyCode::Esc || (plain && is(U'q'))) {
        // With an action running, the first Esc only asks for cancellation and keeps the view open
        // to receive the result. Once that result has cleared the action, another Esc closes it.
        if (view->action_in_flight == HunkAction::None) {
            close_view(state);
        } else {
            cancel_hunk_transactions(*view);
            state.status_message = "Cancelling the in-flight Git hunk transaction...";
        }
        return;
    }
    if (is(U'w')) {
        // Saving during a load or an action would change the file while a worker is still busy
        // with it.
        if (std::holds_alternative<HunkViewLoading>(view->status) || view->action_in_flight != HunkAction::None) {
            state.status_message = "Wait for the current Git hunk load before saving";
            return;
        }
        state.status_message = save_buffer(state, SaveRequest{SaveRequest::Kind::Write, view->buffer_id, std::nullopt, {}});
        return;
    }
    if (save_in_flight(state, *view)) {
        state.status_message = "Wait for the in-flight save before refreshing or changing Git hunks";
        return;
    }
    if (is(U'r')) {
        refresh_key(state, *view);
        return;
    }
    if (plain && (is(U's') || is(U'd'))) {
        action_key(state, *view, is(U'd'));
        return;
    }
    handle_hunk_view_motion(*view, key, page_rows(state));
}

void cancel_git_hunks(RunLoopState& state) { close_view(state); }

// Expects the prompt to be set. It is moved out and cleared before any check, so each way out
// closes the question and a second y cannot reuse it.
void confirm_git_hunk_discard(RunLoopState& state) {
    DiscardHunkPrompt prompt = std::move(*state.discard_hunk_prompt);
    state.discard_hunk_prompt.reset();
    GitHunkViewState* view = view_of(state);
    auto index = view_buffer_index(state);
    if (!view || !index || !prompt.view) {
        state.status_message = "Discard cancelled because the hunk view became stale; press r to refresh";
        return;
    }
    const core::Buffer& buffer = state.buffers[*index];
    if (buffer.modified) {
        state.status_message = "Discard cancelled because the buffer changed after confirmation";
        return;
    }
    // The consent covers one state of the view and the buffer. A prompt made at generation 3 is
    // refused once the view has reached 4, and so is one whose buffer version differs, even if the
    // buffer has been saved since.
    if (view->stale || view->generation != prompt.generation || buffer.version() != prompt.buffer_version) {
        mark_stale(*view);
        state.status_message = "Discard cancelled because the hunk view became stale; press r to refresh";
        return;
    }
    if (view->action_in_flight != HunkAction::None) {
        state.status_message = "A Git hunk action is already in progress";
        return;
    }
    // The worker gets its own copy of the view the question was asked about, with the matching
    // key. An empty string means that it started; any other text is the reason it did not and goes
    // to the status line.
    auto failed = spawn_hunk_mutation_worker(*view, true, {*prompt.view, prompt.hunk_key});
    state.status_message = failed.empty() ? "Discarding selected Git hunk..." : failed;
}

void git_hunks_after_external_resolution(RunLoopState& state, core::BufferId buffer_id, bool settled) {
    GitHunkViewState* view = view_of(state);
    // Other buffers can be resolved while the view is open, and those must not disturb it.
    if (!view || view->buffer_id != buffer_id) return;
    if (!settled) {
        mark_stale(*view);
        return;
    }
    reload(state, *view);
}

// The focused window must still be the one the view was opened from, showing its buffer.
void guard_git_hunk_binding(RunLoopState& state, DrainContext&) {
    GitHunkViewState* view = view_of(state);
    if (!view) return;
    const core::Window& window = focused_window(state);
    auto index = view_buffer_index(state);
    // Closes the view when focus moved to another window, when the buffer is gone, or when the
    // same window now shows a different buffer. Drawing and page motions go by the focused pane,
    // so a view kept open would appear over the wrong text.
    if (window.id != view->window_id || !index || window.buffer_index != *index) close_view(state);
}

// Diff results are applied before the action result, whose handler may start yet another load. The
// last step serves a view loaded from unsaved text: once nothing is loading, running or being
// written and the buffer is unmodified, it loads again. Waiting while the status is Loading keeps
// it from restarting a diff that is still under way.
void drain_git_hunk_view(RunLoopState& state, DrainContext&) {
    GitHunkViewState* view = view_of(state);
    if (!view) return;
    poll_hunk_diff_results(*view);
    if (auto message = poll_hunk_action_results(*view)) apply_action_result(state, *view, std::move(*message));
    // A save of the view's buffer went through: show the hunks of what is on disk now.
    if (view->modified_at_load && !std::holds_alternative<HunkViewLoading>(view->status) &&
        view->action_in_flight == HunkAction::None && !save_in_flight(state, *view))
        if (auto index = view_buffer_index(state); index && !state.buffers[*index].modified)
            refresh_git_hunk_view(*view, state.buffers[*index]);
}

}  // namespace nembra::app
