#pragma once
// Reading the reparse data of a link, for the pieces that read links by handle.

#include <windows.h>

#include <expected>
#include <filesystem>

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The text of a link from what FSCTL_GET_REPARSE_POINT gave (`got` bytes at `data`): the name
// shown to the user, else the one the system substitutes; NotAReparsePoint for other kinds.
std::expected<std::filesystem::path, IoError> link_text_of_reparse_data(const unsigned char* data, DWORD got);

}  // namespace nembra::platform
