#pragma once
// Extended grapheme clusters (the user-perceived characters of UAX #29) over contiguous or
// chunked text. Every position is a byte offset; a cluster may straddle a chunk seam.

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/src/text_chunks.hpp"

namespace nembra::core {

struct GraphemeRange {
    std::size_t start;
    std::size_t end;
    friend bool operator==(const GraphemeRange&, const GraphemeRange&) = default;
};

// Walks the clusters of [from, to) in order, as if that slice were the whole text (its ends are
// always boundaries). `from` should be a boundary of the enclosing text for the clusters to
// agree with it; line starts always are.
class GraphemeCursor {
public:
    GraphemeCursor(TextChunks text, std::size_t from, std::size_t to);
    explicit GraphemeCursor(TextChunks text) : GraphemeCursor(text, 0, text.size()) {}

    // The next cluster, or nothing at the end.
    std::optional<GraphemeRange> next();
    // The offset where the next cluster starts (the end once done).
    std::size_t position() const noexcept { return pos_; }

private:
    ChunkReader reader_;
    std::size_t pos_;
    std::size_t end_;
    char32_t ahead_ = 0;       // decoded code point at pos_, when ahead_length_ > 0
    std::size_t ahead_length_ = 0;
};

// The first boundary after `byte` (the text size when `byte` is at or past it).
std::size_t next_grapheme_boundary(TextChunks text, std::size_t byte);
// The last boundary before `byte` (0 when `byte` is 0).
std::size_t prev_grapheme_boundary(TextChunks text, std::size_t byte);
// Whether a cluster starts or ends at `byte`; 0 and the text size always are.
bool is_grapheme_boundary(TextChunks text, std::size_t byte);

std::size_t count_graphemes(TextChunks text);
std::size_t count_graphemes(TextChunks text, std::size_t from, std::size_t to);

// The bytes of one range of a chunked text (a cluster may straddle a seam).
std::string text_of(TextChunks text, GraphemeRange range);

// The clusters of a contiguous text as views into it: `for (std::string_view g : graphemes(s))`.
class Graphemes {
public:
    class iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        std::string_view operator*() const { return current_; }
        iterator& operator++() {
            advance();
            return *this;
        }
        void operator++(int) { advance(); }
        friend bool operator==(const iterator& a, std::default_sentinel_t) { return a.done_; }

    private:
        friend class Graphemes;
        explicit iterator(std::string_view text);
        void advance();

        std::string_view text_;
        std::optional<GraphemeCursor> cursor_;
        std::string_view current_;
        bool done_ = true;
    };

    explicit Graphemes(std::string_view text) noexcept : text_(text) {}
    iterator begin() const { return iterator(text_); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::string_view text_;
};

inline Graphemes graphemes(std::string_view text) noexcept { return Graphemes(text); }

}  // namespace nembra::core
