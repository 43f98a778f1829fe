#pragma once
// A rendered Markdown line in a pane: the text core's projection of the line laid out as a
// `VisualLine`, so soft wrap, cursor placement, hit tests and range painting treat it exactly
// like a plain line, each drawn grapheme knowing the source bytes it stands for.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/markdown/line_rendering.hpp"

namespace nembra::app {

// One rendered buffer line: its layout, its projection (for the style of each span), and what
// the pane draws around a fenced code block.
struct ProjectedLine {
    VisualLine visual;
    core::MarkdownProjection projection;
    std::optional<std::string> code_language;
    bool in_code_block = false;
    std::optional<core::SourceRange> cursor_reach;  // where a cursor changes the line
};

// One segment per displayed grapheme, each mapped back to the source through its span.
LineLayout projection_spans_to_segments(const core::MarkdownProjection& projection);

struct MarkdownLineRequest {
    const core::Buffer& buffer;
    core::LineIndex line;
    core::ByteOffset cursor;
    std::span<const core::SourceRange> reveal;  // constructs meeting these are shown raw too
    std::uint64_t width = 1;
    std::uint32_t tab_width = 4;
    bool single_row = false;
    std::span<const core::SharedTableGeometry> tables;
};

// `items` are the render items of a range holding at least the line (fetched once by callers
// that project many lines). Table rows are never soft-wrapped.
ProjectedLine build_markdown_projection(const MarkdownLineRequest& request,
                                        std::span<const core::MarkdownRenderSpan> items);
// The layout alone, with the line's own render items.
VisualLine project_markdown_line_layout(const MarkdownLineRequest& request);

// The glyph set of the process-wide glyph profile.
const core::MarkdownGlyphs& markdown_glyphs();

}  // namespace nembra::app
