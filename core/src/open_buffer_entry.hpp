#pragma once
// The file picker's record for one entry of its list of open buffers.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace nembra::core {

struct OpenBufferEntry {
    std::optional<std::size_t> buffer_index;  // present for open buffers
    std::filesystem::path path;               // empty when the buffer has none
    std::string label;                        // the text shown and matched
};

}  // namespace nembra::core
