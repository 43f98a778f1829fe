#pragma once
// Where a window's cursor shows: the terminal cell after drawing, and the display column and
// cell width of the cursor within its line (for horizontal scrolling). Both use the very line
// layouts the pane draws, so the cursor sits on the drawn grapheme.

#include <cstdint>
#include <optional>
#include <span>

#include "app/src/view/pane_geometry.hpp"

namespace nembra::app {

struct CursorInputs {
    const core::Buffer& buffer;
    const core::Window& window;
    Rect rect;
    bool soft_wrap = true;
    bool markdown_rendering = false;
    SelectionInputs selection;
    std::uint32_t tab_width = 4;
    std::span<const InlayText> inlays;
};

struct ScreenCell {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

std::optional<ScreenCell> cursor_screen_position(ProjectionCache& cache, TableGeometryCache& tables,
                                                 std::uint16_t gutter, const CursorInputs& in);

struct CursorColumn {
    std::uint64_t column = 0;
    std::uint64_t width = 1;
    friend bool operator==(const CursorColumn&, const CursorColumn&) = default;
};

CursorColumn cursor_display_column(ProjectionCache& cache, TableGeometryCache& tables, const CursorInputs& in,
                                   core::ByteOffset offset);

}  // namespace nembra::app
