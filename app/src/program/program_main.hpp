#pragma once
// The process entry: command line, launch directory and launch target, exit codes.

#include <filesystem>
#include <string_view>
#include <variant>

namespace nembra::app {

struct LaunchFile {
    std::filesystem::path path;  // absolute
    std::filesystem::path root;  // its parent, or the launch directory
};
struct LaunchDirectory {
    std::filesystem::path root;
};
using LaunchTarget = std::variant<LaunchFile, LaunchDirectory>;

// What the operand names, resolved against the launch directory. A missing file is a file.
LaunchTarget launch_target_for(const std::filesystem::path* operand,
                               const std::filesystem::path& launch_dir);

// Runs the program; returns the process exit code (0, 1 or 2).
int program_main(int argc, char** argv);

}  // namespace nembra::app
