/*
 * Sorts errno values into the kinds of refusal that callers tell apart.
 */
#include "platform/src/io_refusals.hpp"

#include <cerrno>

namespace nembra::platform {

bool is_directory_write_refusal(const IoError& error) {
    return error.os_code == EACCES || error.os_code == EPERM || error.os_code == EROFS;
}

bool is_rename_refusal(const IoError& error) {
    switch (error.os_code) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENAMETOOLONG:
        case EBUSY:
        // EXDEV: rename cannot cross file systems, so the data would have to be copied.
        case EXDEV: return true;
        default: return false;
    }
}

// ENXIO comes, for example, from opening a FIFO for writing without blocking while nobody reads
// it.
bool is_special_file_refusal(const IoError& error) { return error.os_code == ENXIO; }

bool is_not_a_program(const IoError& error) { return error.os_code == ENOEXEC || error.os_code == ELIBBAD; }

}  // namespace nembra::platform
