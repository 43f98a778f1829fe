/*
 * Carries what the external-change watcher has queued into the editor's buffers, questions,
 * pending saves and status line. Control enters through handle_external_change_events, once a
 * turn, or repeatedly at shutdown through finish_pending_writes. An operation's result is matched
 * by buffer id and sequence number, first against the pending saves and then against the questions
 * waiting on an operation, so an answer to an older request neither settles a newer save nor
 * closes a newer question. The helpers use the watcher without a check; the two entry points make
 * sure it exists.
 */
#include "app/src/loop/external_change_events.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/git/git_hunks_surface.hpp"

#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/run_loop_time.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/git/git_gutter.hpp"
#include "app/src/installs/install_job.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "app/src/services/language_servers.hpp"
#include "app/src/state/logging.hpp"
#include "app/src/state/remembered_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"

namespace nembra::app {

namespace {

// Logs first, because the status line then takes over the string and leaves the argument
// moved-from.
void fail_text(QuestionQueue& state, std::string_view source, std::string text) {
    log_error(source, text);
    state.status_message = std::move(text);
}

// The pointer leads into the question list itself, so it holds only until a question is added or
// removed. Null means the buffer has no question.
ExternalChangeQuestion* question_of(QuestionQueue& state, core::BufferId buffer_id) {
    auto it = std::ranges::find(*state.external_change_prompts, buffer_id, &ExternalChangeQuestion::buffer_id);
    return it == state.external_change_prompts->end() ? nullptr : &*it;
}

// Finds the question that started the operation with this sequence. A question still waiting for a
// choice, or one loading under another sequence, does not match. When the result is not null, its
// loading part is therefore set, and apply_prompt_result reads it without checking.
ExternalChangeQuestion* loading_question(QuestionQueue& state, core::BufferId buffer_id, std::uint64_t sequence) {
    for (auto& q : *state.external_change_prompts)
        if (q.buffer_id == buffer_id && q.loading && q.loading->sequence == sequence) return &q;
    return nullptr;
}

// Matches by address, so exactly the element pointed at goes, whatever its contents. The caller's
// pointer must not be used afterwards.
void remove_question(QuestionQueue& state, const ExternalChangeQuestion* question) {
    std::erase_if(*state.external_change_prompts, [&](const ExternalChangeQuestion& q) { return &q == question; });
}

// Closes the window once its save-and-close has written the file; the only window ends the run.
void close_saved_window(EditorState& editor, QuestionQueue& questions, core::WindowId window_id,
                        core::BufferId buffer_id) {
    if (close_window_showing(editor.layout, editor.focused_leaf, window_id, buffer_id) ==
        CloseShowingResult::OnlyWindow)
        questions.quit_after_save = true;
}

// The buffer was written as it stands: an unsaved-changes question about it (asked while the save
// was on its way) no longer stands in the way of what it was asked for.
void end_answered_question(EditorState& editor, QuestionQueue& questions, core::BufferId buffer_id) {
    if (!questions.unsaved_quit_question || questions.unsaved_quit_question->buffer_id != buffer_id) return;
    // Copied before the reset, which destroys the prompt; the purpose, window and buffer it named
    // are still needed below.
    const UnsavedQuitPrompt asked = *questions.unsaved_quit_question;
    questions.unsaved_quit_question.reset();
    if (asked.for_quit)
        questions.quit_after_save = true;
    else
        close_saved_window(editor, questions, asked.window_id, asked.buffer_id);
}

void apply_superseded(QuestionQueue& questions, ServiceState& services, const SupersededNotice& notice) {
    if (notice.resolution_was_in_flight) {
        // Only the save the notice speaks of is given up: it must be in flight and carry the same
        // sequence. If the notice names sequence 4 and the buffer's pending save is 5, the save
        // stays and only the question below is dropped.
        auto it = services.pending_writes->find(notice.key);
        if (it != services.pending_writes->end() && it->second.state == PendingWrite::State::InFlight &&
            it->second.write_sequence == notice.sequence) {
            PendingWrite write = std::move(it->second);
            services.pending_writes->erase(it);
            std::string text = "Save was superseded by another external file operation";
            // A save that was to close a window or quit records its failure with the window id, so
            // the close does not happen on the strength of a save that was given up.
            if ((write.close_after_save || write.quit_after_save) && write.window_id)
                services.failed_close_saves->push_back({notice.key, *write.window_id, write.quit_after_save});
            // The text is copied here and moved on the next line; swapping the two would record an
            // empty or unspecified message.
            if (write.expected_snapshot) services.save_failures.push_back({notice.key, text});
            fail_text(questions, "write", std::move(text));
        }
    }
    std::erase_if(*questions.external_change_prompts,
                  [&](const ExternalChangeQuestion& q) { return q.buffer_id == notice.key; });
}

// Decides between reloading silently and asking. An unreadable file, a missing file, a modified
// buffer or a watch with a manual reason leads to a question; only a present file behind an
// unmodified buffer is loaded without one. A notice for a buffer no longer open is dropped.
void apply_disk_change(const EditorState& editor, QuestionQueue& questions, ServiceState& services,
                       ExternalChangePrompt notice) {
    const core::Buffer* found = core::buffer_for_id(editor.buffers, notice.key);
    if (!found) return;
    const core::Buffer& buffer = *found;
    ExternalChangeWatcher& watcher = *services.external_changes;
    const DiskSnapshot& snapshot = notice.snapshot;

    if (const DiskFileState* present = snapshot.state()) {
        log_message(LogLevel::Warn, "file", present->path.string() + " changed on disk");
    } else if (const auto* missing = std::get_if<DiskMissing>(&snapshot.value)) {
        log_message(LogLevel::Warn, "file", missing->path.string() + " is missing from disk");
    } else {
        // The reference points into the notice's snapshot, so the log line and the status message
        // are built before the snapshot is moved into the question.
        const auto& bad = std::get<DiskUnreadable>(snapshot.value);
        log_message(LogLevel::Warn, "file", fmt::format("could not inspect {}: {}", bad.path.string(), bad.message));
        questions.status_message = "Could not check file changes: " + bad.message;
        queue_external_change_prompt(questions, notice.key, std::move(notice.snapshot));
        return;
    }
    const WatchEntry* entry = watcher.entry(notice.key);
    if (snapshot.is_missing() || buffer.modified || (entry && entry->manual_reason)) {
        queue_external_change_prompt(questions, notice.key, std::move(notice.snapshot));
        return;
    }

    // This only starts the load. The text arrives in a later result, which apply_loaded checks
    // against the buffer again, since the user can type in the meantime.
    auto ticket = watcher.request_disk_load(notice.key, snapshot);
    if (ticket) {
        questions.status_message = "File changed on disk; reloading...";
        return;
    }
    fail_text(questions, "file",
              "Could not start external reload: " + std::string(external_change_request_error_text(ticket.error())));
    // The failure is already on the status line, so the cases differ only in what follows. The
    // first two raise no question, a full queue puts the notice back, and every other error hands
    // the decision to the user.
    switch (ticket.error()) {
        case ExternalChangeRequestError::CandidateNotCurrent:
        case ExternalChangeRequestError::ResolutionPending: break;
        case ExternalChangeRequestError::QueueFull:
            // Tried again next turn: a full queue never loses a disk change.
            (void)watcher.requeue_candidate_prompt(notice.key, snapshot);
            break;
        default: queue_external_change_prompt(questions, notice.key, std::move(notice.snapshot)); break;
    }
}

// The failure texts of an operation that did not write or load.
std::optional<std::string> failure_message(const ResolutionOutcome& outcome) {
    if (auto* rejected = std::get_if<ResolutionRejected>(&outcome)) return rejected->message;
    if (auto* failed = std::get_if<ResolutionFailed>(&outcome)) return failed->message;
    return std::nullopt;
}

// Settles a save whose pending entry apply_result has already taken out. It updates the buffer
// first, then the status and questions, and only then acts on a requested close or quit, which
// needs both a completed write and a buffer unchanged since the save began.
void apply_save_result(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                       const ResolutionResult& result, PendingWrite write) {
    core::Buffer* found = core::buffer_for_id(editor.buffers, result.key);
    // Clean means no edit came after the version that was sent to disk. With a save of version 7
    // and a buffer now at version 9, the file is written but the buffer stays modified. A buffer
    // that is gone also counts as not clean.
    const bool clean = found && found->version() == write.buffer_version;
    const bool written = std::holds_alternative<ResolutionWritten>(result.outcome);
    std::string text;
    if (written) {
        if (found) {
            core::Buffer& buffer = *found;
            buffer.is_new_file = false;
            if (clean) buffer.modified = false;
            if (buffer.path) push_recent_file(editor.recent_files, *buffer.path);
            if (services.lsp) services.lsp->saved(buffer);
        }
        text = clean ? "Buffer written" : "Disk was written, but newer editor changes remain unsaved";
        if (write.unformatted_because) text += "; " + *write.unformatted_because;
        questions.status_message = text;
    } else {
        if (std::holds_alternative<ResolutionConflict>(result.outcome))
            text = "Save blocked: file changed on disk; resolve the external-change prompt";
        else
            text = "Save failed: " + failure_message(result.outcome).value_or(std::string());
        fail_text(questions, "write", text);
        // The buffer's question may be waiting on this save. Clearing busy and showing the reason
        // gives the choice back to the user.
        if (ExternalChangeQuestion* question = question_of(questions, result.key)) {
            question->busy = false;
            question->message = text;
        }
    }
    if (written && clean) end_answered_question(editor, questions, result.key);
    // A plain save ends here. Without a window id there is nothing to close and nowhere to report
    // a failed close.
    if ((!write.close_after_save && !write.quit_after_save) || !write.window_id) return;
    // Closing now would lose edits, either because nothing was written or because newer ones
    // exist. The request is recorded as failed instead.
    if (!written || !clean) {
        services.failed_close_saves->push_back({result.key, *write.window_id, write.quit_after_save});
        return;
    }
    if (write.close_after_save) close_saved_window(editor, questions, *write.window_id, result.key);
    if (write.quit_after_save) questions.quit_after_save = true;
}

void apply_loaded(EditorState& editor, QuestionQueue& questions, ServiceState& services, const ResolutionResult& result,
                  ResolutionLoaded loaded) {
    core::Buffer* found = core::buffer_for_id(editor.buffers, result.key);
    if (!found) return;
    // A question found here means the user chose to load the disk's text, which permits replacing
    // a modified buffer. Without one, this is the automatic reload, and any edit made since it
    // started turns it back into a question.
    ExternalChangeQuestion* question = loading_question(questions, result.key, result.sequence);
    core::Buffer& buffer = *found;
    const bool discard = question != nullptr;
    if (!discard && buffer.modified) {
        // Typed into since the reload started: the user decides, nothing is replaced.
        queue_external_change_prompt(questions, result.key, DiskSnapshot::present(std::move(loaded.state)));
        return;
    }
    // Loading the disk's text over the edits is one undoable step: u brings the edits back.
    const TextReplacement how = discard ? TextReplacement::UndoableLoad : TextReplacement::KeepEdits;
    auto replaced = replace_buffer_text_keeping_views(buffer, editor, loaded.text, how);
    if (!replaced) {
        fail_text(questions, "file", "Could not reload changed file: " + replaced.error().text());
        return;
    }
    // The text is already replaced at this point; the watcher now has to accept the loaded state
    // as the one it watches. Questions are closed only when it does. Otherwise the question
    // remains, with the failure as its message.
    if (services.external_changes->rewatch_if_loaded_candidate(buffer, result.sequence, loaded.state)) {
        if (question) remove_question(questions, question);
        // An unsaved-changes question about this buffer has lost its subject, because the text now
        // matches what was loaded from disk.
        if (questions.unsaved_quit_question && questions.unsaved_quit_question->buffer_id == result.key)
            questions.unsaved_quit_question.reset();
        questions.status_message =
            discard ? "Loaded disk contents; discarded editor changes" : "Reloaded file changed outside nembra";
        return;
    }
    std::string text = "Verified external reload could not be committed; mandatory path protection remains active";
    if (question) {
        // With loading cleared, the question takes a new choice, can be updated by
        // queue_external_change_prompt and is subject to prune_questions again.
        question->loading.reset();
        question->message = text;
    }
    fail_text(questions, "file", std::move(text));
}

void apply_prompt_result(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                         ResolutionResult result) {
    if (auto* loaded = std::get_if<ResolutionLoaded>(&result.outcome)) {
        // The outcome is moved out while the result itself is still passed along; apply_loaded
        // reads only its key and sequence, which the move leaves intact.
        apply_loaded(editor, questions, services, result, std::move(*loaded));
        return;
    }
    ExternalChangeQuestion* question = loading_question(questions, result.key, result.sequence);
    core::Buffer* found = core::buffer_for_id(editor.buffers, result.key);
    if (std::holds_alternative<ResolutionWritten>(result.outcome)) {
        bool clean = false;
        if (found) {
            core::Buffer& buffer = *found;
            buffer.is_new_file = false;
            // Without a matching question the version that was written is unknown, so the buffer
            // is not marked unmodified. This must be read before the question is removed below.
            clean = question && buffer.version() == question->loading->buffer_version;
            if (clean) buffer.modified = false;
            if (buffer.path) push_recent_file(editor.recent_files, *buffer.path);
            if (services.lsp) services.lsp->saved(buffer);
        }
        if (question) remove_question(questions, question);
        questions.status_message =
            clean ? "Overwrote disk with editor contents" : "Disk was overwritten, but newer editor changes remain unsaved";
        return;
    }
    if (auto* conflict = std::get_if<ResolutionConflict>(&result.outcome)) {
        if (!question) return;
        // The file changed between the question and the answer. The same question stays, now about
        // the state found on disk, with its old message cleared, so the user chooses again with
        // the newer version in view.
        question->snapshot = conflict->found;
        question->loading.reset();
        question->message.reset();
        questions.status_message = "File changed again; choose how to resolve the new version";
        return;
    }
    std::string text;
    if (auto* rejected = std::get_if<ResolutionRejected>(&result.outcome)) {
        text = "Could not reload changed file: " + rejected->message;
    } else {
        const auto& failed = std::get<ResolutionFailed>(result.outcome);
        text = fmt::format("External file action failed ({}): {}", io_error_kind_name(failed.kind), failed.message);
    }
    if (question) {
        question->loading.reset();
        // The text is copied into the question because fail_text takes the original at the end.
        question->message = text;
    } else if (const WatchEntry* entry = services.external_changes->entry(result.key); entry && entry->candidate) {
        // No question started this operation, so it was an automatic step that failed. If the
        // watch still holds a disk state to settle, a question is raised for it. The message is
        // set afterwards, since queuing clears the message of a question it updates.
        queue_external_change_prompt(questions, result.key, *entry->candidate);
        if (ExternalChangeQuestion* raised = question_of(questions, result.key)) raised->message = text;
    }
    fail_text(questions, "file", std::move(text));
}

void apply_result(EditorState& editor, QuestionQueue& questions, ServiceState& services, ResolutionResult result) {
    auto it = services.pending_writes->find(result.key);
    // State and sequence must both match. A save still waiting for the formatter, or one started
    // later under another sequence, keeps its entry, and the result goes to the question path.
    if (it != services.pending_writes->end() && it->second.state == PendingWrite::State::InFlight &&
        it->second.write_sequence == result.sequence) {
        PendingWrite write = std::move(it->second);
        services.pending_writes->erase(it);
        // A load is not an answer a save can use, so it falls through to apply_prompt_result even
        // though the pending entry was matched and removed.
        if (!std::holds_alternative<ResolutionLoaded>(result.outcome)) {
            apply_save_result(editor, questions, services, result, std::move(write));
            return;
        }
    }
    apply_prompt_result(editor, questions, services, std::move(result));
}

// A question waiting for a choice lives only while it is about the disk state the watch knows.
void prune_questions(QuestionQueue& questions, const ServiceState& services) {
    const ExternalChangeWatcher& watcher = *services.external_changes;
    std::erase_if(*questions.external_change_prompts, [&](const ExternalChangeQuestion& q) {
        // A loading question is kept even when the disk state has moved on, because its result
        // still has to find it by sequence.
        if (q.loading) return false;
        const WatchEntry* entry = watcher.entry(q.buffer_id);
        // Dropped when the buffer is no longer watched, when no disk state is left to settle, or
        // when that state differs from the one the question shows.
        return !entry || !entry->candidate || !(*entry->candidate == q.snapshot);
    });
}

// What the queue holds now, leaving it empty; nothing is allocated on the usual turn, when the
// queue is empty (a new deque allocates its first block).
template <class T>
std::vector<T> take_all(std::deque<T>& queue) {
    std::vector<T> taken;
    if (queue.empty()) return taken;
    taken.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.clear();
    return taken;
}

}  // namespace

// Returns string literals, so the view stays valid for the whole run. The switch has no default,
// which lets the compiler warn about a kind not listed; a value outside the list ends as "Other".
std::string_view io_error_kind_name(platform::IoErrorKind kind) {
    using K = platform::IoErrorKind;
    switch (kind) {
        case K::NotFound: return "NotFound";
        case K::PermissionDenied: return "PermissionDenied";
        case K::AlreadyExists: return "AlreadyExists";
        case K::WouldBlock: return "WouldBlock";
        case K::InvalidInput: return "InvalidInput";
        case K::InvalidData: return "InvalidData";
        case K::TimedOut: return "TimedOut";
        case K::Interrupted: return "Interrupted";
        case K::Unsupported: return "Unsupported";
        case K::OutOfMemory: return "OutOfMemory";
        case K::StorageFull: return "StorageFull";
        case K::FileTooLarge: return "FileTooLarge";
        case K::IsADirectory: return "IsADirectory";
        case K::NotADirectory: return "NotADirectory";
        case K::BrokenPipe: return "BrokenPipe";
        case K::Other: return "Other";
    }
    return "Other";
}

void queue_external_change_prompt(QuestionQueue& state, core::BufferId buffer_id, DiskSnapshot snapshot) {
    // Updating in place keeps the question's position in the list and avoids a second one for the
    // same buffer. A loading question is left alone because its operation was started for the
    // snapshot it holds.
    if (ExternalChangeQuestion* question = question_of(state, buffer_id)) {
        if (question->loading) return;
        question->snapshot = std::move(snapshot);
        question->message.reset();
        return;
    }
    state.external_change_prompts->push_back(ExternalChangeQuestion{std::nullopt, std::nullopt, std::move(snapshot),
                                                                   buffer_id, false});
}

// The order of the passes matters. Superseded notices drop the questions of their buffer, so they
// run before the disk changes, which may raise a new question for that same buffer in this turn.
void handle_external_change_events(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                   SurfaceStates& surfaces, RunLoopClockTime now) {
    if (!services.external_changes) return;
    ExternalChangeWatcher& watcher = *services.external_changes;
    watcher.process_external_change_events(std::span<const core::Buffer>(editor.buffers));

    // Buffers that left the list take their questions along. A save of one that is still
    // queued is finished by the worker; only its answer is lost with the watch.
    auto open = [&](core::BufferId id) { return core::buffer_for_id(editor.buffers, id) != nullptr; };
    std::erase_if(*questions.external_change_prompts,
                  [&](const ExternalChangeQuestion& q) { return !open(q.buffer_id); });
    // A closed buffer's save keeps its entry while the watch still exists, so that its result can
    // be matched; once both are gone, nothing can answer it.
    std::erase_if(*services.pending_writes,
                  [&](const auto& item) { return !open(item.first) && !watcher.entry(item.first); });

    for (const SupersededNotice& notice : take_all(watcher.superseded())) apply_superseded(questions, services, notice);
    // Taken out first: a notice re-queued while the pass runs waits for the next turn.
    for (ExternalChangePrompt& notice : take_all(watcher.prompts()))
        apply_disk_change(editor, questions, services, std::move(notice));
    for (ResolutionResult& result : take_all(watcher.results())) {
        // Copied because the result is moved into apply_result on the next line.
        const core::BufferId id = result.key;
        apply_result(editor, questions, services, std::move(result));
        if (const core::Buffer* buffer = core::buffer_for_id(editor.buffers, id)) {
            services.git_gutter->schedule_git_hunk_refresh(*buffer, now);
            git_hunks_after_external_resolution(surfaces, editor, id,
                                                !mandatory_resolution_block(services, id, "").has_value());
        }
    }
    // The run is about to end, so the remaining questions are left as they are.
    if (questions.quit_after_save) return;
    // Pruning comes before the test below; otherwise a question about an outdated disk state would
    // still throw away the discard prompt.
    prune_questions(questions, services);
    // A discard question waits behind no other question about the disk: the disk moved.
    if (!questions.external_change_prompts->empty() || questions.unsaved_quit_question)
        questions.discard_hunk_prompt.reset();
}

bool finish_pending_writes(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                           SurfaceStates& surfaces, std::chrono::steady_clock::time_point deadline) {
    // No format run finishes during shutdown: a save still waiting for one never starts.
    std::erase_if(*services.pending_writes,
                  [](const auto& item) { return item.second.state == PendingWrite::State::WaitingForFormatter; });
    // At least one pass runs even when the deadline has already gone by, since it is tested after
    // the events are applied. Without a watcher the loop is skipped and any remaining saves are
    // reported as unsettled.
    while (!services.pending_writes->empty() && services.external_changes) {
        handle_external_change_events(editor, questions, services, surfaces, std::chrono::steady_clock::now());
        if (services.pending_writes->empty() || std::chrono::steady_clock::now() >= deadline) break;
        // A short pause gives the worker time to report without keeping a core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const auto& [id, write] : *services.pending_writes)
        log_error("write", fmt::format("save of buffer {} had not reported its outcome at exit", id));
    return services.pending_writes->empty();
}

}  // namespace nembra::app
