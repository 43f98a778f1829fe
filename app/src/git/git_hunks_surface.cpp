/*
 * Runs the Git hunk view over the focused pane, from opening it to applying what its workers
 * report. Keys start a stage directly, while a discard first leaves a prompt in the question
 * queue, and confirm_git_hunk_discard checks that prompt again before starting the worker. Results
 * come back through drain_git_hunk_view, which hands them to apply_action_result on a later turn.
 * The view names its buffer by id, so the buffer is looked up again at each step and may be gone.
 * Paths that would reload, stage or discard first ask mandatory_resolution_block whether the
 * buffer awaits a decision about an external change.
 */
#include "app/src/git/git_hunks_surface.hpp"

#include <fmt/format.h>

#include "app/src/editor/buffer_saving.hpp"
#include "app/src/editor/drain_context.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/palette_opening.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/editor/screen_places.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/view_state.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/git/hunk_view_render.hpp"
#include "app/src/git/hunk_view_state.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/git/hunk_view.hpp"
#include "core/src/path_display.hpp"
#include "core/src/text_escape.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::app {
namespace {

using namespace hunk_outcome;

GitHunkViewState* view_of(SurfaceStates& surfaces) {
    return surfaces.git_hunks ? &*surfaces.git_hunks : nullptr;
}

// The buffer the view shows, while it is open.
const core::Buffer* buffer_of(const EditorState& editor, const GitHunkViewState& view) {
    return core::buffer_for_id(editor.buffers, view.buffer_id);
}
// Needed by the paths that replace the buffer's text. Like the const overload it returns null once
// the buffer is gone, so callers test the result first.
core::Buffer* buffer_of(EditorState& editor, const GitHunkViewState& view) {
    return core::buffer_for_id(editor.buffers, view.buffer_id);
}

void close_view(SurfaceStates& surfaces, EditorState& editor) {
    close_surface_state(surfaces.git_hunks, editor, Mode::GitHunks);
}

// Also clears the action in flight, so Esc closes the view at once instead of asking for a cancel.
// It only changes these two fields and stops no worker by itself.
void mark_stale(GitHunkViewState& view) {
    view.stale = true;
    view.action_in_flight = HunkAction::None;
}

// Used for log lines, so a buffer without a path still gets a readable name.
std::string shown_path(const core::Buffer& buffer) {
    return buffer.path ? core::utf8_lossy(platform::path_text(*buffer.path)) : std::string("<unnamed>");
}

bool save_in_flight(const ServiceState& services, const GitHunkViewState& view) {
    return services.pending_writes->contains(view.buffer_id);
}

// Diffs again from the buffer's current text and leaves the file unread. Without a buffer it does
// nothing, and the view keeps what it has.
void reload(const EditorState& editor, GitHunkViewState& view) {
    if (const core::Buffer* buffer = buffer_of(editor, view)) refresh_git_hunk_view(view, *buffer);
}

// Picks one of three refreshes. With an action in flight, or with unsaved edits, only the view is
// loaded again; a buffer without edits is first reread from disk, so that text and hunks both
// match the file.
void refresh_key(EditorState& editor, QuestionQueue& questions, ServiceState& services, RunLoopClockTime now,
                 GitHunkViewState& view) {
    if (auto refused = mandatory_resolution_block(services, view.buffer_id, "refresh Git hunks")) {
        questions.status_message = std::move(*refused);
        return;
    }
    // Loading alone refuses a second refresh, but loading with an action in flight goes on,
    // because r then serves to abandon that action.
    const bool loading = std::holds_alternative<HunkViewLoading>(view.status);
    if (loading && view.action_in_flight == HunkAction::None) {
        questions.status_message = "Git hunk refresh already in progress";
        return;
    }
    core::Buffer* shown = buffer_of(editor, view);
    if (!shown) return;
    if (view.action_in_flight != HunkAction::None) {
        reload(editor, view);
        questions.status_message = "Cancelling the in-flight Git hunk transaction and refreshing...";
        return;
    }
    core::Buffer& buffer = *shown;
    // Unsaved edits must survive a refresh, so this path returns before the file is read and the
    // buffer replaced.
    if (buffer.modified) {
        reload(editor, view);
        questions.status_message = "Refreshing Git hunks from unsaved buffer...";
        return;
    }
    if (auto refused = mandatory_resolution_block(services, view.buffer_id, "reload the pathname")) {
        questions.status_message = "Git hunk refresh failed: " + *refused;
        return;
    }
    // Text and file identity come from one snapshot, so the identity stored below belongs to the
    // very bytes put into the buffer.
    auto snapshot = core::read_worktree_file_snapshot(*buffer.path);
    if (!snapshot) {
        questions.status_message = "Git hunk refresh failed: " + core::fmt_worktree_file_error(snapshot.error());
        return;
    }
    // Tested before the replacement, so a file in another encoding leaves the buffer as it was.
    if (!core::is_valid_utf8(snapshot->bytes)) {
        questions.status_message = "Git hunk refresh failed: the file is not valid UTF-8";
        return;
    }
    if (auto replaced = replace_buffer_text_keeping_views(buffer, editor, snapshot->bytes,
                                                          TextReplacement::DiscardEdits);
        !replaced) {
        questions.status_message = "Git hunk refresh failed: " + replaced.error().message;
        return;
    }
    // Set only after the replacement succeeded: the text now equals the snapshot, so the buffer
    // has no edits and carries the snapshot's identity. After a failure above, the old flag and
    // identity still hold.
    buffer.modified = false;
    buffer.disk_identity = snapshot->identity;
    services.git_gutter->schedule_git_hunk_refresh(buffer, now);
    rewatch_buffer_unless_pending(services, buffer);
    if (!std::holds_alternative<HunkViewLoading>(view.status)) reload(editor, view);
    questions.status_message = "Refreshing Git hunks...";
}

// Serves both s and d. Staging starts at once, while a discard may come back as a request for
// confirmation; a refusal or a failed start only changes the status line. When the buffer awaits
// an external decision, the view goes stale as well.
void action_key(const EditorState& editor, QuestionQueue& questions, ServiceState& services, GitHunkViewState& view,
                bool discard) {
    if (auto refused = mandatory_resolution_block(services, view.buffer_id, "run a Git hunk action")) {
        mark_stale(view);
        questions.status_message = std::move(*refused);
        return;
    }
    HunkActionStart start = begin_hunk_action(view, discard);
    if (std::holds_alternative<HunkActionStarted>(start)) {
        questions.status_message = discard ? "Discarding selected Git hunk..." : "Staging selected Git hunk...";
    } else if (auto* confirm = std::get_if<HunkNeedsConfirmation>(&start)) {
        const core::Buffer* buffer = buffer_of(editor, view);
        // The prompt records the view, hunk key, generation and buffer version it was built from.
        // confirm_git_hunk_discard compares generation and version with the current ones, so a
        // late y cannot act on hunks that have since been reloaded.
        DiscardHunkPrompt prompt;
        prompt.path = confirm->view->path;
        prompt.hunk_number = confirm->number;
        prompt.hunk_count = confirm->count;
        // Ranges are half open and count from zero, while the prompt counts lines from one. A
        // range 4 to 7 shows as start 5 with 3 lines; an empty range 4 to 4 gives 0 lines. The
        // comparison keeps an inverted range from wrapping to a huge unsigned number.
        auto lines = [](std::uint64_t s, std::uint64_t e) { return e > s ? e - s : 0; };
        prompt.old_start = confirm->old_start + 1;
        prompt.old_lines = lines(confirm->old_start, confirm->old_end);
        prompt.new_start = confirm->new_start + 1;
        prompt.new_lines = lines(confirm->new_start, confirm->new_end);
        prompt.buffer_id = view.buffer_id;
        // Version 0 merely fills the field when the buffer is gone; confirmation looks the buffer
        // up again and cancels if it is still missing.
        prompt.buffer_version = buffer ? buffer->version() : 0;
        prompt.view = confirm->view;
        prompt.hunk_key = confirm->hunk_key;
        prompt.generation = confirm->generation;
        questions.discard_hunk_prompt = std::move(prompt);
        questions.status_message = "Confirm Git hunk discard with y";
    } else if (auto* refusal = std::get_if<HunkActionRefusal>(&start)) {
        switch (*refusal) {
            case HunkActionRefusal::BufferModified:
                questions.status_message =
                    "Actions disabled for unsaved buffers; press w to save and refresh, or Esc to return to the editor";
                break;
            case HunkActionRefusal::Conflicted: questions.status_message = "Actions disabled for conflicted files"; break;
            case HunkActionRefusal::Stale: questions.status_message = "Git hunk view is stale; press r to refresh"; break;
            case HunkActionRefusal::NoHunkSelected: questions.status_message = "No Git hunk selected"; break;
            case HunkActionRefusal::ActionInProgress:
                questions.status_message = "A Git hunk action is already in progress";
                break;
        }
    } else {
        questions.status_message = std::get<HunkActionStartFailed>(start).text;
    }
}

// The file on disk has already changed when this runs, so what remains is bringing the shared
// buffer in line. Each check before the replacement leaves the text untouched on failure, and the
// watcher, gutter and view are refreshed only after the last check has passed.
void after_discard(EditorState& editor, QuestionQueue& questions, ServiceState& services, RunLoopClockTime now,
                   GitHunkViewState& view, const Discarded& done, const std::string& key) {
    core::Buffer* shown = buffer_of(editor, view);
    if (!shown) return;
    core::Buffer& buffer = *shown;
    // The status must say that the discard happened even though the buffer is not updated, since
    // the two now differ.
    if (auto refused =
            mandatory_resolution_block(services, view.buffer_id, "apply or refresh after the Git hunk discard")) {
        mark_stale(view);
        questions.status_message = "Git hunk was discarded on disk, but " + *refused;
        return;
    }
    // Bytes that cannot be taken in: the view goes stale, the watcher holds the buffer for a
    // manual decision, and the log and the status line say why.
    const auto hold = [&](std::string reason, LogLevel level, std::string logged, std::string status) {
        mark_stale(view);
        force_revalidation(services, buffer, std::move(reason));
        log_message(level, "git", std::move(logged));
        questions.status_message = std::move(status);
    };
    // The version is compared as well as the modified flag. If the discard was loaded at version 7
    // and the buffer was edited and saved since, it has no unsaved edits but stands at version 8,
    // and replacing its text would lose that change.
    if (buffer.modified || buffer.version() != done.loaded_version)
        return hold("Git hunk discard changed the file while the editor buffer diverged; inspect the external "
                    "state before loading it",
                    LogLevel::Warn, "discarded hunk " + key + " while the buffer diverged",
                    "Git hunk was discarded on disk, but the shared buffer changed after confirmation; editor "
                    "contents were not overwritten");
    // Returns nothing when the path still leads to the same final path, identity and bytes as the
    // worker's snapshot. Otherwise it returns a lower-case phrase, because the callers place it in
    // the middle of a sentence after "but".
    auto path_problem = [&]() -> std::optional<std::string> {
        if (!buffer.path) return "shared buffer no longer has a pathname";
        auto same = core::check_worktree_file_unchanged(*buffer.path, done.snapshot.final_path, done.snapshot.identity,
                                                        done.snapshot.bytes);
        if (!same) return "pathname verification failed: " + same.error();
        if (!*same) return "the current pathname no longer resolves to the verified file object";
        return std::nullopt;
    };
    // First of two checks of the path. Here the buffer has not been touched, so a problem leaves
    // both its text and its saved identity alone.
    if (auto problem = path_problem())
        return hold("The pathname changed after Git hunk discard; automatic reload is disabled until the external "
                    "state is resolved manually",
                    LogLevel::Error, "discarded hunk " + key + ": " + *problem,
                    "Git hunk was discarded through the verified original handle, but " + *problem +
                        "; no pathname was reopened and the editor buffer was not changed");
    if (!core::is_valid_utf8(done.snapshot.bytes))
        return hold("Git hunk discard returned unexpected non-UTF-8 bytes; inspect the external state manually",
                    LogLevel::Error, "discarded hunk " + key + " returned non-UTF-8 bytes",
                    "Git hunk discard returned verified bytes that were unexpectedly not UTF-8; the editor buffer "
                    "was not changed");
    // The snapshot's bytes are used instead of reading the path again, so the buffer receives
    // exactly what was checked above.
    if (auto replaced = replace_buffer_text_keeping_views(buffer, editor, done.snapshot.bytes,
                                                          TextReplacement::KeepEdits);
        !replaced)
        return hold("Applying verified Git hunk discard bytes failed; inspect the external state manually",
                    LogLevel::Error, "could not apply discarded hunk " + key + ": " + replaced.error().message,
                    "Git hunk was discarded on disk, but applying its verified bytes to the shared buffer failed: " +
                        replaced.error().message);
    buffer.modified = false;
    buffer.disk_identity = done.snapshot.identity;
    // Second check, since the path may have been pointed elsewhere while the text was being
    // replaced. By now the buffer holds the discarded version, so a problem keeps that text but
    // skips the new watch and both refreshes.
    if (auto problem = path_problem())
        return hold("The pathname changed while verified Git hunk bytes were being applied; automatic reload is "
                    "disabled until the external state is resolved manually",
                    LogLevel::Error, "discarded hunk " + key + ": " + *problem,
                    "Applied the discard worker's exact verified bytes, but " + *problem +
                        " before external tracking could be reset; the Git hunk view is stale");
    rewatch_buffer_unless_pending(services, buffer);
    services.git_gutter->schedule_git_hunk_refresh(buffer, now);
    refresh_git_hunk_view(view, buffer);
    log_message(LogLevel::Info, "git", "discarded hunk " + key + " in " + shown_path(buffer) + "; reloaded shared buffer");
    questions.status_message = "Discarded Git hunk; reloaded buffer and refreshing...";
}

// Shared by the two outcomes that need a manual look at the file. reason_start and the error form
// the reason given to the watcher, while kind is the noun in the status, as in "external-change
// revalidation was forced". If the buffer is gone, nothing can be forced and the status says so.
void after_post_claim_failure(const EditorState& editor, QuestionQueue& questions, ServiceState& services,
                              GitHunkViewState& view, std::string_view reason_start,
                              std::string_view kind, const std::string& error, const std::string& key) {
    mark_stale(view);
    bool forced = false;
    if (const core::Buffer* buffer = buffer_of(editor, view))
        forced = force_revalidation(services, *buffer, std::string(reason_start) + error);
    log_message(LogLevel::Error, "git", error);
    questions.status_message = fmt::format("{}; hunk {} is stale and {} {}", error, key, kind,
                                       forced ? "was forced" : "could not be scheduled");
}

// Turns one worker outcome into changes to view and buffer, a log entry or a status text. The last
// branch takes every outcome not named before it and reads its error and status, so a new outcome
// type needs those two fields or a branch of its own.
void apply_action_result(EditorState& editor, QuestionQueue& questions, ServiceState& services, RunLoopClockTime now,
                         GitHunkViewState& view, HunkActionMessage message) {
    // Taken from the message and not from the selection, so logs and status name the hunk the
    // worker acted on.
    const std::string key = hunk_key_hex(message.hunk_key);
    std::visit(
        [&](auto& outcome) {
            using O = std::decay_t<decltype(outcome)>;
            if constexpr (std::is_same_v<O, Staged>) {
                if (auto refused =
                        mandatory_resolution_block(services, view.buffer_id, "refresh after staging the Git hunk")) {
                    mark_stale(view);
                    questions.status_message = "Staged Git hunk, but " + *refused;
                    return;
                }
                // Staging changes the index and not the working file, so the buffer's text stays
                // and only the gutter and the view are diffed again.
                const core::Buffer* buffer = buffer_of(editor, view);
                if (!buffer) return;
                services.git_gutter->schedule_git_hunk_refresh(*buffer, now);
                refresh_git_hunk_view(view, *buffer);
                log_message(LogLevel::Info, "git",
                            "staged hunk " + key + " in " + shown_path(*buffer) + "; refreshing hunk view");
                questions.status_message = "Staged Git hunk; refreshing unstaged changes...";
            } else if constexpr (std::is_same_v<O, Discarded>) {
                after_discard(editor, questions, services, now, view, outcome, key);
            } else if constexpr (std::is_same_v<O, Stale>) {
                const std::string text = fmt::format(
                    "Git hunk view is stale (index: {}, filters: {}, worktree: {}); press r to refresh",
                    outcome.flags.index, outcome.flags.filters, outcome.flags.worktree);
                log_message(LogLevel::Warn, "git", text);
                questions.status_message = text;
            } else if constexpr (std::is_same_v<O, Cancelled>) {
                questions.status_message = "Git hunk action was cancelled";
            } else if constexpr (std::is_same_v<O, PathBindingChangedAfterRestore>) {
                after_post_claim_failure(editor, questions, services, view,
                                         "Git hunk discard restored the original opened-file bytes, but the pathname "
                                         "binding changed and must be resolved manually: ",
                                         "mandatory external-change revalidation", outcome.error, key);
            } else if constexpr (std::is_same_v<O, IndeterminateAfterClaim>) {
                after_post_claim_failure(editor, questions, services, view,
                                         "Git hunk discard reached an indeterminate post-claim outcome and requires "
                                         "manual revalidation: ",
                                         "external-change revalidation", outcome.error, key);
            } else {
                log_message(LogLevel::Error, "git", outcome.error);
                // A status supplied with the outcome replaces the general sentence; the log
                // receives the plain error either way.
                questions.status_message =
                    outcome.status.empty() ? "Could not apply Git hunk action: " + outcome.error : outcome.status;
            }
        },
        message.outcome);
}

// A page is the height of the pane the view covers, computed at each key press so that it follows
// a resized screen.
std::size_t page_rows(const EditorState& editor, const ViewState& view) {
    return focused_pane_rect(editor, view, frame_areas(editor.screen_size).editor).height;
}

}  // namespace

// Both refusals come before the view is created, so a failed opening never switches the mode to
// GitHunks. The first also closes a view that is already open, while the second leaves everything
// as it was.
void open_git_hunks_from_editor(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                ServiceState& services) {
    core::Window& window = focused_window(editor);
    const core::Buffer& buffer = *buffer_shown(editor, window);
    if (auto refused = mandatory_resolution_block(services, buffer.id(), "open Git hunk mode for this path")) {
        questions.status_message = std::move(*refused);
        close_view(surfaces, editor);
        return;
    }
    // Outside a repository there is nothing to show: the editor stays as it was.
    if (buffer.path && core::outside_every_git_repository(*buffer.path)) {
        questions.status_message =
            "Git hunk view unavailable: " + core::GitHunkError{core::GitHunkError::Kind::NotInRepository, {}}.text();
        return;
    }
    // Replaces a view that is still open. guard_git_hunk_binding later compares the window and
    // buffer given here with the focused ones.
    surfaces.git_hunks.emplace(open_git_hunk_view(window.id, buffer, services.wakeup));
    editor.mode = Mode::GitHunks;
}

namespace {

bool git_hunks_open(const SurfaceStates& surfaces) { return surfaces.git_hunks.has_value(); }

// The view shows while the buffer is still the text it was loaded from; else the pane does.
bool git_hunks_shown(const SurfaceStates& surfaces, const EditorState& editor) {
    const core::Buffer* buffer = surfaces.git_hunks ? buffer_of(editor, *surfaces.git_hunks) : nullptr;
    // Only drawing and the cursor depend on this. A view hidden by a newer buffer version is still
    // open, and git_hunks_key still receives its keys, so r can bring it up to date.
    return buffer && buffer->version() == surfaces.git_hunks->loaded_version;
}

void draw_git_hunks_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                            const ViewState& view, const FrameAreas& areas) {
    if (!git_hunks_shown(surfaces, editor)) return;
    const core::Rect pane = focused_pane_rect(editor, view, areas.editor);
    // The pane is blanked first so that no editor text shows through where the view draws nothing.
    tui::Style blank;
    blank.bg = editor.theme.background;
    fill_rect(frame, pane, blank);
    render_git_hunk_view(frame, pane, *surfaces.git_hunks, editor.theme);
}

tui::CursorRequest git_hunks_cursor(const SurfaceStates& surfaces, const EditorState& editor, const ViewState& view,
                                    const FrameAreas& areas) {
    if (!git_hunks_shown(surfaces, editor)) return std::nullopt;
    auto at = git_hunk_view_cursor_position(*surfaces.git_hunks, focused_pane_rect(editor, view, areas.editor));
    if (!at) return std::nullopt;
    return tui::CursorPosition{at->first, at->second};
}

// The order of the tests matters. A pending leader takes the next key before anything else, and
// Esc, q and w come before the test for a running save, so the view can be closed while a save is
// under way.
void git_hunks_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                   ServiceState& services, const tui::KeyEvent& key) {
    GitHunkViewState* hunks = view_of(surfaces);
    if (!hunks) return;
    using tui::KeyCode;
    const bool plain = key.modifiers == 0;
    auto is = [&](char32_t c) { return key.code == KeyCode::Char && key.character == c; };
    // The flag is cleared before the key is looked at, so the leader lasts for one key. That key
    // is used up even when it means nothing here: Space followed by d does not start a discard.
    if (std::exchange(hunks->leader, false)) {
        if (plain && (is(U'p') || is(U'k'))) open_command_palette(surfaces, editor, PaletteContext::git_hunks());
        return;
    }
    if (is(U' ')) {
        // Space with a modifier is swallowed without arming the leader.
        hunks->leader = plain;
        return;
    }
    // With an action in flight the first press only asks for a cancel and keeps the view open. A
    // discard may already have reached the disk, and its outcome can only be applied while
    // drain_git_hunk_view still finds the view. Once no action is in flight, another press closes
    // it.
    if (key.code == KeyCode::Esc || (plain && is(U'q'))) {
        if (hunks->action_in_flight == HunkAction::None) {
            close_view(surfaces, editor);
        } else {
            cancel_hunk_transactions(*hunks);
            questions.status_message = "Cancelling the in-flight Git hunk transaction...";
        }
        return;
    }
    if (is(U'w')) {
        // A save would change the file underneath a load or an action that is still working from
        // it.
        if (std::holds_alternative<HunkViewLoading>(hunks->status) || hunks->action_in_flight != HunkAction::None) {
            questions.status_message = "Wait for the current Git hunk load before saving";
            return;
        }
        // Saves the view's buffer by id. The new hunks are not requested here; drain_git_hunk_view
        // does that once the write is no longer pending.
        questions.status_message =
            save_buffer(editor, services, SaveRequest{SaveRequest::Kind::Write, hunks->buffer_id, std::nullopt, {}});
        return;
    }
    // Everything below waits for the save, movement included, because the motion handler is
    // reached only after this return.
    if (save_in_flight(services, *hunks)) {
        questions.status_message = "Wait for the in-flight save before refreshing or changing Git hunks";
        return;
    }
    if (is(U'r')) {
        refresh_key(editor, questions, services, view.turn_time, *hunks);
        return;
    }
    if (plain && (is(U's') || is(U'd'))) {
        // Only s and d get here, so testing for d gives the discard flag: d passes true and s
        // passes false.
        action_key(editor, questions, services, *hunks, is(U'd'));
        return;
    }
    handle_hunk_view_motion(*hunks, key, page_rows(editor, view));
}

void cancel_git_hunks(SurfaceStates& surfaces, EditorState& editor) { close_view(surfaces, editor); }

}  // namespace

// The handlers above are local to this file, and this row is what makes them reachable from
// outside it, each wrapped by with_parts.
constexpr SurfaceRow kGitHunksSurface{
    SurfaceId::GitHunks,
    "git hunks",
    Mode::GitHunks,
    SurfaceLayer::Overlay,
    8,
    true,
    with_parts<git_hunks_open>,
    with_parts<draw_git_hunks_surface>,
    with_parts<git_hunks_cursor>,
    with_parts<git_hunks_key>,
    nullptr,
    nullptr,
    with_parts<cancel_git_hunks>,
};

// Called only with a prompt present, as it is dereferenced without a test. The prompt is moved out
// and cleared first, so each early return leaves no question open. The checks then repeat what may
// have changed while the question stood.
void confirm_git_hunk_discard(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions) {
    DiscardHunkPrompt prompt = std::move(*questions.discard_hunk_prompt);
    questions.discard_hunk_prompt.reset();
    GitHunkViewState* view = view_of(surfaces);
    const core::Buffer* shown = view ? buffer_of(editor, *view) : nullptr;
    if (!shown || !prompt.view) {
        questions.status_message = "Discard cancelled because the hunk view became stale; press r to refresh";
        return;
    }
    const core::Buffer& buffer = *shown;
    if (buffer.modified) {
        questions.status_message = "Discard cancelled because the buffer changed after confirmation";
        return;
    }
    // A prompt made at generation 3 is refused once the view is at generation 4, and likewise when
    // the buffer's version has moved on, since the hunk shown in the question may no longer be
    // there.
    if (view->stale || view->generation != prompt.generation || buffer.version() != prompt.buffer_version) {
        mark_stale(*view);
        questions.status_message = "Discard cancelled because the hunk view became stale; press r to refresh";
        return;
    }
    if (view->action_in_flight != HunkAction::None) {
        questions.status_message = "A Git hunk action is already in progress";
        return;
    }
    // The hunk comes from the prompt, so the one the user confirmed is discarded even if the
    // selection has moved. An empty return means the worker started; other text is the error to
    // show.
    auto failed = spawn_hunk_mutation_worker(*view, true, {*prompt.view, prompt.hunk_key});
    questions.status_message = failed.empty() ? "Discarding selected Git hunk..." : failed;
}

// Ignores decisions about other buffers. An unsettled one leaves the hunks unusable until a
// refresh, while a settled one loads them again from the buffer's text.
void git_hunks_after_external_resolution(SurfaceStates& surfaces, const EditorState& editor, core::BufferId buffer_id,
                                         bool settled) {
    GitHunkViewState* view = view_of(surfaces);
    if (!view || view->buffer_id != buffer_id) return;
    if (!settled) {
        mark_stale(*view);
        return;
    }
    reload(editor, *view);
}

// The focused window must still be the one the view was opened from, showing its buffer.
void guard_git_hunk_binding(SurfaceStates& surfaces, EditorState& editor, DrainContext&) {
    GitHunkViewState* view = view_of(surfaces);
    if (!view) return;
    const core::Window& window = focused_window(editor);
    if (window.id != view->window_id || window.buffer_id != view->buffer_id || !buffer_of(editor, *view))
        close_view(surfaces, editor);
}

// Takes finished diffs first, then at most one action result. The last step serves views loaded
// from unsaved text: after w, it waits until the write is no longer pending and the buffer has no
// edits, then loads the hunks again. A view loaded without unsaved edits skips it.
void drain_git_hunk_view(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, const ViewState& view,
                         ServiceState& services, DrainContext&) {
    GitHunkViewState* hunks = view_of(surfaces);
    if (!hunks) return;
    poll_hunk_diff_results(*hunks);
    if (auto message = poll_hunk_action_results(*hunks))
        apply_action_result(editor, questions, services, view.turn_time, *hunks, std::move(*message));
    // A save of the view's buffer went through: show the hunks of what is on disk now.
    if (hunks->modified_at_load && !std::holds_alternative<HunkViewLoading>(hunks->status) &&
        hunks->action_in_flight == HunkAction::None && !save_in_flight(services, *hunks))
        if (const core::Buffer* buffer = buffer_of(editor, *hunks); buffer && !buffer->modified)
            refresh_git_hunk_view(*hunks, *buffer);
}

}  // namespace nembra::app
