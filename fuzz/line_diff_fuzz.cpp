// Splits the input at its first NUL into two texts and diffs them: the diff must never trip its
// own checks, and its hunks must be in order and rebuild the new text from the old one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/src/git/line_diff.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t nul = input.find('\0');
    std::string_view old_text = input.substr(0, nul);
    std::string_view new_text = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    auto old_lines = nembra::core::split_diff_lines(old_text);
    auto new_lines = nembra::core::split_diff_lines(new_text);
    std::string rebuilt;
    uint64_t old_at = 0, new_at = 0;
    for (const auto& h : nembra::core::diff_lines(old_text, new_text)) {
        if (h.old_start < old_at || h.old_end < h.old_start || h.old_end > old_lines.size()) __builtin_trap();
        if (h.new_end < h.new_start || h.new_end > new_lines.size()) __builtin_trap();
        if (h.old_start - old_at != h.new_start - new_at) __builtin_trap();
        if (h.old_start == h.old_end && h.new_start == h.new_end) __builtin_trap();
        for (; old_at < h.old_start; ++old_at) rebuilt += old_lines[old_at];
        for (uint64_t i = h.new_start; i < h.new_end; ++i) rebuilt += new_lines[i];
        old_at = h.old_end;
        new_at = h.new_end;
    }
    for (; old_at < old_lines.size(); ++old_at) rebuilt += old_lines[old_at];
    if (rebuilt != new_text) __builtin_trap();
    return 0;
}
