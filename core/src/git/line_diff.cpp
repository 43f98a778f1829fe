/*
 * Compares two texts line by line: equal lines get equal numbers, the histogram and compaction
 * steps work on the two numbered files, and a final walk turns the change marks into hunks. The
 * lines are views into the caller's texts, which must outlive them.
 */
#include "core/src/git/line_diff.hpp"

#include <unordered_map>

#include "core/src/git/diff_file.hpp"

namespace nembra::core {

// "a\nb" gives "a\n" and "b", while "a\n" gives one line and an empty text none.
std::vector<std::string_view> split_diff_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

namespace git_diff {

void tokenize_line_pair(std::string_view old_text, std::string_view new_text, DiffFile& old_file,
                        DiffFile& new_file) {
    old_file.lines = split_diff_lines(old_text);
    new_file.lines = split_diff_lines(new_text);
    // One map serves both files, so a number means the same line on either side.
    std::unordered_map<std::string_view, std::uint32_t> ids;
    ids.reserve(old_file.lines.size() + new_file.lines.size());
    for (DiffFile* file : {&old_file, &new_file}) {
        file->tokens.clear();
        file->tokens.reserve(file->lines.size());
        for (std::string_view line : file->lines) {
            // The map's size before insertion is the next free number: lines a, b, a become 0, 1,
            // 0.
            auto [it, inserted] = ids.try_emplace(line, static_cast<std::uint32_t>(ids.size()));
            file->tokens.push_back(it->second);
        }
        file->marks.assign(file->lines.size() + 2, 0);
    }
}

}  // namespace git_diff

std::vector<LineDiffHunk> diff_lines(std::string_view old_text, std::string_view new_text) {
    git_diff::DiffFile old_file, new_file;
    git_diff::tokenize_line_pair(old_text, new_text, old_file, new_file);
    git_diff::histogram_mark_changes(old_file, new_file);
    git_diff::compact_changes(old_file, new_file);
    git_diff::compact_changes(new_file, old_file);

    // Between changes both sides hold the same number of unchanged lines, so one walk in
    // step finds each maximal run of changes on either side.
    std::vector<LineDiffHunk> hunks;
    long i1 = 0, i2 = 0;
    const long n1 = old_file.size(), n2 = new_file.size();
    while (i1 < n1 || i2 < n2) {
        // One side may be at its end while the other has lines left, so changed() can be asked
        // about the position just past the last line.
        if (old_file.changed(i1) || new_file.changed(i2)) {
            LineDiffHunk hunk;
            // Taken before the runs are consumed, so a side without changes keeps an empty range:
            // inserting one line after the first gives old [1, 1) and new [1, 2).
            hunk.old_start = static_cast<std::uint64_t>(i1);
            hunk.new_start = static_cast<std::uint64_t>(i2);
            while (i1 < n1 && old_file.changed(i1)) ++i1;
            while (i2 < n2 && new_file.changed(i2)) ++i2;
            hunk.old_end = static_cast<std::uint64_t>(i1);
            hunk.new_end = static_cast<std::uint64_t>(i2);
            hunks.push_back(hunk);
        } else {
            ++i1;
            ++i2;
        }
    }
    return hunks;
}

}  // namespace nembra::core
