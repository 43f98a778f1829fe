#pragma once
// The text of a buffer: a B-tree of UTF-8 chunks of at most 1 KiB.
//
// Nodes are immutable once shared, so copying a Rope is O(1) and the copy is a snapshot: a worker
// thread may read its copy while the UI thread keeps editing the original (each Rope value is used
// by one thread at a time; only the node reference counts are shared, and they are atomic).
// Every node keeps the byte, character, UTF-16 and line-break counts of its children, so the
// index conversions, inserts and removals are logarithmic in the text's size.
//
// Positions are byte offsets. Chunks start on character boundaries and a chunk seam never falls
// between CR and LF, so each chunk counts its line breaks on its own.

#include <array>
#include <cstdint>
#include <utility>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/rope_node.hpp"
#include "core/src/text_metrics.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {

class RopeChunks;
class RopeChars;
class RopeBuilder;
class RopeSplicer;

class Rope {
public:
    Rope() = default;
    // `text` must be valid UTF-8.
    explicit Rope(std::string_view text);

    uint64_t len_bytes() const { return total_.bytes; }
    uint64_t len_chars() const { return total_.chars; }
    uint64_t len_breaks() const { return total_.breaks; }
    // The number of lines: breaks plus one (an empty text has one line).
    uint64_t len_lines() const { return total_.breaks + 1; }
    const TextMetrics& metrics() const { return total_; }

    // Conversions. A byte inside a character counts as that character. Offsets beyond the end
    // are invariant failures.
    uint64_t byte_to_char(uint64_t byte) const;
    uint64_t char_to_byte(uint64_t chr) const;
    // The line holding the byte; len_bytes gives the last line.
    uint64_t byte_to_line(uint64_t byte) const;
    // The first byte of the line; len_lines gives len_bytes.
    uint64_t line_to_byte(uint64_t line) const;
    // The line's first byte and the end of its text before a closing LF or CR LF (a line
    // below len_lines). Found with one descent when the line lies in one chunk.
    std::pair<uint64_t, uint64_t> line_content_bounds(uint64_t line) const;
    // UTF-16 units before the byte (a byte on a character boundary).
    uint64_t byte_to_utf16(uint64_t byte) const;
    // The smallest byte offset whose UTF-16 index is at least `units` (clamped to the end).
    uint64_t utf16_to_byte(uint64_t units) const;
    // The metrics of the prefix [0, byte).
    TextMetrics metrics_before(uint64_t byte) const;

    bool is_char_boundary(uint64_t byte) const;
    // The byte clamped to len_bytes and moved back to the start of its character.
    uint64_t floor_char_boundary(uint64_t byte) const;
    // The byte at an offset below len_bytes.
    char byte_at(uint64_t byte) const;

    // Edits; offsets on character boundaries, start <= end <= len_bytes, text valid UTF-8 and
    // not a view into this rope's own chunks (copy it out first).
    void insert(uint64_t byte, std::string_view text);
    void remove(uint64_t start, uint64_t end);
    void replace(uint64_t start, uint64_t end, std::string_view text);

    // Copies of [start, end) (an offset inside a character counts as its start) and of all.
    std::string slice(uint64_t start, uint64_t end) const;
    std::string to_string() const;

    // The chunk holding the byte and the offset of its first byte; len_bytes gives the last
    // chunk (an empty view for an empty text). For tree-sitter's read callback.
    struct Chunk {
        std::string_view text;
        uint64_t start = 0;
    };
    Chunk chunk_at_byte(uint64_t byte) const;

    // The chunk-source form read by the shared chunk view (`TextChunks::of(rope)`).
    std::string_view chunk_at(size_t byte, size_t* chunk_start) const {
        Chunk c = chunk_at_byte(byte);
        *chunk_start = c.start;
        return c.text;
    }

    // Where a byte stands in its line: the line, the line's first byte, and the UTF-16 units
    // from the line start to the byte.
    struct LinePosition {
        uint64_t line = 0;
        uint64_t line_start = 0;
        uint64_t utf16_col = 0;
    };
    LinePosition line_position(uint64_t byte) const;

    // The chunks in order.
    RopeChunks chunks() const;
    // A character cursor standing before the character that holds the byte.
    RopeChars chars_at_byte(uint64_t byte) const;

    // Structural checks for tests: chunk sizes, seams, stored counts and equal leaf depth.
    void check_invariants() const;
    // Bytes held by nodes that this rope references (shared nodes counted in full).
    uint64_t memory_usage() const;

    friend bool operator==(const Rope& a, const Rope& b);

private:
    friend class RopeBuilder;
    friend class RopeSplicer;

    // Where the breaks of a few chunks end, remembered from the last line lookups: a pane asks
    // for the lines it shows one by one, several times a frame, and a chunk holds dozens of
    // them, each found by a scan from the chunk's start without this. A leaf pointer names a
    // chunk only while the tree is unchanged, so every edit forgets them, and a copy (another
    // tree, or a snapshot for another thread) starts without them.
    class LineEnds {
    public:
        LineEnds() = default;
        LineEnds(const LineEnds&) noexcept {}
        LineEnds& operator=(const LineEnds&) noexcept {
            forget();
            return *this;
        }
        void forget() noexcept {
            for (Entry& e : entries_) e.leaf = nullptr;
        }
        // The offset after the leaf's k-th break (k from 1), or its length when it has fewer.
        size_t after_break(const rope_detail::Leaf* leaf, uint64_t k);

    private:
        struct Entry {
            const rope_detail::Leaf* leaf = nullptr;
            std::vector<uint16_t> ends;
            bool complete = false;  // every break of the chunk is listed
        };
        std::array<Entry, 4> entries_;
        size_t next_ = 0;
    };

    rope_detail::NodeRef root_;
    TextMetrics total_;
    mutable LineEnds line_ends_;
};

// Builds a rope from text that arrives in pieces (a file read block by block), checking UTF-8
// as the chunks are cut, so that a large file is held once, as the rope, and never as a whole
// string besides. Pieces may end inside a character.
class RopeBuilder {
public:
    RopeBuilder();
    ~RopeBuilder();
    RopeBuilder(RopeBuilder&&) noexcept;
    RopeBuilder& operator=(RopeBuilder&&) noexcept;

    // Once the text has proved not to be UTF-8 the rest is only counted.
    void append(std::string_view bytes);
    // The rope, or the first UTF-8 error of the whole text as `first_utf8_error` names it.
    std::expected<Rope, Utf8Error> finish() &&;

private:
    void cut(bool last);

    struct Leaves;
    std::unique_ptr<Leaves> leaves_;
    std::string pending_;      // bytes not cut into chunks yet
    uint64_t pending_at_ = 0;  // offset of pending_[0] in the whole text
    std::optional<Utf8Error> error_;
};

// Builds a text from another one with ranges of it replaced, left to right, in one pass: the
// chunks no replacement reaches are shared with the other text, not copied, and only the chunks
// a replacement reaches are cut anew. The base stays as it was.
class RopeSplicer {
public:
    explicit RopeSplicer(const Rope& base);
    ~RopeSplicer();
    RopeSplicer(RopeSplicer&&) noexcept;
    RopeSplicer& operator=(RopeSplicer&&) noexcept;

    // Replaces [start, end) of the base with `text` (valid UTF-8); offsets on character
    // boundaries, each range starting at or after the end of the one before.
    void replace(uint64_t start, uint64_t end, std::string_view text);
    // The base with every replacement made.
    Rope finish() &&;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Iterates the chunks of a rope (holding a snapshot of it); its iterators live as long as it.
class RopeChunks {
public:
    explicit RopeChunks(Rope rope) : rope_(std::move(rope)) {}
    class iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const Rope* rope, uint64_t at);
        std::string_view operator*() const { return chunk_.text; }
        iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        const Rope* rope_ = nullptr;
        Rope::Chunk chunk_;
        uint64_t at_ = 0;
    };
    iterator begin() const { return iterator(&rope_, 0); }
    iterator end() const { return iterator(&rope_, rope_.len_bytes()); }

private:
    Rope rope_;
};

// A cursor between characters that steps both ways, decoding code points.
class RopeChars {
public:
    RopeChars(Rope rope, uint64_t byte);
    // The character after the cursor, moving past it; nothing at the end.
    std::optional<char32_t> next();
    // The character before the cursor, moving before it; nothing at the start.
    std::optional<char32_t> prev();
    uint64_t byte_pos() const { return chunk_.start + off_; }

private:
    void load(uint64_t byte);
    Rope rope_;
    Rope::Chunk chunk_;
    uint64_t off_ = 0;
};

}  // namespace nembra::core
