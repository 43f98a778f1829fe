#include "app/src/installs/contained_step.hpp"

#include <optional>
#include <thread>

#include "platform/src/poll.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;

struct ReaderResult {
    std::string kept;
    std::uint64_t total = 0;
    std::optional<platform::IoError> error;
};

// Reads to the end of the stream, keeping the first 1 MiB; reading goes on past the cap so the
// child never blocks on a full pipe.
void read_stream(platform::UniqueFd fd, ReaderResult& out) {
    for (;;) {
        platform::PollEntry entry{fd.get(), true, false, false, false};
        if (auto polled = platform::poll_descriptors({&entry, 1}, 200ms); !polled) {
            out.error = polled.error();
            return;
        }
        if (!entry.readable) continue;
        auto pass = platform::read_available(fd.get(), out.kept, kMaxContainedOutput);
        if (!pass) {
            out.error = pass.error();
            return;
        }
        out.total += pass->bytes_read;
        if (pass->end_of_file) return;
    }
}

InstallError spawn_failed(const std::filesystem::path& program, std::string message) {
    return InstallError{install_error::SpawnFailed{program, std::move(message)}};
}

}  // namespace

std::expected<ContainedOutput, InstallError> ProcessRunner::run_contained_process(const ContainedCommand& command,
                                                                                  const InstallCancelFlag& cancel) const {
    if (cancel->load()) return std::unexpected(InstallError{install_error::Cancelled{}});
    platform::ChildSpec spec;
    spec.program = command.program;
    if (command.program.is_relative() && !command.program.has_parent_path())
        if (auto found = platform::find_program(command.program.native())) spec.program = *found;
    spec.args = command.args;
    spec.stdin_mode = platform::ChildStdio::Null;
    spec.working_directory = command.working_directory;
    for (const auto& name : command.env_remove) spec.environment_changes.emplace_back(name, std::nullopt);

    // Held until contained: its own session and group, killed with us; then it runs.
    auto child = platform::ChildProcess::spawn_held(spec);
    if (!child) {
        if (child.error().stage == platform::SpawnStage::Contain)
            return std::unexpected(spawn_failed(command.program, "could not contain process tree: " + child.error().error.text()));
        return std::unexpected(spawn_failed(command.program, child.error().error.text()));
    }
    if (auto started = child->start(); !started) {
        if (started.error().stage == platform::SpawnStage::Execute)
            return std::unexpected(spawn_failed(command.program, started.error().error.text()));
        return std::unexpected(
            spawn_failed(command.program, "could not start contained process: " + started.error().error.text()));
    }
    platform::UniqueFd out_fd = child->take_stdout();
    platform::UniqueFd err_fd = child->take_stderr();
    if (!out_fd) return std::unexpected(spawn_failed(command.program, "stdout pipe was not created"));
    if (!err_fd) return std::unexpected(spawn_failed(command.program, "stderr pipe was not created"));

    ReaderResult out, err;
    auto out_reader = platform::spawn_named_thread("nembra-lsp-install-stdout",
                                                   [fd = std::make_shared<platform::UniqueFd>(std::move(out_fd)), &out] {
                                                       read_stream(std::move(*fd), out);
                                                   });
    if (!out_reader)
        return std::unexpected(spawn_failed(command.program, "could not start stdout reader: " + out_reader.error().text()));
    // From here the group is killed before the readers are joined on every way out, so that
    // their pipes reach their end.
    auto finish = [&](std::thread* second) {
        child->kill_group();
        child->wait();
        if (out_reader->joinable()) out_reader->join();
        if (second && second->joinable()) second->join();
    };
    auto err_reader = platform::spawn_named_thread("nembra-lsp-install-stderr",
                                                   [fd = std::make_shared<platform::UniqueFd>(std::move(err_fd)), &err] {
                                                       read_stream(std::move(*fd), err);
                                                   });
    if (!err_reader) {
        finish(nullptr);
        return std::unexpected(spawn_failed(command.program, "could not start stderr reader: " + err_reader.error().text()));
    }

    const auto start = std::chrono::steady_clock::now();
    std::optional<int> exit_code;
    for (;;) {
        if (cancel->load()) {
            finish(&*err_reader);
            return std::unexpected(InstallError{install_error::Cancelled{}});
        }
        if (std::chrono::steady_clock::now() - start >= command.timeout) {
            finish(&*err_reader);
            return std::unexpected(InstallError{install_error::TimedOut{
                command.program,
                static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(command.timeout).count())}});
        }
        // Reaping also kills whatever the child left in its group, so a grandchild holding the
        // pipes cannot keep the readers waiting.
        if ((exit_code = child->try_wait())) break;
        std::this_thread::sleep_for(20ms);
    }
    finish(&*err_reader);
    if (out.error) return std::unexpected(spawn_failed(command.program, "could not read stdout: " + out.error->text()));
    if (err.error) return std::unexpected(spawn_failed(command.program, "could not read stderr: " + err.error->text()));
    const bool truncated = out.total > out.kept.size() || err.total > err.kept.size();
    return ContainedOutput{std::move(out.kept), std::move(err.kept), *exit_code, truncated};
}

}  // namespace nembra::app
