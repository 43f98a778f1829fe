/*
 * Turns diagnostics and a language server's hover reply into lines of text with coloured spans,
 * then draws them as a bordered float. The append functions keep `lines` and `line_spans` the same
 * length, which copying and drawing rely on when they index both. Fenced text is cut into prose
 * and code, and code is highlighted in a scratch buffer whose spans are then cut up by line.
 * Wrapping records where each grapheme came from in the unwrapped line, so drawing can look up its
 * colour after the text has been broken into rows.
 */
#include "app/src/view/hover_float.hpp"

#include <algorithm>

#include "app/src/base/language_catalog.hpp"
#include "app/src/view/diagnostic_severity.hpp"
#include "app/src/view/draw.hpp"
#include "core/src/buffer.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/highlight.hpp"
#include "core/src/highlight_cache.hpp"

namespace nembra::app {
namespace {

// The views point into `text`, which must outlive them. A final newline starts no further line:
// "a\n" gives one line, "a\n\nb" gives three with an empty one between, and empty text gives none.
// A carriage return is dropped only in front of a newline.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.ends_with('\r') && end != std::string_view::npos) line.remove_suffix(1);
        out.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Puts a newline between lines and none after the last. Splitting the result again therefore loses
// a last empty line: "a" and "" join to "a\n", which splits to just "a", so a blank line right
// before a fence does not show.
std::string join_lines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// Tells whether a blank separator is needed: not in empty content, which would begin with a gap,
// and not after a blank line, which would double it.
bool ends_with_text(const HoverContent& c) { return !c.lines.empty() && !c.lines.back().empty(); }

void append_blank(HoverContent& c) {
    c.lines.emplace_back();
    c.line_spans.emplace_back();
}

// Moves lines and spans over in pairs, so `from` must hold one span list per line. Its title is
// left behind.
void append_content(HoverContent& to, HoverContent from) {
    for (std::size_t i = 0; i < from.lines.size(); ++i) {
        to.lines.push_back(std::move(from.lines[i]));
        to.line_spans.push_back(std::move(from.line_spans[i]));
    }
}

// A bare string may hold fences; an object with a string `value` is code as a whole, in the
// language it names. Other shapes add nothing.
void append_marked_string(HoverContent& c, const nlohmann::json& v) {
    if (v.is_string()) {
        append_fenced_text(c, v.get_ref<const std::string&>());
    } else if (v.is_object() && v.contains("value") && v["value"].is_string()) {
        std::string language = v.value("language", std::string());
        append_highlighted_code(c, v["value"].get_ref<const std::string&>(), language_from_fence_name(language));
    }
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

void append_plain_lines(HoverContent& content, std::string_view text) {
    for (std::string_view line : split_lines(text)) {
        content.lines.emplace_back(line);
        content.line_spans.emplace_back();
    }
}

// Works as a two-state machine: `code` is unset in prose and set inside a block. A line that
// begins with three backticks flushes what was collected and flips the state, and is not shown
// itself.
void append_fenced_text(HoverContent& content, std::string_view text) {
    std::vector<std::string_view> collected;
    std::optional<core::Language> code;  // in a code block, of this language
    for (std::string_view line : split_lines(text)) {
        if (!line.starts_with("```")) {
            collected.push_back(line);
            continue;
        }
        if (code) {
            append_highlighted_code(content, join_lines(collected), *code);
            code.reset();
        } else {
            append_plain_lines(content, join_lines(collected));
            // A fence without a known language name still sets `code`, to PlainText, so the next
            // fence is taken as the closing one and not as another opening.
            code = language_from_fence_name(trim(line.substr(3)));
        }
        collected.clear();
    }
    // A block left open runs to the end of the text and is highlighted like a closed one.
    if (code) append_highlighted_code(content, join_lines(collected), *code);
    else append_plain_lines(content, join_lines(collected));
}

void append_highlighted_code(HoverContent& content, std::string_view code_text, core::Language language) {
    std::string code;
    // CR LF becomes LF so that the highlighter's byte offsets agree with the line lengths added up
    // below, where a newline counts as one byte.
    for (std::size_t i = 0; i < code_text.size(); ++i)
        if (!(code_text[i] == '\r' && i + 1 < code_text.size() && code_text[i + 1] == '\n')) code += code_text[i];
    // Lines before this index were there already and keep their spans. The text is added before
    // any highlighting, so the early returns below leave it readable, only uncoloured.
    const std::size_t first = content.lines.size();
    append_plain_lines(content, code);
    if (language == core::Language::PlainText || code.empty()) return;
    auto config = core::shared_highlight_config(language);
    if (!config) return;
    core::Buffer scratch = core::buffer_from_text(code);
    scratch.syntax_parse_budget = std::nullopt;  // a few lines: parsed here and now
    scratch.set_buffer_language(language);
    auto spans = scratch.buffer_highlight_spans(*config, 0, scratch.len_bytes());
    if (!spans || spans->empty()) return;
    // Cuts the highlight spans at the line edges and counts them from the line's start. In "if
    // x\nend" the lines cover bytes 0 to 4 and 5 to 8; a span from 3 to 7 becomes 3 to 4 on the
    // first line and 0 to 2 on the second.
    std::size_t line_start = 0;
    for (std::size_t i = first; i < content.lines.size(); ++i) {
        const std::size_t line_end = line_start + content.lines[i].size();
        for (const core::HighlightSpan& span : *spans) {
            const std::size_t s = std::max<std::size_t>(span.start, line_start);
            const std::size_t e = std::min<std::size_t>(span.end, line_end);
            if (s < e) content.line_spans[i].push_back(TooltipSpan{std::string(span.capture), s - line_start, e - line_start});
        }
        line_start = line_end + 1;
    }
}

// PlainText stands both for no name and for an unknown one. ASCII letters are lowered first, so
// "Rust" and "rust" are the same, and the table is asked only when the lookup by protocol id gives
// PlainText.
core::Language language_from_fence_name(std::string_view name) {
    std::string lower(trim(name));
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (lower.empty()) return core::Language::PlainText;
    if (core::Language known = language_from_lsp_id(lower); known != core::Language::PlainText) return known;
    using L = core::Language;
    static const std::pair<std::string_view, L> table[] = {
        {"rs", L::Rust},          {"rust", L::Rust},         {"ts", L::TypeScript}, {"typescript", L::TypeScript},
        {"tsx", L::Tsx},          {"js", L::JavaScript},     {"jsx", L::JavaScript}, {"javascript", L::JavaScript},
        {"cc", L::Cpp},           {"cpp", L::Cpp},           {"c++", L::Cpp},       {"cxx", L::Cpp},
        {"rc", L::WindowsResource}, {"windows-resource", L::WindowsResource},
        {"md", L::Markdown},      {"markdown", L::Markdown}, {"toml", L::Toml},     {"json", L::Json},
        {"yml", L::Yaml},         {"yaml", L::Yaml},         {"py", L::Python},     {"python", L::Python},
        {"html", L::Html},        {"ini", L::Ini},           {"pwsh", L::Powershell}, {"powershell", L::Powershell},
        {"sh", L::Bash},          {"bash", L::Bash},         {"shell", L::Bash},    {"env", L::Env},
        {"dotenv", L::Env},       {"cmake", L::Cmake},       {"css", L::Css},       {"scss", L::Scss},
        {"http", L::Http},
    };
    for (const auto& [n, l] : table)
        if (n == lower) return l;
    return core::Language::PlainText;
}

HoverContent build_hover_content(std::span<const core::Diagnostic> diagnostics,
                                 const std::optional<nlohmann::json>& contents) {
    HoverContent out;
    for (const core::Diagnostic& d : diagnostics) {
        // One blank line goes between diagnostics; the first gets none, since `out` is still
        // empty.
        if (ends_with_text(out)) append_blank(out);
        std::string header(severity_word(d.severity));
        if (d.source) header += " (" + *d.source + ")";
        append_plain_lines(out, header);
        append_plain_lines(out, d.message);
    }
    // Built apart from `out`, so that the title and the separator depend on whether any line came
    // of it: a reply that is an empty string has contents but no lines, and adds neither.
    HoverContent docs;
    if (contents) {
        const nlohmann::json& c = *contents;
        if (c.is_array()) {
            for (const nlohmann::json& part : c) {
                if (ends_with_text(docs)) append_blank(docs);
                append_marked_string(docs, part);
            }
        } else if (c.is_object() && c.contains("kind") && c.value("value", nlohmann::json()).is_string()) {
            // Markup content is known by `kind` together with a string `value`. Without `kind` the
            // object goes to the marked-string case, where `value` is code and not markdown.
            const std::string& value = c["value"].get_ref<const std::string&>();
            if (c["kind"] == "markdown") append_fenced_text(docs, value);
            else append_plain_lines(docs, value);
        } else {
            append_marked_string(docs, c);
        }
    }
    const bool with_diagnostics = !diagnostics.empty();
    const bool with_docs = !docs.lines.empty();
    if (with_docs) {
        if (ends_with_text(out)) append_blank(out);
        append_content(out, std::move(docs));
    }
    out.title = with_diagnostics ? (with_docs ? "Diagnostics + Documentation" : "Diagnostics")
                                 : (with_docs ? "Documentation" : "");
    if (!with_diagnostics && !with_docs) out.lines.clear(), out.line_spans.clear();
    return out;
}

TooltipRows wrap_tooltip_rows(const HoverContent& content, std::uint16_t wrap) {
    TooltipRows out;
    out.wrap = wrap;
    for (std::size_t l = 0; l < content.lines.size(); ++l) {
        const std::string& source = content.lines[l];
        // Finds where each grapheme of a row came from by searching the source line forward from
        // the last match, across all rows of that line. If "foo bar" wraps to "foo" and "bar", the
        // b is searched from byte 3 and found at 4, past the dropped space.
        std::size_t at = 0;
        for (std::string& text : wrap_text_to_width(source, wrap)) {
            TooltipRows::Row row{std::move(text), {}, l};
            for (std::string_view g : core::graphemes(row.text)) {
                const std::size_t found = source.find(g, at);
                // A grapheme that is not found takes the current position; the clamp below keeps
                // that within the line.
                const std::size_t offset = found == std::string::npos ? at : found;
                row.sources.push_back(offset);
                at = std::min(offset + g.size(), source.size());
            }
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

std::optional<TooltipPlacement> draw_markdown_tooltip(tui::Frame& frame, core::Rect area, std::uint16_t anchor_x,
                                                      std::uint16_t anchor_y, const HoverContent& content,
                                                      std::uint64_t scroll, const Theme& theme,
                                                      std::optional<TooltipRows>* laid) {
    if (area.width < 6) return std::nullopt;
    // Four columns go to the two borders and a padding column beside each. The check above leaves
    // at least two for text.
    const std::uint16_t wrap = std::min<std::uint16_t>(area.width - 4, 72);
    std::optional<TooltipRows> own;
    std::optional<TooltipRows>& kept = laid ? *laid : own;
    // Only the width is compared, not the content, so a caller that passes `laid` has to reset it
    // when the content changes, or the old rows are drawn.
    if (!kept || kept->wrap != wrap) kept = wrap_tooltip_rows(content, wrap);
    const std::vector<TooltipRows::Row>& rows = kept->rows;
    if (rows.empty()) return std::nullopt;
    // Rows free under and over the anchor's own row, which the float leaves uncovered. With an
    // area of height 24 from row 0 and the anchor on row 20, `below` is 3 and `above` is 20.
    const std::uint32_t bottom = std::uint32_t{area.y} + area.height;
    const std::uint32_t below = bottom > std::uint32_t{anchor_y} + 1 ? bottom - anchor_y - 1 : 0;
    const std::uint32_t above = anchor_y > area.y ? anchor_y - area.y : 0;
    const std::uint32_t room = std::max(below, above);
    if (room < 3) return std::nullopt;
    const std::size_t visible = std::min<std::size_t>({rows.size(), room - 2, 12});
    const std::uint64_t max_scroll = rows.size() - visible;
    scroll = std::min(scroll, max_scroll);
    const auto height = static_cast<std::uint16_t>(visible + 2);
    // Goes under the anchor when it fits there or that side has at least as much room, otherwise
    // above. The height never exceeds the roomier side, so the chosen side holds it. With 3 rows
    // below and 20 above an anchor on row 20, ten lines need height 12, so the box starts at 20 -
    // 12 = 8 and ends on row 19.
    const std::uint16_t y = (below >= height || below >= above) ? static_cast<std::uint16_t>(anchor_y + 1)
                                                                : static_cast<std::uint16_t>(anchor_y >= height ? anchor_y - height : 0);
    // Measured on the visible rows alone, so the width can change as the float scrolls.
    std::uint32_t width = 0;
    for (std::size_t i = scroll; i < scroll + visible; ++i)
        width = std::max<std::uint32_t>(width, text_width(rows[i].text) + 4u);
    if (!content.title.empty()) width = std::max<std::uint32_t>(width, text_width(content.title) + 2u);
    width = std::min<std::uint32_t>(std::max<std::uint32_t>(width, 6), wrap + 4u);
    width = std::min<std::uint32_t>(width, area.width);
    std::uint16_t x = anchor_x;
    // Moves the box left until it ends at the area's right edge: 30 columns anchored at 70 in an
    // 80-column area from 0 start at 50.
    if (std::uint32_t{x} + width > std::uint32_t{area.x} + area.width)
        x = static_cast<std::uint16_t>(area.x + area.width - width);
    const core::Rect box{x, y, static_cast<std::uint16_t>(width), height};

    const tui::Style panel{.fg = theme.panel_foreground, .bg = theme.panel_background};
    draw_rounded_border(frame, box, panel);
    if (!content.title.empty()) {
        const std::string title = " " + content.title + " ";
        const std::uint16_t w = text_width(title);
        const std::uint16_t tx = static_cast<std::uint16_t>(box.x + (box.width > w ? (box.width - w) / 2 : 0));
        tui::Style bold = panel;
        bold.bold = true;
        draw_text(frame, tx, box.y, sat_add_u16(box.x, box.width), title, bold);
    }
    const std::uint16_t right = static_cast<std::uint16_t>(box.x + box.width - 1);
    for (std::size_t i = 0; i < visible; ++i) {
        const TooltipRows::Row& row = rows[scroll + i];
        const auto ry = static_cast<std::uint16_t>(box.y + 1 + i);
        fill_rect(frame, core::Rect{static_cast<std::uint16_t>(box.x + 1), ry, static_cast<std::uint16_t>(box.width - 2), 1},
                  panel);
        const std::vector<TooltipSpan>& spans = content.line_spans[row.line];
        // Counts the calls of the style callback to index `sources`. This relies on one call per
        // grapheme, in order.
        std::size_t g = 0;
        draw_text_styled(frame, static_cast<std::uint16_t>(box.x + 2), ry, right, row.text, [&](std::size_t, std::string_view) {
            tui::Style style = panel;
            if (!spans.empty()) {
                const std::size_t offset = g < row.sources.size() ? row.sources[g] : 0;
                // Where spans overlap, the first in the list that holds the offset wins.
                auto span = std::ranges::find_if(spans, [&](const TooltipSpan& s) { return s.start <= offset && offset < s.end; });
                if (span != spans.end()) {
                    style.fg = capture_color(theme, span->capture);
                    style.bold = theme.syntax_keywords_bold &&
                                 (span->capture == "keyword" || span->capture.starts_with("keyword."));
                }
            }
            ++g;
            return style;
        });
    }
    // The scroll goes back clamped, so a caller that stores it does not run past the last row.
    return TooltipPlacement{box, scroll, max_scroll};
}

}  // namespace nembra::app
