#pragma once
// The questions part of the run loop's state: what the user is told and asked, the status
// line's message and the questions that wait for an answer, each absent while not asked. The
// questions and the guard are held by handle: a file that reads one includes its header.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/src/buffer_id.hpp"
#include "core/src/held.hpp"

namespace nembra::app {

struct CopilotPromptDialog;
struct DiscardHunkPrompt;
struct ExternalChangeQuestion;
struct QuestionGuard;
struct UnsavedQuitPrompt;

struct QuestionQueue {
    QuestionQueue();
    QuestionQueue(const QuestionQueue&) = delete;
    QuestionQueue& operator=(const QuestionQueue&) = delete;
    ~QuestionQueue();

    std::optional<std::string> status_message;
    // The status message last handed to the log, and the log's last entry then: a message set
    // again on every turn is one entry, and one its maker logged already is not logged twice.
    std::optional<std::string> logged_status;
    std::uint64_t logged_sequence = 0;
    core::HeldOptional<UnsavedQuitPrompt> unsaved_quit_question;
    std::optional<std::filesystem::path> overwrite_config_prompt;  // the file a dump would replace
    core::HeldOptional<DiscardHunkPrompt> discard_hunk_prompt;
    core::HeldOptional<CopilotPromptDialog> copilot_prompt;  // the Copilot server's oldest question
    core::Held<std::deque<ExternalChangeQuestion>> external_change_prompts;  // the front one is shown
    // Buffers whose changes the user chose to discard when asked at a quit (by buffer id).
    std::set<core::BufferId> quit_discarded_buffers;
    bool quit_after_save = false;
    core::Held<QuestionGuard> question_guard;  // the question last drawn, and whether keys wait for it
};

}  // namespace nembra::app
