/*
 * Turns the pending modal questions into the dialogs that put them to the user. The functions
 * returning an optional answer nothing while their question is absent, and otherwise pass what it
 * holds to a builder, here or in the question's own file. The two builders here take only the
 * question's data, so they work without a queue. The hints only label keys; nothing here acts on
 * them.
 */
#include "app/src/loop/run_loop_dialogs.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/copilot/copilot_prompt_dialog.hpp"
#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/service_state.hpp"
#include "app/src/questions/discard_hunk_prompt.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {
namespace {

// The path goes in as plain text without escaping, so a quote inside it shows as it is: fit for
// display, not for parsing.
std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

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
    d.hints = {new_key_hint("y", "Discard"), new_key_hint("Esc", "Cancel")};
    return d;
}

std::optional<Dialog> discard_hunk_dialog(const QuestionQueue& questions) {
    if (!questions.discard_hunk_prompt) return std::nullopt;
    return build_discard_hunk_dialog(*questions.discard_hunk_prompt);
}

std::optional<Dialog> unsaved_quit_dialog(const EditorState& editor, const QuestionQueue& questions) {
    const auto& question = questions.unsaved_quit_question;
    // The question keeps an id, not a pointer, and it is looked up on each call. When that buffer
    // is gone there is no dialog, even though the question is still set.
    const core::Buffer* buffer = question ? core::buffer_for_id(editor.buffers, question->buffer_id) : nullptr;
    if (!buffer) return std::nullopt;
    return unsaved_quit_prompt(*buffer);
}

std::optional<Dialog> overwrite_config_dialog(const QuestionQueue& questions) {
    if (!questions.overwrite_config_prompt) return std::nullopt;
    return build_overwrite_config_dialog(*questions.overwrite_config_prompt);
}

std::optional<Dialog> ai_suggestion_dialog(const ServiceState& services) {
    return render_ai_suggestion_preview(services.ai_text_action);
}

std::optional<Dialog> copilot_prompt_dialog(const QuestionQueue& questions) {
    if (!questions.copilot_prompt) return std::nullopt;
    return render_copilot_prompt(*questions.copilot_prompt);
}

}  // namespace nembra::app
