/*
 * Gives the extended attribute calls on Windows, where each one fails with kind Unsupported and
 * the same reason. The arguments are not looked at, so even a path that does not exist gets this
 * answer, and a test can skip on it.
 */
#include "platform/testing/extended_attributes.hpp"

#include "platform/testing/unsupported.hpp"

namespace nembra::platform::test_support {
namespace {

constexpr const char* why = "Windows files carry no extended attributes of the POSIX kind";

}  // namespace

std::expected<void, IoError> set_extended_attribute(const std::filesystem::path&, const std::string&, std::string_view) {
    return std::unexpected(unsupported(why));
}

std::expected<std::string, IoError> read_extended_attribute(const std::filesystem::path&, const std::string&, std::size_t) {
    return std::unexpected(unsupported(why));
}

std::expected<std::vector<std::string>, IoError> list_extended_attributes(const std::filesystem::path&, std::size_t) {
    return std::unexpected(unsupported(why));
}

}  // namespace nembra::platform::test_support
