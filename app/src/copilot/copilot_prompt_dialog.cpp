/*
 * Turns the client's oldest waiting question into a modal dialog and the user's keys into its
 * answer. Each turn the dialog is compared with the head of the client's queue and opened,
 * replaced or closed to match. A key either moves the selection or answers through the client, and
 * the dialog closes only if the client accepts the answer.
 */
#include "app/src/copilot/copilot_prompt_dialog.hpp"

#include <algorithm>

#include "app/src/copilot/copilot_messages.hpp"

namespace nembra::app {
namespace {

bool is_char(const tui::KeyEvent& key, char32_t c) { return key.code == tui::KeyCode::Char && key.character == c; }

// On success only the dialog is cleared; a further waiting question appears at the next
// `keep_copilot_prompt_in_step`. On failure the dialog and its selection stay as they are.
bool answer(std::optional<CopilotPromptDialog>& dialog, std::optional<CopilotClient>& client,
            std::optional<std::size_t> choice) {
    if (!client || !answer_copilot_message_request(*client, choice)) return false;
    dialog.reset();
    return true;
}

}  // namespace

std::vector<std::string> collect_action_titles(const std::vector<nlohmann::json>& actions) {
    std::vector<std::string> titles;
    // Titles keep the position of their action, since the index chosen in the dialog is sent back
    // as the index into the actions. The actions {"title": "Yes"}, "No" and 7 give "Yes", "No" and
    // "Action 3".
    for (std::size_t p = 0; p < std::min(actions.size(), kCopilotPromptTitles); ++p) {
        const nlohmann::json& action = actions[p];
        auto title = action.is_object() ? action.find("title") : action.end();
        if (action.is_object() && title != action.end() && title->is_string()) titles.push_back(title->get<std::string>());
        else if (action.is_string()) titles.push_back(action.get<std::string>());
        else titles.push_back("Action " + std::to_string(p + 1));
    }
    return titles;
}

CopilotPromptDialog open_copilot_prompt(const CopilotPrompt& prompt) {
    return CopilotPromptDialog{prompt.message, collect_action_titles(prompt.actions), prompt.id, 0};
}

Dialog render_copilot_prompt(const CopilotPromptDialog& dialog) {
    Dialog d;
    d.title = "Copilot";
    d.body = {dialog.message};
    // With no actions, Enter and Esc both send null; only the hints differ.
    if (dialog.titles.empty()) {
        d.hints = {new_key_hint("Enter", "OK"), new_key_hint("Esc", "Dismiss")};
        return d;
    }
    for (std::size_t i = 0; i < dialog.titles.size(); ++i)
        d.hints.push_back(new_key_hint(std::to_string(i + 1), dialog.titles[i]));
    d.hints.push_back(new_key_hint("Esc", "Cancel"));
    if (dialog.selected < dialog.titles.size()) d.selected_hint = dialog.selected;
    return d;
}

void keep_copilot_prompt_in_step(std::optional<CopilotPromptDialog>& dialog,
                                 const std::optional<CopilotClient>& client) {
    std::optional<CopilotPrompt> head;
    if (client) head = copilot_status_snapshot(*client).prompt;
    if (!head) {
        dialog.reset();
        return;
    }
    // Compares ids rather than texts, so a new question with the same wording still starts with
    // its first action selected.
    if (!dialog || dialog->id != head->id) dialog = open_copilot_prompt(*head);
}

void handle_copilot_prompt_key(std::optional<CopilotPromptDialog>& dialog, std::optional<CopilotClient>& client,
                               std::optional<std::string>& status_message, const tui::KeyEvent& key) {
    // Control combinations are left alone, so that Ctrl with a letter such as "j" or "q" does not
    // act as the plain letter.
    if (!dialog || (key.modifiers & tui::modifier::Control)) return;
    const std::size_t count = dialog->titles.size();
    bool answers = false;
    std::optional<std::size_t> choice;  // none answers with no action
    using tui::KeyCode;
    const bool previous = key.code == KeyCode::Up || key.code == KeyCode::Left || key.code == KeyCode::BackTab ||
                          is_char(key, U'k') || is_char(key, U'h');
    const bool next = key.code == KeyCode::Down || key.code == KeyCode::Right || key.code == KeyCode::Tab ||
                      is_char(key, U'j') || is_char(key, U'l');
    if (key.code == KeyCode::Enter) {
        answers = true;
        if (count > 0) choice = dialog->selected;
    } else if (previous && count > 0) {
        // Adding `count` first keeps the unsigned value from wrapping below zero: with three
        // titles, 0 becomes (0 + 3 - 1) % 3 = 2, the last one.
        dialog->selected = (dialog->selected + count - 1) % count;
    } else if (next && count > 0) {
        dialog->selected = (dialog->selected + 1) % count;
    } else if (key.code == KeyCode::Char && key.character >= U'1' && key.character <= U'9') {
        // Key "3" gives index 2. If there are only two titles the key does nothing, instead of
        // sending an out-of-range choice that would count as a dismissal.
        const std::size_t index = key.character - U'1';
        answers = index < count;
        if (answers) choice = index;
    } else if (is_char(key, U'q') || key.code == KeyCode::Esc) {
        answers = true;
    }
    if (!answers) return;
    // `answer` may have emptied `dialog`, so it must not be used after this call.
    status_message = answer(dialog, client, choice) ? "Copilot prompt answered" : "Could not answer Copilot prompt";
}

void dismiss_copilot_prompt(std::optional<CopilotPromptDialog>& dialog, std::optional<CopilotClient>& client,
                            std::optional<std::string>& status_message) {
    status_message = answer(dialog, client, std::nullopt) ? "Copilot prompt dismissed" : "Could not dismiss Copilot prompt";
}

}  // namespace nembra::app
