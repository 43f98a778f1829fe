/*
 * Works out where the lines of a pane stand: the width left for text, the rows a line takes and
 * the layout that draws it. Rendered Markdown lines come from a projection cache filled for the
 * viewport and a small margin. Other lines are first tested cheaply for fitting one row, then laid
 * out, long ones only as far as asked. The cache holds for one key of text version, selection,
 * cursor and sizes. `ensure_projection_cache` comes first in a frame, since the layout and row
 * functions take the map it returns and look there before anything else.
 */
#include "app/src/view/pane_geometry.hpp"

#include <algorithm>

#include "app/src/view/long_line_layout.hpp"
#include "app/src/view/pane_lines.hpp"
#include "core/src/utf8.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::app {
namespace {

std::vector<core::SourceRange> reveal_ranges(std::span<const ByteRange> selection) {
    std::vector<core::SourceRange> out;
    out.reserve(selection.size());
    for (const ByteRange& r : selection) out.push_back({r.start.value(), r.end.value()});
    return out;
}

// `fits_one_row`, reading the line's content from `text` when the caller has it at hand.
bool fits_one_row_of(const core::Buffer& buffer, LineRange range, std::optional<std::string_view> text,
                     std::uint64_t width, std::uint32_t tab_width, std::span<const InlayText> inlays) {
    // This also guards the subtraction below: past this point the line is shorter than the width.
    if (!shorter_without_inlay(range, width, inlays)) return false;
    // Each tab may add up to tab_width - 1 columns to its byte; the row has this many to spare.
    const std::uint64_t added = std::max<std::uint32_t>(tab_width, 1) - 1;
    // With width 80, 60 bytes and tab width 4, the row has 19 columns to spare and each tab may
    // add 3, so 6 tabs pass and a seventh does not. A tab width of 0 or 1 adds nothing, so the
    // number of tabs is then no limit.
    std::uint64_t tabs_left = added == 0 ? UINT64_MAX : (width - 1 - (range.end - range.start)) / added;
    // The count is held by reference, so tabs add up over all the chunks of a line. Once the
    // answer is false the count has wrapped round, and the lambda must not be asked again.
    const auto few_tabs = [&](std::string_view part) {
        for (std::size_t at = part.find('\t'); at != std::string_view::npos; at = part.find('\t', at + 1))
            if (tabs_left-- == 0) return false;
        return true;
    };
    if (text) return few_tabs(*text);
    const core::TextChunks chunks = buffer.chunks();
    for (std::uint64_t at = range.start; at < range.end;) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = chunks.chunk_at(at, &chunk_start);
        // Cuts the chunk to the line: for a chunk starting at byte 100, with `at` 130 and the line
        // ending at 150, this is 20 bytes from position 30. If the chunk ends sooner, `substr`
        // stops there and the loop goes on with the next chunk.
        const std::string_view part = chunk.substr(at - chunk_start, range.end - at);
        if (!few_tabs(part)) return false;
        at += part.size();
    }
    return true;
}

// The rows of the line whose content is `range` (`text` as `PaneLines` gives it), or `at_most`
// when it has more: a long line's rows past those are not found.
std::uint64_t row_count_of(const ProjectionMap* projections, const core::Buffer& buffer, core::LineIndex line,
                           LineRange range, std::optional<std::string_view> text, std::uint64_t width,
                           std::uint32_t tab_width, std::span<const InlayText> inlays, std::uint64_t at_most) {
    if (projections) {
        auto it = projections->find(line);
        // A rendered line can take a different number of rows than its raw text, so the
        // projection's count goes before any measuring of the text.
        if (it != projections->end()) return it->second.visual.row_count;
    }
    // A false answer only means the line might not fit, so the layout below has the last word.
    // `at_most` bounds long lines alone; a projected or ordinary line reports its full count even
    // when that is larger.
    if (fits_one_row_of(buffer, range, text, std::max<std::uint64_t>(width, 1), tab_width, inlays)) return 1;
    if (is_long_line(range))
        return long_line_rows_up_to(buffer, range, std::max<std::uint64_t>(width, 1), tab_width, inlays,
                                    static_cast<std::size_t>(at_most));
    return visual_line_layout(buffer.chunks(), range, std::max<std::uint64_t>(width, 1), tab_width, inlays)
        .row_count;
}

}  // namespace

std::uint16_t decimal_digits(std::uint64_t n) {
    n = std::max<std::uint64_t>(n, 1);
    std::uint16_t digits = 0;
    for (; n > 0; n /= 10) ++digits;
    return digits;
}

// Five columns are added to the digits of the line count: 1000 lines give 4 + 5 = 9.
std::uint16_t gutter_width(std::uint64_t line_count) { return decimal_digits(line_count) + 5; }

std::uint16_t text_area_width(Rect rect, std::uint64_t line_count) {
    if (rect.width == 0) return 0;
    const std::uint16_t g = gutter_width(line_count);
    // A pane 80 columns wide with 1000 lines has a gutter of 9, and one more column is held back,
    // which leaves 70. A pane no wider than its gutter gets 0, which is why callers raise the
    // width to at least 1 before laying out text.
    return core::sat_sub_u16(core::sat_sub_u16(rect.width, std::min(rect.width, g)), 1);
}

LineRange content_range(const core::Buffer& buffer, core::LineIndex line) {
    auto [start, end] = buffer.line_content_range(line);
    return LineRange{start.value(), end.value()};
}

bool shorter_without_inlay(LineRange range, std::uint64_t width, std::span<const InlayText> inlays) {
    // The strict comparison leaves a column free: at width 80 a line of 79 bytes passes and one of
    // 80 does not. An inlay sitting exactly at the end of the line counts as on it, since it takes
    // up columns there too.
    return range.end - range.start < width &&
           std::ranges::none_of(inlays, [&](const InlayText& i) { return i.offset >= range.start && i.offset <= range.end; });
}

// The test sees each piece by itself, so it must be one that holds for the whole line when it
// holds for every piece. An empty range gives true without calling it.
bool line_text_all(const core::Buffer& buffer, LineRange range, bool (*test)(std::string_view part)) {
    const core::TextChunks text = buffer.chunks();
    for (std::uint64_t at = range.start; at < range.end;) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = text.chunk_at(at, &chunk_start);
        const std::string_view part = chunk.substr(at - chunk_start, range.end - at);
        if (!test(part)) return false;
        at += part.size();
    }
    return true;
}

bool plain_ascii_line(const core::Buffer& buffer, LineRange range, std::uint64_t width,
                      std::span<const InlayText> inlays, std::optional<std::string_view> text) {
    // A width of 0 is treated as 1, which only an empty line can pass.
    if (!shorter_without_inlay(range, std::max<std::uint64_t>(width, 1), inlays)) return false;
    const auto printable = [](std::string_view part) { return core::is_printable_ascii(part); };
    return text ? printable(*text) : line_text_all(buffer, range, printable);
}

bool fits_one_row(const core::Buffer& buffer, LineRange range, std::uint64_t width, std::uint32_t tab_width,
                  std::span<const InlayText> inlays) {
    return fits_one_row_of(buffer, range, std::nullopt, width, tab_width, inlays);
}

std::vector<ByteRange> visual_selection_ranges(const core::Buffer& buffer, const SelectionInputs& selection,
                                               core::ByteOffset cursor) {
    // Without an anchor there is no selection, whatever the mode says.
    if (!selection.anchor_set) return {};
    const core::ByteOffset anchor = selection.anchor;
    switch (selection.mode) {
        case kModeVisual: {
            auto [start, end] = visual_char_range(buffer, anchor, cursor);
            return {{start, end}};
        }
        case kModeVisualLine: {
            const core::LineIndex la = buffer.byte_to_line(anchor), lc = buffer.byte_to_line(cursor);
            const core::LineIndex last = std::max(la, lc);
            // The end is the start of the following line, so the last line's break is selected
            // with it. Where no line follows, the end of the buffer is used instead.
            const core::ByteOffset end =
                last + 1 >= buffer.end_line() ? buffer.end_byte() : buffer.line_to_byte(last + 1);
            return {{buffer.line_to_byte(std::min(la, lc)), end}};
        }
        case kModeVisualBlock: {
            const BlockBounds b = block_bounds(buffer, anchor, cursor);
            std::vector<ByteRange> ranges;
            // A block gives one range per line. `last_col` belongs to the block, so 1 is added for
            // the exclusive end: columns 3 to 5 run from the byte at column 3 to the byte at
            // column 6.
            for (std::uint64_t line = b.first_line; line <= b.last_line; ++line)
                ranges.push_back({buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{b.first_col}),
                                  buffer.line_col_to_byte(core::LineIndex{line}, core::GraphemeColumn{b.last_col + 1})});
            return ranges;
        }
        default:
            return {};
    }
}

void update_projection_cache_key(ProjectionCache& cache, ProjectionCacheKey key) {
    if (cache.key == key) return;
    cache.key = std::move(key);
    // Without `covered`, the next `ensure_projection_cache` builds its range anew. The glyph
    // pointer, the plain line layouts and the placement do not depend on this key and are left as
    // they are.
    cache.covered.reset();
    cache.row_counts.clear();
    cache.projections.clear();
}

const ProjectionMap* ensure_projection_cache(ProjectionCache& cache, TableGeometryCache& tables,
                                             const ProjectionInputs& in) {
    const core::Buffer& buffer = in.buffer;
    // Dropping the key as well means that nothing made earlier is taken up again when rendering
    // returns.
    if (buffer.language() != core::Language::Markdown || !in.rendering_on || in.rect.height == 0) {
        cache.key.reset();
        cache.covered.reset();
        cache.row_counts.clear();
        cache.projections.clear();
        return nullptr;
    }
    const std::uint64_t w = text_area_width(in.rect, buffer.len_lines());
    // Without soft wrap the width also takes in the columns scrolled off to the left, for instance
    // 40 + 70 = 110. Scrolling sideways therefore changes the key and projects the lines again.
    const std::uint64_t width = std::max<std::uint64_t>(in.soft_wrap ? w : in.window.viewport_scroll_left + w, 1);
    ProjectionCacheKey key{visual_selection_ranges(buffer, in.selection, in.window.cursor.byte),
                           buffer.id(),
                           buffer.version(),
                           buffer.syntax_generation(),
                           buffer.language(),
                           in.window.cursor.byte,
                           width,
                           in.tab_width,
                           in.soft_wrap};
    // A key that differs in the cursor alone keeps the lines the cursor neither leaves nor
    // enters: a long paragraph is projected once per version and width, not once per key.
    ProjectionMap previous;
    std::optional<core::ByteOffset> previous_cursor;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> previous_covered;
    // The glyph set is not part of the key, so it is compared separately before old lines are
    // reused. `covered` is needed too, because `projected_row_count` can leave a key with row
    // counts but no projections.
    if (cache.key && *cache.key != key && cache.glyphs == &markdown_glyphs() && cache.covered) {
        ProjectionCacheKey moved = key;
        // With the old cursor put into a copy of the new key, equality means that nothing else
        // changed. The selection is part of the key, so a cursor move that changes the selected
        // ranges reuses nothing.
        moved.cursor = cache.key->cursor;
        if (moved == *cache.key) {
            // Taken out before the update below empties the map. The old cursor is saved for the
            // same reason: the key holding it is about to be replaced.
            previous = std::move(cache.projections);
            previous_cursor = cache.key->cursor;
            previous_covered = cache.covered;
        }
    }
    update_projection_cache_key(cache, key);

    const std::uint64_t lines = buffer.len_lines();
    const std::uint64_t s = in.window.viewport_scroll_top.value();
    const std::uint64_t e = std::min(lines, s + in.rect.height);
    if (!cache.covered || s < cache.covered->first || e > cache.covered->second) {
        const std::uint64_t first = s >= 2 ? s - 2 : 0, end = std::min(lines, e + 2);
        // The render structure of the whole range is fetched once and shared by its lines.
        const core::ByteOffset from = buffer.line_to_byte(core::LineIndex{first});
        // The range runs to the start of line `end`, or to the end of the buffer when there is no
        // such line. The second value keeps it at least one byte long as long as a byte follows
        // `from`.
        const std::uint64_t to = std::max(end < lines ? buffer.line_to_byte(core::LineIndex{end}).value() : buffer.len_bytes(),
                                          std::min(from + 1, buffer.end_byte()).value());
        // When no structure is available the list is empty, and the lines are still projected,
        // without render items.
        const std::vector<core::MarkdownRenderSpan> items =
            core::markdown_render_structure(buffer, from.value(), to).value_or(std::vector<core::MarkdownRenderSpan>{});
        const std::vector<core::SharedTableGeometry> geometries =
            core::cached_table_geometry(tables, buffer, in.tab_width, from.value(), to);
        const std::vector<core::SourceRange> reveal = reveal_ranges(cache.key->selection);
        ProjectionMap fresh;
        // The same lines from the same render items: a line is made again only where the old
        // or the new cursor meets what the line could show raw.
        const bool same_items = previous_covered == std::pair<std::uint64_t, std::uint64_t>{first, end};
        const auto meets = [](const std::optional<core::SourceRange>& reach, core::ByteOffset at) {
            // Both ends count, so a cursor directly behind the last byte still meets the range. A
            // line without a reach is met by no cursor and can be kept wherever the cursor goes.
            return reach && at >= core::ByteOffset{reach->start} && at <= core::ByteOffset{reach->end};
        };
        for (core::LineIndex line{first}; line < core::LineIndex{end}; ++line) {
            if (same_items) {
                // Both cursors have to be checked: the old one may have left the line partly raw,
                // and the new one may need it raw now.
                auto kept = previous.find(line);
                if (kept != previous.end() && !meets(kept->second.cursor_reach, *previous_cursor) &&
                    !meets(kept->second.cursor_reach, in.window.cursor.byte)) {
                    cache.row_counts[line] = kept->second.visual.row_count;
                    // Extracting moves the map node itself, so a long line's projection is neither
                    // copied nor built again.
                    fresh.insert(previous.extract(kept));
                    continue;
                }
            }
            ProjectedLine projected = build_markdown_projection(
                {buffer, line, in.window.cursor.byte, reveal, width, in.tab_width, !in.soft_wrap, geometries},
                items);
            cache.row_counts[line] = projected.visual.row_count;
            fresh.emplace(line, std::move(projected));
        }
        cache.glyphs = &markdown_glyphs();
        // `projected_row_count` may have stored counts for lines outside the new range; they go
        // here, so the map does not grow with every scroll.
        std::erase_if(cache.row_counts, [&](const auto& entry) {
            return entry.first < core::LineIndex{first} || entry.first >= core::LineIndex{end};
        });
        cache.covered = {first, end};
        cache.projections = std::move(fresh);
    }
    platform::invariant(cache.key.has_value(), "a covered projection was built before access");
    // The map stays owned by the cache. Its lines, and layouts borrowed from them, last only until
    // the key changes or another range is built.
    return &cache.projections;
}

std::size_t projected_row_count(ProjectionCache& cache, TableGeometryCache& tables,
                                const core::Buffer& buffer, core::LineIndex line, core::ByteOffset cursor,
                                std::span<const ByteRange> selection, std::uint64_t width,
                                std::uint32_t tab_width) {
    width = std::max<std::uint64_t>(width, 1);
    // This key has to equal the one `ensure_projection_cache` makes for the same window, or the
    // two empty each other's results in turn. It is made for soft wrap, so this count is of use to
    // wrapped windows only.
    update_projection_cache_key(
        cache, ProjectionCacheKey{std::vector<ByteRange>(selection.begin(), selection.end()), buffer.id(),
                                  buffer.version(), buffer.syntax_generation(), buffer.language(), cursor,
                                  width, tab_width, true});
    // The count may come from an earlier call here or from the lines projected for the viewport.
    if (auto it = cache.row_counts.find(line); it != cache.row_counts.end()) return it->second;
    const std::vector<core::SourceRange> reveal = reveal_ranges(selection);
    const std::size_t rows =
        project_markdown_line_layout({buffer, line, cursor, reveal, width, tab_width, false,
                                      core::cached_line_table_geometry(tables, buffer, tab_width, line)})
            .row_count;
    // Only the count is kept. The projection is thrown away and `covered` stays as it was, so the
    // line is still projected when it comes into view.
    cache.row_counts[line] = rows;
    return rows;
}

PaneLineLayout pane_line_layout(const ProjectionMap* projections, const core::Buffer& buffer, core::LineIndex line,
                                std::uint64_t width, std::uint64_t left_column, bool soft_wrap,
                                std::uint32_t tab_width, std::span<const InlayText> inlays,
                                std::uint64_t first_row, std::uint64_t rows) {
    PaneLineLayout out;
    if (projections) {
        if (auto it = projections->find(line); it != projections->end()) {
            // A projected line is already laid out for the width in its key, so the width, the
            // left column and the inlays passed in play no part.
            out.borrowed = &it->second.visual;
            return out;
        }
    }
    const LineRange range = content_range(buffer, line);
    if (soft_wrap && is_long_line(range)) {
        out.shared = long_line_rows_layout(buffer, range, std::max<std::uint64_t>(width, 1), tab_width, inlays,
                                           static_cast<std::size_t>(first_row), static_cast<std::size_t>(rows));
        // The pointer leads into the object that `shared` keeps alive, so it still holds when the
        // result is moved.
        out.borrowed = out.shared.get();
    } else if (soft_wrap)
        out.owned = visual_line_layout(buffer.chunks(), range, std::max<std::uint64_t>(width, 1), tab_width, inlays);
    else
        out.owned = clipped_line_layout_with_inlays(buffer, line, left_column, width, tab_width, inlays);
    // For an owned layout `borrowed` stays null and `get` falls back to `owned`; a pointer to
    // `owned` would go stale as soon as the result moved.
    return out;
}

PaneLineLayout cached_pane_line_layout(LineLayoutCache& cache, const ProjectionMap* projections,
                                       const core::Buffer& buffer, core::LineIndex line, std::uint64_t width,
                                       std::uint64_t left_column, bool soft_wrap, std::uint32_t tab_width,
                                       std::span<const InlayText> inlays, std::uint64_t first_row,
                                       std::uint64_t rows) {
    const LineRange range = content_range(buffer, line);
    // These lines bypass the cache in both directions: they are neither looked up nor stored.
    if ((projections && projections->contains(line)) || is_long_line(range))
        return pane_line_layout(projections, buffer, line, width, left_column, soft_wrap, tab_width, inlays, first_row,
                                rows);
    const LineLayoutSettings settings{width, left_column, soft_wrap, tab_width};
    // Only the inlays on this line are compared, so a hint that changes elsewhere does not cost
    // this line its kept layout.
    const std::vector<InlayText> on_line = inlays_on_line(inlays, range);
    PaneLineLayout out;
    out.borrowed = cache.find(line, buffer.chunks(), range, settings, on_line);
    if (!out.borrowed) {
        PaneLineLayout made = pane_line_layout(projections, buffer, line, width, left_column, soft_wrap, tab_width,
                                               inlays, first_row, rows);
        // `owned` is surely set here: projected and long lines, the two cases that borrow or
        // share, have returned above.
        out.borrowed = &cache.store(line, buffer.chunks(), range, settings, on_line, std::move(*made.owned));
    }
    return out;
}

RowOffset line_row_offset(const core::Buffer& buffer, core::LineIndex top_line, std::uint64_t top_visual_row,
                          bool soft_wrap, std::uint64_t width, std::uint16_t height,
                          const ProjectionMap* projections, core::LineIndex line, std::uint32_t tab_width,
                          std::span<const InlayText> inlays) {
    // Above the top the offset counts lines, not rows, and serves only to tell that the line lies
    // before the window.
    if (line < top_line) return {false, -static_cast<std::int64_t>(top_line - line)};
    if (!soft_wrap) {
        const std::uint64_t offset = line - top_line;
        return {offset < height, static_cast<std::int64_t>(offset)};
    }
    // A line with more rows than the top row and the height reaches past the window, however many.
    const std::uint64_t enough = top_visual_row + height + 1;
    // The rows of the top line that are scrolled off count as negative. With a top row of 3 and a
    // top line of 5 rows, the next line begins at window row 2.
    std::int64_t h = -static_cast<std::int64_t>(top_visual_row);
    // The lines from the top down in one pass over the text, as the pane draws them.
    PaneLines lines(buffer, top_line);
    const core::LineIndex end_line = buffer.end_line();
    std::optional<std::string_view> text;
    // `lines` hands out one line after another, so this must be called exactly once for each line
    // in rising order. Past the last line the text is reset, or the previous line's text would be
    // measured instead.
    const auto range_of = [&](core::LineIndex q) {
        if (q < end_line) return lines.next(text);
        text.reset();
        return content_range(buffer, q);
    };
    for (core::LineIndex q = top_line; q < line; ++q) {
        const LineRange range = range_of(q);
        h += static_cast<std::int64_t>(
            row_count_of(projections, buffer, q, range, text, width, tab_width, inlays, enough));
        // Stops as soon as the window is full, so for a line further down the offset is at least
        // the height but not its exact row.
        if (h >= height) return {false, h};
    }
    const LineRange range = range_of(line);
    const auto own =
        static_cast<std::int64_t>(row_count_of(projections, buffer, line, range, text, width, tab_width, inlays, enough));
    // The first row may lie above the window while later rows still show: from -3, a line of 4
    // rows shows its last one and a line of 3 shows none. The offset can thus be negative for a
    // visible line.
    return {h < height && h + own > 0, h};
}

}  // namespace nembra::app
