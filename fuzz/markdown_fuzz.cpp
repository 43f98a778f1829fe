// Parses the input as a Markdown buffer and renders every line as the rendered view does, the
// cursor on one of them. Every structural record lies inside the text and in the documented
// order; every line's projection covers the line, maps the display to strictly increasing
// source offsets and back to the same columns, and is as wide as its spans. Operations cut
// from the input either are refused or give a projection with the same properties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/markdown/line_rendering.hpp"
#include "core/src/utf8_check.hpp"
#include "fuzz/fuzz_input.hpp"

namespace {

using namespace nembra::core;

// Aborts unless a projection agrees with itself. It is used for the projections of real lines and
// for those built from made-up operations, so it relies on nothing but the projection's own
// ranges, mappings and width.
void check_projection(const MarkdownProjection& p) {
    if (p.cursor_mappings.empty() || p.source_range.start > p.source_range.end) std::abort();
    for (std::size_t i = 0; i < p.cursor_mappings.size(); ++i) {
        const MappingPoint& m = p.cursor_mappings[i];
        if (m.source < p.source_range.start || m.source > p.source_range.end || m.column > p.display_width) std::abort();
        // Sources must strictly increase, but columns may repeat, since hidden source text takes
        // up no display cells. Unique sources also let the lookup below expect exactly this
        // point's column.
        if (i > 0 && (p.cursor_mappings[i - 1].source >= m.source || p.cursor_mappings[i - 1].column > m.column))
            std::abort();
        const auto column = projection_display_column(p, m.source);
        if (!column || *column != m.column) std::abort();
    }
    uint64_t source = p.source_range.start;
    for (const ProjectionSpan& span : p.spans) {
        if (span.mapping.empty() || span.source_range.start < source || span.source_range.end > p.source_range.end ||
            span.source_range.start > span.source_range.end)
            std::abort();
        // Advances to the span's start, not its end, so spans may overlap but may not step back:
        // 3..8 then 5..6 passes, and a following 4..9 aborts because 4 is below 5.
        source = span.source_range.start;
        for (const MappingPoint& m : span.mapping)
            if (m.source < span.source_range.start || m.source > span.source_range.end) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nembra::fuzz::FuzzInput in(data, size);
    // The order of these reads fixes the input's layout: two bytes for the cursor, one each for
    // tab width (1 to 8) and width (1 to 100), the operations up to a NUL, then the Markdown text.
    const std::size_t cursor_pick = in.below(1 << 16);
    const uint32_t tab_width = static_cast<uint32_t>(in.byte() % 8 + 1);
    const uint64_t width = in.byte() % 100 + 1;
    std::string ops_text(in.text());
    const std::string text = utf8_lossy(in.rest());
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Markdown);
    const uint64_t len = buffer.len_bytes();
    // The extra 1 lets the cursor stand at the end of the text and keeps the modulo valid for an
    // empty buffer; a pick inside a character is moved to a boundary.
    const ByteOffset cursor = buffer.floor_char_boundary(ByteOffset{cursor_pick % (len + 1)});

    if (auto spans = markdown_render_structure(buffer, 0, len)) {
        for (std::size_t i = 0; i < spans->size(); ++i) {
            const SourceRange r = (*spans)[i].range();
            if (r.start > r.end || r.end > len) std::abort();
            if (i > 0) {
                const SourceRange p = (*spans)[i - 1].range();
                // Records sort by start, and at equal starts the longer comes first, so an
                // enclosing record precedes what it holds: 0..9 then 0..4 passes, the reverse
                // aborts.
                if (p.start > r.start || (p.start == r.start && p.end > r.end)) std::abort();
            }
        }
    }

    TableGeometryCache cache;
    for (LineIndex line{0}; line < buffer.end_line(); ++line) {
        const std::vector<SharedTableGeometry> tables = cached_line_table_geometry(cache, buffer, tab_width, line);
        const std::vector<MarkdownRenderSpan> items = markdown_line_render_items(buffer, line);
        for (const MarkdownGlyphs* glyphs : {&MarkdownGlyphs::unicode(), &MarkdownGlyphs::ascii()}) {
            const MarkdownLineProjection shown =
                markdown_line_projection({buffer, line, items, cursor, {}, width, tab_width, tables, *glyphs});
            check_projection(shown.projection);
            // The projection check only compares ranges with each other, so the link to this
            // line's place in the buffer is tested here.
            if (shown.projection.source_range.start != buffer.line_to_byte(line).value()) std::abort();
        }
    }

    // Operations of any shape over the first line.
    const uint64_t line_end = std::min<uint64_t>(text.find('\n'), text.size());
    const std::string_view line = std::string_view(text).substr(0, line_end);
    nembra::fuzz::FuzzInput ops(reinterpret_cast<const uint8_t*>(ops_text.data()), ops_text.size());
    std::vector<ProjectionOperation> operations;
    while (!ops.empty() && operations.size() < 6) {
        const uint8_t kind = ops.byte();
        // Both offsets run from 0 to the line's length inclusive and are not moved to character
        // boundaries, so an operation may cut through a character.
        const uint64_t a = ops.below(line.size() + 1), b = ops.below(line.size() + 1);
        const SourceRange range{std::min(a, b), std::max(a, b)};
        // One byte drives several choices. For 0xA5 (165) the span kind is 165 % 20 = 5, the top
        // bit makes the flag true, and (165 >> 5) % 4 = 1 selects Hide.
        const Marking marking{static_cast<SpanKind>(kind % 20), 0, (kind & 0x80) != 0};
        switch ((kind >> 5) % 4) {
            case 0: operations.push_back(projection_op::Keep{range, marking}); break;
            case 1: operations.push_back(projection_op::Hide{range, marking}); break;
            case 2: operations.push_back(projection_op::Replace{utf8_lossy(ops.text()), range, marking}); break;
            default:
                operations.push_back(projection_op::Insert{utf8_lossy(ops.text()), a, static_cast<uint8_t>(kind & 1), marking});
        }
    }
    const std::vector<uint64_t> breaks;
    // An empty result means the operations were refused, which is an accepted outcome.
    if (auto applied = apply_projection_operations(0, line.size(), line, operations, tab_width, breaks))
        check_projection(*applied);
    return 0;
}
