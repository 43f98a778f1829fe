#pragma once
// The frames queued for a child's input, written as fast as its pipe takes them.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

class OutgoingBytes {
public:
    void append(std::string bytes);
    bool empty() const { return sent_ == bytes_.size(); }
    std::string_view unsent() const { return std::string_view(bytes_).substr(sent_); }
    // Writes what the descriptor takes now.
    std::expected<void, platform::IoError> write_to(platform::NativeHandle fd);

private:
    std::string bytes_;
    std::size_t sent_ = 0;  // the front already written
};

}  // namespace nembra::core
