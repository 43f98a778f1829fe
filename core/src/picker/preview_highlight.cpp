/*
 * Joins the lines into one text, notes in starts where each begins, and hands every collected span
 * back to the lines it covers.
 */
#include "core/src/picker/preview_highlight.hpp"

#include <algorithm>

#include "core/src/syntax.hpp"

namespace nembra::core {

std::vector<std::vector<HighlightSpan>> highlight_preview_lines(const std::vector<std::string>& lines,
                                                                const LanguageHighlight& config) {
    std::vector<std::vector<HighlightSpan>> out(lines.size());
    std::string text;
    std::vector<uint32_t> starts;
    for (const std::string& line : lines) {
        starts.push_back(static_cast<uint32_t>(text.size()));
        text += line;
        text += '\n';
    }
    auto tree = new_syntax_tree(config.language, text);
    // Without a tree the result still has one empty list per line.
    if (!tree || !tree->has_tree()) return out;
    const auto spans = collect_highlight_spans(config, *tree, text, 0, static_cast<uint32_t>(text.size()));
    size_t line = 0;
    for (const HighlightSpan& s : spans) {
        while (line + 1 < starts.size() && starts[line + 1] <= s.start) ++line;
        for (size_t l = line; l < lines.size() && starts[l] < s.end; ++l) {
            const uint32_t line_end = starts[l] + static_cast<uint32_t>(lines[l].size());
            const uint32_t from = std::max(s.start, starts[l]);
            const uint32_t to = std::min(s.end, line_end);
            // For lines "ab" and "cd", a span from 1 to 4 gives 1 to 2 and then 0 to 1; the
            // newline at 2 is dropped.
            if (from < to) out[l].push_back({s.capture, from - starts[l], to - starts[l]});
        }
    }
    return out;
}

}  // namespace nembra::core
