#pragma once
// The state of every full-screen surface and overlay, each absent while it is closed, and what
// the run loop remembers of them between openings. Each is held by handle, so this header needs
// none of the surfaces' headers: a surface's own files include its state's header.

#include <cstdint>
#include <string>

#include "core/src/held.hpp"

namespace nembra::core {
template <typename Entry>
class Picker;
}  // namespace nembra::core

namespace nembra::app {

struct DebugPanelState;
struct DebugProfilePicker;
struct DiagnosticEntry;
struct ExplorerMemory;
struct ExplorerState;
struct FilePickerMemory;
struct FilePickerSurface;
struct GitHunkViewState;
struct GitTabSnapshot;
struct GrepMemory;
struct HealthScreen;
struct InstallDialog;
struct LiveGrep;
struct LogsMemory;
struct LogsScreen;
struct OutlineSurface;
struct PaletteState;
struct ProcessPickerState;
struct SpellingReview;

struct SurfaceStates {
    SurfaceStates();
    SurfaceStates(const SurfaceStates&) = delete;
    SurfaceStates& operator=(const SurfaceStates&) = delete;
    ~SurfaceStates();

    core::HeldOptional<GitHunkViewState> git_hunks;
    core::HeldOptional<OutlineSurface> outline;
    core::HeldOptional<FilePickerSurface> file_picker;
    core::Held<FilePickerMemory> file_picker_memory;
    core::HeldOptional<HealthScreen> health;
    core::HeldOptional<LogsScreen> logs;
    core::Held<LogsMemory> logs_memory;
    core::HeldOptional<LiveGrep> live_grep;
    core::Held<GrepMemory> grep_memory;
    core::HeldOptional<PaletteState> palette;
    std::string palette_query;
    core::HeldOptional<SpellingReview> spelling;
    std::string spelling_query;  // for the rest of the run, never saved
    core::HeldOptional<core::Picker<DiagnosticEntry>> diagnostics;  // a DiagnosticsPicker
    std::string diagnostics_query;
    // The list's share beside the preview of the diagnostics and spelling panels, per mille.
    std::uint16_t diagnostics_split = 450;
    core::HeldOptional<ExplorerState> explorer;
    core::Held<ExplorerMemory> explorer_memory;
    core::HeldOptional<GitTabSnapshot> git_tab_snapshot;  // of the last closing, while it fits
    core::HeldOptional<DebugProfilePicker> debug_profiles;
    core::HeldOptional<ProcessPickerState> processes;
    core::HeldOptional<DebugPanelState> debug_panel;
    core::HeldOptional<InstallDialog> install_dialog;
};

}  // namespace nembra::app
