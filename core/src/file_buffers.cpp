/*
 * Finds the open buffer that belongs to a file, and loads the file only if there is none.
 * FileMatcher works out the identity of the wanted file once, and find_buffer_for_file then tests
 * the buffers against it in list order. The result is an index into the caller's list, so it holds
 * only while the order of that list stays the same.
 */
#include "core/src/file_buffers.hpp"

#include <system_error>

#include "core/src/buffer_open.hpp"
#include "core/src/path_display.hpp"
#include "platform/src/path_query.hpp"

namespace nembra::core {
namespace {

// Falls back in two steps: a path that cannot be made absolute is kept as given, and one that
// cannot be resolved on disk is only normalized as text.
std::filesystem::path normal_absolute(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    return strip_verbatim_prefix((ec ? absolute.lexically_normal() : resolved));
}

class FileMatcher {
public:
    explicit FileMatcher(const std::filesystem::path& path)
        : normal_(normal_absolute(path)), object_(platform::file_object_at(path)) {}
    bool holds(const Buffer& buffer) const;

private:
    std::filesystem::path normal_;
    std::optional<platform::FileObjectKey> object_;
};

bool FileMatcher::holds(const Buffer& buffer) const {
    if (!buffer.path) return false;
    const std::filesystem::path& file = buffer.disk_path ? *buffer.disk_path : *buffer.path;
    if (object_) {
        // When both file objects are known their answer is final, even a no. Paths are compared
        // only if one side has no object, as with a file not created yet.
        if (auto object = platform::file_object_at(file)) return *object == *object_;
    }
    if (normal_absolute(*buffer.path) == normal_) return true;
    return buffer.disk_path && normal_absolute(*buffer.disk_path) == normal_;
}

}  // namespace

std::optional<std::size_t> find_buffer_for_file(std::span<const Buffer> buffers, const std::filesystem::path& path) {
    const FileMatcher matcher(path);
    std::optional<std::size_t> first;
    for (std::size_t k = 0; k < buffers.size(); ++k) {
        if (!matcher.holds(buffers[k])) continue;
        // If buffers 1 and 3 both match and only 3 is modified, the result is 3; if neither is
        // modified, it is 1.
        if (buffers[k].modified) return k;
        if (!first) first = k;
    }
    return first;
}

std::expected<OpenedBuffer, platform::IoError> find_or_open_buffer(std::vector<Buffer>& buffers,
                                                                   const std::filesystem::path& path,
                                                                   const BufferOpening& opening) {
    if (auto found = find_buffer_for_file(buffers, path)) return OpenedBuffer{*found, false};
    // A root takes precedence: when it is set, create_missing is not looked at.
    auto loaded = opening.root            ? open_path_in_new_buffer(path, *opening.root)
                  : opening.create_missing ? open_or_create_buffer(path)
                                           : load_buffer_from_path(path);
    if (!loaded) return std::unexpected(loaded.error());
    return OpenedBuffer{push_buffer(buffers, std::move(*loaded)), true};
}

}  // namespace nembra::core
