/*
 * Looks up, toggles and rebuilds the breakpoints kept per source file. The map compares its keys
 * as exact paths, while a debugger may spell the same file differently, so toggling first searches
 * for an equivalent key and reuses it. Each list is sorted again after an addition or a rebuild.
 */
#include "app/src/state/debug_breakpoints.hpp"

#include <algorithm>

#include "core/src/unicode.hpp"
#include "core/src/utf8_check.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

// Stable, so breakpoints requested on the same line keep their order.
void sort_by_requested_line(std::vector<DebugBreakpoint>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const DebugBreakpoint& a, const DebugBreakpoint& b) { return a.line < b.line; });
}

}  // namespace

// Slashes are turned first because the prefix tests look for backslashes, and the UNC form is
// tested first because the shorter prefix matches it too. `\\?\UNC\Srv\Src\A.c` loses 8 characters
// and becomes `\\srv\src\a.c`; `\\?\C:\A.c` becomes `c:\a.c`.
std::string normalize_debug_path(const std::filesystem::path& path) {
    std::string text = core::utf8_lossy(platform::path_text(path));
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.starts_with("\\\\?\\UNC\\")) text = "\\\\" + text.substr(8);
    else if (text.starts_with("\\\\?\\")) text = text.substr(4);
    return core::to_lower(text);
}

bool debug_paths_match(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.native() == b.native() || a == b) return true;
    return normalize_debug_path(a) == normalize_debug_path(b);
}

// A linear scan, since the map's own lookup would miss other spellings of the path.
DebugBreakpointMap::const_iterator find_breakpoint_file(const DebugBreakpointMap& map,
                                                        const std::filesystem::path& path) {
    return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return debug_paths_match(entry.first, path); });
}

BreakpointToggle toggle_breakpoint_in(DebugBreakpointMap& map, const std::filesystem::path& path, std::uint64_t line,
                                      std::filesystem::path* key) {
    const auto found = find_breakpoint_file(map, path);
    const std::filesystem::path file = found == map.end() ? path : found->first;
    if (key) *key = file;
    std::vector<DebugBreakpoint>& list = map[file];
    const auto existing = std::find_if(list.begin(), list.end(), [&](const DebugBreakpoint& b) {
        return b.line == line || (b.resolved_line && *b.resolved_line == line);
    });
    BreakpointToggle result = BreakpointToggle::Added;
    if (existing != list.end()) {
        list.erase(existing);
        result = BreakpointToggle::Removed;
    } else {
        list.push_back(DebugBreakpoint{std::nullopt, file, std::nullopt, line, false});
        sort_by_requested_line(list);
    }
    // Removing the last breakpoint also drops the key, so the toggle leaves no empty list behind.
    if (list.empty()) map.erase(file);
    return result;
}

void replace_debug_breakpoints(DebugBreakpointMap& store, const std::vector<DebugBreakpoint>& breakpoints) {
    store.clear();
    for (const DebugBreakpoint& b : breakpoints) store[b.path].push_back(b);
    for (auto& [path, list] : store) sort_by_requested_line(list);
}

}  // namespace nembra::app
