// Owning a private temporary file, the same on every system; each system's file makes it
// (`create`) and takes it away (`remove`).

#include "platform/src/private_temp_file.hpp"

#include <utility>

namespace nembra::platform {

PrivateTemporaryFile::PrivateTemporaryFile(PrivateTemporaryFile&& other) noexcept
    : directory_(std::exchange(other.directory_, {})),
      path_(std::exchange(other.path_, {})),
      fd_(std::move(other.fd_)) {}

PrivateTemporaryFile& PrivateTemporaryFile::operator=(PrivateTemporaryFile&& other) noexcept {
    if (this != &other) {
        remove();
        directory_ = std::exchange(other.directory_, {});
        path_ = std::exchange(other.path_, {});
        fd_ = std::move(other.fd_);
    }
    return *this;
}

PrivateTemporaryFile::~PrivateTemporaryFile() { remove(); }

}  // namespace nembra::platform
