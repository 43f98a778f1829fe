#pragma once
// A pane's lines read in order from its top line, for the passes that go down a window line by
// line: drawing its rows and counting the rows above the cursor.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/src/view/pane_geometry.hpp"
#include "core/src/buffer.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/utf8.hpp"

namespace nembra::app {

// The pane's lines one after another from its top line, each found past the last one's break in
// the chunk at hand: finding each afresh would descend the rope once a line.
class PaneLines {
public:
    PaneLines(const core::Buffer& buffer, core::LineIndex top)
        : buffer_(buffer), text_(buffer.chunks()), size_(buffer.len_bytes()), lines_(buffer.len_lines()),
          line_(top.value()), start_(line_ < lines_ ? buffer.line_to_byte(top).value() : size_) {}

    // The content range of the next line (below the line count), as `content_range` gives it;
    // `whole` gets the content when it lies in one chunk.
    LineRange next(std::optional<std::string_view>& whole) {
        const std::uint64_t start = start_;
        LineRange range{start, size_};
        if (line_ + 1 < lines_) {
            // A break follows. The line's bytes up to the first that is not printable ASCII: a
            // LF or CR LF there ends it. Any other byte (which may be a break of another kind)
            // or a long line, and the rope finds the line's end instead.
            std::uint64_t at = start;
            bool stopped = false;
            while (!stopped && at < size_ && at - start <= kScannedLineBytes) {
                if (at - chunk_start_ >= chunk_.size()) load(at);
                const char* p = chunk_.data() + (at - chunk_start_);
                const char* const chunk_end = chunk_.data() + chunk_.size();
                while (chunk_end - p >= 8 && core::printable_ascii_word(p)) p += 8;
                while (p < chunk_end && core::is_printable_ascii(*p)) ++p;
                stopped = p < chunk_end;
                at = chunk_start_ + static_cast<std::uint64_t>(p - chunk_.data());
            }
            const char stop = stopped ? byte_at(at) : '\0';
            if (stop == '\n') {
                range.end = at;
                start_ = at + 1;
            } else if (stop == '\r' && at + 1 < size_ && byte_at(at + 1) == '\n') {
                range.end = at;
                start_ = at + 2;
            } else {
                range = content_range(buffer_, core::LineIndex{line_});
                start_ = buffer_.line_to_byte(core::LineIndex{line_ + 1}).value();
            }
        } else {
            start_ = size_;
        }
        ++line_;
        whole.reset();
        if (range.start == range.end) {
            whole = std::string_view{};
        } else {
            if (range.start - chunk_start_ >= chunk_.size()) load(range.start);
            if (range.end - chunk_start_ <= chunk_.size())
                whole = chunk_.substr(range.start - chunk_start_, range.end - range.start);
        }
        return range;
    }

private:
    void load(std::uint64_t byte) {
        std::size_t chunk_start = 0;
        chunk_ = text_.chunk_at(byte, &chunk_start);
        chunk_start_ = chunk_start;
    }
    // The byte at `i` (< size), which may lie past the chunk at hand.
    char byte_at(std::uint64_t i) const {
        if (i - chunk_start_ < chunk_.size()) return chunk_[i - chunk_start_];
        std::size_t chunk_start = 0;
        const std::string_view chunk = text_.chunk_at(i, &chunk_start);
        return chunk[i - chunk_start];
    }

    static constexpr std::uint64_t kScannedLineBytes = 4096;
    const core::Buffer& buffer_;
    core::TextChunks text_;
    std::uint64_t size_;
    std::uint64_t lines_;
    std::uint64_t line_;
    std::uint64_t start_;
    std::string_view chunk_;
    std::uint64_t chunk_start_ = 0;
};

}  // namespace nembra::app
