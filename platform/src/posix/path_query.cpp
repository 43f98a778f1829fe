/*
 * Answers questions about paths by asking the file system, following symbolic links throughout.
 * The checks build on each other: the search accepts a candidate that is a regular file with
 * execute permission. Answers hold only for the moment of the call.
 */
#include "platform/src/path_query.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace nembra::platform {

std::expected<std::filesystem::path, IoError> canonical_path(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path out = std::filesystem::canonical(path, ec);
    if (ec) return std::unexpected(IoError::from_errno(ec.value()));
    return out;
}

std::optional<FileObjectKey> file_object_at(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Device and inode together identify the file, so two hard links to it give equal keys.
    return FileObjectKey{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool names_regular_file(const std::filesystem::path& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool names_executable_file(const std::filesystem::path& path) {
    return names_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
}

PathSearch search_path(std::string_view name, std::string_view path_variable) {
    PathSearch out;
    // A name with a slash is already a path, so it is not searched for.
    if (name.empty() || name.find('/') != std::string_view::npos) return out;
    while (true) {
        const size_t colon = path_variable.find(':');
        const std::string_view entry = path_variable.substr(0, colon);
        // Empty and relative entries are skipped: "/bin::lib" tries only /bin.
        if (!entry.empty() && entry.front() == '/') {
            std::filesystem::path candidate = std::filesystem::path(entry) / name;
            if (names_executable_file(candidate)) {
                out.found = std::move(candidate);
                return out;
            }
            // Remembers the first regular file that lacks execute permission, while later entries
            // can still supply a match.
            if (!out.refused && names_regular_file(candidate)) out.refused = std::move(candidate);
        }
        if (colon == std::string_view::npos) return out;
        path_variable.remove_prefix(colon + 1);
    }
}

}  // namespace nembra::platform
