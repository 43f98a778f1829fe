#include "core/src/peer_process/outgoing_bytes.hpp"

#include "platform/src/poll.hpp"

namespace nembra::core {
namespace {

// What a connection keeps of its buffer once everything is written: a frame of megabytes (a
// whole document) is not held for the rest of the connection.
constexpr std::size_t kKeptCapacity = 64 * 1024;

}  // namespace

void OutgoingBytes::append(std::string bytes) {
    if (bytes_.empty()) bytes_ = std::move(bytes);
    else bytes_ += bytes;
}

std::expected<void, platform::IoError> OutgoingBytes::write_to(platform::NativeHandle fd) {
    auto written = platform::write_available(fd, unsent());
    if (!written) return std::unexpected(written.error());
    sent_ += *written;
    // The written front is dropped only once all is written or it outweighs the rest, so a
    // document of megabytes written a pipe's worth at a time is not moved for every piece.
    if (sent_ == bytes_.size()) {
        bytes_.clear();
        if (bytes_.capacity() > kKeptCapacity) bytes_.shrink_to_fit();
        sent_ = 0;
    } else if (sent_ > bytes_.size() / 2) {
        bytes_.erase(0, sent_);
        sent_ = 0;
    }
    return {};
}

}  // namespace nembra::core
