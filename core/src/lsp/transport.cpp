#include "core/src/lsp/transport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/src/json_parse.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8.hpp"
#include "core/src/utf8_check.hpp"

namespace nembra::core {
namespace {

using platform::IoError;
using platform::IoErrorKind;

constexpr std::string_view kLengthHeader = "Content-Length:";

IoError data_error(std::string text) { return IoError::custom(IoErrorKind::InvalidData, std::move(text)); }

// The Unicode White_Space property.
bool is_white_space(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::string_view trim(std::string_view s, bool leading) {
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size();) {
        DecodedCodePoint d = decode_utf8(s, i);
        if (!is_white_space(d.code_point)) {
            first = std::min(first, i);
            last = i + d.length;
        }
        i += d.length;
    }
    if (last == 0) return s.substr(0, 0);
    return leading ? s.substr(first, last - first) : s.substr(0, last);
}

std::string_view trim_end(std::string_view s) { return trim(s, false); }
std::string_view trim(std::string_view s) { return trim(s, true); }

std::optional<uint64_t> parse_length(std::string_view value) {
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return n;
}

}  // namespace

std::string bad_content_length_text(std::string_view raw) {
    return "bad Content-Length header: " + core::quoted(raw);
}

void LspMessageReader::feed(std::string_view bytes) {
    if (phase_ == Phase::Done || ended_) return;
    if (consumed_ > 0 && consumed_ >= input_.size() / 2) {
        input_.erase(0, consumed_);
        consumed_ = 0;
    }
    input_.append(bytes);
}

void LspMessageReader::feed_end() { ended_ = true; }

bool LspMessageReader::wants_input() const {
    if (phase_ == Phase::Done || ended_) return false;
    size_t have = input_.size() - consumed_;
    if (phase_ == Phase::Body) return have < *announced_ - body_.size();
    return input_.find('\n', consumed_) == std::string::npos;
}

std::optional<LspReadOutcome> LspMessageReader::fail(IoError error) {
    phase_ = Phase::Done;
    input_.clear();
    input_.shrink_to_fit();
    body_.clear();
    body_.shrink_to_fit();
    consumed_ = 0;
    return LspReadOutcome(std::move(error));
}

std::optional<LspReadOutcome> LspMessageReader::read_lsp_message() {
    while (phase_ == Phase::Header) {
        bool took_line = false;
        if (auto outcome = step_header(took_line)) return outcome;
        if (!took_line) return std::nullopt;  // needs more input
    }
    if (phase_ != Phase::Body) return std::nullopt;

    uint64_t need = *announced_ - body_.size();
    size_t take = static_cast<size_t>(std::min<uint64_t>(need, input_.size() - consumed_));
    body_.append(input_, consumed_, take);
    consumed_ += take;
    if (body_.size() < *announced_) {
        if (ended_) return fail(IoError::custom(IoErrorKind::InvalidData, "early eof"));
        return std::nullopt;
    }
    std::string body = std::move(body_);
    body_.clear();
    phase_ = Phase::Header;
    announced_.reset();
    auto value = parse_json_limited(body);
    if (!value) return fail(data_error(std::move(value.error())));
    return LspReadOutcome(std::move(*value));
}

// Takes one header line if there is one (`took_line`); an outcome when the header part fails or
// the stream ended. The blank line switches to the body.
std::optional<LspReadOutcome> LspMessageReader::step_header(bool& took_line) {
    size_t lf = input_.find('\n', consumed_);
    size_t line_end;
    if (lf != std::string::npos) {
        line_end = lf + 1;
    } else if (ended_) {
        if (consumed_ == input_.size()) {
            phase_ = Phase::Done;
            return LspReadOutcome(LspEndOfStream{});
        }
        line_end = input_.size();
    } else {
        if (input_.size() - consumed_ > kMaxLspHeaderLine)
            return fail(data_error(fmt::format("header line longer than {} bytes", kMaxLspHeaderLine)));
        return std::nullopt;
    }
    if (line_end - consumed_ > kMaxLspHeaderLine)
        return fail(data_error(fmt::format("header line longer than {} bytes", kMaxLspHeaderLine)));
    std::string_view line(input_.data() + consumed_, line_end - consumed_);
    consumed_ = line_end;
    took_line = true;
    if (first_utf8_error(line)) return fail(data_error("stream did not contain valid UTF-8"));

    std::string_view trimmed = trim_end(line);
    if (trimmed.empty()) {
        if (!announced_) return fail(data_error("message had no Content-Length header"));
        if (*announced_ > max_body_)
            return fail(data_error(fmt::format("message of {} bytes is over the limit of {} bytes",
                                               *announced_, max_body_)));
        body_.clear();
        body_.reserve(static_cast<size_t>(std::min<uint64_t>(*announced_, 1 << 20)));
        phase_ = Phase::Body;
        return std::nullopt;
    }
    if (trimmed.starts_with(kLengthHeader)) {
        std::string_view raw = line.substr(kLengthHeader.size(), trimmed.size() - kLengthHeader.size());
        auto n = parse_length(trim(raw));
        if (!n) return fail(data_error(bad_content_length_text(raw)));
        announced_ = n;
    }
    return std::nullopt;
}

std::expected<std::string, IoError> encode_lsp_message(const nlohmann::json& message) {
    auto body = dump_json_compact(message);
    if (!body) return std::unexpected(IoError::custom(IoErrorKind::InvalidData, std::move(body.error())));
    std::string frame;
    frame.reserve(body->size() + 32);
    frame = fmt::format("Content-Length: {}\r\n\r\n", body->size());
    frame += *body;
    return frame;
}

}  // namespace nembra::core
