#pragma once
// The dialogs of the run loop's modal questions. Dialogs are rebuilt from their state every
// frame; building one never changes that state. Which are shown, and in which order, is the
// question table's.

#include <filesystem>
#include <optional>

#include "app/src/editor/question_queue.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/questions/dialog.hpp"
#include "core/src/strong_typedef.hpp"

namespace nembra::app {

// The dialog of each question as its state holds it now; none while it holds no question.
std::optional<Dialog> discard_hunk_dialog(const QuestionQueue& questions);
std::optional<Dialog> unsaved_quit_dialog(const EditorState& editor, const QuestionQueue& questions);
std::optional<Dialog> overwrite_config_dialog(const QuestionQueue& questions);
std::optional<Dialog> ai_suggestion_dialog(const ServiceState& services);
std::optional<Dialog> copilot_prompt_dialog(const QuestionQueue& questions);

// The builders; the external-change question's is `show_external_change_prompt`.
Dialog build_overwrite_config_dialog(const std::filesystem::path& path);
Dialog build_discard_hunk_dialog(const DiscardHunkPrompt& prompt);

}  // namespace nembra::app
