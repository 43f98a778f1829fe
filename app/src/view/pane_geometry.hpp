#pragma once
// The shared ground of a buffer pane: gutter and text widths, the layout of one line in a
// pane, the pane row a line begins on, the Visual selection as byte ranges, and the per-window
// cache of rendered Markdown lines. Drawing, cursor placement and viewport counting all go
// through these so they agree on where every line is.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/src/view/line_layout.hpp"
#include "app/src/view/line_layout_cache.hpp"
#include "app/src/view/line_layout_query.hpp"
#include "app/src/view/markdown_projection.hpp"
#include "app/src/view/pane_placement.hpp"
#include "core/src/visual_selection.hpp"
#include "core/src/buffer.hpp"
#include "core/src/language.hpp"
#include "core/src/rect.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

using core::Rect;

// Mode numbers as the run loop passes them.
inline constexpr std::uint8_t kModeVisual = 2;
inline constexpr std::uint8_t kModeVisualLine = 3;
inline constexpr std::uint8_t kModeVisualBlock = 4;

std::uint16_t gutter_width(std::uint64_t line_count);
std::uint16_t text_area_width(Rect rect, std::uint64_t line_count);
// Number of decimal digits of max(n, 1).
std::uint16_t decimal_digits(std::uint64_t n);

// Selection geometry comes from the text core.
using core::block_bounds;
using core::BlockBounds;
using core::visual_char_range;

struct ByteRange {
    core::ByteOffset start{};
    core::ByteOffset end{};
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct SelectionInputs {
    std::uint8_t mode = 0;  // 2 VISUAL, 3 VISUAL LINE, 4 VISUAL BLOCK; anything else: none
    bool anchor_set = false;
    core::ByteOffset anchor;
};

std::vector<ByteRange> visual_selection_ranges(const core::Buffer& buffer, const SelectionInputs& selection,
                                               core::ByteOffset cursor);

using ProjectionMap = std::map<core::LineIndex, ProjectedLine>;

// Per-buffer Markdown table geometry, kept by the text core.
using core::TableGeometryCache;

struct ProjectionCacheKey {
    std::vector<ByteRange> selection;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    // A parse that lands changes what the same text renders to: lines projected before it (raw,
    // without a tree) are projected again.
    std::uint64_t syntax_generation = 0;
    core::Language language = core::Language::PlainText;
    core::ByteOffset cursor{};
    std::uint64_t layout_width = 1;
    std::uint32_t tab_width = 4;
    bool soft_wrap = true;
    friend bool operator==(const ProjectionCacheKey&, const ProjectionCacheKey&) = default;
};

struct ProjectionCache {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> covered;
    std::optional<ProjectionCacheKey> key;
    std::map<core::LineIndex, std::size_t> row_counts;
    ProjectionMap projections;
    const core::MarkdownGlyphs* glyphs = nullptr;  // the glyph set the projections were made with
    LineLayoutCache line_layouts;  // the plain lines the pane drew last
    PanePlacement placement;       // where the pane's last walk placed its lines
};

// Stores a differing key and empties the cache; an equal key changes nothing.
void update_projection_cache_key(ProjectionCache& cache, ProjectionCacheKey key);

struct ProjectionInputs {
    const core::Buffer& buffer;
    const core::Window& window;
    Rect rect;
    SelectionInputs selection;
    bool rendering_on = false;
    bool soft_wrap = true;
    std::uint32_t tab_width = 4;
};

// Brings the cache up to date; the projection map, or none when the window is not rendered.
const ProjectionMap* ensure_projection_cache(ProjectionCache& cache, TableGeometryCache& tables,
                                             const ProjectionInputs& in);

// Row count of one line of a rendered window, for viewport scrolling.
std::size_t projected_row_count(ProjectionCache& cache, TableGeometryCache& tables,
                                const core::Buffer& buffer, core::LineIndex line, core::ByteOffset cursor,
                                std::span<const ByteRange> selection, std::uint64_t width,
                                std::uint32_t tab_width);

LineRange content_range(const core::Buffer& buffer, core::LineIndex line);

// Whether a soft-wrapped line surely takes one row without being laid out: it holds no inlay
// (`inlays` may hold other lines'), and it is shorter than the width in bytes, with each tab
// counted as `tab_width`, since no other grapheme is wider than its bytes and no tab wider than
// that. Counting a window's lines asks this of every line above the cursor.
bool fits_one_row(const core::Buffer& buffer, LineRange range, std::uint64_t width, std::uint32_t tab_width,
                  std::span<const InlayText> inlays);
// Its two halves: the line is shorter in bytes than `width` and no inlay lies on it; every piece
// of the line's text, read from the chunks in place, passes `test`.
bool shorter_without_inlay(LineRange range, std::uint64_t width, std::span<const InlayText> inlays);
bool line_text_all(const core::Buffer& buffer, LineRange range, bool (*test)(std::string_view part));

// A line of printable ASCII that fits its row and carries no hint, as most lines of code are:
// each byte is a grapheme one column wide at its own column, so it is drawn, and a cursor on it
// placed, straight from the text, as its layout would, without laying it out. (A tab is not
// printable, so such a line fits its row.) Lines a projection renders are not plain. `text` is
// the line's content where the caller has it at hand; otherwise it is read from the chunks.
bool plain_ascii_line(const core::Buffer& buffer, LineRange range, std::uint64_t width,
                      std::span<const InlayText> inlays, std::optional<std::string_view> text = std::nullopt);

// The layout of a line in a pane, borrowed from the projection map when it holds the line, or
// from the kept layouts of a long line, which `shared` keeps alive.
struct PaneLineLayout {
    const VisualLine* borrowed = nullptr;
    std::optional<VisualLine> owned;
    std::shared_ptr<const VisualLine> shared;
    const VisualLine& get() const { return borrowed ? *borrowed : *owned; }
};
// A long soft-wrapped line holds the segments of the rows [first_row, first_row + rows) only.
PaneLineLayout pane_line_layout(const ProjectionMap* projections, const core::Buffer& buffer, core::LineIndex line,
                                std::uint64_t width, std::uint64_t left_column, bool soft_wrap,
                                std::uint32_t tab_width, std::span<const InlayText> inlays,
                                std::uint64_t first_row = 0, std::uint64_t rows = 256);

// The same through the pane's cache of drawn lines: a projected line's from the projection, a
// long line's laid out for the rows or columns shown (keeping its text to compare would copy
// megabytes a frame), any other line's taken from the cache when its text, settings and inlays
// are unchanged since it was last laid out, else laid out and kept. Drawing, the cursor's cell
// and the view's following take the cursor's line from here, so it is laid out once a frame.
PaneLineLayout cached_pane_line_layout(LineLayoutCache& cache, const ProjectionMap* projections,
                                       const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                                       std::uint64_t left_column, bool soft_wrap, std::uint32_t tab_width,
                                       std::span<const InlayText> inlays, std::uint64_t first_row = 0,
                                       std::uint64_t rows = 256);

// Whether the line shows in the window, and the window row of its first row (when it shows; a
// line below the window has some offset at or past the height).
struct RowOffset {
    bool visible = false;
    std::int64_t offset = 0;
};
RowOffset line_row_offset(const core::Buffer& buffer, core::LineIndex top_line, std::uint64_t top_visual_row,
                          bool soft_wrap, std::uint64_t width, std::uint16_t height,
                          const ProjectionMap* projections, core::LineIndex line, std::uint32_t tab_width,
                          std::span<const InlayText> inlays);

}  // namespace nembra::app
