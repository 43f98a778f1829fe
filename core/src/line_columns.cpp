#include "core/src/line_columns.hpp"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/display_width.hpp"
#include "core/src/grapheme.hpp"

namespace nembra::core {
namespace {

// Bytes between two marks: the most a column query walks.
constexpr std::uint64_t kMarkEvery = 4 * 1024;
// How far past an edit a walk looks for the old marks even when no more were asked for.
constexpr std::uint64_t kResyncReach = 64 * 1024;
// Indexes kept: a few lines or tab widths at once.
constexpr std::size_t kKeptIndexes = 4;

struct LineMarks {
    BufferId buffer_id;
    std::uint64_t version = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t tab = 1;
    std::optional<std::uint64_t> last_tab;  // at or after the last tab of the line, if it has one
    std::vector<ColumnMark> marks;          // by offset; the first is the line's start
    // Marks are placed from the start on as far as someone asked: until the walk has reached the
    // line's end, the last mark is where it goes on.
    bool complete = false;
};

std::uint64_t unit_of(const ColumnMark& m, ColumnUnit unit) {
    switch (unit) {
        case ColumnUnit::Offset: return m.offset;
        case ColumnUnit::Graphemes: return m.graphemes;
        case ColumnUnit::Cells: return m.cells;
    }
    return m.offset;
}

// How far marks are placed: past `value` counted in `unit` (or to the line's end).
struct Until {
    ColumnUnit unit = ColumnUnit::Offset;
    std::uint64_t value = ~std::uint64_t{0};

    bool reached(const LineMarks& index) const { return index.complete || unit_of(index.marks.back(), unit) > value; }
};

std::uint64_t clamp_tab(std::uint64_t tab_width) { return tab_width == 0 ? 1 : tab_width; }

// The old marks past an edit, for a walk over the edited line to meet again.
struct Resync {
    const LineMarks* old = nullptr;
    std::uint64_t old_end = 0;  // old offsets from here on lie past the edited text
    std::uint64_t after = 0;    // and new offsets from here on
    std::int64_t delta = 0;     // new offset minus old offset past the edit
};

std::uint64_t shifted(std::uint64_t offset, std::int64_t delta) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(offset) + delta);
}

// Walks the line from the last mark held, marking as it goes, to the line's end, until a mark
// passes what `until` asks, or until it meets an old mark on the same tab stops: from there the
// old marks hold, moved.
void walk(TextChunks text, LineMarks& index, const Until& until, const Resync& resync = {}) {
    index.complete = false;
    ColumnMark at = index.marks.back();
    ChunkReader reader(text);
    GraphemeCursor cursor(text, at.offset, index.end);
    std::string cluster;
    std::uint64_t next_mark = at.offset + kMarkEvery;
    std::size_t old_next = 0;  // the first old mark past the edit not yet passed
    if (resync.old)
        old_next = static_cast<std::size_t>(
            std::lower_bound(resync.old->marks.begin(), resync.old->marks.end(), resync.old_end,
                             [](const ColumnMark& m, std::uint64_t o) { return m.offset < o; }) -
            resync.old->marks.begin());
    while (const auto g = cursor.next()) {
        at.cells += grapheme_cells(reader, *g, at.cells, index.tab, cluster);
        ++at.graphemes;
        at.offset = g->end;
        if (at.offset >= index.end) {
            index.complete = true;
            return;
        }
        if (resync.old && at.offset >= resync.after) {
            const std::vector<ColumnMark>& old = resync.old->marks;
            while (old_next < old.size() && shifted(old[old_next].offset, resync.delta) < at.offset) ++old_next;
            if (old_next < old.size() && shifted(old[old_next].offset, resync.delta) == at.offset) {
                const ColumnMark& met = old[old_next];
                const bool tabs_follow = index.last_tab && *index.last_tab >= at.offset;
                if (!tabs_follow || (at.cells - met.cells) % index.tab == 0) {
                    for (std::size_t k = old_next; k < old.size(); ++k)
                        index.marks.push_back({shifted(old[k].offset, resync.delta),
                                               old[k].graphemes - met.graphemes + at.graphemes,
                                               old[k].cells - met.cells + at.cells});
                    index.complete = resync.old->complete;
                    return;
                }
            }
        }
        if (at.offset >= next_mark) {
            index.marks.push_back(at);
            next_mark = at.offset + kMarkEvery;
            // Past an edit the walk goes on a while to meet the old marks: a walk stopped before
            // that would have to go on to the line's end when more is asked.
            if (until.reached(index) && (!resync.old || at.offset >= resync.after + kResyncReach)) return;
        }
    }
    index.complete = true;
}

std::optional<std::uint64_t> last_tab_in(TextChunks text, std::uint64_t start, std::uint64_t end) {
    std::optional<std::uint64_t> last;
    while (start < end) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = text.chunk_at(start, &chunk_start);
        const std::size_t begin = start - chunk_start;
        const std::size_t n = std::min<std::uint64_t>(chunk.size() - begin, end - start);
        if (const std::size_t t = chunk.substr(begin, n).rfind('\t'); t != std::string_view::npos)
            last = start + t;
        start += n;
    }
    return last;
}

// The marks of the line after the edits since the marks before: edits of other lines move the
// marks with the line or leave them, one edit inside it is walked over. None when the buffer did
// more than that since.
std::optional<LineMarks> edited_marks(const Buffer& buffer, const LineMarks& old, std::uint64_t start,
                                      std::uint64_t end, const Until& until) {
    auto changes = buffer.changes_since(old.version);
    if (!changes) return std::nullopt;
    const bool one = std::ranges::distance(*changes) == 1;
    LineMarks index = old;
    index.version = buffer.version();
    for (const TextChange& change : *changes) {
        const std::int64_t delta =
            static_cast<std::int64_t>(change.new_len) - static_cast<std::int64_t>(change.old_end - change.start);
        if (change.start > index.end) continue;  // after the line
        if (change.old_end < index.start) {      // before the line
            for (ColumnMark& m : index.marks) m.offset = shifted(m.offset, delta);
            index.start = shifted(index.start, delta);
            index.end = shifted(index.end, delta);
            if (index.last_tab) index.last_tab = shifted(*index.last_tab, delta);
            continue;
        }
        if (!one || change.start < old.start || start != old.start || end != shifted(old.end, delta))
            return std::nullopt;
        index.end = end;
        const std::uint64_t after = change.start + change.new_len;
        if (index.last_tab && *index.last_tab >= change.old_end) index.last_tab = shifted(*index.last_tab, delta);
        else if (index.last_tab && *index.last_tab >= change.start) index.last_tab = after;
        if (change.text.find('\t') != std::string::npos) index.last_tab = std::max(index.last_tab.value_or(0), after);
        // A boundary before the edit stays one with the same columns: the text up to it is unchanged.
        const auto kept = std::lower_bound(index.marks.begin() + 1, index.marks.end(), change.start,
                                           [](const ColumnMark& m, std::uint64_t o) { return m.offset < o; });
        index.marks.erase(kept, index.marks.end());
        walk(buffer.chunks(), index, until, Resync{&old, change.old_end, after, delta});
        return index;
    }
    if (start != index.start || end != index.end) return std::nullopt;
    return index;
}

// The marks of the line as it is now, placed at least as far as `until` asks.
std::shared_ptr<const LineMarks> line_marks(const Buffer& buffer, std::uint64_t start, std::uint64_t end,
                                            std::uint64_t tab_width, const Until& until) {
    static std::mutex mutex;
    static std::deque<std::shared_ptr<const LineMarks>> kept;
    const bool any_tab = tab_width == kAnyTabWidth;
    const std::uint64_t tab = any_tab ? 4 : clamp_tab(tab_width);
    std::shared_ptr<const LineMarks> before;  // of an older version of the buffer, or the same one with fewer marks
    auto keep = [&](std::shared_ptr<const LineMarks> index) {
        std::lock_guard lock(mutex);
        std::erase(kept, before);
        kept.push_front(index);
        if (kept.size() > kKeptIndexes) kept.pop_back();
        return index;
    };
    {
        std::lock_guard lock(mutex);
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            const LineMarks& k = **it;
            if (k.buffer_id != buffer.id() || (!any_tab && k.tab != tab)) continue;
            if (k.version == buffer.version() && k.start == start && k.end == end) {
                auto found = *it;
                kept.erase(it);
                kept.push_front(found);
                if (until.reached(*found)) return found;
                before = found;
                break;
            }
            if (k.version < buffer.version() && (!before || before->version < k.version)) before = *it;
        }
    }
    // Kept marks are shared and never change: more marks make a new index in their place.
    if (before && before->version == buffer.version()) {
        auto more = std::make_shared<LineMarks>(*before);
        walk(buffer.chunks(), *more, until);
        return keep(more);
    }
    if (before)
        if (auto edited = edited_marks(buffer, *before, start, end, until)) {
            if (!until.reached(*edited)) walk(buffer.chunks(), *edited, until);
            return keep(std::make_shared<const LineMarks>(std::move(*edited)));
        }
    before = nullptr;
    auto index = std::make_shared<LineMarks>();
    index->buffer_id = buffer.id();
    index->version = buffer.version();
    index->start = start;
    index->end = end;
    index->tab = tab;
    index->last_tab = last_tab_in(buffer.chunks(), start, end);
    index->marks.push_back({start, 0, 0});
    walk(buffer.chunks(), *index, until);
    return keep(index);
}

}  // namespace

std::uint64_t grapheme_cells(std::string_view grapheme, std::uint64_t column, std::uint64_t tab_width) {
    const std::uint64_t tab = clamp_tab(tab_width);
    if (grapheme == "\t") return tab - column % tab;
    return static_cast<std::uint64_t>(grapheme_display_width(grapheme));
}

std::uint64_t grapheme_cells(ChunkReader& reader, GraphemeRange cluster, std::uint64_t column,
                             std::uint64_t tab_width, std::string& scratch) {
    const std::uint8_t first = reader.byte(cluster.start);
    if (cluster.end - cluster.start == 1 && first < 0x80) {
        // One ASCII character: a tab, or one cell (a control shows as its one-cell picture).
        const std::uint64_t tab = clamp_tab(tab_width);
        return first == '\t' ? tab - column % tab : 1;
    }
    scratch.clear();
    reader.append(cluster.start, cluster.end, scratch);
    return grapheme_cells(scratch, column, tab_width);
}

ColumnMark column_mark_before(const Buffer& buffer, LineIndex line, ColumnUnit unit, std::uint64_t value,
                              std::uint64_t tab_width) {
    const auto [start, end] = buffer.line_content_range(line);
    if (end - start <= kMarkedLineBytes) return {start.value(), 0, 0};
    const auto index = line_marks(buffer, start.value(), end.value(), tab_width, Until{unit, value});
    const auto after = std::upper_bound(index->marks.begin(), index->marks.end(), value,
                                        [unit](std::uint64_t v, const ColumnMark& m) { return v < unit_of(m, unit); });
    return *std::prev(after);
}

GraphemeColumn grapheme_column(const Buffer& buffer, LineIndex line, ByteOffset byte) {
    const ColumnMark from = column_mark_before(buffer, line, ColumnUnit::Offset, byte.value(), kAnyTabWidth);
    return GraphemeColumn{from.graphemes + count_graphemes(buffer.chunks(), from.offset, byte.value())};
}

}  // namespace nembra::core
