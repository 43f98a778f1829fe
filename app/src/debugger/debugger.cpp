#include "app/src/debugger/debugger.hpp"

namespace nembra::app {

DebugGutterState debug_gutter_state(const DebuggerState& debugger, const std::optional<std::filesystem::path>& path) {
    DebugGutterState state;
    if (!path) return state;
    if (auto stop = debugger.stopped_location(); stop && debug_paths_match(stop->path, *path)) {
        state.stopped_here = true;
        state.stopped_line = stop->line;
    }
    const auto file = find_breakpoint_file(debugger.breakpoints(), *path);
    if (file != debugger.breakpoints().end()) state.breakpoints = file->second;
    return state;
}

}  // namespace nembra::app
