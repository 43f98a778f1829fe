#pragma once
// Listing one directory: each entry's name and what it is, links not followed. An entry whose
// type cannot be read carries its own error, so a caller can report it and go on with the rest.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform {

enum class EntryType { Regular, Directory, Symlink, Other };

struct DirectoryEntry {
    std::string name;  // the entry's bytes, not necessarily UTF-8
    std::expected<EntryType, IoError> type;
};

struct DirectoryListing {
    std::vector<DirectoryEntry> entries;  // "." and ".." left out, in the order read
    std::optional<IoError> error;         // a read that failed part-way; the entries before it stay
};

// Fails only when the directory cannot be opened.
std::expected<DirectoryListing, IoError> list_directory(const std::filesystem::path& dir);

// Opens a directory for listing (and for opening its entries relative to it).
std::expected<UniqueHandle, IoError> open_directory(const std::filesystem::path& dir);
// Opens directory entry `name` of the open directory `parent_fd` without following a link: a
// link in its place fails with ELOOP, anything but a directory with ENOTDIR.
std::expected<UniqueHandle, IoError> open_directory_at(NativeHandle parent_fd, const char* name);
// Lists an open directory from its start; `dir_fd` stays open and usable.
std::expected<DirectoryListing, IoError> list_open_directory(NativeHandle dir_fd);

// The type of entry `name` of the open directory `dir_fd`: the type the listing reported, or,
// when it left the type open (nullopt), the entry looked at without following a link.
std::expected<EntryType, IoError> directory_entry_type(NativeHandle dir_fd, const char* name,
                                                       std::optional<EntryType> reported);

}  // namespace nembra::platform
