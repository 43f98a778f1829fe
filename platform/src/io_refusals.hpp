#pragma once
// What a failure says about where it happened, for the callers that take another way then. Each
// system has its own codes for these; the kinds of IoError are too coarse to tell them apart.

#include "platform/src/io_error.hpp"

namespace nembra::platform {

// The directory takes no new entry (no permission, a read-only mount), while a file already in
// it may still be writable.
bool is_directory_write_refusal(const IoError& error);

// No other file can take this one's place by a rename: the directory takes no new entry, the
// temporary's name is too long, the file is busy as a mount point, or it is on another mount
// than its directory.
bool is_rename_refusal(const IoError& error);

// The name is a socket or a device without a reader, which opens to no file (POSIX systems only).
bool is_special_file_refusal(const IoError& error);

// The file was found but is no program the system can start (a bad format, a broken loader).
bool is_not_a_program(const IoError& error);

}  // namespace nembra::platform
