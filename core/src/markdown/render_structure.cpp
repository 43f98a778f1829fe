/*
 * Reads the syntax trees of a Markdown text and reports its headings, lists, code blocks, quotes,
 * links and tables as byte ranges for display. markdown_render_spans queries the block tree first
 * and then the inline trees that touch the range, handing captured nodes to small functions that
 * give nothing when a needed part is absent. Quote markers are gathered on the side and attached
 * once the queries are done, because alerts can only be recognised from a quote's complete marker
 * list. Tables take a separate path through markdown_table_rows, which splits rows into cells by
 * their pipes. The ranges are offsets into the whole text, so they hold only for the text the
 * trees were parsed from.
 */
#include "core/src/markdown/render_structure.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/src/buffer.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_chunks.hpp"

namespace nembra::core {
namespace {

using Span = MarkdownRenderSpan;

SourceRange range_of(TSNode n) { return {ts_node_start_byte(n), ts_node_end_byte(n)}; }

bool is(TSNode n, const char* kind) { return std::strcmp(ts_node_type(n), kind) == 0; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The end is cut to the length of the text; the start is used as given.
std::string text_of(const Rope& text, uint64_t start, uint64_t end) {
    std::string out;
    ChunkReader(TextChunks::of(text)).append(start, std::min<uint64_t>(end, text.len_bytes()), out);
    return out;
}

// Calls `visit` with each child of `n` in order, by a tree cursor: reaching child i by index
// walks the i before it, so a table of a thousand rows would cost half a million steps.
void for_each_child(TSNode n, auto&& visit) {
    TSTreeCursor cur = ts_tree_cursor_new(n);
    // A node without children gives false here, and `visit` is not called.
    if (ts_tree_cursor_goto_first_child(&cur)) {
        do visit(ts_tree_cursor_current_node(&cur));
        while (ts_tree_cursor_goto_next_sibling(&cur));
    }
    ts_tree_cursor_delete(&cur);
}

// Looks at direct children only and stops at the first one accepted; unnamed tokens are not
// offered.
std::optional<TSNode> first_named_child(TSNode n, auto&& accept) {
    for (uint32_t i = 0, c = ts_node_named_child_count(n); i < c; ++i) {
        TSNode child = ts_node_named_child(n, i);
        if (accept(child)) return child;
    }
    return std::nullopt;
}

std::optional<TSNode> field_child(TSNode n, std::string_view field) {
    TSNode c = ts_node_child_by_field_name(n, field.data(), static_cast<uint32_t>(field.size()));
    // The library reports a missing field as a null node. Turning it into an empty optional keeps
    // callers from reading such a node.
    if (ts_node_is_null(c)) return std::nullopt;
    return c;
}

// Runs `query` over `root` restricted to [start, end) and hands every capture to `on`, in the
// order the cursor yields them, with the capture's name.
// A query cursor steps over every sibling before the range, and a large document holds its
// sections side by side by the thousand (or, under one heading, nested in one): a range of a
// line or a screen is then queried from the deepest section (or the document) holding all of
// it, one child at a time from the first reaching the range. No pattern captures a section or
// the document, so those above are never missed.
void for_each_capture(const TSQuery* query, TSNode root, uint64_t start, uint64_t end, auto&& on) {
    QueryCursorPtr cursor(ts_query_cursor_new());
    ts_query_cursor_set_byte_range(cursor.get(), static_cast<uint32_t>(start), static_cast<uint32_t>(end));
    // The cursor can be run on one node after another, since its byte range stays set between
    // runs.
    const auto run = [&](TSNode node) {
        ts_query_cursor_exec(cursor.get(), query, node);
        TSQueryMatch m;
        while (ts_query_cursor_next_match(cursor.get(), &m)) {
            for (uint16_t i = 0; i < m.capture_count; ++i) {
                uint32_t len = 0;
                const char* name = ts_query_capture_name_for_id(query, m.captures[i].index, &len);
                on(std::string_view(name, len), m.captures[i].node);
            }
        }
    };
    // Tells whether a node may be narrowed into: it must be a document or section and contain the
    // whole range, or captures outside it would be lost.
    const auto holds = [&](TSNode n) {
        return (is(n, "document") || is(n, "section")) && ts_node_start_byte(n) <= start && end <= ts_node_end_byte(n);
    };
    // Empty nodes at the range's start are in it: from 0 every child is taken.
    if (start == 0 || start >= end || !holds(root)) {
        // The whole tree is also queried for an empty range and for a root that is no document or
        // section or does not hold the range. Returning here also keeps `start - 1` below from
        // wrapping around at 0.
        run(root);
        return;
    }
    TSTreeCursor walk = ts_tree_cursor_new(root);
    TSNode scope = root;
    // Goes down one level at a time to the child reaching past `start`, as long as that child
    // holds the range. The walk stops one step beyond `scope`, which is why the cursor is set back
    // to it afterwards.
    while (ts_tree_cursor_goto_first_child_for_byte(&walk, static_cast<uint32_t>(start)) >= 0 &&
           holds(ts_tree_cursor_current_node(&walk)))
        scope = ts_tree_cursor_current_node(&walk);
    // A child ending at the range's start is taken too: an empty node there is in the range.
    ts_tree_cursor_reset(&walk, scope);
    // For a range starting at 40, looking for byte 39 also finds a child that ends at 40; looking
    // for 40 would pass over it.
    if (ts_tree_cursor_goto_first_child_for_byte(&walk, static_cast<uint32_t>(start - 1)) < 0) {
        // No child reaches the range, so the scope itself is queried.
        run(scope);
    } else {
        do {
            const TSNode child = ts_tree_cursor_current_node(&walk);
            // Children come in source order, so none after this one can reach the range.
            if (ts_node_start_byte(child) >= end) break;
            run(child);
        } while (ts_tree_cursor_goto_next_sibling(&walk));
    }
    ts_tree_cursor_delete(&walk);
}

std::optional<Span::Heading> setext_heading(TSNode node) {
    auto field = field_child(node, "heading_content");
    if (!field) return std::nullopt;
    TSNode content = *field;
    // The content may be wrapped in a paragraph; the inline node within it is then taken as the
    // content, and a paragraph without one gives no heading.
    if (is(content, "paragraph")) {
        auto inl = first_named_child(content, [](TSNode c) { return is(c, "inline"); });
        if (!inl) return std::nullopt;
        content = *inl;
    }
    auto underline = first_named_child(
        node, [](TSNode c) { return is(c, "setext_h1_underline") || is(c, "setext_h2_underline"); });
    if (!underline) return std::nullopt;
    uint8_t level = is(*underline, "setext_h1_underline") ? 1 : 2;
    // The underline is the only marker. The flag is true here and false in atx_heading, which
    // tells the two heading forms apart.
    return Span::Heading{range_of(node), {range_of(*underline)}, range_of(content), true, level};
}

std::optional<Span::Heading> atx_heading(TSNode node, const Rope& text) {
    std::optional<TSNode> marker;
    uint8_t level = 0;
    for (uint32_t i = 0, c = ts_node_child_count(node); i < c && !marker; ++i) {
        TSNode child = ts_node_child(node, i);
        std::string_view kind = ts_node_type(child);
        // The level is read from the node's kind: "atx_h3_marker" has 13 characters, and the one
        // at index 5 is the digit 3.
        if (kind.size() == 13 && kind.starts_with("atx_h") && kind.ends_with("_marker") && kind[5] >= '1' &&
            kind[5] <= '6') {
            marker = child;
            level = static_cast<uint8_t>(kind[5] - '0');
        }
    }
    if (!marker) return std::nullopt;
    const uint64_t start = ts_node_start_byte(node);
    const std::string whole = text_of(text, start, ts_node_end_byte(node));
    std::string_view line = whole;
    // The longer ending is tested first, because a line ending in "\r\n" also ends in '\n' and
    // would keep its '\r'.
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    else if (line.ends_with('\n')) line.remove_suffix(1);
    const uint64_t line_end = start + line.size();

    Span::Heading h{range_of(node), {}, {}, false, level};
    auto content = field_child(node, "heading_content");
    if (!content) {
        // A heading without content is all marker up to the line's end, and its content is an
        // empty range just behind the opening '#' run.
        h.markers.push_back({start, line_end});
        h.content = {ts_node_end_byte(*marker), ts_node_end_byte(*marker)};
        return h;
    }
    const uint64_t cstart = ts_node_start_byte(*content);
    // The marker reaches up to the content, so the blanks between them belong to it.
    h.markers.push_back({start, cstart});
    h.content = {cstart, ts_node_end_byte(*content)};
    // Content that starts past the line's end leaves nothing to search for a closing run, and
    // substr would throw for such a start.
    if (cstart > line_end) return h;

    // A closing run of '#' after a blank ends the content and is hidden too.
    std::string_view t = line.substr(cstart - start);
    std::string_view stripped = t;
    while (!stripped.empty() && is_blank(stripped.back())) stripped.remove_suffix(1);
    size_t m = stripped.size();
    while (m > 0 && stripped[m - 1] == '#') --m;
    // After the scan, m is where a run of '#' at the end of the content begins; it equals
    // stripped.size() when there is none.
    const bool has_run = m < stripped.size();
    // For "## Title ##" followed by two blanks, the content starts at 3, m is 6 and the character
    // before the run is a blank. The content becomes 3..8 and the second marker 8..13. In "# C#"
    // the run follows a letter and stays content.
    if (m > 0 && has_run && is_blank(stripped[m - 1])) {
        std::string_view before = stripped.substr(0, m);
        while (!before.empty() && is_blank(before.back())) before.remove_suffix(1);
        const uint64_t close = cstart + before.size();
        h.markers.push_back({close, line_end});
        h.content.end = close;
    } else if (m == 0 && !stripped.empty()) {
        // The content is nothing but '#'. In "## ##" the opening run ends at 2 and a blank stands
        // before the content at 3, so 3..5 becomes the closing marker and the content is empty at
        // 3.
        const uint64_t marker_end = ts_node_end_byte(*marker);
        if (marker_end < cstart && is_blank(text.byte_at(cstart - 1))) {
            h.markers.push_back({cstart, line_end});
            h.content = {cstart, cstart};
        }
    }
    return h;
}

std::optional<Span::ListItem> list_item(TSNode node) {
    // List markers come in several node kinds that share this prefix.
    auto marker = first_named_child(node, [](TSNode c) { return std::string_view(ts_node_type(c)).starts_with("list_marker_"); });
    if (!marker) return std::nullopt;
    // An item without a task marker keeps TaskState::None and leaves its task marker unset.
    Span::ListItem item{range_of(node), range_of(*marker), {}, TaskState::None};
    auto task = first_named_child(
        node, [](TSNode c) { return is(c, "task_list_marker_checked") || is(c, "task_list_marker_unchecked"); });
    if (task) {
        item.task_marker = range_of(*task);
        item.task_state = is(*task, "task_list_marker_checked") ? TaskState::Checked : TaskState::Unchecked;
    }
    return item;
}

std::optional<Span::FencedCode> fenced_code(TSNode node, const Rope& text) {
    std::vector<TSNode> delimiters;
    for (uint32_t i = 0, c = ts_node_named_child_count(node); i < c; ++i)
        if (TSNode d = ts_node_named_child(node, i); is(d, "fenced_code_block_delimiter")) delimiters.push_back(d);
    if (delimiters.empty()) return std::nullopt;
    Span::FencedCode code{range_of(node), range_of(delimiters.front()), {}, {}, {}, {}};
    // A block with a single delimiter was never closed, and its closing delimiter stays unset.
    if (delimiters.size() >= 2) code.closing_delimiter = range_of(delimiters.back());
    if (auto content = first_named_child(node, [](TSNode c) { return is(c, "code_fence_content"); }))
        code.content = range_of(*content);
    if (auto info = first_named_child(node, [](TSNode c) { return is(c, "info_string"); })) {
        if (auto lang = find_named_descendant(*info, "language")) {
            code.language_range = range_of(*lang);
            std::string word = text_of(text, ts_node_start_byte(*lang), ts_node_end_byte(*lang));
            // Besides the space, this takes the control characters from tab to carriage return,
            // bytes 9 to 13.
            const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
            while (!word.empty() && blank(static_cast<unsigned char>(word.back()))) word.pop_back();
            size_t lead = 0;
            while (lead < word.size() && blank(static_cast<unsigned char>(word[lead]))) ++lead;
            word.erase(0, lead);
            // The name is set only when something is left after trimming and it is pure ASCII.
            // language_range is set in either case, so it can be present without a name.
            if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                code.language = std::move(word);
        }
    }
    return code;
}

// Climbs to the root and overwrites the result at each quote found, so the last one wins. The node
// itself does not count, which makes an empty result for a quote mean that it is not nested.
std::optional<TSNode> outermost_quote(TSNode node) {
    std::optional<TSNode> found;
    for (TSNode p = ts_node_parent(node); !ts_node_is_null(p); p = ts_node_parent(p))
        if (is(p, "block_quote")) found = p;
    return found;
}

std::optional<Span::Link> link(TSNode node, const Rope& text) {
    // The part of the link that stays visible; if no branch sets it, the node gives no link.
    std::optional<SourceRange> shown;
    LinkKind kind = LinkKind::Link;
    if (is(node, "inline_link") || is(node, "full_reference_link") || is(node, "collapsed_reference_link") ||
        is(node, "shortcut_link")) {
        if (auto t = find_named_descendant(node, "link_text")) shown = range_of(*t);
    } else if (is(node, "image")) {
        kind = LinkKind::Image;
        if (auto t = find_named_descendant(node, "image_description")) shown = range_of(*t);
    } else if (is(node, "uri_autolink") || is(node, "email_autolink")) {
        kind = LinkKind::Autolink;
        const SourceRange r = range_of(node);
        // An autolink counts only inside angle brackets with at least one byte between them, hence
        // the minimum length of 3.
        if (r.end - r.start >= 3 && text.byte_at(r.start) == '<' && text.byte_at(r.end - 1) == '>')
            shown = SourceRange{r.start + 1, r.end - 1};
    }
    const SourceRange r = range_of(node);
    // Refuses empty visible text and text that sticks out of the node, as the ranges on either
    // side would then be reversed or have nothing between them.
    if (!shown || shown->start >= shown->end || shown->start < r.start || shown->end > r.end) return std::nullopt;
    // With a node at 10..18 and visible text at 11..13, the parts around it are 10..11 and 13..18,
    // so the three pieces cover the node without a gap.
    return Span::Link{r, *shown, {r.start, shown->start}, {shown->end, r.end}, kind};
}

// Step 13: a top-level quote whose first line holds one marker followed by "[!WORD]".
void recognise_alert(Span::BlockQuote& quote, const Rope& text) {
    const uint64_t qstart = quote.range.start;
    // The line index is clamped for a quote on the last line, and the result is then cut to the
    // quote's own end.
    const uint64_t next_line = text.line_to_byte(std::min(text.byte_to_line(qstart) + 1, text.len_lines()));
    const uint64_t first_end = std::min(next_line, quote.range.end);
    std::optional<SourceRange> marker;
    int count = 0;
    for (const SourceRange& m : quote.markers)
        if (m.start >= qstart && m.start < first_end) {
            marker = m;
            ++count;
        }
    if (count != 1) return;
    const std::string mt = text_of(text, marker->start, marker->end);
    const size_t gt = mt.find('>');
    if (gt == std::string::npos || mt.find('>', gt + 1) != std::string::npos) return;
    // The marker must end with '>' or with '>' and one blank. Anything before the '>' is accepted.
    if (!(gt + 1 == mt.size() || (gt + 2 == mt.size() && is_blank(mt[gt + 1])))) return;
    const std::string rest = text_of(text, marker->end, first_end);
    if (!rest.starts_with("[!") || rest.size() < 3) return;
    const size_t close = rest.find(']', 2);
    if (close == std::string::npos) return;
    std::string word = rest.substr(2, close - 2);
    // Only ASCII letters are lowered, so "Note" and "NOTE" match alike.
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The index is cast straight to AlertKind, so this order is tied to the values of that enum.
    static constexpr std::array<std::string_view, 5> kinds{"note", "tip", "important", "warning", "caution"};
    for (size_t i = 0; i < kinds.size(); ++i)
        if (word == kinds[i]) {
            quote.alert = static_cast<AlertKind>(i);
            // For "> [!Note]" at offset 0, the marker is 0..2 and the bracket closes at index 6 of
            // the rest, so the alert marker is 2..9, both brackets included.
            quote.alert_marker = {marker->end, marker->end + close + 1};
        }
}

// Of two spans with the same start the shorter goes first, so 4..9 comes before 4..20. The index
// of the variant alternative settles equal ranges, which keeps the order independent of how the
// queries yield them.
bool span_less(const Span& a, const Span& b) {
    const SourceRange ra = a.range(), rb = b.range();
    if (ra.start != rb.start) return ra.start < rb.start;
    if (ra.end != rb.end) return ra.end < rb.end;
    return a.item.index() < b.item.index();
}

bool blank_or_tab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SourceRange MarkdownRenderSpan::range() const {
    // This needs a member named `range` in every alternative of the variant; one without it does
    // not compile.
    return std::visit([](const auto& v) { return v.range; }, item);
}

std::optional<std::vector<MarkdownRenderSpan>> markdown_render_spans(const SyntaxTree& tree, const Rope& text,
                                                                     uint64_t start, uint64_t end) {
    const MarkdownTree* md = tree.markdown();
    const MarkdownQueries* queries = tree.markdown_queries();
    // An empty optional means there is no Markdown tree to ask, while an empty vector means that
    // nothing was found in the range.
    if (!md || !queries || !md->block()) return std::nullopt;
    std::vector<Span> out;
    // Indices are kept rather than pointers, because `out` may move its elements as it grows.
    std::vector<size_t> top_level_quotes;                         // indices into out
    // The quote's range serves as the key, so a marker can be noted whether or not its quote has
    // been added yet.
    std::vector<std::pair<SourceRange, SourceRange>> quote_notes;  // (outermost quote, marker)

    for_each_capture(queries->block_render.get(), ts_tree_root_node(md->block()), start, end,
                     [&](std::string_view name, TSNode node) {
                         if (name == "heading") {
                             std::optional<Span::Heading> h;
                             if (is(node, "setext_heading")) h = setext_heading(node);
                             else if (is(node, "atx_heading")) h = atx_heading(node, text);
                             if (h) out.push_back({std::move(*h)});
                         } else if (name == "list_item") {
                             if (auto item = list_item(node)) out.push_back({*item});
                         } else if (name == "fenced_code") {
                             if (auto code = fenced_code(node, text)) out.push_back({std::move(*code)});
                         } else if (name == "block_quote") {
                             // A nested quote gets no span of its own; its markers are credited to
                             // the outermost quote around it.
                             if (outermost_quote(node)) return;
                             // Only a quote with nothing but sections and the document above it
                             // can be an alert. One inside a list item is still reported as a
                             // quote.
                             bool top = true;
                             for (TSNode p = ts_node_parent(node); !ts_node_is_null(p); p = ts_node_parent(p))
                                 if (!is(p, "document") && !is(p, "section")) top = false;
                             if (top) top_level_quotes.push_back(out.size());
                             out.push_back({Span::BlockQuote{range_of(node), {}, {}, AlertKind::None}});
                         } else if (name == "quote_marker" || name == "quote_continuation") {
                             // A continuation can consist of indentation alone; without a '>'
                             // there is no quote marker in it.
                             if (name == "quote_continuation" &&
                                 text_of(text, ts_node_start_byte(node), ts_node_end_byte(node)).find('>') ==
                                     std::string::npos)
                                 return;
                             if (auto quote = outermost_quote(node)) quote_notes.emplace_back(range_of(*quote), range_of(node));
                         } else if (name == "thematic_break") {
                             out.push_back({Span::ThematicBreak{range_of(node)}});
                         }
                     });

    if (queries->inline_render) {
        // Skips the inline pieces that end before the range and stops at the first one that starts
        // at or after its end.
        for (size_t k = md->first_inline_ending_after(static_cast<uint32_t>(start));
             k < md->inline_count() && md->inline_host_range(k).first < end; ++k) {
            TSTree* inline_tree = md->inline_tree(k, TextChunks::of(text));
            if (!inline_tree) continue;
            for_each_capture(queries->inline_render.get(), ts_tree_root_node(inline_tree), start, end,
                             [&](std::string_view name, TSNode node) {
                                 const SourceRange r = range_of(node);
                                 if (name == "escaped_pipe") {
                                     // The capture also has to read exactly "\|", so that escapes
                                     // of other characters are not reported.
                                     if (is(node, "backslash_escape") && text_of(text, r.start, r.end) == "\\|")
                                         out.push_back({Span::EscapedPipe{r}});
                                 } else if (name == "strong_emphasis") {
                                     // Each delimiter is two bytes long, so four bytes are the
                                     // least that keeps them apart. A node at 10..16 has content
                                     // 12..14 between the delimiters 10..12 and 14..16.
                                     if (is(node, "strong_emphasis") && r.end - r.start >= 4)
                                         out.push_back({Span::StrongEmphasis{r,
                                                                             {r.start + 2, r.end - 2},
                                                                             {r.start, r.start + 2},
                                                                             {r.end - 2, r.end}}});
                                 } else if (name == "link") {
                                     if (auto l = link(node, text)) out.push_back({*l});
                                 }
                             });
        }
    }

    for (Span& s : out) {
        auto* quote = std::get_if<Span::BlockQuote>(&s.item);
        if (!quote) continue;
        // Only outermost quotes are in `out`, and the notes name outermost quotes, so comparing
        // ranges finds the owner. Notes for a quote that was not captured are dropped.
        for (const auto& [q, m] : quote_notes)
            if (q == quote->range) quote->markers.push_back(m);
        std::sort(quote->markers.begin(), quote->markers.end(), [](const SourceRange& a, const SourceRange& b) {
            return a.start != b.start ? a.start < b.start : a.end < b.end;
        });
        // std::unique removes only neighbouring duplicates, so it relies on the sort just above.
        quote->markers.erase(std::unique(quote->markers.begin(), quote->markers.end()), quote->markers.end());
    }
    // This must come after the markers are attached and before the sort below, which would make
    // the stored indices point at other spans.
    for (size_t i : top_level_quotes) recognise_alert(std::get<Span::BlockQuote>(out[i].item), text);
    std::stable_sort(out.begin(), out.end(), span_less);
    return out;
}

MarkdownTableRow markdown_table_row_cells(TSNode row, TableRowKind kind, const Rope& text) {
    MarkdownTableRow out;
    out.kind = kind;
    out.range = range_of(row);
    const std::string s = text_of(text, out.range.start, out.range.end);
    size_t lead = 0;
    while (lead < s.size() && blank_or_tab(s[lead])) ++lead;
    // The bound leaves out the leading blanks, so a row of nothing but blanks is not counted from
    // both sides.
    size_t trail = 0;
    while (trail < s.size() - lead && blank_or_tab(s[s.size() - 1 - trail])) ++trail;

    // Only unnamed "|" tokens directly under the row separate cells; a pipe deeper inside a cell's
    // node is part of its content.
    std::vector<SourceRange> pipes;
    for_each_child(row, [&](TSNode child) {
        if (!ts_node_is_named(child) && is(child, "|")) pipes.push_back(range_of(child));
    });
    size_t first = 0, last = pipes.size();
    // The first pipe is a leading one only if nothing but blanks stands before it; otherwise it
    // separates two cells.
    if (!pipes.empty() && pipes.front().start == out.range.start + lead) {
        out.leading_pipe = pipes.front();
        first = 1;
    }
    // A row's only pipe is its leading pipe, never its trailing one as well: the last cell would
    // otherwise start after its own end.
    if (last > first && pipes.back().end == out.range.end - trail) {
        out.trailing_pipe = pipes.back();
        last -= 1;
    }
    // The pipes left between the outer ones each separate two cells, so the row gets one cell more
    // than there are inner pipes.
    out.inner_pipes.assign(pipes.begin() + static_cast<std::ptrdiff_t>(first), pipes.begin() + static_cast<std::ptrdiff_t>(last));

    // Stores the full range between two pipes and the same range without blanks at its ends. In "|
    // a |  b|" at offset 0, the cells are 1..4 with content 2..3 and 5..8 with content 7..8. A
    // blank cell ends up with empty content at its right edge.
    const auto cell = [&](uint64_t a, uint64_t b) {
        uint64_t cs = a, ce = b;
        while (cs < ce && blank_or_tab(s[cs - out.range.start])) ++cs;
        while (ce > cs && blank_or_tab(s[ce - 1 - out.range.start])) --ce;
        out.cells.push_back({{a, b}, {cs, ce}});
    };
    uint64_t c = out.leading_pipe ? out.leading_pipe->end : out.range.start;
    for (const SourceRange& p : out.inner_pipes) {
        cell(c, p.start);
        c = p.end;
    }
    // The last cell has no inner pipe behind it and is added here, so even a row without pipes has
    // one cell.
    cell(c, out.trailing_pipe ? out.trailing_pipe->start : out.range.end);
    return out;
}

std::optional<std::vector<MarkdownTable>> markdown_table_rows(const SyntaxTree& tree, const Rope& text,
                                                              uint64_t start, uint64_t end) {
    const MarkdownTree* md = tree.markdown();
    const MarkdownQueries* queries = tree.markdown_queries();
    if (!md || !queries || !md->block()) return std::nullopt;
    std::vector<MarkdownTable> tables;
    // The query takes 32-bit offsets, and a larger end would wrap around when for_each_capture
    // narrows it.
    for_each_capture(queries->table.get(), ts_tree_root_node(md->block()), start, std::min<uint64_t>(end, UINT32_MAX),
                     [&](std::string_view name, TSNode node) {
                         if (name != "table" || !is(node, "pipe_table")) return;
                         const SourceRange r = range_of(node);
                         // The ranges must share at least one byte: a table at 10..40 is left out
                         // for a range starting at 40. A table that passes is read in full,
                         // including rows outside the range.
                         if (!(r.start < end && start < r.end)) return;
                         std::optional<MarkdownTableRow> header, delimiter;
                         MarkdownTable table;
                         table.range = r;
                         for_each_child(node, [&](TSNode child) {
                             if (!ts_node_is_named(child)) return;
                             if (is(child, "pipe_table_header")) {
                                 header = markdown_table_row_cells(child, TableRowKind::Header, text);
                             } else if (is(child, "pipe_table_delimiter_row")) {
                                 // Starts the list afresh, so the alignments are those of the same
                                 // row that `delimiter` is taken from.
                                 table.alignments.clear();
                                 for_each_child(child, [&](TSNode cell) {
                                     if (!ts_node_is_named(cell) || !is(cell, "pipe_table_delimiter_cell")) return;
                                     bool left = first_named_child(cell, [](TSNode x) { return is(x, "pipe_table_align_left"); }).has_value();
                                     bool right = first_named_child(cell, [](TSNode x) { return is(x, "pipe_table_align_right"); }).has_value();
                                     table.alignments.push_back(left && right ? TableAlignment::Center
                                                                : left        ? TableAlignment::Left
                                                                : right       ? TableAlignment::Right
                                                                              : TableAlignment::None);
                                 });
                                 delimiter = markdown_table_row_cells(child, TableRowKind::Delimiter, text);
                             } else if (is(child, "pipe_table_row")) {
                                 table.rows.push_back(markdown_table_row_cells(child, TableRowKind::Body, text));
                             }
                         });
                         // A table counts only with both a header and a delimiter row; without
                         // either it is dropped.
                         if (!header || !delimiter) return;
                         // Alignments come from the cell nodes, but the delimiter's cells are cut
                         // at the pipes, so the two counts can differ. Padding gives each
                         // delimiter cell an alignment to look up.
                         if (table.alignments.size() < delimiter->cells.size())
                             table.alignments.resize(delimiter->cells.size(), TableAlignment::None);
                         table.header = std::move(*header);
                         table.delimiter = std::move(*delimiter);
                         tables.push_back(std::move(table));
                     });
    std::stable_sort(tables.begin(), tables.end(), [](const MarkdownTable& a, const MarkdownTable& b) {
        return a.range.start != b.range.start ? a.range.start < b.range.start : a.range.end < b.range.end;
    });
    return tables;
}

// Gives an empty optional for a buffer in another language or one without a syntax tree, the same
// answer as for a tree without Markdown data.
std::optional<std::vector<MarkdownRenderSpan>> markdown_render_structure(const Buffer& buffer, uint64_t start,
                                                                         uint64_t end) {
    if (buffer.language() != Language::Markdown || !buffer.syntax()) return std::nullopt;
    return markdown_render_spans(*buffer.syntax(), buffer.text(), start, end);
}

std::optional<std::vector<MarkdownTable>> buffer_markdown_tables(const Buffer& buffer, uint64_t start, uint64_t end) {
    if (buffer.language() != Language::Markdown || !buffer.syntax()) return std::nullopt;
    return markdown_table_rows(*buffer.syntax(), buffer.text(), start, end);
}

}  // namespace nembra::core
