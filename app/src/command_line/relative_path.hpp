#pragma once
// The path texts that `:abspath` and `:relpath` copy.

#include <filesystem>
#include <optional>
#include <string>

namespace nembra::app {

// The path of `target` as seen from the directory `base`, by components: a ".." for each
// component of `base` past the common lead, then the rest of `target`; "." when they are equal.
std::filesystem::path relative_path_from(const std::filesystem::path& base, const std::filesystem::path& target);

// The display text of a buffer path for copying. Absolute: the canonical path, else the current
// directory joined with the path, else the path as stored. Relative: from the canonical current
// directory to the canonical path, else the path as stored. `current_dir` is none when the
// current directory cannot be determined.
std::string copy_path_text(const std::filesystem::path& path, bool absolute,
                           const std::optional<std::filesystem::path>& current_dir);
// The same from the process's current directory.
std::string copy_path_text(const std::filesystem::path& path, bool absolute);

}  // namespace nembra::app
