/*
 * Turns one line of source text and a list of display operations into spans of display text, and
 * looks cursor positions up in the result. apply_projection_operations checks the operations,
 * sorts them by source position and walks them once, filling the gaps between them with unchanged
 * text. Builder does the work of that walk and carries the running display column from span to
 * span, so spans must be added in source order. The spans' mapping points are then merged into a
 * single table, which projection_display_column searches. Bad input comes back as an error value,
 * while a broken internal assumption goes to platform::invariant.
 */
#include "core/src/markdown/projection.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/overloaded.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

using namespace projection_op;
namespace pe = projection_error;

// Marking equality consults this. A kind that starts to store something in sub_kind has to be
// listed here, or markings that differ only there compare equal.
bool sub_kind_matters(SpanKind k) {
    return k == SpanKind::HeadingText || k == SpanKind::HeadingMarker || k == SpanKind::Callout;
}

std::string range_text(SourceRange r) { return fmt::format("{}..{}", r.start, r.end); }

// An insert gets the empty range at its position, so that validation, sorting and the overlap
// check can treat all four operations alike.
SourceRange operation_range(const ProjectionOperation& op) {
    return std::visit(Overloaded{[](const Insert& i) { return SourceRange{i.position, i.position}; },
                                 [](const auto& o) { return o.range; }},
                      op);
}

// UTF-8 continuation bytes have the form 10xxxxxx. In "é", bytes C3 A9, offset 1 holds A9, and A9
// & C0 is 80, so it is no boundary. Offsets at or past the end count as boundaries.
bool is_char_boundary(std::string_view text, size_t i) {
    return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

// Grapheme boundaries of `text` as flags by byte offset (both ends included).
std::vector<bool> grapheme_boundaries(std::string_view text) {
    // One flag more than there are bytes, so the offset just past the text can be looked up too.
    std::vector<bool> at(text.size() + 1, false);
    // The loop marks only cluster ends, so the start is set by hand; for empty text it is the only
    // flag.
    at[0] = true;
    GraphemeCursor cursor{TextChunks(text)};
    while (auto g = cursor.next()) at[g->end] = true;
    return at;
}

// Whether a cluster boundary stays between `a`'s last cluster and `b`'s first when joined.
bool join_is_boundary(std::string_view a, std::string_view b) {
    // Only the two clusters that touch are joined and segmented again. With "e" before a combining
    // accent of two bytes, the joined text is one cluster of 3 bytes; 3 is past last.size(), which
    // is 1, so the boundary is gone.
    std::string_view last;
    for (std::string_view g : graphemes(a)) last = g;
    std::string_view first;
    for (std::string_view g : graphemes(b)) {
        first = g;
        break;
    }
    const std::string joined = std::string(last) + std::string(first);
    size_t at = 0;
    for (std::string_view g : graphemes(joined)) {
        at += g.size();
        if (at == last.size()) return true;
        if (at > last.size()) return false;
    }
    // Reached when both texts are empty. The caller passes only spans that have text.
    return false;
}

// State of one walk over the line. It refers to the break and boundary vectors without owning
// them, so both must outlive it. `column` is the display column reached so far, and `tab_origin`
// the column from which tab stops are counted; it never exceeds `column`.
struct Builder {
    uint64_t source_start;
    std::string_view text;
    uint32_t tab_width;
    const std::vector<uint64_t>& breaks;
    const std::vector<bool>& boundaries;
    std::vector<ProjectionSpan> spans;
    uint64_t column = 0;
    uint64_t tab_origin = 0;

    // Identity spans of [from, to), cut (and tab stops restarted) at the span breaks in it.
    void identity_cut(uint64_t from, uint64_t to, Marking marking) {
        uint64_t pos = from;
        // A break at `from` yields no span but still restarts the tab stops. A break at `to` is
        // left for whatever starts there. For 0..10 with a break at 4, the spans are 0..4 and
        // 4..10, and the second counts its tabs from the column where the first ended.
        for (auto it = std::lower_bound(breaks.begin(), breaks.end(), from); it != breaks.end() && *it < to; ++it) {
            if (*it > pos) identity_projection_span(spans, text, source_start, pos, *it, marking, column, tab_origin, tab_width);
            pos = *it;
            tab_origin = column;
        }
        if (to > pos) identity_projection_span(spans, text, source_start, pos, to, marking, column, tab_origin, tab_width);
    }

    // Both ends are included, and validate has made sure both are boundaries, so a non-empty range
    // gives at least two offsets.
    std::vector<uint64_t> boundaries_in(SourceRange r) const {
        std::vector<uint64_t> out;
        for (uint64_t b = r.start; b <= r.end; ++b)
            if (boundaries[b - source_start]) out.push_back(b);
        return out;
    }

    void add(const ProjectionOperation& op) {
        std::visit(Overloaded{
                       [&](const Keep& k) { identity_cut(k.range.start, k.range.end, k.marking); },
                       [&](const Hide& h) {
                           // Hidden text takes no width: all its boundaries map to the current
                           // column, which stays where it is, so a cursor inside it is drawn where
                           // the text was left out.
                           ProjectionSpan s{{}, {}, h.range, h.marking, SpanAffinity::Neutral, SpanOrigin::Hidden};
                           for (uint64_t b : boundaries_in(h.range)) s.mapping.push_back({b, column});
                           spans.push_back(std::move(s));
                       },
                       [&](const Replace& r) {
                           // Running widths: entry j is the width of the first j clusters of the
                           // replacement, so the last entry is its full width.
                           std::vector<uint64_t> widths{0};
                           for (std::string_view g : graphemes(r.text))
                               widths.push_back(widths.back() + static_cast<uint64_t>(grapheme_display_width(g)));
                           const std::vector<uint64_t> src = boundaries_in(r.range);
                           // m is at least 1, as validate rejects empty ranges for replacements. n
                           // is 0 for an empty replacement, and all points then fall on the
                           // current column.
                           const uint64_t m = src.size() - 1, n = widths.size() - 1;
                           ProjectionSpan s{{}, r.text, r.range, r.marking, SpanAffinity::Neutral, SpanOrigin::Replaced};
                           // Spreads the source boundaries over the replacement's clusters in
                           // proportion, rounding down. Four source clusters shown as two of width
                           // 1 map to columns +0, +0, +1, +1, +2, so no point falls inside a
                           // display cluster and both ends match.
                           for (uint64_t j = 0; j <= m; ++j) s.mapping.push_back({src[j], column + widths[j * n / m]});
                           column += widths.back();
                           spans.push_back(std::move(s));
                       },
                       [&](const Insert& i) {
                           // An insert covers no source and has a single mapping point. Text of
                           // width 2 inserted at column 5 puts the cursor at 7 with side 1 and at
                           // 5 otherwise. The affinity tells the later merge which column wins
                           // where neighbouring spans share the offset.
                           const uint64_t w = string_display_width(i.text);
                           ProjectionSpan s{{{i.position, i.side == 1 ? column + w : column}},
                                            i.text,
                                            {i.position, i.position},
                                            i.marking,
                                            i.side == 1 ? SpanAffinity::After : SpanAffinity::Before,
                                            SpanOrigin::Inserted};
                           column += w;
                           spans.push_back(std::move(s));
                       },
                   },
                   op);
    }
};

// Reports the first error in the order the operations were given, which is why it runs before
// sorting. Bounds are checked before boundaries because the boundary tests index by the offset
// from source_start. Overlaps need sorted operations and are checked by the caller.
std::optional<ProjectionEditError> validate(uint64_t source_start, uint64_t source_end, std::string_view text,
                                            const std::vector<ProjectionOperation>& operations,
                                            const std::vector<bool>& boundaries) {
    for (const ProjectionOperation& op : operations) {
        const SourceRange r = operation_range(op);
        if (r.end < r.start) return pe::InvalidOperationRange{r};
        if (r.start == r.end && !std::holds_alternative<Insert>(op)) return pe::EmptyOperation{r.start};
        if (const auto* rep = std::get_if<Replace>(&op); rep && rep->text.find('\t') != std::string::npos)
            return pe::ReplacementContainsTab{r};
        if (r.start < source_start || r.end > source_end) return pe::OperationOutOfBounds{r, {source_start, source_end}};
        for (uint64_t at : {r.start, r.end}) {
            // An offset inside a character is no cluster boundary either, so this test comes first
            // to give the more exact error.
            if (!is_char_boundary(text, at - source_start)) return pe::OperationNotCharBoundary{at};
            if (!boundaries[at - source_start]) return pe::OperationNotGraphemeBoundary{at};
        }
    }
    return std::nullopt;
}

}  // namespace

bool operator==(const Marking& a, const Marking& b) {
    if (a.kind != b.kind || a.bold != b.bold) return false;
    // Two Strong markings with sub_kind 1 and 2 are equal; two HeadingText markings with those
    // values are not.
    return !sub_kind_matters(a.kind) || a.sub_kind == b.sub_kind;
}

// There is no catch-all case, so a new alternative of the variant does not compile until it has
// its text here.
std::string describe_projection_error(const ProjectionEditError& error) {
    return std::visit(
        Overloaded{
            [](const pe::InvalidSourceRange& e) { return "InvalidSourceRange { source_range: " + range_text(e.source_range) + " }"; },
            [](const pe::SourceLengthMismatch& e) {
                return fmt::format("SourceLengthMismatch {{ source_range: {}, source_len: {} }}", range_text(e.source_range),
                                   e.source_len);
            },
            [](const pe::InvalidOperationRange& e) {
                return "InvalidOperationRange { source_range: " + range_text(e.source_range) + " }";
            },
            [](const pe::EmptyOperation& e) { return fmt::format("EmptyOperation {{ source_byte: {} }}", e.source_byte); },
            [](const pe::OperationOutOfBounds& e) {
                return fmt::format("OperationOutOfBounds {{ operation_range: {}, source_range: {} }}",
                                   range_text(e.operation_range), range_text(e.source_range));
            },
            [](const pe::OperationNotCharBoundary& e) {
                return fmt::format("OperationNotCharBoundary {{ source_byte: {} }}", e.source_byte);
            },
            [](const pe::OperationNotGraphemeBoundary& e) {
                return fmt::format("OperationNotGraphemeBoundary {{ source_byte: {} }}", e.source_byte);
            },
            [](const pe::OverlappingOperations& e) {
                // Doubled braces print as single ones: ranges 2..5 and 4..6 give
                // "OverlappingOperations { first: 2..5, second: 4..6 }".
                return fmt::format("OverlappingOperations {{ first: {}, second: {} }}", range_text(e.first),
                                   range_text(e.second));
            },
            [](const pe::ReplacementContainsTab& e) {
                return "ReplacementContainsTab { source_range: " + range_text(e.source_range) + " }";
            },
            [](const pe::UnstableDisplayGraphemeBoundary& e) {
                return fmt::format("UnstableDisplayGraphemeBoundary {{ source_byte: {} }}", e.source_byte);
            },
        },
        error);
}

std::string describe_projection_error(const ProjectionError& error) {
    return std::visit(Overloaded{
                          [](const pe::SourceOutOfRange& e) {
                              return fmt::format("SourceOutOfRange {{ source_byte: {}, source_range: {} }}",
                                                 e.source_byte, range_text(e.source_range));
                          },
                          [](const pe::SourceNotCursorBoundary& e) {
                              return fmt::format("SourceNotCursorBoundary {{ source_byte: {} }}", e.source_byte);
                          },
                          [](const pe::DisplayOutOfRange& e) {
                              return fmt::format("DisplayOutOfRange {{ display_column: {}, display_start: {}, display_end: {} }}",
                                                 e.display_column, e.display_start, e.display_end);
                          },
                      },
                      error);
}

void identity_projection_span(std::vector<ProjectionSpan>& spans, std::string_view line, uint64_t base,
                              uint64_t start, uint64_t end, Marking marking, uint64_t& column, uint64_t tab_origin,
                              uint32_t tab_width) {
    // A tab width of 0 counts as 1, which keeps the modulo below from dividing by zero.
    const uint64_t width = std::max<uint32_t>(tab_width, 1);
    platform::invariant(start >= base && end >= start && end - base <= line.size() &&
                            is_char_boundary(line, start - base) && is_char_boundary(line, end - base),
                        "identity spans cover whole characters of their line");
    const std::string_view slice = line.substr(start - base, end - start);
    const bool has_tab = slice.find('\t') != std::string_view::npos;
    // The mapping starts with the span's own start, so n clusters give n + 1 points and the
    // mapping is not empty even for an empty slice.
    ProjectionSpan span{{{start, column}}, {}, {start, end}, marking, SpanAffinity::Neutral,
                        has_tab ? SpanOrigin::IdentityExpanded : SpanOrigin::Identity};
    uint64_t at = start;
    for (std::string_view g : graphemes(slice)) {
        uint64_t w;
        if (g == "\t") {
            // A tab fills up to the next stop. With width 4 and origin 0, a tab at column 6 takes
            // 2 columns, and one at column 8 takes the full 4.
            w = width - ((column - tab_origin) % width);
            span.text.append(w, ' ');
        } else {
            w = static_cast<uint64_t>(grapheme_display_width(g));
            if (has_tab) span.text.append(g);
        }
        at += g.size();
        column += w;
        span.mapping.push_back({at, column});
    }
    // Without tabs the display text equals the source, so it is copied in one go instead of
    // cluster by cluster.
    if (!has_tab) span.text.assign(slice);
    platform::invariant(span.mapping.back().source == end, "identity mappings contain the span end");
    spans.push_back(std::move(span));
}

std::expected<MarkdownProjection, ProjectionEditError> apply_projection_operations(
    uint64_t source_start, uint64_t source_end, std::string_view text, std::vector<ProjectionOperation> operations,
    uint32_t tab_width, const std::vector<uint64_t>& span_breaks) {
    // Tested before the subtraction below, which would wrap around for a reversed range.
    if (source_end < source_start) return std::unexpected(pe::InvalidSourceRange{{source_start, source_end}});
    if (source_end - source_start != text.size())
        return std::unexpected(pe::SourceLengthMismatch{{source_start, source_end}, text.size()});
    const std::vector<bool> boundaries = grapheme_boundaries(text);
    if (auto error = validate(source_start, source_end, text, operations, boundaries)) return std::unexpected(*error);
    // At an equal start the shorter range goes first, so an insert at 5 comes before a hide of
    // 5..8. The sort is stable, so inserts at one position are shown in the order given.
    std::stable_sort(operations.begin(), operations.end(), [](const ProjectionOperation& a, const ProjectionOperation& b) {
        const SourceRange ra = operation_range(a), rb = operation_range(b);
        return ra.start != rb.start ? ra.start < rb.start : ra.end < rb.end;
    });
    // Comparing neighbours is enough: once no neighbours overlap, the ends ascend as well.
    // Touching ranges such as 2..5 and 5..7 pass, while an insert at 3 inside 2..5 fails.
    for (size_t i = 1; i < operations.size(); ++i) {
        const SourceRange a = operation_range(operations[i - 1]), b = operation_range(operations[i]);
        if (b.start < a.end) return std::unexpected(pe::OverlappingOperations{a, b});
    }

    Builder build{source_start, text, tab_width, span_breaks, boundaries, {}, 0, 0};
    build.spans.reserve(2 * operations.size() + 1);
    // How far the source has been covered; the text from here to the next operation is shown
    // unchanged.
    uint64_t r = source_start;
    for (const ProjectionOperation& op : operations) {
        const SourceRange range = operation_range(op);
        build.identity_cut(r, range.start, Marking{});
        // identity_cut leaves a break at its end alone, so it is applied here before the
        // operation. An insert is left out: the source after it starts at the same offset and
        // restarts the stops there, counting from behind the inserted text.
        if (range.end > range.start && std::binary_search(span_breaks.begin(), span_breaks.end(), range.start))
            build.tab_origin = build.column;
        build.add(op);
        platform::invariant(!build.spans.empty(), "an operation always creates a span");
        r = build.spans.back().source_range.end;
    }
    build.identity_cut(r, source_end, Marking{});

    // Neighbouring texts must not fuse into one cluster, or the columns added up per span would no
    // longer match the screen. Spans without text are skipped, since the texts on either side of
    // them meet on display.
    const ProjectionSpan* previous = nullptr;
    for (const ProjectionSpan& span : build.spans) {
        if (span.text.empty()) continue;
        if (previous) {
            platform::invariant(!previous->text.empty(), "empty display spans were filtered");
            if (!join_is_boundary(previous->text, span.text))
                return std::unexpected(pe::UnstableDisplayGraphemeBoundary{previous->source_range.end});
        }
        previous = &span;
    }

    MarkdownProjection out;
    for (const ProjectionSpan& span : build.spans) {
        for (const MappingPoint& p : span.mapping) {
            // Neighbouring spans share the offset where they meet, and the table keeps one point
            // for it. The first column stands unless an insert moves it. After "ab" at columns
            // 0..2, an insert of width 2 with side 1 moves offset 2 from column 2 to 4; with side
            // 0 it stays at 2.
            if (out.cursor_mappings.empty() || out.cursor_mappings.back().source != p.source) {
                out.cursor_mappings.push_back(p);
            } else if (span.affinity == SpanAffinity::Before) {
                out.cursor_mappings.back().column = std::min(out.cursor_mappings.back().column, p.column);
            } else if (span.affinity == SpanAffinity::After) {
                out.cursor_mappings.back().column = std::max(out.cursor_mappings.back().column, p.column);
            }
        }
    }
    // An empty line without operations has no spans; the single point keeps the lookup working for
    // it.
    if (out.cursor_mappings.empty()) out.cursor_mappings.push_back({source_start, 0});
    out.spans = std::move(build.spans);
    out.source_range = {source_start, source_end};
    out.display_width = build.column;
    return out;
}

std::expected<uint64_t, ProjectionError> projection_display_column(const MarkdownProjection& projection,
                                                                   uint64_t source) {
    const auto& points = projection.cursor_mappings;
    platform::invariant(!points.empty(), "cursor mappings always contain the source start");
    if (source < points.front().source || source > points.back().source)
        return std::unexpected(pe::SourceOutOfRange{source, {points.front().source, points.back().source}});
    auto it = std::upper_bound(points.begin(), points.end(), source,
                               [](uint64_t s, const MappingPoint& p) { return s < p.source; });
    // Stepping back is possible because the source is not before the first point, so upper_bound
    // cannot return the beginning.
    --it;
    // Offsets inside a cluster have no point. With points at 0, 1 and 3, source 2 lands on the
    // point at 1 and is refused.
    if (it->source != source) return std::unexpected(pe::SourceNotCursorBoundary{source});
    return it->column;
}

// The result refers into `mapping` and lives only as long as that vector is unchanged. With
// columns 0, 1, 1, 3, column 1 gives the third point if `last_at` is set and the second if not;
// column 2 gives the point at 3 or the third point.
const MappingPoint& mapping_point_for_column(const std::vector<MappingPoint>& mapping, uint64_t column,
                                             bool last_at) {
    platform::invariant(!mapping.empty(), "cursor mappings always contain the display start");
    // Columns ascend along a mapping.
    auto first_at_or_after = std::lower_bound(mapping.begin(), mapping.end(), column,
                                              [](const MappingPoint& p, uint64_t c) { return p.column < c; });
    auto first_after = std::upper_bound(mapping.begin(), mapping.end(), column,
                                        [](uint64_t c, const MappingPoint& p) { return c < p.column; });
    const bool some_at = first_at_or_after != first_after;
    if (last_at) {
        if (some_at) return *(first_after - 1);
        // Columns past the last point give the last point in both modes, and columns before the
        // first give the first.
        return first_after != mapping.end() ? *first_after : mapping.back();
    }
    if (some_at) return *first_at_or_after;
    return first_at_or_after != mapping.begin() ? *(first_at_or_after - 1) : mapping.front();
}

}  // namespace nembra::core
