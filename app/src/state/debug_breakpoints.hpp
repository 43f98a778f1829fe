#pragma once
// The breakpoint store: per source file, its breakpoints sorted by requested line. It outlives
// debug sessions; the gutter and the workspace profile read it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nembra::app {

struct DebugBreakpoint {
    std::optional<std::uint64_t> resolved_line;  // 1-based, as the adapter reported it
    std::filesystem::path path;
    std::optional<std::string> message;
    std::uint64_t line = 1;  // requested, 1-based
    bool verified = false;

    // Where the gutter marks it: the adapter's line when it gave one.
    std::uint64_t shown_line() const { return resolved_line.value_or(line); }
    friend bool operator==(const DebugBreakpoint&, const DebugBreakpoint&) = default;
};

// Ordered by path, component by component.
using DebugBreakpointMap = std::map<std::filesystem::path, std::vector<DebugBreakpoint>>;

enum class BreakpointToggle : std::uint8_t { Added, Removed };

// Whether two paths name the same file for the debugger: equal, or equal once separators,
// verbatim prefixes and case are set aside.
bool debug_paths_match(const std::filesystem::path& a, const std::filesystem::path& b);
std::string normalize_debug_path(const std::filesystem::path& path);

// The first key of the map that names the path's file.
DebugBreakpointMap::const_iterator find_breakpoint_file(const DebugBreakpointMap& map, const std::filesystem::path& path);
// Removes the breakpoint requested or resolved on the 1-based line, or adds one there; `key`
// is set to the map key the file's breakpoints are under.
BreakpointToggle toggle_breakpoint_in(DebugBreakpointMap& map, const std::filesystem::path& path, std::uint64_t line,
                                      std::filesystem::path* key = nullptr);
// Rebuilds the store from a flat list: each file's breakpoints sorted by requested line.
void replace_debug_breakpoints(DebugBreakpointMap& store, const std::vector<DebugBreakpoint>& breakpoints);

}  // namespace nembra::app
