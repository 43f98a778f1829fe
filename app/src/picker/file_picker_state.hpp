#pragma once
// The file picker while it is open, and what the run loop keeps of it between openings: the
// query of each of its two slots, the scope and the show-ignored switch.

#include <string>

#include "core/src/picker/file_search.hpp"

namespace nembra::app {

struct FilePickerSurface {
    core::FileSearch search;
    // Opened on the open buffers: its query belongs to the buffer picker's slot.
    bool on_open_buffers = false;
};

struct FilePickerMemory {
    std::string file_query;
    std::string buffer_query;
    bool show_ignored = false;
    core::FilePickerScope scope = core::FilePickerScope::LaunchDirectory;
};

}  // namespace nembra::app
