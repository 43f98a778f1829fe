#pragma once
// The framing that language servers and debug adapters share on their standard streams:
// header lines, an empty line, then a body of one JSON value whose byte count a
// "Content-Length" header announced. The reader is fed whatever bytes the child's output gives
// and hands out whole messages; it keeps its place between feeds, so a message may arrive in any
// number of pieces and the caller may turn to other work between them.
//
// The two protocols differ in how strictly they read a header (what ends a line, how long it
// may be, how the field is named, where the size limit is checked, what the end of the output
// inside a header means, and the error texts); a protocol's reader derives from
// `ContentLengthReader` and gives those rules. Buffering, the body and the JSON are common.
// After an error the reader never resynchronises: the caller ends the connection.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/src/io_error.hpp"

namespace nembra::core {

// The output ended at a message boundary.
struct FramedEndOfStream {
    friend bool operator==(const FramedEndOfStream&, const FramedEndOfStream&) = default;
};

// One message, the orderly end, or the error that ends the stream.
using FramedReadOutcome = std::variant<nlohmann::json, FramedEndOfStream, platform::IoError>;

// Whether a whole body may be dropped without being parsed: it must then be one that would have
// parsed, so that dropping it leaves the stream's outcomes as they were.
using FramedBodySkip = std::function<bool(std::string_view body)>;

class ContentLengthReader {
public:
    virtual ~ContentLengthReader() = default;

    // Bytes from the child, in order. Feeding after an outcome other than a message does
    // nothing.
    void feed(std::string_view bytes);
    // The child's output has ended.
    void feed_end();

    // Whether the reader wants more input: false once a message is complete and waiting to be
    // taken, so that the caller reads no further ahead than one message plus one read.
    bool wants_input() const;

protected:
    ContentLengthReader() = default;
    ContentLengthReader(const ContentLengthReader&) = default;
    ContentLengthReader(ContentLengthReader&&) = default;
    ContentLengthReader& operator=(const ContentLengthReader&) = default;
    ContentLengthReader& operator=(ContentLengthReader&&) = default;

    // The next outcome that the bytes fed so far decide; nothing while more bytes are needed.
    // After end of stream or an error it keeps answering nothing. A body that `skip` is given
    // and answers true for is dropped, and the next message is looked for.
    std::optional<FramedReadOutcome> next_message(const FramedBodySkip* skip = nullptr);

    // The byte count of the header line at the start of `unread`, its end included, or none
    // while its end has not arrived.
    virtual std::optional<size_t> header_line_length(std::string_view unread) const = 0;
    // The longest header line, its end included, and the error for a longer one.
    virtual size_t max_header_line() const = 0;
    virtual platform::IoError header_line_too_long() const = 0;
    // One complete header line with its end. Notes an announced length in `length`; true when
    // the line ends the header block. An error fails the read.
    virtual std::expected<bool, platform::IoError> take_header_line(std::string_view line,
                                                                    std::optional<uint64_t>& length) const = 0;
    // At the end of the header block: why the block cannot start a body, if it cannot.
    virtual std::optional<platform::IoError> check_header_block(const std::optional<uint64_t>& length) const = 0;
    // The output ended inside the header part, with `rest` (perhaps empty) unread and no line end
    // in it. An outcome to finish with, or none to take `rest` as the last header line.
    virtual std::optional<FramedReadOutcome> end_inside_header(bool message_started, std::string_view rest) const = 0;

private:
    enum class Phase : uint8_t { Header, Body, Done };
    // Takes one header line if there is one (`took_line`); an outcome when the header part fails
    // or the stream ended.
    std::optional<FramedReadOutcome> step_header(bool& took_line);
    std::optional<FramedReadOutcome> fail(platform::IoError error);

    Phase phase_ = Phase::Header;
    std::string input_;    // fed and not yet consumed
    size_t consumed_ = 0;  // bytes of input_ already used
    bool ended_ = false;
    bool started_ = false;
    std::optional<uint64_t> announced_;
    std::string body_;
};

// The Unicode White_Space property, and a text with it trimmed at both ends or at the end.
bool is_unicode_white_space(char32_t c);
std::string_view trim_unicode_white_space(std::string_view text);
std::string_view trim_unicode_white_space_end(std::string_view text);

// An unsigned decimal length: an optional "+", then ASCII digits only, fitting in 64 bits.
std::optional<uint64_t> parse_content_length(std::string_view value);

// "Content-Length: N\r\n\r\n" and the body.
std::string content_length_frame(std::string_view body);

inline platform::IoError framing_data_error(std::string text) {
    return platform::IoError::custom(platform::IoErrorKind::InvalidData, std::move(text));
}

}  // namespace nembra::core
