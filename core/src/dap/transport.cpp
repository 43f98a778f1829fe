/*
 * Supplies the debug adapter's rules for Content-Length framing, as overrides on
 * ContentLengthReader, and the encoder for outgoing messages. Header lines are measured, then
 * parsed one by one into a length, which is checked for presence once the block ends. Both
 * directions apply the same body limit and report through framing_data_error.
 */
#include "core/src/dap/transport.hpp"

#include <fmt/format.h>

#include "core/src/json_parse.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {
namespace {

using platform::IoError;

constexpr std::string_view kLengthField = "content-length";

// Folds ASCII capitals only, independent of locale, so kLengthField must stay in lower case.
bool is_length_field(std::string_view name) {
    if (name.size() != kLengthField.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kLengthField[i]) return false;
    }
    return true;
}

IoError over_limit(uint64_t length) {
    return framing_data_error(fmt::format("DAP message is {} bytes; limit is {}", length, DAP_MAX_MESSAGE_BYTES));
}

}  // namespace

// Counts the CR LF too: "A: 1\r\n" gives 6. Nothing means the line end has not arrived yet.
std::optional<size_t> DapMessageReader::header_line_length(std::string_view unread) const {
    size_t end = unread.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    return end + 2;
}

IoError DapMessageReader::header_line_too_long() const {
    return framing_data_error(fmt::format("DAP header line exceeds {} bytes", DAP_MAX_HEADER_LINE_BYTES));
}

// True marks the empty line that ends the block, false an ordinary line. The line must still carry
// its CR LF, since two bytes are removed unchecked.
std::expected<bool, IoError> DapMessageReader::take_header_line(std::string_view line,
                                                                std::optional<uint64_t>& length) const {
    line.remove_suffix(2);  // CR LF
    if (first_utf8_error(line)) return std::unexpected(framing_data_error("DAP header is not ASCII/UTF-8"));
    if (line.empty()) return true;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::unexpected(framing_data_error(fmt::format("malformed DAP header line {}", line)));
    if (!is_length_field(line.substr(0, colon))) return false;
    std::string_view raw = line.substr(colon + 1);
    auto n = parse_content_length(trim_unicode_white_space(raw));
    if (!n) return std::unexpected(framing_data_error(fmt::format("invalid DAP Content-Length {}", raw)));
    // The limit itself is allowed: 16777216 passes, 16777217 fails.
    if (*n > DAP_MAX_MESSAGE_BYTES) return std::unexpected(over_limit(*n));
    // A repeated field overwrites the earlier length, so the last one counts.
    length = n;
    return false;
}

std::optional<IoError> DapMessageReader::check_header_block(const std::optional<uint64_t>& length) const {
    if (!length) return framing_data_error("DAP message had no Content-Length header");
    return std::nullopt;
}

std::optional<FramedReadOutcome> DapMessageReader::end_inside_header(bool message_started, std::string_view) const {
    if (!message_started) return FramedReadOutcome(FramedEndOfStream{});
    return FramedReadOutcome(framing_data_error("DAP adapter closed during a message header"));
}

std::expected<std::string, IoError> encode_dap_message(const nlohmann::json& message) {
    auto body = dump_json_compact(message);
    if (!body) return std::unexpected(framing_data_error(std::move(body.error())));
    // Measures the body alone, without its header.
    if (body->size() > DAP_MAX_MESSAGE_BYTES) return std::unexpected(over_limit(body->size()));
    return content_length_frame(*body);
}

}  // namespace nembra::core
