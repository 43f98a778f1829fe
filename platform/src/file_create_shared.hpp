#pragma once
// What both systems' file_create.cpp use to name temporary siblings and to read those names.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The directory a sibling of `target` goes in: "." when it has none.
std::filesystem::path directory_of(const std::filesystem::path& target);

// `target`'s file name as UTF-8 ("file" when it has none). Each system's file_create.cpp
// defines it, the conversion being the system's.
std::string sibling_name(const std::filesystem::path& target);

// `name` (UTF-8) as a path. Each system's file_create.cpp defines it.
std::filesystem::path path_of_name(const std::string& name);

// A new file at `path`, open for reading and writing; AlreadyExists when anything, a dangling
// link included, has the name. Each system's file_create.cpp defines it.
std::expected<UniqueHandle, IoError> create_exclusive_for_update(const std::filesystem::path& path, unsigned mode);

// The first of `count` decimal numbers joined by '-' that make up all of `numbers`.
std::optional<long> writer_in_numbers(std::string_view numbers, int count);

}  // namespace nembra::platform
