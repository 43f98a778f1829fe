#pragma once
// Drawing one buffer pane into its rectangle of the frame: the gutter (debug marker, Git change
// bar, diagnostic sign, line number), the text of the visible lines, and over it the cursor
// line, search matches, the yank highlight and the Visual selection. Also the scrollbar of the
// active window and the separators between windows. Drawing only reads buffers and windows; the
// window's projection cache is the one thing it brings up to date.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/src/view/frame_rows.hpp"
#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_marks.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/git/gutter_diff.hpp"
#include "core/src/highlight.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

// What the run loop hands one pane. Search matches, previews, the selection and the cursor-line
// highlight are for the active window only; others get them empty or off.
struct PaneInputs {
    const Theme& theme;
    SelectionInputs selection{};
    std::span<const core::HighlightSpan> spans{};  // sorted by start, not overlapping
    bool relative_numbers = false;
    bool soft_wrap = true;
    std::uint32_t tab_width = 4;
    std::span<const ByteRange> search_matches{};
    std::span<const ByteRange> yank_ranges{};
    std::span<const PreviewLine> previews{};
    std::span<const DiagnosticMark> diagnostics{};
    std::span<const Misspelling> misspellings{};  // sorted by start
    std::span<const InlayText> inlays{};
    DebugGutterState debug{};
    std::span<const core::GitGutterMark> hunks{};
    bool cursor_line_highlight = false;
    bool markdown_rendering = false;
    // The rows drawn: all, or over the last frame's cells those of a few lines (after a move of
    // the cursor alone, the lines it left and reached are all that changed), the rest of the pane
    // left as the frame holds it.
    FrameRows rows{};
};

tui::Style syntax_style_at(std::span<const core::HighlightSpan> spans, std::uint64_t offset, const Theme& theme);

// Places one grapheme of display width `cell_width` at display column `column`, or nothing when
// it does not fit whole between the left column and `end_x`.
void put_grapheme_cell(tui::Frame& frame, std::uint16_t text_x, std::uint16_t y, std::uint16_t end_x,
                       std::uint64_t column, std::uint64_t left_column, std::string_view grapheme,
                       std::uint64_t cell_width, const tui::Style& style);

// A plain text line with tabs expanded, scrolled by `left_column`.
void draw_source_line(tui::Frame& frame, std::uint16_t x, std::uint16_t y, std::uint16_t end_x,
                      std::string_view text, const tui::Style& style, std::uint32_t tab_width,
                      std::uint64_t left_column);

// Restyles the cells showing `ranges` (sorted, merged) of one line whose row 0 is on pane row
// `row_offset`. An absent fg or bg is drawn as the terminal default.
void paint_range_cells(tui::Frame& frame, Rect rect, const VisualLine& layout, std::int64_t row_offset,
                       std::span<const SourceRange> ranges, std::uint16_t gutter, std::uint64_t left_column,
                       const tui::Style& style);

void render_buffer_pane(ProjectionCache& cache, TableGeometryCache& tables, tui::Frame& frame, Rect rect,
                        const core::Buffer& buffer, const core::Window& window, const PaneInputs& in);

struct ScrollThumb {
    std::uint16_t top = 0;  // rows below the track top
    std::uint16_t length = 1;
    friend bool operator==(const ScrollThumb&, const ScrollThumb&) = default;
};
// The thumb for a pane `height` rows high over `total_rows` visual rows with `rows_above` of them
// above the view; none when everything fits.
std::optional<ScrollThumb> scrollbar_thumb(std::uint16_t height, std::uint64_t total_rows, std::uint64_t rows_above);

void draw_scrollbar(tui::Frame& frame, std::uint16_t x, std::uint16_t track_top, std::uint16_t track_length,
                    std::uint16_t thumb_top, std::uint16_t thumb_length, const Theme& theme);
void draw_window_separators(tui::Frame& frame, std::span<const Rect> separators, const Theme& theme);

}  // namespace nembra::app
