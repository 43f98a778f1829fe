/*
 * Sets this process's file size and core dump limits through setrlimit. Children inherit the
 * limits, and also the ignored SIGXFSZ, without which a write past the size limit would kill the
 * process.
 */
#include "platform/testing/resource_limits.hpp"

#include <signal.h>
#include <sys/resource.h>

namespace nembra::platform::test_support {

std::expected<void, IoError> limit_file_size(std::optional<std::uint64_t> bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the signal
    const rlim_t size = bytes ? static_cast<rlim_t>(*bytes) : RLIM_INFINITY;
    struct rlimit limit {size, size};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::unexpected(IoError::last());
    return {};
}

std::expected<FileSizeLimit, IoError> FileSizeLimit::lower_to(std::uint64_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return std::unexpected(IoError::last());
    rlimit small = old;
    // Only the soft limit moves: an unprivileged process may raise it again up to the hard limit,
    // but could not raise a lowered hard limit.
    small.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return std::unexpected(IoError::last());
    return FileSizeLimit(old.rlim_cur);
}

void FileSizeLimit::restore() {
    if (!active_) return;
    // Cleared first, so that the destructor does nothing after an explicit restore.
    active_ = false;
    // The limits are read afresh so that the hard limit is written back as it now stands.
    rlimit now{};
    if (::getrlimit(RLIMIT_FSIZE, &now) != 0) return;
    now.rlim_cur = static_cast<rlim_t>(old_);
    ::setrlimit(RLIMIT_FSIZE, &now);
}

std::expected<void, IoError> disable_core_dumps() {
    const rlimit no_core{0, 0};
    if (::setrlimit(RLIMIT_CORE, &no_core) != 0) return std::unexpected(IoError::last());
    return {};
}

}  // namespace nembra::platform::test_support
