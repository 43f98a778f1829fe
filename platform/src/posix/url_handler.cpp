#include "platform/src/url_handler.hpp"

#include <chrono>
#include <memory>
#include <string>

#include "platform/src/run_helper.hpp"
#include "platform/src/thread.hpp"

namespace nembra::platform {

std::expected<void, IoError> open_url_in_browser(std::string_view url) {
    auto program = find_program("xdg-open");
    if (!program) return std::unexpected(IoError::custom(IoErrorKind::NotFound, "xdg-open is not installed"));
    ChildSpec spec;
    spec.program = *program;
    spec.args = {std::string(url)};
    spec.stdin_mode = spec.stdout_mode = spec.stderr_mode = ChildStdio::Null;
    spec.descendants_outlive_exit = true;  // the browser it starts stays
    auto child = spawn_child(spec);
    if (!child) return std::unexpected(child.error().error);
    // An opener that hangs is stopped after a while; one that finishes is only reaped.
    auto owned = std::make_shared<ChildProcess>(std::move(*child));
    auto reaper = spawn_detached_thread([owned] { (void)owned->wait_for(std::chrono::seconds(30)); });
    if (!reaper) (void)owned->wait_for(std::chrono::milliseconds(0));
    return {};
}

}  // namespace nembra::platform
