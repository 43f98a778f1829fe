/*
 * Turns a byte stream into framed JSON messages with a small state machine: header lines, then a
 * body, then headers again, until an error or the end of the stream stops it for good. feed only
 * stores bytes; next_message moves them on, asking the derived class's virtual rules about each
 * header line. The caller alternates the two, guided by wants_input, and calls feed_end once when
 * the output closes. Helpers for trimming, lengths and writing a frame follow.
 */
#include "core/src/content_length_framing.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "core/src/json_parse.hpp"
#include "core/src/utf8.hpp"

namespace nembra::core {

using platform::IoError;

void ContentLengthReader::feed(std::string_view bytes) {
    if (phase_ == Phase::Done || ended_) return;
    // Used bytes are erased only once they make up half the buffer, which keeps the cost of
    // shifting the rest low: with 600 of 1000 used, 400 move; with 400 used, nothing does.
    if (consumed_ > 0 && consumed_ >= input_.size() / 2) {
        input_.erase(0, consumed_);
        consumed_ = 0;
    }
    input_.append(bytes);
}

void ContentLengthReader::feed_end() { ended_ = true; }

bool ContentLengthReader::wants_input() const {
    if (phase_ == Phase::Done || ended_) return false;
    size_t have = input_.size() - consumed_;
    // Body bytes may already have moved to body_, so only the remainder counts: 10 announced and 4
    // moved means 6 unread bytes are enough.
    if (phase_ == Phase::Body) return have < *announced_ - body_.size();
    return !header_line_length(std::string_view(input_).substr(consumed_));
}

std::optional<FramedReadOutcome> ContentLengthReader::fail(IoError error) {
    // Done makes later feeds and reads do nothing, so the buffers' memory can be given back too.
    phase_ = Phase::Done;
    input_.clear();
    input_.shrink_to_fit();
    body_.clear();
    body_.shrink_to_fit();
    consumed_ = 0;
    return FramedReadOutcome(std::move(error));
}

std::optional<FramedReadOutcome> ContentLengthReader::next_message(const FramedBodySkip* skip) {
    for (;;) {
        while (phase_ == Phase::Header) {
            bool took_line = false;
            if (auto outcome = step_header(took_line)) return outcome;
            if (!took_line) return std::nullopt;  // needs more input
        }
        if (phase_ != Phase::Body) return std::nullopt;

        uint64_t need = *announced_ - body_.size();
        // Takes no more than this body needs; what follows in input_ is the start of the next
        // message.
        size_t take = static_cast<size_t>(std::min<uint64_t>(need, input_.size() - consumed_));
        body_.append(input_, consumed_, take);
        consumed_ += take;
        if (body_.size() < *announced_) {
            if (ended_) return fail(framing_data_error("early eof"));
            return std::nullopt;
        }
        // The state is reset before the body is skipped or parsed, so the next header block begins
        // without an old length, and an end of output here counts as between messages.
        phase_ = Phase::Header;
        started_ = false;
        announced_.reset();
        if (skip && (*skip)(body_)) {
            body_.clear();  // its capacity serves the next body
            continue;
        }
        std::string body = std::move(body_);
        body_.clear();
        auto value = parse_json_limited(body);
        if (!value) return fail(framing_data_error(std::move(value.error())));
        return FramedReadOutcome(std::move(*value));
    }
}

std::optional<FramedReadOutcome> ContentLengthReader::step_header(bool& took_line) {
    std::string_view unread = std::string_view(input_).substr(consumed_);
    std::optional<size_t> length = header_line_length(unread);
    if (!length) {
        // Without a line end, too many bytes already prove the line too long, so there is no
        // waiting for the rest. The check further down catches a line that arrived complete.
        if (unread.size() > max_header_line()) return fail(header_line_too_long());
        if (!ended_) return std::nullopt;
        if (auto outcome = end_inside_header(started_ || !unread.empty(), unread)) {
            if (auto* error = std::get_if<IoError>(&*outcome)) return fail(std::move(*error));
            phase_ = Phase::Done;
            return outcome;
        }
        // The output ended without a line end and the protocol accepts that, so all that is left
        // is taken as the last header line.
        length = unread.size();
    }
    if (*length > max_header_line()) return fail(header_line_too_long());
    std::string_view line = unread.substr(0, *length);
    // Only the offset moves here; input_ is not erased, so `line` stays a valid view for
    // take_header_line.
    consumed_ += *length;
    took_line = true;
    started_ = true;

    auto ends_block = take_header_line(line, announced_);
    if (!ends_block) return fail(std::move(ends_block.error()));
    if (!*ends_block) return std::nullopt;
    if (auto error = check_header_block(announced_)) return fail(std::move(*error));
    body_.clear();
    // The reservation stops at 1 << 20 bytes, so a huge announced length alone does not claim
    // memory; beyond that the body grows as bytes arrive.
    body_.reserve(static_cast<size_t>(std::min<uint64_t>(*announced_, 1 << 20)));
    phase_ = Phase::Body;
    return std::nullopt;
}

bool is_unicode_white_space(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

namespace {
std::string_view trim(std::string_view s, bool leading) {
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size();) {
        // Works by code point, since white space such as U+3000 takes several bytes. For "  ab ",
        // first is 2 and last is 4, giving "ab", or "  ab" when only the end is trimmed.
        DecodedCodePoint d = decode_utf8(s, i);
        if (!is_unicode_white_space(d.code_point)) {
            first = std::min(first, i);
            last = i + d.length;
        }
        i += d.length;
    }
    // `last` is still 0 only when no other character was found, so empty or all-white text gives
    // an empty view.
    if (last == 0) return s.substr(0, 0);
    return leading ? s.substr(first, last - first) : s.substr(0, last);
}
}  // namespace

std::string_view trim_unicode_white_space(std::string_view s) { return trim(s, true); }
std::string_view trim_unicode_white_space_end(std::string_view s) { return trim(s, false); }

std::optional<uint64_t> parse_content_length(std::string_view value) {
    // from_chars does not accept a plus sign, so one is removed by hand: "+12" gives 12, while
    // "++12" fails.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return std::nullopt;
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // Requiring the parse to reach the end refuses "12 " and "12a"; a number too large for 64 bits
    // sets `ec`.
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return n;
}

std::string content_length_frame(std::string_view body) {
    std::string frame;
    frame.reserve(body.size() + 32);
    // size() counts bytes, as the header requires, not characters: a body of one "é" in UTF-8
    // announces 2.
    frame = fmt::format("Content-Length: {}\r\n\r\n", body.size());
    frame += body;
    return frame;
}

}  // namespace nembra::core
