#pragma once
// Extended attributes of a file (name and value pairs beside its bytes), links followed.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// Creates or replaces attribute `name`. Unsupported on Windows, whose files carry none of this kind.
std::expected<void, IoError> set_extended_attribute(const std::filesystem::path& path, const std::string& name,
                                                    std::string_view value);
// The value of `name`, at most `max_bytes` of it (a longer one fails).
std::expected<std::string, IoError> read_extended_attribute(const std::filesystem::path& path, const std::string& name,
                                                            std::size_t max_bytes = 256);
// The names of the attributes this process can see, in the file system's order (a list of
// more than `max_bytes` fails).
std::expected<std::vector<std::string>, IoError> list_extended_attributes(const std::filesystem::path& path,
                                                                          std::size_t max_bytes = 1024);

}  // namespace nembra::platform::test_support
