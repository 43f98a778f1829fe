#pragma once
// An anonymous pipe, both ends ours and closed on exec.

#include <expected>

#include "platform/src/handle.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::platform::test_support {

struct Pipe {
    UniqueHandle read_end;
    UniqueHandle write_end;
};

std::expected<Pipe, IoError> make_pipe();

}  // namespace nembra::platform::test_support
