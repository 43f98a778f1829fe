#pragma once
// The line diff that the gutter and the hunk view share: Git's histogram diff over whole
// lines (a line keeps its "\n", so a changed line ending is a changed line), with its
// indentation heuristic for placing runs that could slide, giving the same hunks as
// `git diff --histogram --indent-heuristic -U0`.

#include <cstdint>
#include <string_view>
#include <vector>

namespace nembra::core {

// One change: old lines [old_start, old_end) became new lines [new_start, new_end); 0-based.
struct LineDiffHunk {
    std::uint64_t old_start = 0;
    std::uint64_t old_end = 0;
    std::uint64_t new_start = 0;
    std::uint64_t new_end = 0;
    friend bool operator==(const LineDiffHunk&, const LineDiffHunk&) = default;
};

// The lines of a text, each with its "\n"; a last line without one is a line too.
std::vector<std::string_view> split_diff_lines(std::string_view text);

// The hunks that turn `old_text` into `new_text`, in order, without context.
std::vector<LineDiffHunk> diff_lines(std::string_view old_text, std::string_view new_text);

}  // namespace nembra::core
