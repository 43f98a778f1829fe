#pragma once
// Regular-expression search over a buffer: every match, and the next or previous match from a
// position with wrap-around. Patterns are compiled afresh on every call; the buffer's text is
// searched as one contiguous string, which a `BufferTextCache` keeps between calls for as long
// as the buffer does not change, so an incremental search does not copy the text per keystroke.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/regex.hpp"

namespace nembra::core {

// A buffer's whole text as one string, rebuilt only when the buffer (by id) or its version
// differs from the last call.
class BufferTextCache {
public:
    // Valid until the next call.
    std::string_view text_of(const Buffer& buffer);

private:
    BufferId id_;  // buffer ids start at 1
    uint64_t version_ = 0;
    std::string text_;
};

// A byte range [start, end) of the buffer.
struct MatchRange {
    uint64_t start = 0;
    uint64_t end = 0;
    bool operator==(const MatchRange&) const = default;
};

struct RegexMatch {
    uint64_t start = 0;
    uint64_t end = 0;
    bool wrapped = false;  // found by going past the end or the start of the buffer
    bool operator==(const RegexMatch&) const = default;
};

// The forms that take a compiled Regex skip the compile; the others compile `pattern` first.

// Every match of `pattern`, in order, without overlap.
std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, std::string_view pattern,
                                                                      BufferTextCache& cache);
std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, std::string_view pattern);
std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, const Regex& regex,
                                                                      BufferTextCache& cache);

// Among the matches of `find_regex_matches`: forward, the first starting after `from`, else the
// first of the buffer (wrapped); backward, the last starting before `from`, else the last of the
// buffer (wrapped). Nothing when the buffer has no match.
std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(const Buffer& buffer,
                                                                           std::string_view pattern, uint64_t from,
                                                                           bool backward, BufferTextCache& cache);
std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(const Buffer& buffer,
                                                                           std::string_view pattern, uint64_t from,
                                                                           bool backward);
// `time_budget` replaces the matcher's default budget (live searches that run on every key
// give up sooner).
std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(
    const Buffer& buffer, const Regex& regex, uint64_t from, bool backward, BufferTextCache& cache,
    std::optional<std::chrono::nanoseconds> time_budget = std::nullopt);

}  // namespace nembra::core
