#include "app/src/loop/surfaces.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/src/debugger/debug_panel_surface.hpp"
#include "app/src/debugger/debug_pickers_surface.hpp"
#include "app/src/diagnostics/diagnostics_surface.hpp"
#include "app/src/explorer/explorer_surface.hpp"
#include "app/src/git/git_hunks_surface.hpp"
#include "app/src/installs/installer_surface.hpp"
#include "app/src/logs/logs_surface.hpp"
#include "app/src/loop/health_surface.hpp"
#include "app/src/loop/run_loop_state.hpp"
#include "app/src/outline/outline_surface.hpp"
#include "app/src/palette/palette_surface.hpp"
#include "app/src/picker/file_picker_surface.hpp"
#include "app/src/picker/live_grep_surface.hpp"
#include "app/src/spelling/spelling_surface.hpp"

namespace nembra::app {
namespace {

// Rows by address: each surface defines its row beside the functions it names.
constexpr std::array kRows = {
    &kDebugPanelSurface,  // first of all, and drawn alone: no overlay goes over it
    &kInstallerSurface,  // before the Health screen, which it is opened from
    &kGitHunksSurface,
    &kHealthSurface,
    &kLogsSurface,
    &kLiveGrepSurface,
    &kPaletteSurface,
    &kSpellingReviewSurface,
    &kDiagnosticsSurface,
    &kOutlineSurface,
    &kFilePickerSurface,
    &kDebugProfilePickerSurface,
    &kProcessPickerSurface,
    &kExplorerSurface,
};

}  // namespace

const SurfaceRow& surface_row(SurfaceId id) {
    for (const SurfaceRow* row : kRows)
        if (row->id == id) return *row;
    std::abort();  // every id has a row
}

// Asked on every key: one table by mode, rather than a look into each surface's row (each in
// its own corner of memory, long out of the cache when the key comes).
const SurfaceRow* surface_for_mode(Mode mode) {
    static const auto by_mode = [] {
        std::array<const SurfaceRow*, kModeLabels.size()> rows{};
        for (auto row = kRows.rbegin(); row != kRows.rend(); ++row) rows[static_cast<std::size_t>((*row)->mode)] = *row;
        return rows;
    }();
    return by_mode[static_cast<std::size_t>(mode)];
}

const SurfaceRow* open_main_view(const RunLoopState& state) {
    for (const SurfaceRow* row : kRows)
        if (row->layer != SurfaceLayer::Overlay && row->open(state)) return row;
    return nullptr;
}

void draw_surface_overlays(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas) {
    if (kRows.front()->open(state)) return;
    for (const SurfaceRow* row : kRows)
        if (row->layer == SurfaceLayer::Overlay && row->open(state)) row->draw(frame, state, areas);
}

std::optional<tui::CursorRequest> surface_cursor(const RunLoopState& state, const FrameAreas& areas) {
    const SurfaceRow* first = nullptr;
    for (const SurfaceRow* row : kRows)
        if (row->open(state) && (!first || row->cursor_rank < first->cursor_rank)) first = row;
    if (!first) return std::nullopt;
    return first->cursor(state, areas);
}

bool any_surface_open(const RunLoopState& state) {
    return std::ranges::any_of(kRows, [&](const SurfaceRow* row) { return row->open(state); });
}

bool surface_covers_panes(const RunLoopState& state, std::optional<SurfaceId> except) {
    for (const SurfaceRow* row : kRows)
        if (row->covers_panes && row->id != except && row->open(state)) return true;
    return false;
}

void tick_surface_spinners(RunLoopState& state) {
    for (const SurfaceRow* row : kRows)
        if (row->tick && row->open(state)) row->tick(state);
}

void cancel_open_surfaces(RunLoopState& state) {
    for (const SurfaceRow* row : kRows)
        if (row->open(state)) row->cancel(state);
}

}  // namespace nembra::app
