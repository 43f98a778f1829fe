/*
 * Sets, reads and lists a file's extended attributes. The two readers fill a buffer of `max_bytes`
 * in one call and turn the system's refusal of a larger result into an error, so nothing comes
 * back cut short.
 */
#include "platform/testing/extended_attributes.hpp"

#include <sys/xattr.h>

#include <cstring>

namespace nembra::platform::test_support {

std::expected<void, IoError> set_extended_attribute(const std::filesystem::path& path, const std::string& name,
                                                    std::string_view value) {
    if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<std::string, IoError> read_extended_attribute(const std::filesystem::path& path, const std::string& name,
                                                            std::size_t max_bytes) {
    std::string value(max_bytes, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (n < 0) return std::unexpected(IoError::last());
    // The buffer started at full size: a value of 5 bytes read into 256 is trimmed to 5.
    value.resize(static_cast<std::size_t>(n));
    return value;
}

std::expected<std::vector<std::string>, IoError> list_extended_attributes(const std::filesystem::path& path,
                                                                          std::size_t max_bytes) {
    std::string list(max_bytes, '\0');
    const ssize_t n = ::listxattr(path.c_str(), list.data(), list.size());
    if (n < 0) return std::unexpected(IoError::last());
    std::vector<std::string> names;
    // Names lie end to end, each closed by a NUL. For user.a and user.bc, n is 15 and `at` goes 0,
    // 7, 15.
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(list.data() + at)) + 1) names.emplace_back(list.data() + at);
    return names;
}

}  // namespace nembra::platform::test_support
