/*
 * Applies the header rules of Content-Length framing to what a server sends, and frames outgoing
 * JSON the same way. The reader's methods are const and keep nothing between lines: the length
 * found in one header line travels in the caller's optional until the block's end, where it is
 * checked.
 */
#include "core/src/lsp/transport.hpp"

#include <fmt/format.h>

#include "core/src/json_parse.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {
namespace {

using platform::IoError;
using platform::IoErrorKind;

constexpr std::string_view kLengthHeader = "Content-Length:";

}  // namespace

std::string bad_content_length_text(std::string_view raw) {
    return "bad Content-Length header: " + core::quoted(raw);
}

std::optional<size_t> LspMessageReader::header_line_length(std::string_view unread) const {
    size_t lf = unread.find('\n');
    if (lf == std::string_view::npos) return std::nullopt;
    // Counts the line feed, so "A: b\r\n" gives 6.
    return lf + 1;
}

IoError LspMessageReader::header_line_too_long() const {
    return framing_data_error(fmt::format("header line longer than {} bytes", kMaxLspHeaderLine));
}

// True means a blank line ended the block, false that more lines may follow. Headers other than
// Content-Length are skipped, and a repeated one overwrites the earlier length.
std::expected<bool, IoError> LspMessageReader::take_header_line(std::string_view line,
                                                                std::optional<uint64_t>& length) const {
    if (first_utf8_error(line)) return std::unexpected(framing_data_error("stream did not contain valid UTF-8"));
    std::string_view trimmed = trim_unicode_white_space_end(line);
    if (trimmed.empty()) return true;
    if (trimmed.starts_with(kLengthHeader)) {
        // `trimmed` is a prefix of `line`, so its size bounds the value: "Content-Length: 42\r\n"
        // trims to 18 bytes, leaving " 42" after the 15 of the name.
        std::string_view raw = line.substr(kLengthHeader.size(), trimmed.size() - kLengthHeader.size());
        auto n = parse_content_length(trim_unicode_white_space(raw));
        if (!n) return std::unexpected(framing_data_error(bad_content_length_text(raw)));
        length = n;
    }
    return false;
}

std::optional<IoError> LspMessageReader::check_header_block(const std::optional<uint64_t>& length) const {
    if (!length) return framing_data_error("message had no Content-Length header");
    // A body of exactly `max_body_` bytes passes.
    if (*length > max_body_)
        return framing_data_error(fmt::format("message of {} bytes is over the limit of {} bytes", *length, max_body_));
    return std::nullopt;
}

// None when bytes of an unfinished line remain, which leaves the outcome to the caller.
std::optional<FramedReadOutcome> LspMessageReader::end_inside_header(bool, std::string_view rest) const {
    if (rest.empty()) return FramedReadOutcome(FramedEndOfStream{});
    return std::nullopt;
}

std::expected<std::string, IoError> encode_lsp_message(const nlohmann::json& message) {
    auto body = dump_json_compact(message);
    if (!body) return std::unexpected(IoError::custom(IoErrorKind::InvalidData, std::move(body.error())));
    return content_length_frame(*body);
}

}  // namespace nembra::core
