#pragma once
// The file picker's sources in tab order; also the value the UI state remembers.

#include <cstdint>

namespace nembra::core {

enum class FilePickerScope : std::uint8_t {
    LaunchDirectory,
    RepositoryRoot,
    CurrentFileDirectory,
    RecentFiles,
    OpenBuffers,
};

}  // namespace nembra::core
