/*
 * Lays out a rendered Markdown line the way a plain line is laid out. A request goes to the text
 * core, which returns a projection made of styled spans; the spans are cut into graphemes, each
 * carrying its display columns and the source bytes it stands for, and these segments are then
 * wrapped at the requested width. The projection travels on beside the layout so that a segment's
 * span number can be looked up in it.
 */
#include "app/src/view/markdown_projection.hpp"

#include <algorithm>
#include <limits>

#include "app/src/view/draw.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

using core::MappingPoint;
using core::SpanOrigin;

// The test uses max - b, which cannot wrap, so a sum too large for 64 bits stays at the maximum
// and a column never jumps back to a small number.
std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The mapping must hold at least one point, which the caller checks first. Both ends are allowed:
// the last grapheme of a span ends exactly on the last mapped column.
void require_inside(const std::vector<MappingPoint>& mapping, std::uint64_t column, const char* sentence) {
    const std::uint64_t lo = mapping.front().column, hi = mapping.back().column;
    if (column >= lo && column <= hi) return;
    platform::invariant_failure(std::string(sentence) + ": " +
                                core::describe_projection_error(core::ProjectionError{
                                    core::projection_error::DisplayOutOfRange{column, lo, hi}}));
}

}  // namespace

const core::MarkdownGlyphs& markdown_glyphs() {
    // The address of the result matters: the projection cache stores it and compares it later to
    // tell whether its lines were made with the current glyph set.
    return glyph_profile() == GlyphProfile::Ascii ? core::MarkdownGlyphs::ascii() : core::MarkdownGlyphs::unicode();
}

LineLayout projection_spans_to_segments(const core::MarkdownProjection& projection) {
    LineLayout out;
    out.source_start = projection.source_range.start;
    out.source_end = projection.source_range.end;
    out.boundaries.reserve(projection.cursor_mappings.size());
    for (const MappingPoint& p : projection.cursor_mappings) out.boundaries.push_back({p.source, p.column});
    // The column runs on across spans, so segments hold columns of the whole line and not of their
    // span.
    std::uint64_t c = 0;
    for (std::size_t k = 0; k < projection.spans.size(); ++k) {
        const core::ProjectionSpan& span = projection.spans[k];
        for (std::string_view g : core::graphemes(span.text)) {
            const auto w = static_cast<std::uint64_t>(core::grapheme_display_width(g));
            const std::uint64_t h = sat_add(c, w);
            if (span.origin == SpanOrigin::Inserted) {
                // Inserted text has no source bytes of its own, so all four source positions
                // collapse onto the start of the span and the mapping is not read.
                const std::uint64_t p = span.source_range.start;
                out.segments.push_back(new_visual_segment(std::string(g), c, h, p, p, p, p, k));
                c = h;
                continue;
            }
            platform::invariant(!span.mapping.empty(), "cursor mappings always contain the display start");
            require_inside(span.mapping, c, "a displayed grapheme starts inside its span mapping");
            require_inside(span.mapping, h, "a displayed grapheme ends inside its span mapping");
            // A visible grapheme of source text never takes in the zero-width graphemes at its
            // edges, while each space of an expanded tab or a replacement stands for the whole.
            const bool start_last = w > 0 && span.origin == SpanOrigin::Identity;
            // Several source positions can share a column. With points 5 and 7 both at column 3
            // and 8 at column 4, a visible grapheme over columns 3 to 4 takes 7 to 8, and a
            // zero-width one at column 3 takes 5 to 7.
            const bool end_last = w == 0 || !start_last;
            const std::uint64_t ms = core::mapping_point_for_column(span.mapping, c, start_last).source;
            const std::uint64_t me = core::mapping_point_for_column(span.mapping, h, end_last).source;
            std::uint64_t s0 = std::min(ms, me), s1 = std::max(ms, me);
            if (span.origin == SpanOrigin::Replaced) {
                // Each grapheme of a replacement covers the whole span: bytes 10 to 15 drawn as
                // two graphemes give 10 and 15 twice, while `ms` and `me` keep the mapped points.
                s0 = span.source_range.start;
                s1 = span.source_range.end;
            }
            out.segments.push_back(new_visual_segment(std::string(g), c, h, s0, s1, ms, me, k));
            c = h;
        }
    }
    return out;
}

ProjectedLine build_markdown_projection(const MarkdownLineRequest& request,
                                        std::span<const core::MarkdownRenderSpan> items) {
    core::MarkdownLineProjection line = core::markdown_line_projection(
        {request.buffer, request.line, items, request.cursor, request.reveal, request.width, request.tab_width,
         request.tables, markdown_glyphs()});
    ProjectedLine out;
    // The layout reads the projection, so it has to be built before the projection is moved out
    // below.
    out.visual = build_visual_line(projection_spans_to_segments(line.projection), request.width,
                                   request.single_row || line.table_row);
    out.projection = std::move(line.projection);
    out.code_language = std::move(line.code_language);
    out.in_code_block = line.in_code_block;
    out.cursor_reach = line.cursor_reach;
    return out;
}

VisualLine project_markdown_line_layout(const MarkdownLineRequest& request) {
    const std::vector<core::MarkdownRenderSpan> items = core::markdown_line_render_items(request.buffer, request.line);
    return build_markdown_projection(request, items).visual;
}

}  // namespace nembra::app
