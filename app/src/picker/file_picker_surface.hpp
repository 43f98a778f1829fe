#pragma once
// The file picker as a surface of the run loop: the three actions that open it, and its row of
// the surface table (drawn over the windows, keys in Files mode, its walk drained each turn).

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

enum class FilePickerOpening : std::uint8_t {
    RememberedScope,  // the scope it was closed on
    RecentFiles,
    OpenBuffers,
};

// Opens the picker (replacing an open one) with its slot's remembered query; mode Files.
void open_file_picker_surface(SurfaceStates& surfaces, EditorState& editor, const ServiceState& services,
                              FilePickerOpening opening);

bool file_picker_open(const SurfaceStates& surfaces);
void draw_file_picker_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                              const FrameAreas& areas);
tui::CursorRequest file_picker_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void file_picker_key(RunLoopState& state, const tui::KeyEvent& key);
void drain_file_picker(SurfaceStates& surfaces);
void tick_file_picker(SurfaceStates& surfaces);
void cancel_file_picker(SurfaceStates& surfaces, EditorState& editor);

inline constexpr SurfaceRow kFilePickerSurface{
    SurfaceId::FilePicker,
    "file picker",
    Mode::Files,
    SurfaceLayer::Overlay,
    8,
    true,
    with_parts<file_picker_open>,
    with_parts<draw_file_picker_surface>,
    with_parts<file_picker_cursor>,
    file_picker_key,
    with_parts<drain_file_picker>,
    with_parts<tick_file_picker>,
    with_parts<cancel_file_picker>,
};

}  // namespace nembra::app
