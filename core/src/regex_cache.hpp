#pragma once
// The last few patterns compiled, with their result (a compiled Regex or the compile error).
// The live search and the substitute preview run after every key, often on a pattern seen a
// moment ago (the same pattern for the match list and the next match, Backspace back to an
// earlier text, n and N), so they look here before compiling.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/regex.hpp"

namespace nembra::core {

class RegexCache {
public:
    static constexpr std::size_t kCapacity = 8;

    // Valid until the next call.
    const std::expected<Regex, RegexError>& compile(std::string_view pattern);

private:
    struct Entry {
        std::string pattern;
        std::expected<Regex, RegexError> result;
    };
    std::vector<Entry> entries_;  // most recently used last
};

}  // namespace nembra::core
