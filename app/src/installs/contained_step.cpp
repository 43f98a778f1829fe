/*
 * Runs one install command through the platform's contained runner and puts the result into the
 * installer's terms. The command is copied into a child specification, run under output and time
 * limits with the job's cancel flag, and comes back as captured output or as an InstallError. A
 * child that ran to its end counts as output whatever its exit code, so callers must look at
 * exit_code themselves.
 */
#include "app/src/installs/contained_step.hpp"

#include <optional>

#include "platform/src/contained_run.hpp"

namespace nembra::app {
namespace {

InstallError spawn_failed(const std::filesystem::path& program, std::string message) {
    return InstallError{install_error::SpawnFailed{program, std::move(message)}};
}

// Maps the stage at which the run broke off to an install error. Cancelling and timing out keep
// kinds of their own; the other stages become SpawnFailed, even those that concern reading the
// output of a started child, and the prefix of the text tells them apart.
InstallError step_failure(const ContainedCommand& command, const platform::ContainedRunFailure& failure) {
    using Stage = platform::ContainedRunStage;
    const std::string& text = failure.error.text();
    switch (failure.stage) {
        case Stage::Cancelled: return InstallError{install_error::Cancelled{}};
        case Stage::TimedOut:
            // The cast drops fractions of a second: a limit of 1500 ms is reported as 1, the
            // default as 300.
            return InstallError{install_error::TimedOut{
                command.program,
                static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(command.timeout).count())}};
        case Stage::Create:
        case Stage::Execute: return spawn_failed(command.program, text);
        case Stage::Contain: return spawn_failed(command.program, "could not contain process tree: " + text);
        case Stage::StdoutReaderStart: return spawn_failed(command.program, "could not start stdout reader: " + text);
        case Stage::StderrReaderStart: return spawn_failed(command.program, "could not start stderr reader: " + text);
        case Stage::StdoutRead: return spawn_failed(command.program, "could not read stdout: " + text);
        case Stage::StderrRead: return spawn_failed(command.program, "could not read stderr: " + text);
        case Stage::StdoutReaderPanicked: return spawn_failed(command.program, "stdout reader panicked");
        case Stage::StderrReaderPanicked: return spawn_failed(command.program, "stderr reader panicked");
    }
    // Reached only for a stage value without a case above.
    return spawn_failed(command.program, text);
}

}  // namespace

std::expected<ContainedOutput, InstallError> ProcessRunner::run_contained_process(const ContainedCommand& command,
                                                                                  const InstallCancelFlag& cancel) const {
    platform::ChildSpec spec;
    spec.program = command.program;
    spec.args = command.args;
    spec.stdin_mode = platform::ChildStdio::Null;
    spec.working_directory = command.working_directory;
    for (const auto& name : command.env_remove) spec.environment_changes.emplace_back(name, std::nullopt);
    const platform::ContainedRunLimits limits{kMaxContainedOutput, kMaxContainedOutput, command.timeout,
                                              std::chrono::milliseconds(20), "nembra-lsp-install-stdout",
                                              "nembra-lsp-install-stderr"};
    // The cancel flag is dereferenced, so it must not be null. The specification is moved away
    // here, which is why the error is built from the command.
    auto ran = platform::run_contained(std::move(spec), limits, *cancel);
    if (!ran) return std::unexpected(step_failure(command, ran.error()));
    // Compares what each stream delivered with what was kept: 1,048,577 bytes against a cap of
    // 1,048,576 set the flag. This must be worked out before the kept strings are moved into the
    // result.
    const bool truncated = ran->standard_output.total > ran->standard_output.kept.size() ||
                           ran->standard_error.total > ran->standard_error.kept.size();
    return ContainedOutput{std::move(ran->standard_output.kept), std::move(ran->standard_error.kept), ran->exit_code,
                           truncated};
}

}  // namespace nembra::app
