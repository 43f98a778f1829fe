/*
 * Fills in the changed byte ranges and syntax spans of hunk rows. Old marks are cleared first,
 * then each run of removed rows followed by added rows is paired line by line and compared word by
 * word. If the highlighter has a configuration, the old and new sides are each joined into one
 * text, parsed, and the resulting spans cut back to the rows. Offsets stored in a row count from
 * that row's own start.
 */
#include "core/src/git/hunk_line_annotation.hpp"

#include <algorithm>

#include "core/src/syntax.hpp"
#include "core/src/word_break.hpp"

namespace nembra::core {
namespace {

using R = GitHunkRowKind;

// Line breaks are left out of comparison and marking, so lines that differ only in "\r\n" against
// "\n" get no range.
std::string_view without_break(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Empty ranges are dropped, so a row with nothing of its own to show stays without a mark.
void mark(GitHunkRow& row, std::size_t start, std::size_t end) {
    if (end > start) row.changed_ranges.push_back({start, end, {}});
}

// Strips the words both lines share at the front and at the back, and marks what is left in
// between as one range per line.
void mark_pair(GitHunkRow& removed, GitHunkRow& added) {
    const std::string_view a = without_break(removed.text), b = without_break(added.text);
    auto sa = word_segments(a), sb = word_segments(b);
    std::size_t prefix = 0;
    while (prefix < sa.size() && prefix < sb.size() && sa[prefix].text == sb[prefix].text) ++prefix;
    std::size_t suffix = 0;
    // The suffix may not reach into the prefix. With segments [x] against [x, x] the prefix is 1
    // and the suffix must stay 0, so the removed line gets no mark and the added line has its
    // second x marked.
    while (suffix < sa.size() - prefix && suffix < sb.size() - prefix &&
           sa[sa.size() - 1 - suffix].text == sb[sb.size() - 1 - suffix].text)
        ++suffix;
    auto range = [&](const std::vector<WordSegment>& s, std::string_view line, GitHunkRow& row) {
        const std::size_t start = prefix < s.size() ? s[prefix].offset : line.size();
        // With no common suffix there is no segment to index, since s[s.size()] would lie past the
        // end, so the range runs to the end of the line.
        const std::size_t end = suffix == 0 ? line.size() : s[s.size() - suffix].offset;
        mark(row, start, end);
    };
    range(sa, a, removed);
    range(sb, b, added);
}

void highlight_side(const Highlighter& highlighter, std::span<GitHunkRow> rows, bool old_side) {
    struct Taken {
        GitHunkRow* row;
        std::size_t start, end;
        bool receives;
    };
    std::vector<Taken> taken;
    std::string joined;
    for (auto& row : rows) {
        const bool take = row.kind == R::Context || row.kind == (old_side ? R::Removed : R::Added);
        if (!take) continue;
        const std::string_view line = without_break(row.text);
        // Context rows belong to both sides and are parsed in both, but take their spans from the
        // new side only. Otherwise they would receive each span twice.
        taken.push_back({&row, joined.size(), joined.size() + line.size(), old_side ? row.kind == R::Removed : true});
        joined += line;
        joined += '\n';
    }
    if (taken.empty()) return;
    auto tree = new_syntax_tree(highlighter.language(), TextChunks(joined));
    if (!tree) return;
    auto spans = highlighter.spans(*tree, TextChunks(joined), 0, static_cast<uint32_t>(joined.size()));
    std::size_t at = 0;
    for (const auto& t : taken) {
        if (!t.receives) continue;
        while (at < spans.size() && spans[at].end <= t.start) ++at;
        // A span can cover several rows, so each row starts again at `at` and cuts the span to
        // itself. For rows at 0 to 3 and 4 to 9, a span from 2 to 6 becomes 2 to 3 in the first
        // and 0 to 2 in the second.
        for (std::size_t i = at; i < spans.size() && spans[i].start < t.end; ++i) {
            const std::size_t s = std::max<std::size_t>(spans[i].start, t.start);
            const std::size_t e = std::min<std::size_t>(spans[i].end, t.end);
            if (e > s) t.row->syntax_spans.push_back({s - t.start, e - t.start, std::string(spans[i].capture)});
        }
    }
}

}  // namespace

void annotate_hunk_lines(const Highlighter& highlighter, std::span<GitHunkRow> rows) {
    // Clearing first makes a second call on the same rows replace the marks instead of adding to
    // them.
    for (auto& row : rows) {
        row.syntax_spans.clear();
        row.changed_ranges.clear();
    }
    for (std::size_t i = 0; i < rows.size();) {
        if (rows[i].kind == R::Context) {
            ++i;
            continue;
        }
        std::size_t removed_end = i;
        while (removed_end < rows.size() && rows[removed_end].kind == R::Removed) ++removed_end;
        std::size_t added_end = removed_end;
        while (added_end < rows.size() && rows[added_end].kind == R::Added) ++added_end;
        const std::size_t removed = removed_end - i, added = added_end - removed_end;
        // Rows are paired by position: three removed and two added rows give two pairs, and the
        // third removed row is marked whole.
        const std::size_t pairs = std::min(removed, added);
        for (std::size_t p = 0; p < pairs; ++p) mark_pair(rows[i + p], rows[removed_end + p]);
        for (std::size_t k = i + pairs; k < removed_end; ++k) mark(rows[k], 0, without_break(rows[k].text).size());
        for (std::size_t k = removed_end + pairs; k < added_end; ++k)
            mark(rows[k], 0, without_break(rows[k].text).size());
        i = std::max(added_end, i + 1);
    }
    if (!highlighter.config()) return;
    highlight_side(highlighter, rows, true);
    highlight_side(highlighter, rows, false);
}

}  // namespace nembra::core
