#pragma once
// The small bordered popups drawn over the panes: the ':' command completion list above the
// command line, and under the text cursor either the Insert-mode completion menu or a plain list.
// They only draw; lists, selection and cursor cell come from the callers.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

using core::Rect;

struct CompletionMenuRow {
    std::uint8_t source = 0;  // 0 language server, 1 Copilot, 2 path, 3 buffer word
    std::string source_glyph;
    std::string label;
    std::optional<std::string> detail;
    std::optional<std::string> description;
    std::optional<std::uint32_t> item_kind;  // the language server's CompletionItemKind
};

// The glyph of a completion source under the current glyph profile.
std::string completion_source_glyph(std::uint8_t source);

struct ExCommandCompletion {
    std::string command;
    std::string description;
};

// What the ':' popup reads of the command line.
struct CommandLineState {
    char prompt = ':';
    std::string text;
    std::optional<std::string> saved_text;  // typed before completion cycling began
    std::size_t chosen = 0;                 // meaningful while saved_text is present
};

using KeyHintMap = std::map<std::string, std::string, std::less<>>;

// Colours of the selected row: selection background and a foreground that reads on it.
tui::Style popup_selected_style(const Theme& theme);

void draw_cursor_popup_list(tui::Frame& frame, Rect area, std::uint16_t cursor_x, std::uint16_t cursor_y,
                            std::span<const std::string> items, bool selection_shown, std::size_t selected,
                            const Theme& theme);

// Whether the menu was drawn.
bool draw_completion_menu(tui::Frame& frame, Rect area, std::uint16_t cursor_x, std::uint16_t cursor_y,
                          std::span<const CompletionMenuRow> rows, std::size_t selected, const Theme& theme);

void draw_ex_command_completions(tui::Frame& frame, Rect area, const CommandLineState& command_line,
                                 std::span<const ExCommandCompletion> table, const KeyHintMap& hints,
                                 const Theme& theme);

std::uint16_t max_mapped_display_width(std::span<const std::string_view> commands, const KeyHintMap& hints,
                                       std::uint16_t start);

}  // namespace nembra::app
