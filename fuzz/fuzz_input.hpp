#pragma once
// Reads a fuzz input as a script: numbers and texts taken from the front, in order; once the
// bytes are used up every number is 0 and every text empty, so any input is a whole script.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nembra::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }
    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // A number below `n` (n > 0).
    std::size_t below(std::size_t n) { return (std::size_t{byte()} << 8 | byte()) % n; }
    // The bytes up to the next NUL (taken with it), or all that is left.
    std::string_view text() {
        const std::size_t nul = rest_.find('\0');
        const std::string_view out = rest_.substr(0, nul);
        rest_.remove_prefix(nul == std::string_view::npos ? rest_.size() : nul + 1);
        return out;
    }
    std::string_view rest() {
        const std::string_view out = rest_;
        rest_ = {};
        return out;
    }

private:
    std::string_view rest_;
};

}  // namespace nembra::fuzz
