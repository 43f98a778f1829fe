/*
 * Works out the text copied for a buffer's path, absolute or relative to a directory. Paths are
 * resolved on disk where possible, and each failure falls back to a less resolved form instead of
 * an error.
 */
#include "app/src/command_line/relative_path.hpp"

#include <system_error>
#include <vector>

#include "core/src/path_display.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> components(const fs::path& p) {
    std::vector<fs::path> out;
    for (const fs::path& c : p)
        if (!c.empty()) out.push_back(c);  // a trailing separator shows up as an empty one
    return out;
}

// Any failure, such as a file not yet saved to disk, becomes none so that the caller can choose
// its fallback.
std::optional<fs::path> canonical_of(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::canonical(p, ec);
    if (ec) return std::nullopt;
    return core::strip_verbatim_prefix(c);
}

}  // namespace

// From /a/b/c to /a/d/e the common lead is the root and "a"; "b" and "c" each give a "..", so the
// result is ../../d/e.
fs::path relative_path_from(const fs::path& base, const fs::path& target) {
    const auto b = components(base);
    const auto t = components(target);
    std::size_t common = 0;
    while (common < b.size() && common < t.size() && b[common] == t[common]) ++common;
    fs::path out;
    for (std::size_t i = common; i < b.size(); ++i) out /= "..";
    for (std::size_t i = common; i < t.size(); ++i) out /= t[i];
    if (out.empty()) return ".";
    return out;
}

std::string copy_path_text(const fs::path& path, bool absolute, const std::optional<fs::path>& current_dir) {
    fs::path chosen = path;
    if (absolute) {
        if (auto c = canonical_of(path)) chosen = *c;
        else if (current_dir) chosen = *current_dir / path;
    } else if (current_dir) {
        // Both sides must resolve, since comparing a resolved path with an unresolved one would
        // give a wrong lead.
        auto dir = canonical_of(*current_dir);
        auto file = canonical_of(path);
        if (dir && file) chosen = relative_path_from(*dir, *file);
    }
    return core::strip_verbatim_prefix(std::string_view(platform::path_text(chosen)));
}

std::string copy_path_text(const fs::path& path, bool absolute) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return copy_path_text(path, absolute, ec ? std::nullopt : std::optional<fs::path>(cwd));
}

}  // namespace nembra::app
