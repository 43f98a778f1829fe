/*
 * Keeps keys and clicks that were under way when a question appeared from answering it. Each
 * question is reduced to a face, and note_drawn_question starts a new guard when the face differs
 * from the guarded one. While the guard holds, drop_early_input swallows presses, and
 * note_input_idle extends the quiet time that finally lifts it.
 */
#include "app/src/editor/question_guard.hpp"

#include <string>

#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/explorer/explorer_state.hpp"
#include "app/src/loop/question_table.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "core/src/motion.hpp"

namespace nembra::app {
namespace {

// Collects what tells one question from the next, so that new contents under the same kind give a
// different face. It reads the question's state unchecked and needs the question to be pending.
QuestionFace modal_face(const RunLoopState& state, ModalQuestion question) {
    QuestionFace face;
    face.question = question;
    switch (question) {
        case ModalQuestion::UnsavedQuit: {
            const UnsavedQuitPrompt& asked = *state.unsaved_quit_question;
            face.buffer = asked.buffer_id;
            face.window = asked.window_id;
            face.phase = asked.for_quit ? 1 : 0;
            break;
        }
        case ModalQuestion::OverwriteConfig: face.detail = state.overwrite_config_prompt->string(); break;
        case ModalQuestion::CopilotPrompt: face.detail = state.copilot_prompt->message; break;
        case ModalQuestion::ExternalChange: {
            const ExternalChangeQuestion& front = state.external_change_prompts->front();
            face.buffer = front.buffer_id;
            // The phase separates the stages of one prompt: while loading it is 2 and once loaded
            // 0, so the face changes and the guard starts afresh.
            face.phase = front.busy ? 1 : front.loading ? 2 : 0;
            face.snapshot = front.snapshot;
            face.detail = front.message;
            break;
        }
        // The remaining kinds are told apart by the kind alone.
        default: break;
    }
    return face;
}

// Questions that only a key of the user's own opens; every other one comes by itself.
bool opened_by_keys(const QuestionFace& face) {
    return !face.copy_conflict &&
           (face.question == ModalQuestion::UnsavedQuit || face.question == ModalQuestion::OverwriteConfig ||
            face.question == ModalQuestion::DiscardHunk);
}

bool guard_holds(const QuestionGuard& guard) {
    // Compares two stored marks instead of the present time: only turns noted as idle move
    // quiet_until forward, so time spent busy does not count by itself.
    return guard.guarded && guard.quiet_until - guard.quiet_since < kQuestionKeyDelay;
}

}  // namespace

QuestionFace asked_question_face(const RunLoopState& state) {
    // A modal question goes first; the explorer's copy conflict is looked at only when none is
    // shown.
    if (const ModalQuestion front = front_modal_question(state); front != ModalQuestion::None)
        return modal_face(state, front);
    QuestionFace face;
    if (!state.surfaces.explorer || state.surfaces.explorer->surface != ExplorerSurface::Commander) return face;
    const auto* running = std::get_if<modal::Running>(&state.surfaces.explorer->modal);
    if (!running || !running->operation->question) return face;
    face.copy_conflict = true;
    face.detail = std::to_string(running->operation->question->question_id);
    return face;
}

void note_drawn_question(RunLoopState& state, const QuestionFace& before, RunLoopClockTime now) {
    QuestionFace face = asked_question_face(state);
    QuestionGuard& guard = state.question_guard;
    // The same face keeps its guard, with the quiet time gathered so far and the notice already
    // given.
    if (face == guard.face) return;
    const bool asks = face.question != ModalQuestion::None || face.copy_conflict;
    // A question opened by keys goes unguarded only if it equals the face in `before`; one that
    // comes by itself is guarded either way.
    const bool on_its_own = asks && (!(face == before) || !opened_by_keys(face));
    // An empty face is stored too, so a question that goes away and returns counts as new.
    guard = QuestionGuard{std::move(face), now, now, on_its_own, false};
}

void note_input_idle(RunLoopState& state) { state.question_guard->quiet_until = state.turn_time; }

bool drop_early_input(RunLoopState& state, const tui::InputEvent& event) {
    QuestionGuard& guard = state.question_guard;
    if (!guard_holds(guard)) return false;
    if (const auto* key = std::get_if<tui::KeyEvent>(&event)) {
        // Releases pass through, while presses and repeats are dropped.
        if (key->kind == tui::KeyEventKind::Release) return false;
    } else if (const auto* mouse = std::get_if<tui::MouseEvent>(&event)) {
        if (mouse->kind != tui::MouseEventKind::Down) return false;
    } else {
        return false;
    }
    // Setting both marks to now brings the quiet time back to zero, so steady typing keeps the
    // guard up until there is a pause.
    guard.quiet_since = guard.quiet_until = state.turn_time;
    // One notice per guard, however many keys are dropped.
    if (!guard.told) {
        guard.told = true;
        state.status_message = "Keys typed as the question appeared were ignored";
    }
    return true;
}

}  // namespace nembra::app
