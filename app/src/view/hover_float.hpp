#pragma once
// The tooltip float next to the cursor: the diagnostics of the cursor's line (severity, source,
// message) followed by the language server's hover documentation, with fenced code blocks
// coloured in the language they name; and the scrollable bordered float that draws any such
// content at a screen anchor.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/src/view/theme.hpp"
#include "core/src/language.hpp"
#include "core/src/lsp/manager.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

struct TooltipSpan {
    std::string capture;
    std::size_t start = 0;  // bytes within the line, end exclusive
    std::size_t end = 0;
    friend bool operator==(const TooltipSpan&, const TooltipSpan&) = default;
};

struct HoverContent {
    std::string title;               // empty when there is nothing to show
    std::vector<std::string> lines;  // unwrapped; an empty line is a blank separator
    std::vector<std::vector<TooltipSpan>> line_spans;  // one list per line
};

struct TooltipPlacement {
    core::Rect rect;
    std::uint64_t scroll = 0;
    std::uint64_t max_scroll = 0;
};

// The diagnostics first, then the documentation in any of the protocol's hover shapes (a
// marked string, a list of them, or markup content).
HoverContent build_hover_content(std::span<const core::Diagnostic> diagnostics,
                                 const std::optional<nlohmann::json>& contents);

void append_plain_lines(HoverContent& content, std::string_view text);
void append_fenced_text(HoverContent& content, std::string_view text);
void append_highlighted_code(HoverContent& content, std::string_view code, core::Language language);
core::Language language_from_fence_name(std::string_view name);

// A content's lines wrapped to a float's width. Wrapping a long diagnostic takes a while, so a
// float that stays open keeps its rows and wraps again only for another width.
struct TooltipRows {
    struct Row {
        std::string text;
        std::vector<std::size_t> sources;  // per grapheme: its byte offset in the source line
        std::size_t line = 0;
    };
    std::uint16_t wrap = 0;
    std::vector<Row> rows;
};
TooltipRows wrap_tooltip_rows(const HoverContent& content, std::uint16_t wrap);

// Draws the float inside `area` under (or above) the anchor; none when it does not fit. With
// `laid`, the rows it holds are drawn when they were wrapped to this width, and are made anew
// into it otherwise.
std::optional<TooltipPlacement> draw_markdown_tooltip(tui::Frame& frame, core::Rect area, std::uint16_t anchor_x,
                                                      std::uint16_t anchor_y, const HoverContent& content,
                                                      std::uint64_t scroll, const Theme& theme,
                                                      std::optional<TooltipRows>* laid = nullptr);

}  // namespace nembra::app
