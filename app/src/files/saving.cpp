/*
 * Carries a save from the request to a write handed to the external-change watcher, and keeps
 * cursors and viewports in place when a buffer's text is replaced. A save is first checked for
 * reasons to refuse, then waits for a formatter or goes straight to a verified write; either way
 * an entry in pending_writes, keyed by buffer, marks it as under way. Failures go into two queues,
 * failed_close_saves and save_failures, which the report functions at the end turn into questions,
 * messages and log lines. Closing a window or quitting after a save is stored as flags on the
 * pending entry.
 */
#include "app/src/files/saving.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/src/base/language_catalog.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/edit_following.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/format_requests.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/surface_states.hpp"
#include "app/src/editor/unavailable.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/line_ending.hpp"
#include "core/src/motion.hpp"
#include "core/src/window_positions.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {

namespace {

constexpr std::string_view kCouldNotStart = "Could not start save: ";

std::string rejection_text(ExternalChangeRequestError error) {
    return std::string(external_change_request_error_text(error));
}

// The new text as one undoable step over the old one, leaving the buffer unmodified. An insert
// still being typed ends before the step and goes on after it as a step of its own.
void load_as_one_change(core::Buffer& buffer, std::string_view text) {
    // Equal text makes no edit at all, so the buffer version stays the same;
    // replace_buffer_text_keeping_views relies on that to tell whether a step was made.
    if (core::fmt_buffer_text(buffer) != text) {
        // Read before the group is ended, since afterwards nothing would tell that an insert was
        // being typed.
        const bool insert_open = buffer.undo().group_open();
        buffer.end_undo_group();
        core::SyntaxBatch batch(buffer);
        buffer.replace_text_detecting_line_ending(text);
        if (insert_open) buffer.begin_undo_group();
    }
    // Cleared last, so that it holds after the replacement too, and also when the text was already
    // equal.
    buffer.modified = false;
}

// Re-queues the disk-change notice of a snapshot the watch still knows, so that its question
// comes back on the next turn.
void requeue_known_snapshot(ExternalChangeWatcher& watcher, core::BufferId key, const DiskSnapshot& snapshot) {
    (void)watcher.requeue_candidate_prompt(key, snapshot);
}

}  // namespace

// Gives nothing when the buffer has been closed since the command was issued. The window is
// carried over only for a save that closes it.
std::optional<SaveRequest> save_request_for(const EditorState& state, const CommandSaveRequest& save) {
    if (!core::buffer_for_id(state.buffers, save.buffer_id)) return std::nullopt;
    SaveRequest request;
    request.buffer_id = save.buffer_id;
    if (save.kind == CommandSaveRequest::Kind::WriteThenClose) {
        request.kind = SaveRequest::Kind::WriteThenClose;
        request.window_id = save.window_id;
    }
    return request;
}

// Returns the text for the status line, whether the save started, waits or was refused. The
// refusals come first and in order: a write already pending, a closed buffer, an unresolved disk
// change, an open insert, a missing path. Only then is formatting considered.
std::string save_buffer(EditorState& editor, ServiceState& services, SaveRequest request) {
    const bool close_after = request.kind == SaveRequest::Kind::WriteThenClose;
    auto give_up = [&](std::string text) {
        // A refused save that should have closed a window is queued here, and
        // report_failed_close_saves later asks about the unsaved buffer again. A plain write has
        // no such follow-up, just the returned text.
        if (close_after && request.window_id)
            services.failed_close_saves->push_back({request.buffer_id, *request.window_id});
        return text;
    };

    // A second save never disturbs the first, and never queues a window to close.
    if (services.pending_writes->contains(request.buffer_id))
        return close_after ? "Save already in progress; this window was not queued to close"
                           : "Save already in progress for this buffer";
    core::Buffer* found = core::buffer_for_id(editor.buffers, request.buffer_id);
    if (!found) return give_up("Could not save: buffer is no longer open");
    core::Buffer& buffer = *found;

    if (services.external_changes) {
        if (const WatchEntry* entry = services.external_changes->entry(request.buffer_id);
            entry && entry->manual_reason) {
            // Copied before the requeue, so the message does not depend on what that call does to
            // the entry.
            std::string reason = *entry->manual_reason;
            (void)services.external_changes->requeue_manual_candidate_prompt(request.buffer_id);
            return give_up("Could not save until mandatory external-change resolution completes: " + reason);
        }
    }
    // Formatting or stripping now would change the text in the middle of an undo group that is
    // still being typed.
    if (buffer.undo().group_open())
        return give_up(
            "Could not save while an insert/change transaction is still open; return to Normal mode and retry");
    if (!buffer.path) return give_up("Could not save: no file name");

    // A save always writes: without a formatter for the file, or when formatting cannot start,
    // the text goes out as it is.
    auto unformatted = [&](std::optional<std::string> because) {
        // The snapshot is moved out of the request, so this may run once per save; each use below
        // returns at once.
        return write_unformatted(editor, services, request.buffer_id, close_after, request.window_id,
                                 std::move(request.expected_snapshot), std::move(because));
    };
    // No reason is passed when formatting is switched off or does not apply to the file; a reason
    // is passed only when formatting was wanted and could not be had.
    if (!editor.settings.format_on_save) return unformatted(std::nullopt);

    formatting::FormatterExecutor* service = formatting::formatter_service(services);
    // Checked before queueing, so that an entry found after the queue call below can only belong
    // to this save.
    if (service && formatting::pending_format_entry(*service, request.buffer_id))
        return give_up("Could not save: formatting is already in progress");
    core::Language language = detect_language_from_path(platform::path_text(*buffer.path));
    if (language == core::Language::PlainText) return unformatted(std::nullopt);
    if (!service) return unformatted(unavailable_feature_message("Formatting"));
    formatting::FormatterExecutor& formatter = *service;
    if (!formatting::formats_language(formatter, language)) return unformatted(std::nullopt);
    std::string queued = formatting::queue_format_request(formatter, buffer, language, format_scope::WholeBuffer{},
                                                          editor.settings.strip_trailing_whitespace_on_save);
    // The queue call answers with text in both cases, so the entry is what tells success. Without
    // one, the text is the reason formatting did not start and goes along with the unformatted
    // write.
    if (!formatting::pending_format_entry(formatter, request.buffer_id)) return unformatted(std::move(queued));
    // The zero stands where an in-flight write keeps its ticket sequence, as no ticket exists yet.
    // The close flag, window and expected snapshot are parked here until the write can start.
    services.pending_writes->insert_or_assign(
        request.buffer_id, PendingWrite{PendingWrite::State::WaitingForFormatter, request.buffer_id, buffer.version(),
                                        0, close_after, request.window_id, std::move(request.expected_snapshot),
                                        std::nullopt});
    // The write starts when the formatter's outcome arrives, formatted or not.
    return queued + "; save will continue when formatting completes";
}

// Strips trailing whitespace if the settings ask for it, then starts the write. The strip has to
// come first, because start_verified_write takes its snapshot of the text at once.
std::string write_unformatted(EditorState& editor, ServiceState& services, core::BufferId buffer_id,
                              bool close_after_save, std::optional<core::WindowId> window_id,
                              std::optional<DiskSnapshot> expected_snapshot,
                              std::optional<std::string> unformatted_because) {
    core::Buffer* buffer = core::buffer_for_id(editor.buffers, buffer_id);
    // Stripping under an open insert would take the blank just typed before the cursor.
    if (buffer && editor.settings.strip_trailing_whitespace_on_save && !buffer->undo().group_open()) {
        buffer->strip_trailing_whitespace();
        // Stripping shortens lines, so windows on this buffer may hold a cursor past the new end
        // of a line.
        repair_cursors_after_strip(editor.layout, *buffer);
    }
    std::string text = start_verified_write(editor, services, buffer_id, close_after_save, window_id,
                                            std::move(expected_snapshot));
    // The reason is attached only to a write that really started. After a refusal there is no
    // in-flight entry from this call to carry it.
    if (unformatted_because) {
        auto started = services.pending_writes->find(buffer_id);
        if (started != services.pending_writes->end() && started->second.state == PendingWrite::State::InFlight)
            started->second.unformatted_because = std::move(unformatted_because);
    }
    return text;
}

// A write already pending for the buffer is given the close or the quit to do afterwards, instead
// of a second write being started. Otherwise a new save is started with that follow-up.
std::string save_answering_unsaved_question(EditorState& editor, ServiceState& services,
                                            const UnsavedQuitPrompt& question) {
    if (auto pending = services.pending_writes->find(question.buffer_id); pending != services.pending_writes->end()) {
        PendingWrite& write = pending->second;
        if (question.for_quit) {
            quit_after_pending_write(services, question.buffer_id, question.window_id);
            return "Save already in progress; the quit goes on once it is written";
        }
        // One write can close one window. If it is already set to close window 3 and the answer
        // concerns window 5, the write is left as it is and window 5 stays open.
        if (write.close_after_save && write.window_id != question.window_id)
            return "Save already in progress; this window was not queued to close";
        write.close_after_save = true;
        write.window_id = question.window_id;
        return "Save already in progress; the window closes once it is written";
    }
    if (question.for_quit) {
        // The save goes out as a plain write without a window, so a refusal queues nothing itself;
        // the call after it queues the single quit entry.
        std::string text = save_buffer(
            editor, services, SaveRequest{SaveRequest::Kind::Write, question.buffer_id, std::nullopt, std::nullopt});
        // Must follow the save, because it looks for the pending entry that a successful start
        // leaves behind.
        quit_after_pending_write(services, question.buffer_id, question.window_id);
        return text;
    }
    return save_buffer(editor, services, SaveRequest{SaveRequest::Kind::WriteThenClose, question.buffer_id,
                                                     question.window_id, std::nullopt});
}

// Marks the pending write so that the quit can go on after it. When no write is pending, the save
// did not start, and the entry queued with the quit flag brings the unsaved question back.
void quit_after_pending_write(ServiceState& services, core::BufferId buffer_id, core::WindowId window_id) {
    auto pending = services.pending_writes->find(buffer_id);
    if (pending == services.pending_writes->end()) {
        services.failed_close_saves->push_back({buffer_id, window_id, true});
        return;
    }
    pending->second.quit_after_save = true;
    // A window already set on the write is kept, since the write may be due to close it.
    if (!pending->second.window_id) pending->second.window_id = window_id;
}

void run_save_request(EditorState& editor, QuestionQueue& questions, ServiceState& services, PendingInput& pending) {
    if (!pending.save_request) return;
    SaveRequest request = std::move(*pending.save_request);
    // Moving the value out leaves the optional engaged, so without the reset the same save would
    // run again on the next call.
    pending.save_request.reset();
    questions.status_message = save_buffer(editor, services, std::move(request));
}

// Asks the watcher for a write and records it in pending_writes once a ticket is given. Each
// failure goes through refuse, which queues the follow-ups and leaves pending_writes unchanged.
std::string start_verified_write(const EditorState& editor, ServiceState& services, core::BufferId buffer_id,
                                 bool close_after_save, std::optional<core::WindowId> window_id,
                                 std::optional<DiskSnapshot> expected_snapshot) {
    auto refuse = [&](ExternalChangeRequestError error) {
        std::string reason = rejection_text(error);
        if (close_after_save && window_id) services.failed_close_saves->push_back({buffer_id, *window_id});
        if (services.external_changes) {
            // An expected snapshot means the save answers a question about a disk change. Its
            // notice is queued again, and the failure is recorded so that report_save_failures can
            // show it in that question.
            if (expected_snapshot) {
                requeue_known_snapshot(*services.external_changes, buffer_id, *expected_snapshot);
                services.save_failures.push_back({buffer_id, std::string(kCouldNotStart) + reason});
            } else if (const WatchEntry* entry = services.external_changes->entry(buffer_id);
                       entry && entry->pending_resolution) {
                // The user kept the editor contents over a disk state that is still unresolved:
                // ask again, so that the overwrite can be chosen.
                DiskSnapshot pending = *entry->pending_resolution;
                requeue_known_snapshot(*services.external_changes, buffer_id, pending);
            }
        }
        return std::string(kCouldNotStart) + reason;
    };

    const core::Buffer* found = core::buffer_for_id(editor.buffers, buffer_id);
    if (!found) return refuse(ExternalChangeRequestError::NotTracked);
    const core::Buffer& buffer = *found;
    if (!services.external_changes) return refuse(ExternalChangeRequestError::NotTracked);
    ExternalChangeWatcher& watcher = *services.external_changes;

    // A snapshot of the rope shares its chunks with the buffer: the worker streams them to the
    // file, and the text is never copied whole for the save.
    core::Rope bytes = buffer.text();
    std::expected<ResolutionTicket, ExternalChangeRequestError> ticket;
    // Without an expected snapshot the watcher verifies the write on its own terms; with one, the
    // write is tied to that disk state. A snapshot marked unreadable is refused without asking the
    // watcher.
    if (!expected_snapshot) {
        ticket = watcher.request_verified_write(buffer_id, std::move(bytes));
    } else if (expected_snapshot->is_unreadable()) {
        ticket = std::unexpected(ExternalChangeRequestError::UnsupportedResolution);
    } else {
        ticket = watcher.request_resolution_if_current(buffer_id, *expected_snapshot, ResolutionKind::Write,
                                                       std::move(bytes));
    }
    if (!ticket) return refuse(ticket.error());

    // The expected snapshot is moved only here, past the last use of refuse, which reads it. The
    // buffer has not been edited since the rope was taken, so the version matches the text being
    // written.
    services.pending_writes->insert_or_assign(
        buffer_id, PendingWrite{PendingWrite::State::InFlight, buffer_id, buffer.version(), ticket->sequence,
                                close_after_save, window_id, std::move(expected_snapshot), std::nullopt});
    return "Writing buffer...";
}

// An empty result means the action may go on. Otherwise the prompt is queued again and the text
// names the action: "reload" gives "Cannot reload until mandatory external-change resolution
// completes", followed by the reason.
std::optional<std::string> mandatory_resolution_block(ServiceState& state, core::BufferId buffer_id,
                                                      std::string_view action) {
    if (!state.external_changes) return std::nullopt;
    const WatchEntry* entry = state.external_changes->entry(buffer_id);
    if (!entry || !entry->manual_reason) return std::nullopt;
    std::string reason = *entry->manual_reason;
    (void)state.external_changes->requeue_manual_candidate_prompt(buffer_id);
    return fmt::format(
        "Cannot {} until mandatory external-change resolution completes: {}. Resolve the external-change prompt first",
        action, reason);
}

void rewatch_buffer_unless_pending(ServiceState& services, const core::Buffer& buffer) {
    if (services.external_changes) services.external_changes->rewatch_buffer_unless_pending(buffer);
}

// False when there is no watcher, in which case the reason is not used.
bool force_revalidation(ServiceState& services, const core::Buffer& buffer, std::string reason) {
    return services.external_changes && services.external_changes->watch_buffer_contents(buffer, std::move(reason));
}

// Positions of the windows on this buffer are taken before the text changes and put back after it.
// Only KeepEdits can fail, and it then returns before the new-file flag, the windows or the undo
// cursors are touched.
std::expected<void, platform::IoError> replace_buffer_text_keeping_views(core::Buffer& buffer, EditorState& editor,
                                                                         std::string_view text, TextReplacement how) {
    core::Layout& layout = editor.layout;
    const core::WindowPositions kept = core::window_positions_for_buffer(layout, buffer);
    const core::Window* first = nullptr;
    // When several windows show the buffer, the first in layout order supplies the undo cursors.
    // With none, no undo cursors are set.
    for (const core::Window* window : core::layout_leaves(std::as_const(layout)))
        if (window->buffer_id == buffer.id()) {
            first = window;
            break;
        }
    const core::ByteOffset cursor_before = first ? first->cursor.byte : core::ByteOffset{0};
    // Compared after the load: an unchanged version means no undo step was added, and the cursors
    // must not be written onto an older one.
    const std::uint64_t version_before = buffer.version();
    switch (how) {
        case TextReplacement::KeepEdits:
            if (auto reloaded = buffer.reload_with_text(text); !reloaded) return std::unexpected(reloaded.error());
            break;
        case TextReplacement::DiscardEdits: buffer.replace_contents_discarding_edits(text); break;
        case TextReplacement::UndoableLoad: load_as_one_change(buffer, text); break;
    }
    buffer.is_new_file = false;
    // Has to run before the undo cursors are set below, because first points into this layout and
    // its cursor is read again there as the position after the load.
    core::restore_window_positions(layout, buffer, kept);
    for (const core::Window* window : core::layout_leaves(std::as_const(layout)))
        if (window->buffer_id == buffer.id()) editor.edit_following->placed.push_back(window->id);
    // Undo and redo of the load put the cursor back where it stood, not at the top.
    if (how == TextReplacement::UndoableLoad && first && buffer.version() != version_before)
        (void)buffer.set_undo_cursors(cursor_before, first->cursor.byte);
    return {};
}

// Touches just the windows that show this buffer. The cursor is placed anew from its byte offset
// against the stripped text, and the top line is held to the last line.
void repair_cursors_after_strip(core::Layout& layout, const core::Buffer& buffer) {
    const core::LineIndex last_line = buffer.end_line() - 1;
    for (core::Window* window : core::layout_leaves(layout)) {
        if (window->buffer_id != buffer.id()) continue;
        core::place_cursor_normal(window->cursor, buffer, window->cursor.byte);
        window->viewport_scroll_top = std::min(window->viewport_scroll_top, last_line);
        // A shorter line may wrap into fewer rows, so an offset into the top line's rows can no
        // longer be relied on.
        window->viewport_scroll_top_visual_row = 0;
    }
}

// Raises at most one question per call and does nothing while one is open, so further entries wait
// in the queue for a later call. Entries that no longer matter are dropped on the way.
void report_failed_close_saves(const EditorState& editor, QuestionQueue& questions, ServiceState& services) {
    if (questions.unsaved_quit_question) return;
    while (!services.failed_close_saves->empty()) {
        // Copied and removed before the checks, so that a dropped entry cannot hold up the ones
        // behind it.
        FailedCloseSave failed = services.failed_close_saves->front();
        services.failed_close_saves->pop_front();
        const core::Buffer* buffer = core::buffer_for_id(editor.buffers, failed.buffer_id);
        if (!buffer) continue;
        if (failed.for_quit) {
            // Asked on the way out: the buffer need not be in a window.
            if (!buffer->modified) continue;
            questions.unsaved_quit_question = UnsavedQuitPrompt{failed.buffer_id, failed.window_id, true};
            return;
        }
        // The window must still exist and still show the same buffer. If window 4 has moved on to
        // another buffer, there is nothing left to close and the entry is dropped.
        for (const core::Window* window : core::layout_leaves(editor.layout)) {
            if (window->id == failed.window_id && window->buffer_id == failed.buffer_id) {
                questions.unsaved_quit_question = UnsavedQuitPrompt{failed.buffer_id, failed.window_id};
                return;
            }
        }
    }
}

// Empties the queue. A failure is logged whether or not a question for its buffer is still open.
void report_save_failures(QuestionQueue& questions, ServiceState& services) {
    while (!services.save_failures.empty()) {
        SaveFailure failure = std::move(services.save_failures.back());
        services.save_failures.pop_back();
        auto question = std::ranges::find(*questions.external_change_prompts, failure.buffer_id,
                                          &ExternalChangeQuestion::buffer_id);
        if (question != questions.external_change_prompts->end()) {
            question->message = failure.message;
            // The question can be answered again, as the write it was waiting for did not go
            // through.
            question->busy = false;
        }
        log_error("write", failure.message);
    }
}

}  // namespace nembra::app
