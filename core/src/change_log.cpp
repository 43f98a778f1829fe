/*
 * Keeps a bounded queue of text changes and hands out the tail that a consumer lacks. New changes
 * go in at the back and old ones leave at the front, while bytes_ stays the sum of the entries'
 * new_len. A returned range holds iterators into the queue, so it must be used before the next log
 * or clear.
 */
#include "core/src/change_log.hpp"

#include "platform/src/invariant.hpp"

namespace nembra::core {

void ChangeLog::drop_oldest() {
    platform::invariant(!entries_.empty(), "a history limit can only be exceeded by an existing change");
    bytes_ -= entries_.front().new_len;
    entries_.pop_front();
}

void ChangeLog::log(uint64_t version, uint64_t start, uint64_t old_end, LspRange range, std::string_view text) {
    uint64_t n = text.size();
    if (n > kMaxLoggedBytes) {
        clear();
        return;
    }
    while (entries_.size() >= kMaxLoggedChanges || bytes_ + n > kMaxLoggedBytes) drop_oldest();
    entries_.push_back(TextChange{std::string(text), version, start, old_end, n, range});
    bytes_ += n;
}

std::optional<ChangeLog::Range> ChangeLog::since(uint64_t since, uint64_t current) const {
    if (since > current) return std::nullopt;
    if (since == current) return Range(entries_.end(), entries_.end());
    // With versions 5 to 9 logged, since 3 is refused because change 4 is gone; since 6 skips 6 +
    // 1 - 5 = 2 entries and starts at version 7.
    if (entries_.empty() || entries_.front().version > since + 1) return std::nullopt;
    // Versions rise by one from entry to entry.
    auto skip = static_cast<std::ptrdiff_t>(since + 1 - entries_.front().version);
    return Range(entries_.begin() + skip, entries_.end());
}

}  // namespace nembra::core
