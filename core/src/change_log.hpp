#pragma once
// The log of a buffer's recent text changes, so that consumers holding their own copy of the
// text (completion, inlay hints, spell checking) can catch up from a version they saw without
// copying the whole text. Bounded in entries and in bytes of text.

#include <cstdint>
#include <deque>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "core/src/utf16_column.hpp"

namespace nembra::core {

// A language-server position: line and UTF-16 units from the line start.
struct LspPosition {
    uint32_t line = 0;
    Utf16Column character;
    friend bool operator==(const LspPosition&, const LspPosition&) = default;
};

struct LspRange {
    LspPosition start;
    LspPosition end;
    friend bool operator==(const LspRange&, const LspRange&) = default;
};

struct TextChange {
    std::string text;      // what replaced [start, old_end); empty for a removal
    uint64_t version = 0;  // the buffer's version after this change
    uint64_t start = 0;
    uint64_t old_end = 0;
    uint64_t new_len = 0;
    LspRange range;  // [start, old_end) in the text before the change
};

inline constexpr size_t kMaxLoggedChanges = 1024;
inline constexpr uint64_t kMaxLoggedBytes = 4'194'304;

class ChangeLog {
public:
    using Entries = std::deque<TextChange>;
    using Range = std::ranges::subrange<Entries::const_iterator>;

    // Appends a change made at `version`, dropping the oldest entries to stay in the limits; a
    // text above the byte limit is not logged and empties the log.
    void log(uint64_t version, uint64_t start, uint64_t old_end, LspRange range, std::string_view text);

    // The changes after `since` when the log still reaches back that far, given the buffer's
    // current version; an empty range when `since` is current.
    std::optional<Range> since(uint64_t since, uint64_t current) const;

    // What a change too large to log does: no consumer can catch up across it.
    void clear() {
        entries_.clear();
        bytes_ = 0;
    }

    const Entries& entries() const { return entries_; }
    uint64_t bytes() const { return bytes_; }

private:
    void drop_oldest();

    Entries entries_;
    uint64_t bytes_ = 0;
};

}  // namespace nembra::core
