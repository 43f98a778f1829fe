#pragma once
// The file picker's record for one entry of its list of open buffers.

#include <filesystem>
#include <optional>
#include <string>

#include "core/src/buffer_id.hpp"

namespace nembra::core {

struct OpenBufferEntry {
    std::optional<BufferId> buffer_id;  // present for open buffers
    std::filesystem::path path;         // empty when the buffer has none
    std::string label;                  // the text shown and matched
};

}  // namespace nembra::core
