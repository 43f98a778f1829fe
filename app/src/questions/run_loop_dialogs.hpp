#pragma once
// The modal questions of the run loop as dialogs over the whole screen. Several can be pending
// at once; they are drawn in a fixed order, each later one over the earlier, and the one drawn
// last — the front one — is the one that receives keys and clicks. Dialogs are rebuilt from
// their state every frame; building one never changes that state.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/src/questions/dialog.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "tui/src/frame.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

// In drawing order.
enum class RunLoopDialog : std::uint8_t {
    DiscardHunk,
    UnsavedChanges,
    OverwriteConfig,
    AiSuggestion,   // only while none of the questions before it nor an external change is up
    CopilotPrompt,  // only while none of the questions before it nor an external change is up
    ExternalChange,
};

// The dialogs pending this turn, in drawing order (at most four at once).
std::vector<RunLoopDialog> pending_dialogs(const RunLoopState& state);
// The dialog in front this turn: drawn on top, and the one keys and dialog clicks go to.
std::optional<RunLoopDialog> front_dialog(const RunLoopState& state);
// Whether any modal question is up (it hides the text cursor and the status-line tooltip).
bool modal_question_pending(const RunLoopState& state);

// The dialog of a pending question; none when its state is not pending.
std::optional<Dialog> build_run_loop_dialog(const RunLoopState& state, RunLoopDialog which);

// Every pending dialog, centred on the screen area, in drawing order.
void draw_run_loop_dialogs(tui::Frame& frame, const RunLoopState& state, Rect screen);

// The key of the front dialog's key hint under a cell, as a key press; none off every hint.
std::optional<tui::KeyEvent> front_dialog_hint_key_at(const RunLoopState& state, Rect screen, std::uint16_t column,
                                                      std::uint16_t row);

// The builders; the external-change question's is `show_external_change_prompt`.
Dialog build_overwrite_config_dialog(const std::filesystem::path& path);
Dialog build_discard_hunk_dialog(const DiscardHunkPrompt& prompt);
// The suggestion's first 8192 characters, and a line saying so when it is longer.
Dialog render_ai_suggestion_preview(const AiTextSuggestion& suggestion);
Dialog render_copilot_prompt(const CopilotPrompt& prompt);

}  // namespace nembra::app
