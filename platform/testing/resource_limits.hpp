#pragma once
// Limits the system puts on this process: the size a file may grow to (a write past it fails
// as on a full disk) and core dumps.

#include <cstdint>
#include <expected>
#include <optional>

#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

// For good, soft and hard limit alike (for a child): writes past `bytes` fail with EFBIG instead
// of ending the process; none lifts the limit. Unsupported on Windows.
std::expected<void, IoError> limit_file_size(std::optional<std::uint64_t> bytes);

// The soft limit lowered to `bytes` while it lives (writes past it fail, as above), then put back.
class FileSizeLimit {
public:
    static std::expected<FileSizeLimit, IoError> lower_to(std::uint64_t bytes);
    FileSizeLimit(FileSizeLimit&& other) noexcept : old_(other.old_), active_(other.active_) { other.active_ = false; }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() { restore(); }
    void restore();

private:
    explicit FileSizeLimit(std::uint64_t old) : old_(old), active_(true) {}
    std::uint64_t old_ = 0;
    bool active_ = false;
};

// No core file when this process crashes.
std::expected<void, IoError> disable_core_dumps();

}  // namespace nembra::platform::test_support
