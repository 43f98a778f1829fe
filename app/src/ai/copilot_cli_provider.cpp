/*
 * Answers each prompt by running the Copilot command-line tool once on a detached worker thread. A
 * request takes a slot, packs all the worker needs into a shared job and returns the reply's
 * handle at once. The worker writes the prompt into a temporary document, runs the tool on it
 * under time and output limits, and sends back the checked output or an error. The job's cancel
 * flag is looked at between these steps and also handed to the running process.
 */
#include "app/src/ai/copilot_cli_provider.hpp"

#include <fmt/format.h>

#include "core/src/ai/copilot_cli_request.hpp"
#include "core/src/docx.hpp"
#include "platform/src/contained_run.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/private_temp_file.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app::copilot_cli {
namespace {

using core::AiReply;
namespace ai_error = core::ai_error;

// `what` has to end with its own separator, such as ": ", since the cause is appended directly.
AiReply unavailable(std::string_view what, const std::string& cause) {
    return std::unexpected(ai_error::Unavailable{std::string(what) + cause});
}
AiReply failed(std::string text) { return std::unexpected(ai_error::RequestFailed{std::move(text)}); }

// Sorts a failed run into two kinds of error: trouble starting or containing the process, or
// starting its readers, is Unavailable, while a timeout or a broken output stream is
// RequestFailed. Cancellation keeps its own kind, so it isn't reported as a fault of the tool.
AiReply run_failure(const platform::ContainedRunFailure& failure, const CopilotCliSettings& settings) {
    using Stage = platform::ContainedRunStage;
    const std::string& cause = failure.error.text();
    switch (failure.stage) {
        case Stage::Create:
        case Stage::Execute:
            return unavailable("could not start Copilot CLI; ensure it is installed and authenticated: ", cause);
        case Stage::Contain: return unavailable("could not contain the Copilot CLI process tree: ", cause);
        case Stage::StdoutReaderStart: return unavailable("could not start the Copilot CLI output reader: ", cause);
        case Stage::StderrReaderStart: return unavailable("could not start the Copilot CLI error reader: ", cause);
        case Stage::Cancelled: return std::unexpected(ai_error::Cancelled{});
        case Stage::TimedOut:
            // The cast cuts to whole seconds: the default limit gives 120, and a limit of 1500 ms
            // would be shown as 1.
            return failed(fmt::format("Copilot CLI timed out after {} seconds",
                                      std::chrono::duration_cast<std::chrono::seconds>(settings.time_limit).count()));
        case Stage::StdoutRead: return failed("could not read Copilot CLI output: " + cause);
        case Stage::StderrRead: return failed("could not read Copilot CLI error output: " + cause);
        case Stage::StdoutReaderPanicked: return failed("Copilot CLI output reader panicked");
        case Stage::StderrReaderPanicked: return failed("Copilot CLI error output reader panicked");
    }
    // Reached for a stage the switch does not name; the bare cause is still reported.
    return failed(cause);
}

}  // namespace

CopilotCliProvider::CopilotCliProvider(std::filesystem::path working_directory, CopilotCliSettings settings)
    : working_directory(std::move(working_directory)),
      settings(std::move(settings)),
      pending_requests(std::make_shared<std::atomic<std::uint32_t>>(0)) {}

std::expected<core::AiRequestHandle, core::AiRequestError> CopilotCliProvider::request(core::AiPrompt prompt) {
    return spawn_copilot_cli_request(*this, std::move(prompt));
}

std::expected<core::AiRequestHandle, core::AiRequestError> spawn_copilot_cli_request(CopilotCliProvider& provider,
                                                                                      core::AiPrompt prompt) {
    // Taken before anything else is built, so a refused request creates no channel or thread. From
    // here on, each way out has to give the slot back.
    if (auto slot = core::take_ai_request_slot(*provider.pending_requests); !slot) return std::unexpected(slot.error());
    auto [handle, responder] = core::new_ai_request_channel();
    // Directory and settings are copied and the counter is shared, so the detached worker needs
    // nothing from `provider` once this returns.
    auto job = std::make_shared<CopilotCliJob>(CopilotCliJob{std::move(responder), provider.working_directory,
                                                             provider.settings, std::move(prompt),
                                                             provider.pending_requests});
    auto thread = platform::spawn_named_thread("nembra-copilot-cli-request", [job] { run_copilot_cli_worker(*job); });
    if (!thread) {
        // Without a worker to give the slot back at its end, it has to be released here.
        provider.pending_requests->fetch_sub(1);
        return std::unexpected(
            ai_error::Unavailable{"could not start Copilot CLI request worker: " + thread.error().text()});
    }
    thread->detach();
    return std::move(handle);
}

void run_copilot_cli_worker(CopilotCliJob& job) {
    if (!job.responder.cancelled()) {
        AiReply reply = run_copilot_cli(job.working_directory, job.settings, job.prompt, *job.responder.cancel);
        // The run may have been cancelled while the tool was working; its reply is then dropped
        // unsent.
        if (!job.responder.cancelled()) job.responder.send(std::move(reply));
    }
    // Runs for cancelled and failed requests too, so each started worker gives back exactly one
    // slot.
    job.pending_requests->fetch_sub(1);
}

AiReply run_copilot_cli(const std::filesystem::path& working_directory, const CopilotCliSettings& settings,
                        const core::AiPrompt& prompt, const std::atomic<bool>& cancel) {
    // Also covers a direct caller: a run cancelled beforehand creates no temporary file.
    if (cancel.load()) return std::unexpected(ai_error::Cancelled{});
    auto request_text = core::build_copilot_cli_request_text(prompt);
    if (!request_text) return std::unexpected(request_text.error());
    // Removed, with its private directory, whichever way this returns.
    auto attachment = platform::PrivateTemporaryFile::create("nembra-ai-", ".docx");
    // `attachment` has to stay in scope until the tool has finished, as the child opens the
    // document by its path and the file goes away with this object.
    if (!attachment) return unavailable("could not create the temporary Copilot CLI attachment: ", attachment.error().text());
    auto document = core::build_copilot_cli_document(*request_text);
    if (!document) return std::unexpected(document.error());
    if (auto written = core::write_docx_package(attachment->fd(), *document); !written)
        return unavailable("could not write the temporary Copilot CLI document: ", written.error());
    // Last look before a process is started; a cancel that came while the document was being built
    // ends here. Later ones are left to `run_contained`, which gets the same flag.
    if (cancel.load()) return std::unexpected(ai_error::Cancelled{});

    platform::ChildSpec spec;
    spec.program = settings.program;
    // The arguments are built from the attachment's path alone. The prompt text travels inside the
    // document and does not appear on the command line.
    spec.args = core::copilot_cli_arguments(platform::path_text(attachment->path()));
    // With a null input the tool reads end of file at once, and can neither wait for an answer nor
    // take keys typed into the editor.
    spec.stdin_mode = platform::ChildStdio::Null;
    spec.working_directory = working_directory;
    const platform::ContainedRunLimits limits{core::kCopilotCliStdoutCap, core::kCopilotCliStderrCap,
                                              settings.time_limit, std::chrono::milliseconds(25),
                                              "nembra-copilot-cli-stdout", "nembra-copilot-cli-stderr"};
    auto ran = platform::run_contained(std::move(spec), limits, cancel);
    if (!ran) return run_failure(ran.error(), settings);
    // The exit code is not judged here but passed on with the output. Each stream goes as its kept
    // bytes plus its total size, so the check can tell when the total exceeds what was kept.
    return core::check_copilot_cli_output(core::CopilotCliOutput{
        std::move(ran->standard_output.kept), ran->standard_output.total, std::move(ran->standard_error.kept),
        ran->standard_error.total, static_cast<std::int32_t>(ran->exit_code)});
}

}  // namespace nembra::app::copilot_cli
