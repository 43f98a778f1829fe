#pragma once
// How one line of a rendered Markdown buffer is shown: a list of operations (keep, hide,
// replace, insert) over the line's source bytes, applied into display spans whose mapping points
// tie every display column to source offsets and every source grapheme boundary to the column
// the cursor is drawn at. The buffer text never changes; cursor, clicks and selections go
// through these mappings.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/src/markdown/render_structure.hpp"

namespace nembra::core {

struct MappingPoint {
    uint64_t source = 0;
    uint64_t column = 0;
    friend bool operator==(const MappingPoint&, const MappingPoint&) = default;
};

// The role of a piece of display text; the drawing code picks its style from it.
enum class SpanKind : uint8_t {
    Text = 0,
    HeadingText = 1,
    HeadingMarker = 2,
    Strong = 4,
    CodeFence = 8,
    LinkText = 9,
    LinkDestination = 10,
    Image = 11,
    ListMarker = 12,
    TaskChecked = 13,
    TaskUnchecked = 14,
    QuoteBar = 15,
    Callout = 16,
    Rule = 17,
    TableBorder = 18,
    HiddenMarkup = 19,
};

// `sub_kind` holds the heading level (HeadingText, HeadingMarker) or the alert type (Callout)
// and means nothing for the other kinds, where it takes no part in equality.
struct Marking {
    SpanKind kind = SpanKind::Text;
    uint8_t sub_kind = 0;
    bool bold = false;
    friend bool operator==(const Marking& a, const Marking& b);
};

namespace projection_op {
struct Keep {
    SourceRange range;
    Marking marking;
};
struct Hide {
    SourceRange range;
    Marking marking;
};
struct Replace {
    std::string text;  // no tab
    SourceRange range;
    Marking marking;
};
struct Insert {
    std::string text;
    uint64_t position = 0;
    uint8_t side = 0;  // 1: a cursor at `position` is drawn after the text; 0: before it
    Marking marking;
};
}  // namespace projection_op

using ProjectionOperation =
    std::variant<projection_op::Keep, projection_op::Hide, projection_op::Replace, projection_op::Insert>;

enum class SpanAffinity : uint8_t { Before, After, Neutral };
enum class SpanOrigin : uint8_t { Identity, IdentityExpanded, Hidden, Replaced, Inserted };

struct ProjectionSpan {
    std::vector<MappingPoint> mapping;  // in source order, never empty
    std::string text;
    SourceRange source_range;
    Marking marking;
    SpanAffinity affinity = SpanAffinity::Neutral;
    SpanOrigin origin = SpanOrigin::Identity;
};

struct MarkdownProjection {
    std::vector<ProjectionSpan> spans;          // display order, which is source order
    std::vector<MappingPoint> cursor_mappings;  // strictly increasing sources, never empty
    SourceRange source_range;
    uint64_t display_width = 0;
};

namespace projection_error {
struct InvalidSourceRange {
    SourceRange source_range;
};
struct SourceLengthMismatch {
    SourceRange source_range;
    uint64_t source_len;
};
struct InvalidOperationRange {
    SourceRange source_range;
};
struct EmptyOperation {
    uint64_t source_byte;
};
struct OperationOutOfBounds {
    SourceRange operation_range;
    SourceRange source_range;
};
struct OperationNotCharBoundary {
    uint64_t source_byte;
};
struct OperationNotGraphemeBoundary {
    uint64_t source_byte;
};
struct OverlappingOperations {
    SourceRange first;
    SourceRange second;
};
struct ReplacementContainsTab {
    SourceRange source_range;
};
struct UnstableDisplayGraphemeBoundary {
    uint64_t source_byte;
};
struct SourceOutOfRange {
    uint64_t source_byte;
    SourceRange source_range;
};
struct SourceNotCursorBoundary {
    uint64_t source_byte;
};
struct DisplayOutOfRange {
    uint64_t display_column;
    uint64_t display_start;
    uint64_t display_end;
};
}  // namespace projection_error

using ProjectionEditError =
    std::variant<projection_error::InvalidSourceRange, projection_error::SourceLengthMismatch,
                 projection_error::InvalidOperationRange, projection_error::EmptyOperation,
                 projection_error::OperationOutOfBounds, projection_error::OperationNotCharBoundary,
                 projection_error::OperationNotGraphemeBoundary, projection_error::OverlappingOperations,
                 projection_error::ReplacementContainsTab, projection_error::UnstableDisplayGraphemeBoundary>;
using ProjectionError = std::variant<projection_error::SourceOutOfRange, projection_error::SourceNotCursorBoundary,
                                     projection_error::DisplayOutOfRange>;

// The variant name and field values, for abort messages: "OverlappingOperations first=2..5 second=4..6".
std::string describe_projection_error(const ProjectionEditError& error);
std::string describe_projection_error(const ProjectionError& error);

// Appends a span showing [start, end) of `line` (whose first byte is source offset `base`)
// unchanged, tabs expanded to the stops counted from `tab_origin`; advances `column`.
void identity_projection_span(std::vector<ProjectionSpan>& spans, std::string_view line, uint64_t base,
                              uint64_t start, uint64_t end, Marking marking, uint64_t& column, uint64_t tab_origin,
                              uint32_t tab_width);

// Applies the operations to `text`, the source bytes [source_start, source_end). Identity spans
// are cut, and tab stops restarted, at every offset of `span_breaks` (ascending; a table row's
// cell starts).
std::expected<MarkdownProjection, ProjectionEditError> apply_projection_operations(
    uint64_t source_start, uint64_t source_end, std::string_view text, std::vector<ProjectionOperation> operations,
    uint32_t tab_width, const std::vector<uint64_t>& span_breaks);

// The column the cursor at `source` is drawn at.
std::expected<uint64_t, ProjectionError> projection_display_column(const MarkdownProjection& projection,
                                                                   uint64_t source);

// Which mapping point of a span stands for a display column: the last point at it or else the
// first after it (`last_at` true), or the first point at it or else the last before it.
const MappingPoint& mapping_point_for_column(const std::vector<MappingPoint>& mapping, uint64_t column,
                                             bool last_at);

}  // namespace nembra::core
