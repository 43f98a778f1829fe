#pragma once
// A second name for a file, made in one step that never replaces what the new name holds.

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// Makes `to` a second name of the file `from` names (a link in `from`'s last component is
// linked itself); AlreadyExists when anything is at `to`. Nothing is synced: for names that
// matter only while their maker runs.
std::expected<void, IoError> make_hard_link(const std::filesystem::path& from, const std::filesystem::path& to);

// Whether a failed `make_hard_link` says this file system or this file takes no further name,
// rather than that the new name is taken or a path is wrong.
bool is_hard_link_unsupported(const IoError& error);

}  // namespace nembra::platform
