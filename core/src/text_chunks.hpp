#pragma once
// A read-only view of UTF-8 text held as consecutive chunks: one contiguous string, or the leaves
// of a rope. Text scanners take this view so that they work on both without copying, and so that
// a code point or a grapheme may straddle a chunk seam.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nembra::core {

// Anything that hands out the chunk holding a byte: `chunk_at(byte, &chunk_start)` returns the
// chunk that contains `byte` (below the length) and stores the chunk's start offset.
// The length comes from `len_bytes()` or `length()`.
template <class S>
concept ChunkSource = requires(const S& s, std::size_t byte, std::size_t* chunk_start) {
    { s.chunk_at(byte, chunk_start) } -> std::convertible_to<std::string_view>;
} && (requires(const S& s) {
    { s.len_bytes() } -> std::convertible_to<std::size_t>;
} || requires(const S& s) {
    { s.length() } -> std::convertible_to<std::size_t>;
});

class TextChunks {
public:
    using ChunkAtFn = std::string_view (*)(const void* source, std::size_t byte,
                                           std::size_t* chunk_start);

    // Contiguous text: one chunk. Implicit so that every scanner also takes a plain string.
    constexpr TextChunks(std::string_view text) noexcept : whole_(text), size_(text.size()) {}
    TextChunks(const std::string& text) noexcept : TextChunks(std::string_view(text)) {}
    constexpr TextChunks(const char* text) noexcept : TextChunks(std::string_view(text)) {}

    // Chunked text: `chunk_at(source, byte, &start)` must return a non-empty chunk holding `byte`
    // for every byte < size. The source must outlive the view.
    constexpr TextChunks(const void* source, std::size_t size, ChunkAtFn chunk_at) noexcept
        : source_(source), chunk_at_(chunk_at), size_(size) {}

    template <ChunkSource S>
    static TextChunks of(const S& source) noexcept {
        std::size_t size = 0;
        if constexpr (requires { source.len_bytes(); })
            size = source.len_bytes();
        else
            size = source.length();
        return TextChunks(&source, size,
                          [](const void* s, std::size_t byte, std::size_t* start) {
                              return std::string_view(
                                  static_cast<const S*>(s)->chunk_at(byte, start));
                          });
    }

    constexpr std::size_t size() const noexcept { return size_; }

    // The chunk holding `byte` (< size()), with its start offset.
    std::string_view chunk_at(std::size_t byte, std::size_t* chunk_start) const;

private:
    std::string_view whole_;
    const void* source_ = nullptr;
    ChunkAtFn chunk_at_ = nullptr;
    std::size_t size_ = 0;
};

// Byte access to a TextChunks view that remembers the current chunk, so that a scan touching
// neighbouring bytes asks the source only once per chunk.
class ChunkReader {
public:
    explicit ChunkReader(TextChunks text) noexcept : text_(text) {}

    std::size_t size() const noexcept { return text_.size(); }

    // The byte at `i` (< size()).
    std::uint8_t byte(std::size_t i) {
        if (i - chunk_start_ >= chunk_.size()) load(i);
        return static_cast<std::uint8_t>(chunk_[i - chunk_start_]);
    }

    // The bytes of [from, to) appended to `out`.
    template <class String>
    void append(std::size_t from, std::size_t to, String& out) {
        while (from < to) {
            if (from - chunk_start_ >= chunk_.size()) load(from);
            std::size_t n = chunk_.size() - (from - chunk_start_);
            if (n > to - from) n = to - from;
            out.append(chunk_.data() + (from - chunk_start_), n);
            from += n;
        }
    }

private:
    void load(std::size_t i);

    TextChunks text_;
    std::string_view chunk_;
    std::size_t chunk_start_ = 0;
};

}  // namespace nembra::core
