// The parts of running other programs that are the same on every system.

#include "platform/src/run_helper.hpp"

#include <cstddef>
#include <utility>

#include "platform/src/path_query.hpp"
#include "platform/src/run_helper_shared.hpp"

namespace nembra::platform {

namespace {

constexpr std::size_t kMaxErrorOutput = 4096;

}  // namespace

std::expected<ChildProcess, SpawnError> spawn_child(const ChildSpec& spec) {
    auto child = ChildProcess::spawn_held(spec);
    if (!child) return std::unexpected(std::move(child.error()));
    auto started = child->start();
    if (!started) return std::unexpected(std::move(started.error()));
    return std::move(*child);
}

ChildProcess::~ChildProcess() { finish(); }

std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  std::string_view path_variable) {
    return search_path(name, path_variable).found;
}

ChildSpec helper_spec(const HelperRequest& request) {
    ChildSpec spec;
    spec.program = request.program;
    spec.args = request.args;
    spec.stdout_mode = request.capture_output ? ChildStdio::Pipe : ChildStdio::Null;
    spec.environment_changes = request.environment_changes;
    spec.descendants_outlive_exit = request.descendants_outlive_exit;
    return spec;
}

std::expected<void, IoError> drain_helper_output(ChildProcess& child, const HelperRequest& request,
                                                 HelperResult& result, std::size_t& output_total, bool out_ready,
                                                 bool err_ready) {
    if (out_ready && child.stdout_fd() != no_handle) {
        auto pass = read_available(child.stdout_fd(), result.output, request.max_output + 1);
        if (!pass) return std::unexpected(pass.error());
        output_total += pass->bytes_read;
        if (pass->end_of_file) child.take_stdout();
    }
    if (err_ready && child.stderr_fd() != no_handle) {
        auto pass = read_available(child.stderr_fd(), result.error_output, kMaxErrorOutput);
        if (!pass) return std::unexpected(pass.error());
        if (pass->end_of_file) child.take_stderr();
    }
    if (output_total > request.max_output) return std::unexpected(output_too_large(request));
    return {};
}

}  // namespace nembra::platform
