/*
 * Keeps a row count for each line, with a flag telling counted lines from guessed ones, and
 * converts between line numbers and rows. The lines are packed into chunks of cells, and two
 * Fenwick trees hold the chunks' line and row sums, so a lookup descends a tree and then scans a
 * single chunk. Each change has to keep the cells, the chunk sums, the trees and the three totals
 * in step. Changes inside a chunk adjust a path in a tree, while replace rebuilds both trees when
 * it cuts chunks anew. No chunk is ever left empty.
 */
#include "app/src/view/line_row_counts.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

namespace nembra::app {
namespace {

// Lines per chunk: a new chunk gets kTarget, one past kLargest is split and one under kSmallest
// joins a neighbour, so that a chunk's scan stays short and the trees are built again seldom.
constexpr std::size_t kTarget = 256;
constexpr std::size_t kLargest = 2 * kTarget;
// The distance between the limits spaces out the rebuilds: a chunk of 256 lines can gain 256 or
// lose 192 before replace has to cut again.
constexpr std::size_t kSmallest = kTarget / 4;

// The most chunks whose sums in the 1-based Fenwick tree come to at most `value`, and what is
// left of it past them.
std::pair<std::size_t, std::uint64_t> descend(const std::vector<std::uint64_t>& tree, std::uint64_t value) {
    const std::size_t m = tree.empty() ? 0 : tree.size() - 1;
    std::size_t chunk = 0;
    // Takes steps of falling powers of two; tree[chunk + step] is the sum of the next `step`
    // chunks. For chunks of 256, 256 and 100 lines and value 300, the step of 2 fails (512), the
    // step of 1 fits (256), and the result is chunk 1 with 44 left. A value at or above the total
    // gives the number of chunks.
    for (std::size_t step = std::bit_floor(m); step > 0; step >>= 1) {
        if (chunk + step <= m && tree[chunk + step] <= value) {
            chunk += step;
            value -= tree[chunk];
        }
    }
    return {chunk, value};
}

}  // namespace

// Packs count and flag into one word. Counts above kMaxRows are stored as kMaxRows, so totals must
// be summed from rows_in of the cell and not from the caller's number.
std::uint32_t LineRowCounts::cell_of(Line l) {
    return std::min(l.rows, kMaxRows) | (l.counted ? 0u : kGuess);
}

// Starts afresh with all lines as guesses of the same height. 1000 lines make chunks of 256, 256,
// 256 and 232.
void LineRowCounts::assign(std::uint64_t lines, std::uint32_t rows) {
    const std::uint32_t cell = cell_of(Line{rows, false});
    chunks_.clear();
    chunks_.reserve(static_cast<std::size_t>((lines + kTarget - 1) / kTarget));
    for (std::uint64_t start = 0; start < lines; start += kTarget) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kTarget, lines - start));
        chunks_.push_back(Chunk{std::vector<std::uint32_t>(n, cell), static_cast<std::uint64_t>(n) * rows_in(cell)});
    }
    lines_ = lines;
    rows_ = lines * rows_in(cell);
    uncounted_ = lines;
    rebuild_trees();
}

void LineRowCounts::clear() {
    // Swapping with an empty vector gives the memory back, which clear() on the vector would not
    // do.
    std::vector<Chunk>().swap(chunks_);
    std::vector<std::uint64_t>().swap(line_tree_);
    std::vector<std::uint64_t>().swap(row_tree_);
    lines_ = rows_ = uncounted_ = 0;
}

// Adds delta to each node whose span includes the chunk, moving up by the lowest set bit: chunk 4
// touches nodes 5, 6, 8 and so on. A negative delta works through unsigned wraparound.
void LineRowCounts::tree_add(std::vector<std::uint64_t>& tree, std::size_t chunk, std::int64_t delta) {
    for (std::size_t i = chunk + 1; i < tree.size(); i += i & (~i + 1)) tree[i] += static_cast<std::uint64_t>(delta);
}

// Sums the first `chunks` chunks by removing the lowest set bit each time: 7 reads nodes 7, 6 and
// 4.
std::uint64_t LineRowCounts::tree_prefix(const std::vector<std::uint64_t>& tree, std::size_t chunks) {
    std::uint64_t sum = 0;
    for (std::size_t i = chunks; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
}

void LineRowCounts::rebuild_trees() {
    const std::size_t m = chunks_.size();
    line_tree_.assign(m + 1, 0);
    row_tree_.assign(m + 1, 0);
    // Builds both trees in one linear pass. A parent has a higher index than its child, so node i
    // is complete by the time it is added to its parent.
    for (std::size_t i = 1; i <= m; ++i) {
        line_tree_[i] += chunks_[i - 1].cells.size();
        row_tree_[i] += chunks_[i - 1].rows;
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= m) {
            line_tree_[parent] += line_tree_[i];
            row_tree_[parent] += row_tree_[i];
        }
    }
}

// Gives the chunk and the index within it. For line == lines_ the chunk is one past the last, so
// callers must rule that out or handle it.
std::pair<std::size_t, std::size_t> LineRowCounts::locate(std::uint64_t line) const {
    const auto [chunk, rest] = descend(line_tree_, line);
    return {chunk, static_cast<std::size_t>(rest)};
}

LineRowCounts::Line LineRowCounts::at(std::uint64_t line) const {
    if (line >= lines_) return Line{};
    const auto [chunk, k] = locate(line);
    const std::uint32_t cell = chunks_[chunk].cells[k];
    return Line{rows_in(cell), (cell & kGuess) == 0};
}

void LineRowCounts::set(std::uint64_t line, Line value) {
    assert(line < lines_);
    const auto [chunk, k] = locate(line);
    std::uint32_t& cell = chunks_[chunk].cells[k];
    const std::uint32_t fresh = cell_of(value);
    uncounted_ += ((fresh & kGuess) != 0 ? 1 : 0) - ((cell & kGuess) != 0 ? 1 : 0);
    // Taken before the cell is overwritten, as it needs the old count. Only the row tree changes
    // afterwards, because the number of lines stays the same.
    const std::int64_t delta = static_cast<std::int64_t>(rows_in(fresh)) - static_cast<std::int64_t>(rows_in(cell));
    cell = fresh;
    chunks_[chunk].rows += static_cast<std::uint64_t>(delta);
    rows_ += static_cast<std::uint64_t>(delta);
    tree_add(row_tree_, chunk, delta);
}

// Marks n lines as counted with one row each. The change is gathered per chunk, so the tree is
// updated at most once for each chunk touched.
void LineRowCounts::set_one_row(std::uint64_t first, std::uint64_t n) {
    assert(first <= lines_ && n <= lines_ - first);
    if (n == 0) return;
    auto [chunk, k] = locate(first);
    const std::uint32_t one = cell_of(Line{1, true});
    while (n > 0) {
        Chunk& c = chunks_[chunk];
        std::int64_t delta = 0;
        for (; k < c.cells.size() && n > 0; ++k, --n) {
            std::uint32_t& cell = c.cells[k];
            if ((cell & kGuess) != 0) --uncounted_;
            // Lines of 3 rows and 1 row together give a delta of -2.
            delta += 1 - static_cast<std::int64_t>(rows_in(cell));
            cell = one;
        }
        if (delta != 0) {
            c.rows += static_cast<std::uint64_t>(delta);
            rows_ += static_cast<std::uint64_t>(delta);
            tree_add(row_tree_, chunk, delta);
        }
        ++chunk;
        k = 0;
    }
}

// Keeps the certainty of counted one-row lines and turns the rest into guesses. The row counts
// themselves stay, so rows_ and the trees remain valid and only uncounted_ is worked out again.
void LineRowCounts::keep_one_row_lines() {
    const std::uint32_t one = cell_of(Line{1, true});
    uncounted_ = 0;
    for (Chunk& c : chunks_) {
        for (std::uint32_t& cell : c.cells) {
            if (cell != one) cell |= kGuess;
            uncounted_ += (cell & kGuess) != 0 ? 1 : 0;
        }
    }
}

void LineRowCounts::replace(std::uint64_t first, std::uint64_t erased, std::span<const Line> inserted) {
    assert(first <= lines_ && erased <= lines_ - first);
    if (erased == 0 && inserted.empty()) return;
    std::vector<std::uint32_t> fresh(inserted.size());
    std::ranges::transform(inserted, fresh.begin(), cell_of);
    // What the lines taken out held and what the new ones hold, for the totals.
    std::uint64_t rows_out = 0, guesses_out = 0, rows_in_fresh = 0, guesses_in = 0;
    for (const std::uint32_t c : fresh) {
        rows_in_fresh += rows_in(c);
        guesses_in += (c & kGuess) != 0 ? 1 : 0;
    }
    auto [c, off] = locate(first);
    // An insertion after the last line is located one past the last chunk; it is moved to the end
    // of that chunk so that it can be appended there.
    if (c == chunks_.size() && c > 0) {
        --c;
        off = chunks_[c].cells.size();
    }
    // The chunk holding the last line erased.
    std::size_t d = c;
    // Becomes the index in chunk d just past the last erased line. With chunks of 256, off 200 and
    // 100 erased, 300 exceeds 256, so d moves on one chunk and end is 44.
    std::uint64_t end = off + erased;
    while (d < chunks_.size() && end > chunks_[d].cells.size()) end -= chunks_[d++].cells.size();
    const auto count_out = [&](std::span<const std::uint32_t> cells) {
        for (const std::uint32_t cell : cells) {
            rows_out += rows_in(cell);
            guesses_out += (cell & kGuess) != 0 ? 1 : 0;
        }
    };
    // Uses the sums gathered by count_out, so it must run after the erased cells were counted.
    const auto finish = [&] {
        lines_ = lines_ - erased + fresh.size();
        rows_ = rows_ - rows_out + rows_in_fresh;
        uncounted_ = uncounted_ - guesses_out + guesses_in;
    };

    if (d == c && c < chunks_.size()) {
        // Within one chunk that keeps a good size: the chunk and a path in each tree.
        Chunk& chunk = chunks_[c];
        const std::size_t size = chunk.cells.size() - static_cast<std::size_t>(erased) + fresh.size();
        // A chunk that is the only one may be small, having no neighbour to join, but an emptied
        // chunk always goes the long way and is removed.
        if (size > 0 && size <= kLargest && (size >= kSmallest || chunks_.size() == 1)) {
            const auto at = chunk.cells.begin() + static_cast<std::ptrdiff_t>(off);
            // Must come before the erase below, which destroys the cells being counted.
            count_out({at, at + static_cast<std::ptrdiff_t>(erased)});
            chunk.cells.insert(chunk.cells.erase(at, at + static_cast<std::ptrdiff_t>(erased)), fresh.begin(),
                               fresh.end());
            // The unsigned difference may wrap; the cast turns it back into a negative number when
            // rows were lost.
            const std::int64_t rows_delta = static_cast<std::int64_t>(rows_in_fresh - rows_out);
            chunk.rows += static_cast<std::uint64_t>(rows_delta);
            tree_add(row_tree_, c, rows_delta);
            tree_add(line_tree_, c, static_cast<std::int64_t>(fresh.size()) - static_cast<std::int64_t>(erased));
            finish();
            return;
        }
    }

    // Otherwise the chunks touched are joined, with a neighbour when they end up too small,
    // and cut again into chunks of the target size.
    std::size_t last = std::min(d, chunks_.size() == 0 ? 0 : chunks_.size() - 1);
    std::vector<std::uint32_t> joined;
    // Collects the lines kept before the erased part, while the loop counts the erased ones: from
    // off in the first chunk, up to end in the last.
    if (!chunks_.empty()) {
        const std::vector<std::uint32_t>& head = chunks_[c].cells;
        joined.insert(joined.end(), head.begin(), head.begin() + static_cast<std::ptrdiff_t>(off));
        for (std::size_t k = c; k <= last; ++k) {
            const std::vector<std::uint32_t>& cells = chunks_[k].cells;
            const std::size_t from = k == c ? off : 0;
            const std::size_t to = k == d ? static_cast<std::size_t>(end) : cells.size();
            count_out({cells.begin() + static_cast<std::ptrdiff_t>(from), cells.begin() + static_cast<std::ptrdiff_t>(to)});
        }
    }
    joined.insert(joined.end(), fresh.begin(), fresh.end());
    if (!chunks_.empty() && d < chunks_.size()) {
        const std::vector<std::uint32_t>& tail = chunks_[d].cells;
        joined.insert(joined.end(), tail.begin() + static_cast<std::ptrdiff_t>(end), tail.end());
    }
    // Prefers the next chunk and otherwise takes the previous one, put in front to keep the line
    // order. Moving last or c also widens the range of chunks replaced below.
    if (joined.size() < kSmallest && !chunks_.empty()) {
        if (last + 1 < chunks_.size()) {
            ++last;
            joined.insert(joined.end(), chunks_[last].cells.begin(), chunks_[last].cells.end());
        } else if (c > 0) {
            --c;
            joined.insert(joined.begin(), chunks_[c].cells.begin(), chunks_[c].cells.end());
        }
    }
    const std::size_t n = joined.size();
    // 700 lines give 3 pieces, cut at 233, 466 and 700, so the sizes differ by at most one line.
    // Up to kLargest stays one piece, and nothing left gives none.
    const std::size_t pieces = n == 0 ? 0 : n <= kLargest ? 1 : (n + kTarget - 1) / kTarget;
    std::vector<Chunk> cut(pieces);
    for (std::size_t p = 0, from = 0; p < pieces; ++p) {
        const std::size_t to = n * (p + 1) / pieces;
        cut[p].cells.assign(joined.begin() + static_cast<std::ptrdiff_t>(from), joined.begin() + static_cast<std::ptrdiff_t>(to));
        for (const std::uint32_t cell : cut[p].cells) cut[p].rows += rows_in(cell);
        from = to;
    }
    if (chunks_.empty()) {
        chunks_ = std::move(cut);
    } else {
        const auto at = chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c),
                                      chunks_.begin() + static_cast<std::ptrdiff_t>(last + 1));
        chunks_.insert(at, std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
    }
    // The number and borders of chunks may have changed, which shifts what the tree nodes cover,
    // so adjusting single paths would not do.
    rebuild_trees();
    finish();
}

// Adds whole chunks from the tree and then the lines of one chunk up to `line`. Any line at or
// past the end gives the total.
std::uint64_t LineRowCounts::rows_before(std::uint64_t line) const {
    if (line >= lines_) return rows_;
    const auto [chunk, k] = locate(line);
    std::uint64_t sum = tree_prefix(row_tree_, chunk);
    const std::vector<std::uint32_t>& cells = chunks_[chunk].cells;
    for (std::size_t i = 0; i < k; ++i) sum += rows_in(cells[i]);
    return sum;
}

std::uint64_t LineRowCounts::line_at_row(std::uint64_t row) const {
    if (lines_ == 0) return 0;
    // The chunks whose rows sum to at most `row`, then the lines of the chunk reached.
    auto [chunk, rest] = descend(row_tree_, row);
    // A row past the end belongs to the last line.
    if (chunk >= chunks_.size()) return lines_ - 1;
    const std::vector<std::uint32_t>& cells = chunks_[chunk].cells;
    // For lines of 1, 3 and 2 rows and rest 3, the first line is passed, leaving 2, which falls
    // within the second line's 3 rows, so k is 1.
    std::size_t k = 0;
    while (k < cells.size() && rows_in(cells[k]) <= rest) rest -= rows_in(cells[k++]);
    return std::min(tree_prefix(line_tree_, chunk) + k, lines_ - 1);
}

}  // namespace nembra::app
