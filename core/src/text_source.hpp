#pragma once
// Read-only access to a text as a run of chunks, so that parsers and queries can read a rope
// without copying it.

#include <cstddef>
#include <string>
#include <string_view>

namespace nembra::core {

// A text seen as consecutive chunks. chunk_at(byte) returns the whole chunk holding `byte`
// (byte < length()) and sets *chunk_start to the chunk's first byte offset.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual size_t length() const = 0;
    virtual std::string_view chunk_at(size_t byte, size_t* chunk_start) const = 0;

    // The bytes [start, end), joined across chunks.
    std::string slice(size_t start, size_t end) const {
        std::string out;
        if (end > length()) end = length();
        while (start < end) {
            size_t cs = 0;
            std::string_view c = chunk_at(start, &cs);
            std::string_view part = c.substr(start - cs, end - start);
            if (part.empty()) break;
            out.append(part);
            start += part.size();
        }
        return out;
    }
};

// One contiguous string as a source; chunk_size splits it into pieces to exercise chunk seams.
class StringSource final : public TextSource {
public:
    explicit StringSource(std::string_view text, size_t chunk_size = 0)
        : text_(text), chunk_(chunk_size == 0 ? text.size() + 1 : chunk_size) {}
    size_t length() const override { return text_.size(); }
    std::string_view chunk_at(size_t byte, size_t* chunk_start) const override {
        size_t s = byte - byte % chunk_;
        *chunk_start = s;
        return text_.substr(s, chunk_);
    }

private:
    std::string_view text_;
    size_t chunk_;
};

}  // namespace nembra::core
