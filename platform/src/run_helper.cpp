// The parts of running other programs that are the same on every system.

#include "platform/src/run_helper.hpp"

#include <utility>

#include "platform/src/path_query.hpp"

namespace nembra::platform {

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

}  // namespace nembra::platform
