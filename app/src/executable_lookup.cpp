/*
 * Resolves a command to a file: text with a slash is checked as a path, a bare name is searched
 * for in PATH. Each way of failing has its own message.
 */
#include "app/src/executable_lookup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/src/text_escape.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::app {

std::expected<std::filesystem::path, std::string> find_executable_on_path(std::string_view command) {
    if (command.find('/') != std::string_view::npos) {
        std::filesystem::path path(command);
        struct stat st{};
        // Directories can carry execute permission too, so access alone would accept them.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) {
            // A relative path such as "./tool" is fixed against the current directory, so changing
            // directory later does not affect it.
            return std::filesystem::absolute(path);
        }
        return std::unexpected("configured command path `" + std::string(command) +
                               "` does not exist or is not executable");
    }
    const char* path_variable = std::getenv("PATH");
    if (path_variable == nullptr) return std::unexpected(quoted(command) + " was not found because PATH is not set");
    if (auto found = platform::find_program(command, path_variable)) return *found;
    return std::unexpected(quoted(command) + " was not found on PATH; install it or configure an absolute command path");
}

}  // namespace nembra::app
