#include "platform/src/io_refusals.hpp"

#include <windows.h>

namespace nembra::platform {

bool is_directory_write_refusal(const IoError& error) {
    return error.os_code == ERROR_ACCESS_DENIED || error.os_code == ERROR_WRITE_PROTECT;
}

// A file held open without delete sharing (ERROR_SHARING_VIOLATION) is not among these: it is
// busy now, and writing it in place would not be whole-old or whole-new.
bool is_rename_refusal(const IoError& error) {
    switch (error.os_code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_NOT_SAME_DEVICE: return true;
        default: return false;
    }
}

bool is_special_file_refusal(const IoError&) { return false; }

bool is_not_a_program(const IoError& error) {
    return error.os_code == ERROR_BAD_EXE_FORMAT || error.os_code == ERROR_EXE_MACHINE_TYPE_MISMATCH;
}

}  // namespace nembra::platform
