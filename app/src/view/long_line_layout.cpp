#include "app/src/view/long_line_layout.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/src/grapheme.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

// A stretch laid out at a time while indexing (its segments are the most the index ever holds
// at once), and the rows between two resume points (the most laid out before a wanted row).
constexpr std::uint64_t kStretchBytes = 4 * 1024;
constexpr std::size_t kResumeEvery = 16;
// How far past an edit rows are laid out to meet the old ones even when no more were asked for.
constexpr std::uint64_t kResyncReach = 64 * 1024;
// Indexes kept: a few windows or widths at once.
constexpr std::size_t kKeptIndexes = 4;

// Where a row starts at a grapheme of the text (not inside a tab's cells or an inlay): laying
// out from here gives the same segments as laying out the whole line.
struct ResumePoint {
    std::size_t row = 0;
    std::uint64_t offset = 0;
    std::uint64_t column = 0;
    std::size_t inlay = 0;         // the first inlay not yet placed
    std::uint64_t depends_to = 0;  // the rows before it looked at no text from here on
};

// The rows themselves are not kept: a few bytes per row of a line of millions of bytes would be
// megabytes. The rows between two resume points are laid out again when asked for.
struct LongLineIndex {
    core::BufferId buffer_id;
    std::uint64_t version = 0;
    LineRange line;
    std::uint64_t width = 1;
    std::uint32_t tab_width = 4;
    std::vector<InlayText> inlays;
    // Rows are found from the start on as far as someone asked: until `complete`, `row_count`
    // counts the rows found so far, and the last resume point is where finding more goes on.
    std::size_t row_count = 0;
    bool complete = false;
    std::vector<ResumePoint> resume;  // by row and offset; the first is the line's start
};

// How far rows are found: until `rows` rows are known, the rows reach past `offset`, or the
// thread's processor time reaches `deadline`, whichever comes first (or the line's end).
struct Until {
    std::size_t rows = std::numeric_limits<std::size_t>::max();
    std::uint64_t offset = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::chrono::nanoseconds> deadline = std::nullopt;

    bool reached(const LongLineIndex& index) const {
        return index.row_count >= rows || index.resume.back().offset > offset ||
               (deadline && platform::thread_cpu_time() >= *deadline);
    }
};

bool same_inlays(const std::vector<InlayText>& a, const std::vector<InlayText>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const InlayText& x, const InlayText& y) { return x.offset == y.offset && x.text == y.text; });
}

// A stretch of the line laid out from a resume point, and how many of its rows are settled:
// rows that the rest of the line cannot change.
struct Stretch {
    VisualLine line;
    std::vector<RowSpan> spans;
    std::size_t settled = 0;
};

Stretch lay_out_stretch(const core::Buffer& buffer, const LongLineIndex& index, const ResumePoint& from,
                        std::uint64_t wanted_end) {
    const core::TextChunks text = buffer.chunks();
    std::uint64_t end = std::min(wanted_end, index.line.end);
    // End at a grapheme boundary, so the stretch's graphemes are the line's.
    if (end < index.line.end && !core::is_grapheme_boundary(text, end))
        end = std::min<std::uint64_t>(core::next_grapheme_boundary(text, end), index.line.end);
    const std::string content = core::text_of(text, {from.offset, end});
    std::span<const InlayText> inlays(index.inlays);
    inlays = inlays.subspan(std::min(from.inlay, inlays.size()));
    Stretch stretch;
    stretch.line = build_visual_line(
        layout_line_with_inlays_from(from.offset, content, inlays, index.tab_width, from.column), index.width, false,
        &stretch.spans);
    if (end == index.line.end) {
        stretch.settled = stretch.line.rows.size();
        return stretch;
    }
    // A row is settled when wrapping it looked only at segments the stretch holds, and the end of
    // its range was found among them.
    const std::size_t n = stretch.line.segments.size();
    const std::uint64_t last_column = stretch.line.boundaries.empty() ? 0 : stretch.line.boundaries.back().column;
    while (stretch.settled < stretch.spans.size()) {
        const RowSpan& span = stretch.spans[stretch.settled];
        if (span.examined >= n || span.next >= n) break;
        if (stretch.line.segments[span.next - 1].display_end >= last_column) break;
        ++stretch.settled;
    }
    return stretch;
}

// Whether a row starting at segment `g` can be resumed from: the first cell of a grapheme of the
// text, after a segment that takes cells (a zero-width one would share its column).
bool resumable(const std::vector<VisualSegment>& segments, std::size_t g) {
    if (g == 0 || g >= segments.size() || segments[g].span == kInlaySpan) return false;
    const VisualSegment& before = segments[g - 1];
    return before.width() > 0 && (before.span == kInlaySpan || before.source_start != segments[g].source_start);
}

ResumePoint resume_at(const LongLineIndex& index, const VisualSegment& segment, std::size_t row,
                      std::uint64_t depends_to) {
    const auto after = std::upper_bound(index.inlays.begin(), index.inlays.end(), segment.source_start,
                                        [](std::uint64_t o, const InlayText& i) { return o < i.offset; });
    return {row, segment.source_start, segment.display_start, static_cast<std::size_t>(after - index.inlays.begin()),
            depends_to};
}

// After an edit of the line, the old rows from a row start after the edited text on, when the
// new layout starts a row at the same text and tab stops: everything from there wraps as before.
struct Resync {
    const LongLineIndex* old = nullptr;
    std::uint64_t after = 0;  // new offsets from here on lie past the edit
    std::int64_t delta = 0;   // new offset minus old offset past the edit
    bool tabs_after = true;   // past the edit a tab's cells depend on its column
};

bool holds_tab(core::TextChunks text, std::uint64_t from, std::uint64_t to) {
    while (from < to) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = text.chunk_at(from, &chunk_start);
        const std::size_t begin = from - chunk_start;
        const std::size_t n = std::min<std::uint64_t>(chunk.size() - begin, to - from);
        if (chunk.substr(begin, n).find('\t') != std::string_view::npos) return true;
        from += n;
    }
    return false;
}

// The old resume point (past the line's start) at the text a new row starts at, on the same tab
// stops.
const ResumePoint* old_point_at(const Resync& resync, std::uint64_t offset, std::uint64_t column) {
    const LongLineIndex& old = *resync.old;
    const std::uint64_t old_offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(offset) - resync.delta);
    auto it = std::lower_bound(old.resume.begin() + 1, old.resume.end(), old_offset,
                               [](const ResumePoint& p, std::uint64_t o) { return p.offset < o; });
    const std::uint64_t tab = std::max<std::uint32_t>(old.tab_width, 1);
    for (; it != old.resume.end() && it->offset == old_offset; ++it)
        if (!resync.tabs_after || it->column % tab == column % tab) return &*it;
    return nullptr;
}

// The old rows from the point `from` on, moved to where the new layout has them; the new rows so
// far end where `from` starts.
void take_old_rows(LongLineIndex& index, const Resync& resync, const ResumePoint& from, std::uint64_t column) {
    const LongLineIndex& old = *resync.old;
    auto moved = [&](std::uint64_t o) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(o) + resync.delta); };
    const std::size_t new_row = index.row_count;
    for (const ResumePoint& p : old.resume) {
        if (p.row <= from.row) continue;
        index.resume.push_back({p.row - from.row + new_row, moved(p.offset), p.column - from.column + column, p.inlay,
                                moved(p.depends_to)});
    }
    index.row_count = new_row + old.row_count - from.row;
    index.complete = old.complete;
}

// Finds rows from the last resume point on, as far as `until` asks.
void build_rows(const core::Buffer& buffer, LongLineIndex& index, const Until& until, const Resync& resync = {}) {
    if (index.resume.empty()) index.resume.push_back({0, index.line.start, 0, 0, index.line.start});
    ResumePoint at = index.resume.back();
    index.row_count = at.row;
    index.complete = false;
    std::uint64_t stretch_bytes = kStretchBytes;
    while (true) {
        Stretch stretch = lay_out_stretch(buffer, index, at, at.offset + stretch_bytes);
        const bool last = stretch.settled == stretch.line.rows.size() && stretch.line.source_end == index.line.end;
        const std::vector<VisualSegment>& segments = stretch.line.segments;
        // The next stretch starts at the latest settled row end that can be resumed from.
        std::size_t kept = stretch.settled;
        if (!last)
            while (kept > 0 && !resumable(segments, stretch.spans[kept - 1].next)) --kept;
        if (!last && kept == 0) {
            stretch_bytes *= 2;  // not one row settled: a longer stretch
            continue;
        }
        stretch_bytes = kStretchBytes;
        std::uint64_t looked_at = at.offset;
        for (std::size_t r = 0; r < kept; ++r) {
            const RowSpan& span = stretch.spans[r];
            if (resync.old && r > 0 && segments[span.first].source_start >= resync.after &&
                resumable(segments, span.first)) {
                const VisualSegment& first = segments[span.first];
                if (const ResumePoint* old = old_point_at(resync, first.source_start, first.display_start)) {
                    take_old_rows(index, resync, *old, first.display_start);
                    return;
                }
            }
            ++index.row_count;
            if (span.examined > 0) looked_at = std::max(looked_at, segments[span.examined - 1].source_end);
            const std::size_t row = index.row_count;
            if (!last || r + 1 < kept)
                if (row - index.resume.back().row >= kResumeEvery && resumable(segments, span.next))
                    index.resume.push_back(resume_at(index, segments[span.next], row, looked_at));
        }
        if (last) break;
        at = resume_at(index, segments[stretch.spans[kept - 1].next], index.row_count, looked_at);
        if (index.resume.back().row != at.row) index.resume.push_back(at);
        // Past an edit the layout goes on a while to meet the old rows: stopped before that, it
        // would have to lay out the rest of the line when more rows are asked for.
        if (until.reached(index) && (!resync.old || at.offset >= resync.after + kResyncReach)) return;
    }
    index.row_count = std::max<std::size_t>(index.row_count, 1);
    index.complete = true;
}

// The index of the line after the edits since the index before: edits of other lines move its
// rows or leave them; after one edit inside it the rows before the edit are kept and the rows
// after it taken over once the new layout meets them again.
std::optional<LongLineIndex> edited_index(const core::Buffer& buffer, const LongLineIndex& old, LineRange line,
                                          const Until& until) {
    if (!old.inlays.empty()) return std::nullopt;
    auto changes = buffer.changes_since(old.version);
    if (!changes || changes->empty()) return std::nullopt;
    auto moved = [](std::uint64_t o, std::int64_t by) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(o) + by);
    };
    auto delta_of = [](const core::TextChange& c) {
        return static_cast<std::int64_t>(c.new_len) - static_cast<std::int64_t>(c.old_end - c.start);
    };
    const core::TextChange& change = *changes->begin();
    const std::int64_t delta = delta_of(change);
    // Edits of other lines keep every row, moved with the line.
    if (std::ranges::distance(*changes) != 1 || change.start > old.line.end || change.old_end < old.line.start) {
        LongLineIndex index = old;
        index.version = buffer.version();
        for (const core::TextChange& c : *changes) {
            if (c.start > index.line.end) continue;
            if (c.old_end >= index.line.start) return std::nullopt;
            index.line = {moved(index.line.start, delta_of(c)), moved(index.line.end, delta_of(c))};
            for (ResumePoint& p : index.resume) {
                p.offset = moved(p.offset, delta_of(c));
                p.depends_to = moved(p.depends_to, delta_of(c));
            }
        }
        if (index.line.start != line.start || index.line.end != line.end) return std::nullopt;
        return index;
    }
    if (change.start < old.line.start || change.old_end > old.line.end) return std::nullopt;
    if (line.start != old.line.start || static_cast<std::int64_t>(line.end) != static_cast<std::int64_t>(old.line.end) + delta)
        return std::nullopt;
    LongLineIndex index;
    index.buffer_id = old.buffer_id;
    index.version = buffer.version();
    index.line = line;
    index.width = old.width;
    index.tab_width = old.tab_width;
    // The last resume point whose rows before it looked at nothing the edit touched.
    std::size_t keep = 0;
    while (keep + 1 < old.resume.size() && old.resume[keep + 1].depends_to < change.start) ++keep;
    index.resume.assign(old.resume.begin(), old.resume.begin() + static_cast<std::ptrdiff_t>(keep) + 1);
    const std::uint64_t after = change.start + change.new_len;
    // Past the old index's last row found there is nothing to take over.
    if (!old.complete && after >= old.resume.back().offset) {
        build_rows(buffer, index, until);
        return index;
    }
    build_rows(buffer, index, until, Resync{&old, after, delta, holds_tab(buffer.chunks(), after, line.end)});
    return index;
}

// The kept indexes, newest first.
std::mutex kept_mutex;
std::deque<std::shared_ptr<const LongLineIndex>> kept_indexes;

void keep_index(std::shared_ptr<const LongLineIndex> index, const LongLineIndex* replaces = nullptr) {
    std::lock_guard lock(kept_mutex);
    if (replaces) std::erase_if(kept_indexes, [&](const auto& k) { return k.get() == replaces; });
    kept_indexes.push_front(std::move(index));
    if (kept_indexes.size() > kKeptIndexes) kept_indexes.pop_back();
}

// The index of the line as it is now, with its rows found as far as `until` asks.
std::shared_ptr<const LongLineIndex> long_line_index(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                                     std::uint32_t tab_width, std::span<const InlayText> inlays,
                                                     const Until& until = {}) {
    width = std::max<std::uint64_t>(width, 1);
    std::vector<InlayText> on_line = inlays_on_line(inlays, line);
    std::shared_ptr<const LongLineIndex> found;
    std::shared_ptr<const LongLineIndex> before;  // of an older version of the line
    {
        std::lock_guard lock(kept_mutex);
        for (auto it = kept_indexes.begin(); it != kept_indexes.end(); ++it) {
            const LongLineIndex& k = **it;
            if (k.buffer_id != buffer.id() || k.width != width || k.tab_width != tab_width) continue;
            // An older index of the line may have moved with an edit before it.
            if (k.line.start != line.start || !same_inlays(k.inlays, on_line)) {
                if (k.inlays.empty() && on_line.empty() && k.version < buffer.version() &&
                    (!before || before->version < k.version))
                    before = *it;
                continue;
            }
            if (k.version == buffer.version() && k.line.end == line.end) {
                found = *it;
                kept_indexes.erase(it);
                kept_indexes.push_front(found);
                break;
            }
            if (k.version < buffer.version() && (!before || before->version <= k.version)) before = *it;
        }
    }
    if (!found && before && on_line.empty())
        if (auto edited = edited_index(buffer, *before, line, until)) {
            found = std::make_shared<const LongLineIndex>(std::move(*edited));
            keep_index(found);
        }
    if (!found) {
        auto index = std::make_shared<LongLineIndex>();
        index->buffer_id = buffer.id();
        index->version = buffer.version();
        index->line = line;
        index->width = width;
        index->tab_width = tab_width;
        index->inlays = std::move(on_line);
        build_rows(buffer, *index, until);
        keep_index(index);
        return index;
    }
    if (found->complete || until.reached(*found)) return found;
    // Kept indexes are shared and never change: more rows make a new one in its place.
    auto more = std::make_shared<LongLineIndex>(*found);
    build_rows(buffer, *more, until);
    keep_index(more, found.get());
    return more;
}

// The last layouts of rows and rows of offsets handed out, by everything they were made from:
// a cursor move on a long line asks for the same rows of the same index again (the frame, its
// colours, the view's following of the cursor), and laying them out each time would cost more
// than the rest of the key. An edit makes a new version and a new width a new index; neither
// is found here again.
struct MadeFrom {
    core::BufferId buffer_id;
    std::uint64_t version = 0;
    std::uint64_t line_start = 0;
    std::uint64_t line_end = 0;
    std::uint64_t width = 1;
    std::uint32_t tab_width = 4;
    std::size_t rows_found = 0;
    bool complete = false;
    std::uint64_t first = 0;  // the first row asked for, or the offset
    std::size_t count = 0;    // the rows asked for
    friend bool operator==(const MadeFrom&, const MadeFrom&) = default;
};

MadeFrom made_from(const LongLineIndex& index, std::uint64_t first, std::size_t count) {
    return {index.buffer_id, index.version, index.line.start, index.line.end, index.width, index.tab_width, index.row_count, index.complete,
            first, count};
}

constexpr std::size_t kKeptLayouts = 4;
struct KeptLayout {
    MadeFrom from;
    std::vector<InlayText> inlays;
    std::shared_ptr<const VisualLine> layout;
};
struct KeptRow {
    MadeFrom from;
    std::vector<InlayText> inlays;
    std::size_t row = 0;
};
std::mutex made_mutex;
std::deque<KeptLayout> kept_layouts;  // newest first
std::deque<KeptRow> kept_rows;

template <class Kept>
const Kept* find_kept(std::deque<Kept>& kept, const MadeFrom& from, const std::vector<InlayText>& inlays) {
    for (const Kept& k : kept)
        if (k.from == from && same_inlays(k.inlays, inlays)) return &k;
    return nullptr;
}

template <class Kept>
void keep_made(std::deque<Kept>& kept, Kept made) {
    kept.push_front(std::move(made));
    if (kept.size() > kKeptLayouts) kept.pop_back();
}

std::size_t find_row_of(const core::Buffer& buffer, const LongLineIndex& index, std::uint64_t offset) {
    // A row may end past the zero-width graphemes that start the next one, but not past the first
    // grapheme with cells: the rows before the point ahead of the last point before `offset` end
    // before it.
    const auto after = std::lower_bound(index.resume.begin(), index.resume.end(), offset,
                                        [](const ResumePoint& p, std::uint64_t o) { return p.offset < o; });
    const auto from = index.resume.begin() + std::max<std::ptrdiff_t>(after - index.resume.begin() - 2, 0);
    for (std::uint64_t margin = 1024;; margin *= 4) {
        const Stretch stretch = lay_out_stretch(buffer, index, *from, std::max(offset, from->offset) + margin);
        for (std::size_t r = 0; r < stretch.settled; ++r)
            if (stretch.line.rows[r].source_end >= offset) return from->row + r;
        if (stretch.line.source_end == index.line.end && stretch.settled == stretch.line.rows.size())
            return from->row + std::max<std::size_t>(stretch.line.rows.size(), 1) - 1;
    }
}

VisualLine lay_out_rows(const core::Buffer& buffer, const LongLineIndex& index, std::size_t first_row,
                        std::size_t rows) {
    const LineRange line = index.line;
    const std::size_t total = index.row_count;
    first_row = std::min(first_row, total - 1);
    // One row more than asked for: the end of the last row asked for shows at the next row's start.
    const std::size_t last_row = std::min(total, first_row + std::max<std::size_t>(rows, 1) + 1) - 1;
    const auto from = std::prev(std::upper_bound(index.resume.begin(), index.resume.end(), first_row,
                                                 [](std::size_t r, const ResumePoint& p) { return r < p.row; }));
    // Lay out from the resume point, first as many bytes as the rows have cells, and longer until
    // the last wanted row is settled.
    std::uint64_t bytes = (last_row - from->row + 1) * index.width + 1024;
    Stretch stretch;
    while (true) {
        stretch = lay_out_stretch(buffer, index, *from, from->offset + bytes);
        if (from->row + stretch.settled > last_row) break;
        bytes *= 2;
    }
    VisualLine out;
    out.segments = std::move(stretch.line.segments);
    const std::size_t held = stretch.settled;
    const std::size_t segment_end = stretch.spans[held - 1].next;
    out.segments.resize(segment_end);
    const std::uint64_t column_end = out.segments.empty() ? 0 : out.segments.back().display_end;
    for (const ColumnBoundary& b : stretch.line.boundaries)
        if (b.column <= column_end) out.boundaries.push_back(b);
    for (SegmentPlacement placement : stretch.line.placements) {
        if (placement.row >= held) break;
        placement.row += from->row;
        out.placements.push_back(placement);
    }
    out.source_start = line.start;
    out.source_end = line.end;
    const bool to_the_end = stretch.line.source_end == index.line.end && held == stretch.line.rows.size();
    stretch.line.rows.resize(held);
    out.rows = std::move(stretch.line.rows);
    out.width = index.width;
    // The stretch may have laid out more rows than the index has found.
    out.row_count = index.complete || !to_the_end ? std::max(total, from->row + held) : from->row + held;
    out.held_rows = std::pair{from->row, from->row + held - (to_the_end ? 0 : 1)};
    return out;
}

}  // namespace

std::size_t long_line_row_count(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                std::uint32_t tab_width, std::span<const InlayText> inlays) {
    return long_line_index(buffer, line, width, tab_width, inlays)->row_count;
}

std::size_t long_line_rows_up_to(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                 std::uint32_t tab_width, std::span<const InlayText> inlays, std::size_t at_most) {
    const auto index = long_line_index(buffer, line, width, tab_width, inlays, Until{.rows = at_most});
    return std::min(index->row_count, at_most);
}

std::optional<std::size_t> long_line_row_count_by(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                                                  std::uint32_t tab_width, std::span<const InlayText> inlays,
                                                  std::chrono::nanoseconds deadline) {
    const auto index = long_line_index(buffer, line, width, tab_width, inlays, Until{.deadline = deadline});
    if (!index->complete) return std::nullopt;
    return index->row_count;
}

std::size_t long_line_row_of(const core::Buffer& buffer, LineRange line, std::uint64_t width,
                             std::uint32_t tab_width, std::span<const InlayText> inlays, core::ByteOffset at) {
    const std::uint64_t offset = at.value();
    const auto index = long_line_index(buffer, line, width, tab_width, inlays, Until{.offset = offset});
    const MadeFrom from = made_from(*index, offset, 0);
    {
        std::lock_guard lock(made_mutex);
        if (const KeptRow* kept = find_kept(kept_rows, from, index->inlays)) return kept->row;
    }
    const std::size_t row = find_row_of(buffer, *index, offset);
    std::lock_guard lock(made_mutex);
    keep_made(kept_rows, KeptRow{from, index->inlays, row});
    return row;
}

std::shared_ptr<const VisualLine> long_line_rows_layout(const core::Buffer& buffer, LineRange line,
                                                       std::uint64_t width, std::uint32_t tab_width,
                                                       std::span<const InlayText> inlays, std::size_t first_row,
                                                       std::size_t rows) {
    // Rows are found up to the row after the last one asked for, so that the rows known are
    // more than the rows held unless the line ends among them.
    const std::size_t wanted = first_row + std::max<std::size_t>(rows, 1) + 2;
    const auto index = long_line_index(buffer, line, width, tab_width, inlays,
                                       Until{.rows = wanted < first_row ? std::numeric_limits<std::size_t>::max() : wanted});
    const MadeFrom from = made_from(*index, first_row, rows);
    std::shared_ptr<const VisualLine> layout;
    {
        std::lock_guard lock(made_mutex);
        if (const KeptLayout* kept = find_kept(kept_layouts, from, index->inlays)) layout = kept->layout;
    }
    if (!layout) {
        layout = std::make_shared<const VisualLine>(lay_out_rows(buffer, *index, first_row, rows));
        std::lock_guard lock(made_mutex);
        keep_made(kept_layouts, KeptLayout{from, index->inlays, layout});
    }
    return layout;
}

}  // namespace nembra::app
