#pragma once
// Which operations one line of a rendered Markdown buffer gets: marks hidden, bullets, boxes,
// quote bars and rules put in their place, links reduced to their text, pipe-table rows drawn
// as an aligned grid from the table's geometry. The construct under the cursor (or a reveal
// range) keeps all of its characters, so editing never happens blind. Table geometry is
// measured once per table and kept per buffer until the buffer or the tab width changes.

#include <cstdint>
#include <optional>
#include <span>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/src/markdown/render_structure.hpp"
#include "core/src/text_position.hpp"

namespace nembra::core {

class Buffer;

// The glyph set of the rendered view; the application picks one from its glyph profile.
struct MarkdownGlyphs {
    std::string bullet, quote_bar, task_checked, task_unchecked, rule_cell;
    std::string vertical, delimiter_left, delimiter_joint, delimiter_right, delimiter_fill;
    static const MarkdownGlyphs& unicode();
    static const MarkdownGlyphs& ascii();
};

struct TableGeometry {
    MarkdownTable table;
    std::vector<uint64_t> column_widths;  // each at least 3
    std::vector<TableAlignment> alignments;  // one per column
    std::unordered_map<uint64_t, uint64_t> cell_widths;  // by cell start: rendered content width
    uint64_t min_width = 3;  // narrower windows show the table raw
    bool has_leading_pipes = false;
    bool has_trailing_pipes = false;
};

// Handed out shared: a table of many rows is asked for once per line it shows, and a copy each
// time would cost more than the line.
using SharedTableGeometry = std::shared_ptr<const TableGeometry>;

// Per buffer id, the tables measured so far, by their source text: an edit outside a table
// leaves its text as it was, so nothing is measured again, and a frame only asks for the tables
// it shows.
class TableGeometryCache {
public:
    struct Measured {
        SharedTableGeometry geometry;  // at the offsets the table had when it was measured
        uint32_t tab_width = 0;
        uint64_t used = 0;  // the request that last used it
    };
    // What one version of a buffer's tree is known to hold: the byte ranges searched for tables
    // (merged, by start) and the geometries found there, by range. While it is current a request
    // inside a searched range reads neither the tree nor the text: the row counts of a long
    // table ask line by line.
    struct Known {
        uint64_t version = 0;
        uint64_t syntax_generation = 0;
        uint32_t tab_width = 0;
        std::map<uint64_t, uint64_t> searched;
        std::map<std::pair<uint64_t, uint64_t>, SharedTableGeometry> tables;
    };
    std::unordered_map<BufferId, std::unordered_map<std::string, Measured>> buffers;
    std::unordered_map<BufferId, Known> known;
    uint64_t requests = 0;
    uint64_t measurements = 0;  // tables measured over the cache's life
    uint64_t tree_reads = 0;    // requests that had to search the tree
};

// The geometries of the buffer's tables that meet [start, end), in source order; a table is
// measured only when its text or the tab width is new to the cache.
std::vector<SharedTableGeometry> cached_table_geometry(TableGeometryCache& cache, const Buffer& buffer,
                                                       uint32_t tab_width, uint64_t start, uint64_t end);
// The same for the tables meeting line `line`, its line ending included.
std::vector<SharedTableGeometry> cached_line_table_geometry(TableGeometryCache& cache, const Buffer& buffer,
                                                            uint32_t tab_width, LineIndex line);
TableGeometry compute_table_geometry(const Buffer& buffer, const MarkdownTable& table, uint32_t tab_width);
uint64_t table_cell_display_width(const Buffer& buffer, const MarkdownTableCell& cell,
                                  std::span<const MarkdownRenderSpan> items, uint32_t tab_width);
std::vector<ProjectionOperation> cell_inline_operations(SourceRange content, std::span<const MarkdownRenderSpan> items);

// Appends the operations of one Link, StrongEmphasis or EscapedPipe, clipped to the bounds.
void inline_element_operations(uint64_t bounds_start, uint64_t bounds_end, const MarkdownRenderSpan& item,
                               std::span<const SourceRange> inline_ranges, std::vector<ProjectionOperation>& out);
// Appends a Keep for every maximal part of [start, end) that no covered range overlaps.
void uncovered_keep_operations(std::vector<ProjectionOperation>& out, uint64_t start, uint64_t end,
                               std::vector<SourceRange> covered, Marking marking);

struct MarkdownLineInputs {
    const Buffer& buffer;
    LineIndex line;
    std::span<const MarkdownRenderSpan> items;  // covering at least the line
    ByteOffset cursor;
    std::span<const SourceRange> reveal;
    uint64_t width = 80;
    uint32_t tab_width = 4;
    std::span<const SharedTableGeometry> tables;
    const MarkdownGlyphs& glyphs;
};

// One rendered line before layout: the projection (span texts owned), the language of a code
// block whose opening fence is on the line, whether the line lies in a shown code block, and
// whether it is a table row drawn as a grid (never soft-wrapped).
struct MarkdownLineProjection {
    MarkdownProjection projection;
    std::optional<std::string> code_language;
    bool in_code_block = false;
    bool table_row = false;
    // The bytes a cursor (or a reveal range) must meet to change the line: the constructs that
    // would be shown raw for it. A cursor outside leaves the line as it is; none when the line
    // holds no construct.
    std::optional<SourceRange> cursor_reach;
};

// Always succeeds: operations the applier refuses leave the line raw.
MarkdownLineProjection markdown_line_projection(const MarkdownLineInputs& in);

// The render items of one line as the projection asks for them: [line start, max(content end,
// line start + 1)) capped at the text; none when the buffer is not rendered Markdown.
std::vector<MarkdownRenderSpan> markdown_line_render_items(const Buffer& buffer, LineIndex line);

}  // namespace nembra::core
