/*
 * Starts libgit2 at most once and copies its last error into a string that later libgit2 calls
 * cannot change.
 */
#include "core/src/git/libgit2.hpp"

#include <mutex>

namespace nembra::core {

void libgit2_ready() {
    static std::once_flag once;
    std::call_once(once, [] { git_libgit2_init(); });
}

std::string libgit2_error_text() {
    const git_error* e = git_error_last();
    if (e == nullptr || e->message == nullptr) return "unknown Git error";
    return e->message;
}

}  // namespace nembra::core
