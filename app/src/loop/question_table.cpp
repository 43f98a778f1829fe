/*
 * Decides which pending questions are on screen and sends drawing, keys, hint clicks and Ctrl-C to
 * them through one table. pending_questions filters the rows in table order, and the last one left
 * is the front question. Drawing and key handling both rely on that list, so the dialog on top is
 * the one that answers. Ctrl-C follows a separate order and asks each question's own cancel
 * function.
 */
#include "app/src/loop/question_table.hpp"

#include <array>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/debugger/debug_panel.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/editor/state_parts.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/files/external_change_keys.hpp"
#include "app/src/loop/run_loop_dialogs.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"

namespace nembra::app {
namespace {

bool discard_hunk_pending(const QuestionQueue& q) { return q.discard_hunk_prompt.has_value(); }
bool unsaved_quit_pending(const QuestionQueue& q) { return q.unsaved_quit_question.has_value(); }
bool overwrite_config_pending(const QuestionQueue& q) { return q.overwrite_config_prompt.has_value(); }
// True only once a suggestion awaits review; a request still running has no dialog, though its
// cancel function accepts it.
bool ai_suggestion_pending(const ServiceState& s) { return ai_suggestion_awaiting_review(s.ai_text_action); }
bool copilot_prompt_pending(const QuestionQueue& q) { return q.copilot_prompt.has_value(); }
bool external_change_pending(const QuestionQueue& q) { return !q.external_change_prompts->empty(); }

// A suggestion under review holds a Copilot prompt back (never the other way round, which would
// leave neither on screen while one of them takes the keys).
constexpr std::array kRows = {
    QuestionRow{ModalQuestion::DiscardHunk, "discard hunk", with_parts<discard_hunk_pending>, false,
                with_parts<discard_hunk_dialog>, with_parts<discard_hunk_key>, with_parts<cancel_discard_hunk>},
    QuestionRow{ModalQuestion::UnsavedQuit, "unsaved changes", with_parts<unsaved_quit_pending>, false,
                with_parts<unsaved_quit_dialog>, with_parts<unsaved_quit_key>, nullptr},
    QuestionRow{ModalQuestion::OverwriteConfig, "overwrite configuration", with_parts<overwrite_config_pending>,
                false, with_parts<overwrite_config_dialog>, with_parts<overwrite_config_key>,
                with_parts<cancel_overwrite_config>},
    QuestionRow{ModalQuestion::AiSuggestion, "ai suggestion", with_parts<ai_suggestion_pending>, true,
                with_parts<ai_suggestion_dialog>, with_parts<ai_suggestion_key>, with_parts<cancel_ai_text_action>},
    QuestionRow{ModalQuestion::CopilotPrompt, "copilot prompt", with_parts<copilot_prompt_pending>, true,
                with_parts<copilot_prompt_dialog>, with_parts<copilot_prompt_key>, with_parts<cancel_copilot_prompt>},
    QuestionRow{ModalQuestion::ExternalChange, "external change", with_parts<external_change_pending>, false,
                with_parts<external_change_dialog>, with_parts<external_change_key>,
                with_parts<cancel_external_change_prompt>},
};

// Independent of the drawing order. UnsavedQuit is left out because its cancel pointer is null,
// and cancel_modal_question calls the pointer unchecked; a question listed here needs both a row
// and a cancel function.
constexpr std::array kCancelOrder = {ModalQuestion::ExternalChange, ModalQuestion::OverwriteConfig,
                                     ModalQuestion::AiSuggestion, ModalQuestion::DiscardHunk,
                                     ModalQuestion::CopilotPrompt};

// ModalQuestion::None has no row and gives null, which callers taking an arbitrary question must
// handle.
const QuestionRow* row_of(ModalQuestion question) {
    for (const QuestionRow& row : kRows)
        if (row.question == question) return &row;
    return nullptr;
}

}  // namespace

std::span<const QuestionRow> question_rows() { return kRows; }

std::vector<ModalQuestion> pending_questions(const RunLoopState& state) {
    bool firm = false;
    // Needs a pass of its own: ExternalChange stands below the held-back rows, so a single pass
    // would let a suggestion through before finding the question that holds it back.
    for (const QuestionRow& row : kRows) firm = firm || (!row.held_back && row.pending(state));
    std::vector<ModalQuestion> out;
    for (const QuestionRow& row : kRows) {
        if (!row.pending(state)) continue;
        // With only AiSuggestion and CopilotPrompt pending, firm is false: the suggestion enters
        // the empty list and the Copilot prompt is skipped. If ExternalChange is pending as well,
        // firm is true, both are skipped and it stands alone.
        if (row.held_back && (firm || !out.empty())) continue;
        out.push_back(row.question);
    }
    return out;
}

ModalQuestion front_modal_question(const RunLoopState& state) {
    const auto pending = pending_questions(state);
    // The last in drawing order lies on top of the others, so it is the one to take the input.
    return pending.empty() ? ModalQuestion::None : pending.back();
}

bool modal_question_pending(const RunLoopState& state) { return front_modal_question(state) != ModalQuestion::None; }

std::optional<Dialog> modal_question_dialog(const RunLoopState& state, ModalQuestion question) {
    const QuestionRow* row = row_of(question);
    // A question without a row has no dialog, which lets callers pass None without a check.
    return row ? row->dialog(state) : std::nullopt;
}

PromptKeyResult handle_modal_key(RunLoopState& state, ModalQuestion question, const tui::KeyEvent& key) {
    const QuestionRow* row = row_of(question);
    // Without a row the key is reported as Handled and changes nothing.
    return row ? row->key(state, key) : PromptKeyResult::Handled;
}

bool cancel_modal_question(RunLoopState& state) {
    // Goes by each question's state and not by what is shown: with a hunk discard on screen and an
    // AI request running behind it, the first Ctrl-C stops the request and the next one cancels
    // the discard.
    for (ModalQuestion question : kCancelOrder)
        if (row_of(question)->cancel(state)) return true;
    return false;
}

void draw_modal_questions(tui::Frame& frame, const RunLoopState& state, core::Rect screen) {
    // The list runs from back to front, so each dialog is painted over the earlier ones.
    for (ModalQuestion question : pending_questions(state))
        if (const auto dialog = modal_question_dialog(state, question)) draw_dialog(frame, screen, *dialog, state.theme);
}

std::optional<tui::KeyEvent> front_dialog_hint_key_at(const RunLoopState& state, core::Rect screen,
                                                      std::uint16_t column, std::uint16_t row) {
    // Only the front dialog is tested, so a hint of a dialog beneath it does not react to clicks.
    const auto dialog = modal_question_dialog(state, front_modal_question(state));
    if (!dialog) return std::nullopt;
    // The screen area must be the one the dialogs were drawn in, or the hints would be looked for
    // in the wrong cells.
    return dialog_hint_key_at(screen, *dialog, column, row);
}

}  // namespace nembra::app
