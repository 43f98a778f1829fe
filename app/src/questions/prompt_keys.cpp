#include "app/src/questions/prompt_keys.hpp"

#include <algorithm>

#include "app/src/questions/external_change_keys.hpp"
#include "app/src/loop/input_dispatch.hpp"
#include "app/src/questions/run_loop_dialogs.hpp"
#include "app/src/files/saving.hpp"
#include "app/src/questions/unsaved_quit_prompt.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == tui::KeyCode::Char && key.character == c; }

// y or Y with no modifier or only Shift.
bool is_plain_yes(const tui::KeyEvent& key) {
    return (is_char(key, U'y') || is_char(key, U'Y')) && (key.modifiers & ~tui::modifier::Shift) == 0;
}

bool is_no(const tui::KeyEvent& key) {
    return is_char(key, U'n') || is_char(key, U'N') || key.code == tui::KeyCode::Esc;
}

PromptKeyResult unsaved_quit_key(RunLoopState& state, const tui::KeyEvent& key) {
    const UnsavedQuitPrompt question = *state.unsaved_quit_question;
    if (question.buffer_index >= state.buffers.size()) {
        state.unsaved_quit_question.reset();
        return PromptKeyResult::Handled;
    }
    std::optional<CommandSaveRequest> save;
    const bool quit =
        handle_unsaved_quit_prompt_key(key, state.unsaved_quit_question, save, state.layout, state.focused_leaf);
    if (save) {
        // The save starts at once: no end-of-key step follows a dialog's key.
        if (auto request = save_request_for(state, *save)) state.status_message = save_buffer(state, *request);
        return PromptKeyResult::Handled;
    }
    if (!quit) return PromptKeyResult::Handled;
    // The answer was given for quitting; other unsaved buffers are still asked about.
    state.quit_discarded_buffers.insert(state.buffers[question.buffer_index].id());
    return request_quit(state) == LoopControl::Quit ? PromptKeyResult::Quit : PromptKeyResult::Handled;
}

PromptKeyResult overwrite_config_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        std::filesystem::path path = *state.overwrite_config_prompt;
        state.overwrite_config_prompt.reset();
        state.status_message = "E: could not write " + path.string() + ": the configuration dump is not available";
    } else if (is_no(key)) {
        state.overwrite_config_prompt.reset();
        state.status_message = "Configuration dump cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult ai_suggestion_key(RunLoopState& state, const tui::KeyEvent& key) {
    if (is_plain_yes(key)) {
        // Applying a suggestion comes with the AI text actions; until then it is only dropped.
        state.ai_text_action = std::monostate{};
    } else if (is_no(key)) {
        state.ai_text_action = std::monostate{};
        state.status_message = "AI text suggestion cancelled";
    }
    return PromptKeyResult::Handled;
}

PromptKeyResult discard_hunk_key(RunLoopState& state, const tui::KeyEvent& key) {
    state.discard_hunk_prompt.reset();
    bool confirm = is_char(key, U'y') && key.modifiers == 0 && key.state == 0 && key.kind == tui::KeyEventKind::Press;
    // No hunk view can be open, so a confirmation always finds it gone.
    state.status_message = confirm ? "Discard cancelled because the hunk view became stale; press r to refresh"
                                   : "Git hunk discard cancelled";
    return PromptKeyResult::Handled;
}

PromptKeyResult copilot_prompt_key(RunLoopState& state, const tui::KeyEvent& key) {
    CopilotPrompt& prompt = *state.copilot_prompt;
    if (key.modifiers & tui::modifier::Control) return PromptKeyResult::Handled;
    std::size_t count = prompt.action_titles.size();
    auto answer = [&](std::optional<std::size_t> choice) {
        if (state.copilot && state.copilot->answer_copilot_message_request(choice)) {
            state.copilot_prompt.reset();
            state.status_message = "Copilot prompt answered";
        } else {
            state.status_message = "Could not answer Copilot prompt";
        }
    };
    using tui::KeyCode;
    bool previous = key.code == KeyCode::Up || key.code == KeyCode::Left || key.code == KeyCode::BackTab ||
                    is_char(key, U'k') || is_char(key, U'h');
    bool next = key.code == KeyCode::Down || key.code == KeyCode::Right || key.code == KeyCode::Tab ||
                is_char(key, U'j') || is_char(key, U'l');
    if (key.code == KeyCode::Enter) {
        answer(count == 0 ? std::nullopt : std::optional<std::size_t>(prompt.selected_action));
    } else if (previous && count > 0) {
        prompt.selected_action = (prompt.selected_action + count - 1) % count;
    } else if (next && count > 0) {
        prompt.selected_action = (prompt.selected_action + 1) % count;
    } else if (key.code == KeyCode::Char && key.character >= U'1' && key.character <= U'9') {
        std::size_t index = key.character - U'1';
        if (index < count) answer(index);
    } else if (is_char(key, U'q') || key.code == KeyCode::Esc) {
        answer(std::nullopt);
    }
    return PromptKeyResult::Handled;
}

}  // namespace

ModalQuestion front_modal_question(const RunLoopState& state) {
    if (std::optional<RunLoopDialog> front = front_dialog(state)) {
        switch (*front) {
            case RunLoopDialog::ExternalChange: return ModalQuestion::ExternalChange;
            case RunLoopDialog::OverwriteConfig: return ModalQuestion::OverwriteConfig;
            case RunLoopDialog::UnsavedChanges: return ModalQuestion::UnsavedQuit;
            case RunLoopDialog::DiscardHunk: return ModalQuestion::DiscardHunk;
            case RunLoopDialog::AiSuggestion: return ModalQuestion::AiSuggestion;
            case RunLoopDialog::CopilotPrompt: return ModalQuestion::CopilotPrompt;
        }
    }
    if (ai_suggestion_ready(state.ai_text_action) && !state.copilot_prompt) return ModalQuestion::AiSuggestion;
    if (state.copilot_prompt) return ModalQuestion::CopilotPrompt;
    return ModalQuestion::None;
}

std::optional<Dialog> modal_question_dialog(const RunLoopState& state, ModalQuestion question) {
    switch (question) {
        case ModalQuestion::None: return std::nullopt;
        case ModalQuestion::ExternalChange: return build_run_loop_dialog(state, RunLoopDialog::ExternalChange);
        case ModalQuestion::OverwriteConfig: return build_run_loop_dialog(state, RunLoopDialog::OverwriteConfig);
        case ModalQuestion::UnsavedQuit: return build_run_loop_dialog(state, RunLoopDialog::UnsavedChanges);
        case ModalQuestion::DiscardHunk: return build_run_loop_dialog(state, RunLoopDialog::DiscardHunk);
        case ModalQuestion::AiSuggestion: return build_run_loop_dialog(state, RunLoopDialog::AiSuggestion);
        case ModalQuestion::CopilotPrompt: return build_run_loop_dialog(state, RunLoopDialog::CopilotPrompt);
    }
    return std::nullopt;
}

PromptKeyResult handle_modal_key(RunLoopState& state, ModalQuestion question, const tui::KeyEvent& key) {
    switch (question) {
        case ModalQuestion::None: return PromptKeyResult::Handled;
        case ModalQuestion::ExternalChange:
            handle_external_change_prompt_key(state, key);
            return PromptKeyResult::Handled;
        case ModalQuestion::OverwriteConfig: return overwrite_config_key(state, key);
        case ModalQuestion::AiSuggestion: return ai_suggestion_key(state, key);
        case ModalQuestion::UnsavedQuit: return unsaved_quit_key(state, key);
        case ModalQuestion::DiscardHunk: return discard_hunk_key(state, key);
        case ModalQuestion::CopilotPrompt: return copilot_prompt_key(state, key);
    }
    return PromptKeyResult::Handled;
}

}  // namespace nembra::app
