#pragma once
// The base-protocol framing of a language-server connection: "Content-Length: N" header lines,
// a blank line, then N bytes of one JSON value (the shared reader is content_length_framing).
// The writer frames one JSON value as one buffer.
//
// Both sides are bounded: a header line may hold at most kMaxLspHeaderLine bytes and a body at
// most the reader's body limit (64 MiB by default); either breach is a read error that ends the
// connection, like every other read error. The reader never resynchronises after an error.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

#include "core/src/content_length_framing.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

inline constexpr uint64_t kMaxLspBody = uint64_t{64} << 20;
inline constexpr size_t kMaxLspHeaderLine = 64 * 1024;

using LspEndOfStream = FramedEndOfStream;

// One message, the server's orderly end, or the error that ends the stream.
using LspReadOutcome = FramedReadOutcome;

// Header lines end at LF (a CR before it is trimmed with other white space at the line's end);
// "Content-Length:" is matched exactly; lines without it are skipped; the output may end
// anywhere in a header block.
class LspMessageReader : public ContentLengthReader {
public:
    explicit LspMessageReader(uint64_t max_body = kMaxLspBody) : max_body_(max_body) {}

    std::optional<LspReadOutcome> read_lsp_message() { return next_message(); }
    // Drops the bodies that `skip` answers true for unparsed (see FramedBodySkip).
    std::optional<LspReadOutcome> read_lsp_message(const FramedBodySkip& skip) { return next_message(&skip); }

private:
    std::optional<size_t> header_line_length(std::string_view unread) const override;
    size_t max_header_line() const override { return kMaxLspHeaderLine; }
    platform::IoError header_line_too_long() const override;
    std::expected<bool, platform::IoError> take_header_line(std::string_view line,
                                                            std::optional<uint64_t>& length) const override;
    std::optional<platform::IoError> check_header_block(const std::optional<uint64_t>& length) const override;
    std::optional<FramedReadOutcome> end_inside_header(bool message_started, std::string_view rest) const override;

    uint64_t max_body_;
};

// "bad Content-Length header: " and the raw value as a quoted string literal.
std::string bad_content_length_text(std::string_view raw);

// "Content-Length: N\r\n\r\n" followed by the compact JSON; fails when the value cannot be
// written (a string that is not UTF-8), with the JSON writer's text.
std::expected<std::string, platform::IoError> encode_lsp_message(const nlohmann::json& message);

}  // namespace nembra::core
