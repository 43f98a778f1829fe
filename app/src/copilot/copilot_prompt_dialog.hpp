#pragma once
// The modal dialog in which the user answers a question of the Copilot server: it shows the
// oldest prompt the client holds, and a chosen action (or a dismissal) goes back to the server.
// It follows the client's queue every turn; an answer that cannot be sent keeps it open.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/src/questions/copilot_prompt.hpp"
#include "app/src/questions/dialog.hpp"
#include "app/src/services/copilot_client.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

inline constexpr std::size_t kCopilotPromptTitles = 9;

// The titles of the first nine actions: an object's text "title", a text action itself, else
// "Action N".
std::vector<std::string> collect_action_titles(const std::vector<nlohmann::json>& actions);
CopilotPromptDialog open_copilot_prompt(const CopilotPrompt& prompt);
Dialog render_copilot_prompt(const CopilotPromptDialog& dialog);

// After the pump: the dialog shows the client's oldest prompt, keeping its selection while the
// request id stays the same; no prompt or no client closes it.
void keep_copilot_prompt_in_step(std::optional<CopilotPromptDialog>& dialog,
                                 const std::optional<CopilotClient>& client);

// The dialog's keys: a choice or a dismissal answers the server; the status says how it went.
void handle_copilot_prompt_key(std::optional<CopilotPromptDialog>& dialog, std::optional<CopilotClient>& client,
                               std::optional<std::string>& status_message, const tui::KeyEvent& key);
// Ctrl-C: answers with no choice.
void dismiss_copilot_prompt(std::optional<CopilotPromptDialog>& dialog, std::optional<CopilotClient>& client,
                            std::optional<std::string>& status_message);

}  // namespace nembra::app
