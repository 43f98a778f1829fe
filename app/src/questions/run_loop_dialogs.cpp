/*
 * Works out which modal questions are pending, builds a dialog for each from the run loop state,
 * and draws them or finds the key hint under a click. Everything starts from pending_dialogs,
 * whose order is the drawing order and whose last entry is the front dialog, so what is on top and
 * what takes input cannot disagree. Nothing is kept between calls: drawing and hit testing each
 * rebuild the dialog from the same state. The key badges written here must be keys that the
 * question's key function accepts, because a click on a hint is turned into that key.
 */
#include "app/src/questions/run_loop_dialogs.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/questions/external_change_keys.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

// The order of the pushes is the stacking order. With unsaved changes and an external change both
// pending, the list is UnsavedChanges, ExternalChange, and the external change is in front.
std::vector<RunLoopDialog> pending_dialogs(const RunLoopState& state) {
    std::vector<RunLoopDialog> out;
    if (state.discard_hunk_prompt) out.push_back(RunLoopDialog::DiscardHunk);
    if (state.unsaved_quit_question) out.push_back(RunLoopDialog::UnsavedChanges);
    if (state.overwrite_config_prompt) out.push_back(RunLoopDialog::OverwriteConfig);
    // A suggestion under review holds a Copilot prompt back (never the other way round, which
    // would leave neither on screen while one of them takes the keys). The explorer's own
    // dialogs would hold the suggestion back too, once it has any.
    const bool quiet = out.empty() && state.external_change_prompts.empty();
    // Tested apart from quiet, so that a ready suggestion holds the Copilot prompt back and the
    // two are never listed together.
    const bool suggestion = ai_suggestion_ready(state.ai_text_action);
    if (quiet && suggestion) out.push_back(RunLoopDialog::AiSuggestion);
    if (quiet && state.copilot_prompt && !suggestion) out.push_back(RunLoopDialog::CopilotPrompt);
    // Pushed last so that it covers whatever else is pending; quiet has already kept the
    // suggestion and the Copilot prompt out in this case.
    if (!state.external_change_prompts.empty()) out.push_back(RunLoopDialog::ExternalChange);
    return out;
}

std::optional<RunLoopDialog> front_dialog(const RunLoopState& state) {
    const auto pending = pending_dialogs(state);
    if (pending.empty()) return std::nullopt;
    return pending.back();
}

bool modal_question_pending(const RunLoopState& state) { return !pending_dialogs(state).empty(); }

Dialog build_overwrite_config_dialog(const std::filesystem::path& path) {
    Dialog d;
    d.title = "Overwrite configuration";
    d.body = {"Replace " + quoted(path) + "?",
              "This removes comments and edits not represented by the active configuration."};
    d.hints = {new_key_hint("y", "Overwrite"), new_key_hint("Esc", "Cancel")};
    return d;
}

Dialog build_discard_hunk_dialog(const DiscardHunkPrompt& p) {
    Dialog d;
    d.title = "Discard Git hunk";
    d.body = {"File: " + p.path.string(),
              fmt::format("Hunk {}/{}: -{},{} +{},{}", p.hunk_number, p.hunk_count, p.old_start, p.old_lines,
                          p.new_start, p.new_lines),
              "This permanently rewrites only this worktree hunk."};
    // The badge has to stay a lower-case y, the only key the discard accepts.
    d.hints = {new_key_hint("y", "Discard"), new_key_hint("Esc", "Cancel")};
    return d;
}

// Cuts the text by characters, not bytes, so a multi-byte character is never split: 8192
// characters of three bytes each keep 24576 bytes.
Dialog render_ai_suggestion_preview(const AiTextSuggestion& suggestion) {
    constexpr std::size_t kPreviewCharacters = 8192;
    Dialog d;
    d.title = suggestion.title;
    const std::string& text = suggestion.text;
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < kPreviewCharacters) {
        // A step of at least one byte makes the loop end even if decoding reports a length of
        // zero.
        end += std::max<std::size_t>(core::decode_utf8(text, end).length, 1);
        ++characters;
    }
    // The last step may have gone past the end of the text, and the comparison below relies on end
    // being at most the size.
    end = std::min(end, text.size());
    // An empty suggestion still gets one paragraph, a single blank.
    d.body = {text.empty() ? std::string(" ") : text.substr(0, end)};
    if (end < text.size()) d.body.push_back("... preview truncated ...");
    d.hints = {new_key_hint("y", "Apply"), new_key_hint("Esc", "Cancel")};
    return d;
}

Dialog render_copilot_prompt(const CopilotPrompt& prompt) {
    Dialog d;
    d.title = "Copilot";
    d.body = {prompt.message};
    // Without actions, Enter and Esc both answer with no choice; they differ only in their labels.
    if (prompt.action_titles.empty()) {
        d.hints = {new_key_hint("Enter", "OK"), new_key_hint("Esc", "Dismiss")};
        return d;
    }
    // Badges count from 1 as the digit keys do. The hints keep the order of the actions and Esc
    // comes after them, so an action's index is also its hint's index, which selected_hint relies
    // on.
    for (std::size_t i = 0; i < prompt.action_titles.size(); ++i)
        d.hints.push_back(new_key_hint(std::to_string(i + 1), prompt.action_titles[i]));
    d.hints.push_back(new_key_hint("Esc", "Cancel"));
    // An index outside the actions highlights nothing, rather than falling on the Esc hint.
    if (prompt.selected_action < prompt.action_titles.size()) d.selected_hint = prompt.selected_action;
    return d;
}

// Each case checks its own state again, so a question that is not pending gives no dialog instead
// of a dereferenced empty optional.
std::optional<Dialog> build_run_loop_dialog(const RunLoopState& state, RunLoopDialog which) {
    switch (which) {
        case RunLoopDialog::DiscardHunk:
            if (state.discard_hunk_prompt) return build_discard_hunk_dialog(*state.discard_hunk_prompt);
            break;
        case RunLoopDialog::UnsavedChanges:
            // A question whose buffer index is stale is still listed as pending but has no dialog;
            // unsaved_quit_key clears it on the next key.
            if (state.unsaved_quit_question && state.unsaved_quit_question->buffer_index < state.buffers.size())
                return unsaved_quit_prompt(state.buffers[state.unsaved_quit_question->buffer_index]);
            break;
        case RunLoopDialog::OverwriteConfig:
            if (state.overwrite_config_prompt) return build_overwrite_config_dialog(*state.overwrite_config_prompt);
            break;
        case RunLoopDialog::AiSuggestion:
            if (const auto* suggestion = std::get_if<AiTextSuggestion>(&state.ai_text_action))
                return render_ai_suggestion_preview(*suggestion);
            break;
        case RunLoopDialog::CopilotPrompt:
            if (state.copilot_prompt) return render_copilot_prompt(*state.copilot_prompt);
            break;
        case RunLoopDialog::ExternalChange:
            return external_change_dialog(state);
    }
    return std::nullopt;
}

void draw_run_loop_dialogs(tui::Frame& frame, const RunLoopState& state, Rect screen) {
    for (RunLoopDialog which : pending_dialogs(state))
        if (const auto dialog = build_run_loop_dialog(state, which)) draw_dialog(frame, screen, *dialog, state.theme);
}

// The screen area must be the one given to draw_run_loop_dialogs, or the hints are looked up where
// they were not drawn. Only the front dialog is searched, so a click never reaches a hint of a
// dialog beneath it.
std::optional<tui::KeyEvent> front_dialog_hint_key_at(const RunLoopState& state, Rect screen, std::uint16_t column,
                                                      std::uint16_t row) {
    const auto front = front_dialog(state);
    if (!front) return std::nullopt;
    const auto dialog = build_run_loop_dialog(state, *front);
    if (!dialog) return std::nullopt;
    return dialog_hint_key_at(screen, *dialog, column, row);
}

}  // namespace nembra::app
