/*
 * Answers the question shown when a watched file changed on disk. A key press is first reduced to
 * keep, overwrite or load, and the action then works on the front question of the shared queue.
 * Keeping removes the question at once, whereas overwriting and loading leave it in place, marked
 * busy or loading, while the work runs. In that state no key makes a choice and the dialog offers
 * none, so a second action cannot start on the same question.
 */
#include "app/src/files/external_change_keys.hpp"

#include <fmt/format.h>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/files/external_changes.hpp"
#include "app/src/files/saving.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/markdown/projection.hpp"

namespace nembra::app {

namespace {

// The result refers into `snapshot`, which must outlive it. The last line relies on unreadable
// being the only alternative left; std::get would throw for another one.
const std::filesystem::path& snapshot_path(const DiskSnapshot& snapshot) {
    if (const DiskFileState* state = snapshot.state()) return state->path;
    if (const auto* missing = std::get_if<DiskMissing>(&snapshot.value)) return missing->path;
    return std::get<DiskUnreadable>(snapshot.value).path;
}

std::string quoted_path(const ExternalChangeQuestion& question) {
    return fmt::format("\"{}\"", snapshot_path(question.snapshot).string());
}

void keep_editor_contents(QuestionQueue& questions, ServiceState& services) {
    // Moved out before the pop because the acknowledgement still needs the buffer id and the
    // snapshot. Its result is ignored: if the watcher has meanwhile found a different state, it
    // refuses, and the question is gone from this queue all the same.
    ExternalChangeQuestion question = std::move(questions.external_change_prompts->front());
    questions.external_change_prompts->pop_front();
    if (services.external_changes)
        (void)services.external_changes->acknowledge_disk_snapshot(question.buffer_id, question.snapshot);
}

void overwrite_disk(EditorState& editor, QuestionQueue& questions, ServiceState& services) {
    ExternalChangeQuestion& question = questions.external_change_prompts->front();
    // Copied, since the save may change the queue and leave the `question` reference dangling; the
    // id is what finds the question again afterwards.
    const core::BufferId buffer_id = question.buffer_id;
    // Set before the save, so that the question already counts as busy in whatever the save does.
    question.busy = true;
    std::string text = save_buffer(
        editor, services,
        SaveRequest{SaveRequest::Kind::OverwriteExternal, buffer_id, std::nullopt, question.snapshot});
    questions.status_message = text;
    // The save may have reported into the queue; find the question again.
    auto it = std::ranges::find(*questions.external_change_prompts, buffer_id, &ExternalChangeQuestion::buffer_id);
    // A pending write keeps the question busy, as the answer is still to come. Without one the
    // attempt is over, so the question accepts keys again and shows the returned text in its
    // dialog.
    if (it == questions.external_change_prompts->end() || services.pending_writes->contains(buffer_id)) return;
    it->busy = false;
    it->message = std::move(text);
}

void load_disk(const EditorState& editor, QuestionQueue& questions, ServiceState& services) {
    ExternalChangeQuestion& question = questions.external_change_prompts->front();
    const core::Buffer* buffer = core::buffer_for_id(editor.buffers, question.buffer_id);
    // Starts as NotTracked so that a closed buffer or an absent watcher takes the same error path
    // as a refused request.
    std::expected<ResolutionTicket, ExternalChangeRequestError> ticket =
        std::unexpected(ExternalChangeRequestError::NotTracked);
    if (buffer && services.external_changes)
        ticket = services.external_changes->request_disk_load(question.buffer_id, question.snapshot);
    if (ticket) {
        // The ticket's sequence identifies the request, and the buffer version records which text
        // the user agreed to discard. `buffer` is non-null here because a ticket is only requested
        // when it is.
        question.loading = ExternalChangeQuestion::Loading{ticket->sequence, buffer->version()};
        question.message.reset();
        return;
    }
    std::string text = "Could not start disk reload: " + std::string(external_change_request_error_text(ticket.error()));
    question.message = text;
    questions.status_message = std::move(text);
}

}  // namespace

std::optional<ExternalChangeChoice> choose_external_change_action(const ExternalChangeQuestion& question,
                                                                  const tui::KeyEvent& key) {
    // Requiring a press means that repeats and releases of a held key make no choice.
    if (question.loading || question.busy || key.kind != tui::KeyEventKind::Press) return std::nullopt;
    if (key.code == tui::KeyCode::Esc)
        return key.modifiers == 0 ? std::optional(ExternalChangeChoice::Keep) : std::nullopt;
    if (key.code != tui::KeyCode::Char) return std::nullopt;
    const bool capital = key.character == U'O' || key.character == U'L';
    // Capitals may arrive with or without the Shift modifier, and both are accepted. Shift with a
    // lowercase `o`, or Ctrl+Shift with `O`, makes no choice.
    if (key.modifiers != 0 && !(capital && key.modifiers == tui::modifier::Shift)) return std::nullopt;
    switch (key.character) {
        case U'o':
        case U'O':
            // A missing file may be overwritten, which recreates it; an unreadable one may not,
            // because its current state is unknown.
            if (question.snapshot.is_unreadable()) return std::nullopt;
            return ExternalChangeChoice::Overwrite;
        case U'l':
        case U'L':
            // Only a present file has contents to load, so `l` does nothing for a deleted or
            // unreadable one.
            if (!question.snapshot.state()) return std::nullopt;
            return ExternalChangeChoice::Load;
        default: return std::nullopt;
    }
}

bool handle_external_change_prompt_key(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                                       const tui::KeyEvent& key) {
    if (questions.external_change_prompts->empty()) return false;
    auto choice = choose_external_change_action(questions.external_change_prompts->front(), key);
    // The key still counts as taken, which keeps it from reaching the editor behind the dialog.
    if (!choice) return true;
    switch (*choice) {
        case ExternalChangeChoice::Keep: keep_editor_contents(questions, services); break;
        case ExternalChangeChoice::Overwrite: overwrite_disk(editor, questions, services); break;
        case ExternalChangeChoice::Load: load_disk(editor, questions, services); break;
    }
    return true;
}

bool cancel_external_change_prompt(QuestionQueue& questions, ServiceState& services) {
    if (questions.external_change_prompts->empty()) return false;
    const ExternalChangeQuestion& front = questions.external_change_prompts->front();
    // A running save or load is left to finish, yet the function still returns true so that the
    // caller does not treat the key as unhandled.
    if (!front.loading && !front.busy) keep_editor_contents(questions, services);
    return true;
}

Dialog show_external_change_prompt(const ExternalChangeQuestion& question) {
    Dialog dialog;
    const std::string path = quoted_path(question);
    // Returns without hints or an earlier error message, since no key makes a choice in this
    // state.
    if (question.busy || question.loading) {
        dialog.title = "External file change";
        dialog.body = {path + " changed outside nembra",
                       question.busy ? "Formatting and writing editor contents..." : "Loading disk contents..."};
        return dialog;
    }
    if (question.snapshot.state()) {
        dialog.title = "File changed on disk";
        dialog.body = {path + " differs from the editor buffer"};
        dialog.hints = {new_key_hint("o", "Overwrite disk"), new_key_hint("l", "Load disk / discard edits"),
                        new_key_hint("Esc", "Cancel")};
    } else if (question.snapshot.is_missing()) {
        dialog.title = "File deleted on disk";
        dialog.body = {path + " was deleted outside nembra"};
        dialog.hints = {new_key_hint("o", "Recreate file"), new_key_hint("Esc", "Keep editor contents")};
    } else {
        dialog.title = "Could not inspect file";
        dialog.body = {path, std::get<DiskUnreadable>(question.snapshot.value).message};
        dialog.hints = {new_key_hint("Esc", "Dismiss")};
    }
    // The text of a failed overwrite or load goes below the description, and the hints remain so
    // the user can try again.
    if (question.message) dialog.body.push_back(*question.message);
    return dialog;
}

std::optional<Dialog> external_change_dialog(const QuestionQueue& questions) {
    if (questions.external_change_prompts->empty()) return std::nullopt;
    return show_external_change_prompt(questions.external_change_prompts->front());
}

}  // namespace nembra::app
