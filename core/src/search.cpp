/*
 * Finds regular-expression matches in a buffer by walking them in order from the start of its
 * text. The overloads that take a pattern compile it and pass the Regex on to those that do the
 * walk, and those without a cache use a temporary one. Compile and match errors are returned to
 * the caller, never turned into an empty result.
 */
#include "core/src/search.hpp"

namespace nembra::core {

std::string_view BufferTextCache::text_of(const Buffer& buffer) {
    // Both are compared because two buffers can have the same version number.
    if (id_ != buffer.id() || version_ != buffer.version()) {
        text_.clear();
        text_.reserve(buffer.len_bytes());
        for (std::string_view chunk : buffer.text().chunks()) text_ += chunk;
        id_ = buffer.id();
        version_ = buffer.version();
    }
    return text_;
}

std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, std::string_view pattern,
                                                                      BufferTextCache& cache) {
    auto regex = Regex::compile(pattern);
    // A bad pattern returns before the buffer's text is fetched, so the cache is left as it was.
    if (!regex) return std::unexpected(regex.error());
    return find_regex_matches(buffer, *regex, cache);
}

std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, const Regex& regex,
                                                                      BufferTextCache& cache) {
    RegexMatcher matcher(regex);
    RegexMatchWalk walk(matcher, cache.text_of(buffer));
    std::vector<MatchRange> out;
    for (;;) {
        auto m = walk.next();
        if (!m) return std::unexpected(m.error());
        // An empty result marks the end of the walk. An error, tested above, discards the matches
        // gathered so far.
        if (!*m) return out;
        out.push_back({(*m)->first, (*m)->second});
    }
}

std::expected<std::vector<MatchRange>, RegexError> find_regex_matches(const Buffer& buffer, std::string_view pattern) {
    BufferTextCache cache;
    // The cache may die here because the matches are offsets, not views into its text.
    return find_regex_matches(buffer, pattern, cache);
}

std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(const Buffer& buffer,
                                                                           std::string_view pattern, uint64_t from,
                                                                           bool backward, BufferTextCache& cache) {
    auto regex = Regex::compile(pattern);
    if (!regex) return std::unexpected(regex.error());
    return find_next_regex_match(buffer, *regex, from, backward, cache);
}

std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(
    const Buffer& buffer, const Regex& regex, uint64_t from, bool backward, BufferTextCache& cache,
    std::optional<std::chrono::nanoseconds> time_budget) {
    RegexMatcher matcher(regex);
    if (time_budget) matcher.set_time_budget(*time_budget);
    // The same walk as the full list, stopped as soon as the answer is known: forward at the
    // first match past `from`, backward at the first match at or past it.
    RegexMatchWalk walk(matcher, cache.text_of(buffer));
    // Starting the walk at `from` could give matches the full list lacks: in "aaaa", "aa" matches
    // at 0 and 2, but a search begun at 1 would find one at 1.
    std::optional<MatchRange> first, last;  // of the buffer, as far as the walk went
    bool last_before_from = false;
    for (;;) {
        auto m = walk.next();
        if (!m) return std::unexpected(m.error());
        if (!*m) break;
        MatchRange r{(*m)->first, (*m)->second};
        if (!first) first = r;
        // With matches at 2, 5 and 9, forward from 5 gives 9, and from 9 the walk ends and wraps
        // to 2.
        if (!backward && r.start > from) return RegexMatch{r.start, r.end, false};
        // With the same matches, backward from 5 stops at 5 and returns 2. Backward from 2 finds
        // nothing earlier, so the walk runs to the end.
        if (backward && r.start >= from && last_before_from) return RegexMatch{last->start, last->end, false};
        last = r;
        last_before_from = r.start < from;
    }
    if (!first) return std::nullopt;
    if (!backward) return RegexMatch{first->start, first->end, true};
    // Backward from 2 this is 9, wrapped; backward from 20 it is also 9 but not wrapped, since 9
    // lies before 20. `last` is set whenever `first` is.
    return RegexMatch{last->start, last->end, !last_before_from};
}

std::expected<std::optional<RegexMatch>, RegexError> find_next_regex_match(const Buffer& buffer,
                                                                           std::string_view pattern, uint64_t from,
                                                                           bool backward) {
    BufferTextCache cache;
    return find_next_regex_match(buffer, pattern, from, backward, cache);
}

}  // namespace nembra::core
