#pragma once
// Syntax colours for preview lines: the lines are parsed as one text in the preview's own
// temporary tree and the spans cut at line ends, so each line carries spans of its own bytes.

#include <memory>
#include <string>
#include <vector>

#include "core/src/highlight.hpp"

namespace nembra::core {

// Spans per line, offsets within the line. The capture names are views into `config`, which
// the caller keeps alive as long as the spans (a preview result holds it).
std::vector<std::vector<HighlightSpan>> highlight_preview_lines(const std::vector<std::string>& lines,
                                                                const LanguageHighlight& config);

}  // namespace nembra::core
