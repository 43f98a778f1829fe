/*
 * Looks patterns up by exact text in a small vector ordered by use, keeping compile errors like
 * successes.
 */
#include "core/src/regex_cache.hpp"

#include <algorithm>

namespace nembra::core {

const std::expected<Regex, RegexError>& RegexCache::compile(std::string_view pattern) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.pattern == pattern; });
    if (it != entries_.end()) {
        // Moves the hit to the back, so the front stays the least recently used entry.
        std::rotate(it, it + 1, entries_.end());
        return entries_.back().result;
    }
    if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
    entries_.push_back(Entry{std::string(pattern), Regex::compile(pattern)});
    return entries_.back().result;
}

}  // namespace nembra::core
