#pragma once
// The visual rows of each buffer line and whether each is counted yet, with prefix sums, for a
// window's scrollbar. Lines are kept in chunks of a few hundred with two Fenwick trees over the
// chunks (their lines and their rows), so that finding a line's first row or a row's line costs
// a logarithmic walk and one chunk's scan, and inserting or erasing lines touches one chunk and
// a logarithmic path: an edit in a file of a million lines costs what it costs in a short one.
// A chunk that grows too large is split and one that shrinks too small joins its neighbour;
// only then are the trees built again, once per hundreds of lines inserted or erased there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace nembra::app {

class LineRowCounts {
public:
    // A line's count as kept: its rows (at most kMaxRows, far above any line a rope can hold)
    // and whether they were counted or are still a guess.
    struct Line {
        std::uint32_t rows = 1;
        bool counted = false;
        friend bool operator==(const Line&, const Line&) = default;
    };
    static constexpr std::uint32_t kMaxRows = (1u << 31) - 1;

    // `lines` lines of `rows` rows each, none counted.
    void assign(std::uint64_t lines, std::uint32_t rows);
    // Drops everything, memory too.
    void clear();
    // Replaces `erased` lines from `first` with `inserted`.
    void replace(std::uint64_t first, std::uint64_t erased, std::span<const Line> inserted);
    void set(std::uint64_t line, Line value);
    // Sets `n` lines from `first` to one counted row each, a chunk at a time: the scan off
    // screen finds most lines of a text that way, a run at a time.
    void set_one_row(std::uint64_t first, std::uint64_t n);
    // Keeps the lines counted at one row counted and makes every other line's rows a guess.
    void keep_one_row_lines();

    std::uint64_t size() const { return lines_; }
    std::uint64_t uncounted() const { return uncounted_; }
    Line at(std::uint64_t line) const;
    // Rows of all lines before `line` (of all lines for `line` at or past the end).
    std::uint64_t rows_before(std::uint64_t line) const;
    std::uint64_t total() const { return rows_; }
    // The largest line whose preceding rows sum to at most `row` (at most the last line).
    std::uint64_t line_at_row(std::uint64_t row) const;

private:
    // The top bit of a cell says the line is not counted yet.
    static constexpr std::uint32_t kGuess = 1u << 31;
    struct Chunk {
        std::vector<std::uint32_t> cells;
        std::uint64_t rows = 0;
    };
    static std::uint32_t cell_of(Line l);
    static std::uint32_t rows_in(std::uint32_t cell) { return cell & ~kGuess; }
    // The chunk holding `line` and the line's place in it; the chunk count for the end.
    std::pair<std::size_t, std::size_t> locate(std::uint64_t line) const;
    void rebuild_trees();
    static void tree_add(std::vector<std::uint64_t>& tree, std::size_t chunk, std::int64_t delta);
    static std::uint64_t tree_prefix(const std::vector<std::uint64_t>& tree, std::size_t chunks);

    std::vector<Chunk> chunks_;
    std::vector<std::uint64_t> line_tree_;  // 1-based Fenwick trees over the chunks
    std::vector<std::uint64_t> row_tree_;
    std::uint64_t lines_ = 0;
    std::uint64_t rows_ = 0;
    std::uint64_t uncounted_ = 0;
};

}  // namespace nembra::app
