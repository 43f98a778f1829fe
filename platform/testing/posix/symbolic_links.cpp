/*
 * Makes a symbolic link whose target text is stored as given, unresolved. A name already taken at
 * the link's path makes it fail.
 */
#include "platform/testing/symbolic_links.hpp"

#include <unistd.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> make_symbolic_link(const std::filesystem::path& target, const std::filesystem::path& link,
                                                bool) {
    if (::symlink(target.c_str(), link.c_str()) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support
