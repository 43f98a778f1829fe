#pragma once
// One side of a line diff as the diff steps share it: the lines (each with its "\n"), their
// tokens (equal lines, equal tokens) and the change marks, with a false mark before the first
// line and after the last so that walks need no bounds checks.

#include <cstdint>
#include <string_view>
#include <vector>

namespace nembra::core::git_diff {

struct DiffFile {
    std::vector<std::string_view> lines;
    std::vector<std::uint32_t> tokens;
    std::vector<char> marks;  // lines.size() + 2; marks[i + 1] is line i

    long size() const { return static_cast<long>(lines.size()); }
    // Line i in [-1, size()].
    bool changed(long i) const { return marks[static_cast<size_t>(i + 1)] != 0; }
    void set_changed(long i, bool on) { marks[static_cast<size_t>(i + 1)] = on ? 1 : 0; }
};

// Splits both texts into lines and gives equal lines equal tokens, numbered in order of first
// appearance (old side first).
void tokenize_line_pair(std::string_view old_text, std::string_view new_text, DiffFile& old_file,
                        DiffFile& new_file);

// Marks the changed lines of the whole of both files (all marks start false).
void histogram_mark_changes(DiffFile& old_file, DiffFile& new_file);

// Marks the changed lines of old [old_begin, old_end) against new [new_begin, new_end) with
// the classic greedy diff, for runs the histogram cannot anchor.
void myers_mark_changes(DiffFile& old_file, long old_begin, long old_end, DiffFile& new_file,
                        long new_begin, long new_end);

// Slides each run of changed lines of `file` to its best place (merging runs it bumps into,
// aligning with the other side's changes, else by the indentation heuristic).
void compact_changes(DiffFile& file, DiffFile& other);

}  // namespace nembra::core::git_diff
