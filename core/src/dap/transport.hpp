#pragma once
// The framing of a debug adapter's messages: header lines each ended by CR LF, an empty line,
// then a body of exactly "Content-Length" bytes of one JSON value. Stricter than the language
// servers' form: only CR LF ends a line, a header line holds at most 8192 bytes, the field name
// is matched without regard to case but must be exactly that name, a length over 16 MiB fails
// as soon as it is read, and an output that ends after any header byte of a message is a fault.
// Every other header field is ignored.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/src/content_length_framing.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::core {

inline constexpr size_t DAP_MAX_HEADER_LINE_BYTES = 8192;
inline constexpr uint64_t DAP_MAX_MESSAGE_BYTES = 16777216;

using DapReadOutcome = FramedReadOutcome;

class DapMessageReader : public ContentLengthReader {
public:
    // The next message, the end of the adapter's output at a message boundary, or the failure
    // that ends the connection; nothing while more bytes are needed.
    std::optional<DapReadOutcome> read_dap_message() { return next_message(); }

private:
    std::optional<size_t> header_line_length(std::string_view unread) const override;
    size_t max_header_line() const override { return DAP_MAX_HEADER_LINE_BYTES; }
    platform::IoError header_line_too_long() const override;
    std::expected<bool, platform::IoError> take_header_line(std::string_view line,
                                                            std::optional<uint64_t>& length) const override;
    std::optional<platform::IoError> check_header_block(const std::optional<uint64_t>& length) const override;
    std::optional<FramedReadOutcome> end_inside_header(bool message_started, std::string_view rest) const override;
};

// The frame of one message: compact JSON with sorted keys, UTF-8 as is, behind its one header.
// Fails, and gives nothing to write, when the body would be over 16 MiB or a string in the
// value is not UTF-8.
std::expected<std::string, platform::IoError> encode_dap_message(const nlohmann::json& message);

}  // namespace nembra::core
