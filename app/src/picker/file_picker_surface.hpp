#pragma once
// The file picker as a surface of the run loop: the three actions that open it, and its row of
// the surface table (drawn over the windows, keys in Files mode, its walk drained each turn).

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"

namespace nembra::app {

enum class FilePickerOpening : std::uint8_t {
    RememberedScope,  // the scope it was closed on
    RecentFiles,
    OpenBuffers,
};

// Opens the picker (replacing an open one) with its slot's remembered query; mode Files.
void open_file_picker_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                              FilePickerOpening opening);

void cancel_file_picker(SurfaceStates& surfaces, EditorState& editor);

extern const SurfaceRow kFilePickerSurface;

}  // namespace nembra::app
