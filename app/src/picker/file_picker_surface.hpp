#pragma once
// The file picker as a surface of the run loop: the three actions that open it, and its row of
// the surface table (drawn over the windows, keys in Files mode, its walk drained each turn).

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

enum class FilePickerOpening : std::uint8_t {
    RememberedScope,  // the scope it was closed on
    RecentFiles,
    OpenBuffers,
};

// Opens the picker (replacing an open one) with its slot's remembered query; mode Files.
void open_file_picker_surface(RunLoopState& state, FilePickerOpening opening);

bool file_picker_open(const RunLoopState& state);
void draw_file_picker_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest file_picker_cursor(const RunLoopState& state, const FrameAreas& areas);
void file_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_file_picker(RunLoopState& state);
void tick_file_picker(RunLoopState& state);
void cancel_file_picker(RunLoopState& state);

inline constexpr SurfaceRow kFilePickerSurface{
    SurfaceId::FilePicker, "file picker", Mode::Files, SurfaceLayer::Overlay, 8, true,
    file_picker_open, draw_file_picker_surface, file_picker_cursor, file_picker_key,
    drain_file_picker, tick_file_picker, cancel_file_picker,
};

}  // namespace nembra::app
