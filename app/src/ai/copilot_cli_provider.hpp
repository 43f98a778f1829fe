#pragma once
// The Copilot command-line prompt provider: each request runs the Copilot command-line tool
// once, as a contained child on a worker of its own, with the request written into a Word
// document it is given as attachment, and its standard output becomes the one reply.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>

#include "core/src/ai/ai_request.hpp"

namespace nembra::app::copilot_cli {

struct CopilotCliSettings {
    std::filesystem::path program = "copilot";  // a bare name is looked up on PATH
    std::chrono::milliseconds time_limit = std::chrono::seconds(120);
};

class CopilotCliProvider final : public core::AiPromptProvider {
public:
    explicit CopilotCliProvider(std::filesystem::path working_directory, CopilotCliSettings settings = {});

    std::expected<core::AiRequestHandle, core::AiRequestError> request(core::AiPrompt prompt) override;

    std::filesystem::path working_directory;  // the editor's root: the tool's current directory
    CopilotCliSettings settings;
    std::shared_ptr<std::atomic<std::uint32_t>> pending_requests;
};

// A slot taken, the channel made and the worker "nembra-copilot-cli-request" started.
std::expected<core::AiRequestHandle, core::AiRequestError> spawn_copilot_cli_request(CopilotCliProvider& provider,
                                                                                      core::AiPrompt prompt);

// Everything one request's worker owns.
struct CopilotCliJob {
    core::AiRequestResponder responder;
    std::filesystem::path working_directory;
    CopilotCliSettings settings;
    core::AiPrompt prompt;
    std::shared_ptr<std::atomic<std::uint32_t>> pending_requests;
};

// The worker's body: the run unless cancelled, its reply unless cancelled since, and the slot
// given back last.
void run_copilot_cli_worker(CopilotCliJob& job);

// One run of the tool: the request text, the attachment in a private temporary directory
// (removed when the run returns), the contained process with its time limit and the cancel
// flag, and the check of its output.
core::AiReply run_copilot_cli(const std::filesystem::path& working_directory, const CopilotCliSettings& settings,
                              const core::AiPrompt& prompt, const std::atomic<bool>& cancel);

}  // namespace nembra::app::copilot_cli
