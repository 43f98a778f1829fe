/*
 * Collects outline matches from a Markdown block tree in one depth-first walk with a tree cursor.
 * The walk looks up each node's symbol: a section hands its direct children to a heading scan, a
 * link reference definition is searched for its labels, and both append to one shared output list.
 * Nodes on the leaf list are not descended into, which keeps paragraphs and tables cheap. A tree
 * with an error is refused before the walk begins.
 */
#include "core/src/markdown_outline.hpp"

#include <algorithm>
#include <cstring>

namespace nembra::core {
namespace {

// The symbols and the field the outline query names, looked up the way a query does.
struct Symbols {
    TSSymbol section, atx_heading, setext_heading, inline_, paragraph, link_reference_definition, link_label;
    TSFieldId heading_content;
    // Error-free blocks that hold none of the above: their nodes are not visited.
    std::vector<TSSymbol> leaves;
};

// Gives 0 when the grammar has no named node of that name, which the leaf list relies on to drop
// unknown names.
TSSymbol named_symbol(const TSLanguage* lang, const char* name) {
    return ts_language_symbol_for_name(lang, name, static_cast<uint32_t>(std::strlen(name)), true);
}

Symbols symbols_of(const TSLanguage* lang) {
    // The initializers follow the declaration order of the fields; 15 is the length of
    // "heading_content".
    Symbols s{named_symbol(lang, "section"),
              named_symbol(lang, "atx_heading"),
              named_symbol(lang, "setext_heading"),
              named_symbol(lang, "inline"),
              named_symbol(lang, "paragraph"),
              named_symbol(lang, "link_reference_definition"),
              named_symbol(lang, "link_label"),
              ts_language_field_id_for_name(lang, "heading_content", 15),
              {}};
    // Headings can be leaves although they yield matches, because their section reads their
    // children before the walk reaches them.
    for (const char* leaf : {"paragraph", "inline", "pipe_table", "fenced_code_block", "indented_code_block",
                             "html_block", "thematic_break", "atx_heading", "setext_heading",
                             "link_reference_definition", "minus_metadata", "plus_metadata"})
        if (const TSSymbol sym = named_symbol(lang, leaf)) s.leaves.push_back(sym);
    return s;
}

// The children of `node` in field `field` of symbol `symbol`, each with the definition given.
void add_field_children(const Symbols& s, TSNode node, TSNode definition, TSSymbol symbol, std::string_view suffix,
                        std::vector<MarkdownOutlineMatch>& out) {
    TSTreeCursor cur = ts_tree_cursor_new(node);
    for (bool has = ts_tree_cursor_goto_first_child(&cur); has; has = ts_tree_cursor_goto_next_sibling(&cur)) {
        if (ts_tree_cursor_current_field_id(&cur) != s.heading_content) continue;
        const TSNode c = ts_tree_cursor_current_node(&cur);
        if (ts_node_symbol(c) == symbol && ts_node_is_named(c)) out.push_back({definition, c, suffix});
    }
    ts_tree_cursor_delete(&cur);
}

// A section's heading patterns: an ATX heading among its children, a setext heading that is
// its first named child (naming the section) or that follows a named child (naming itself).
void section_matches(const Symbols& s, TSNode section, std::vector<MarkdownOutlineMatch>& out) {
    TSTreeCursor cur = ts_tree_cursor_new(section);
    // Counts the named children already passed, of whatever kind: after one paragraph it is 1, so
    // a setext heading there becomes its own definition, while at 0 the section is.
    uint32_t named = 0;
    for (bool has = ts_tree_cursor_goto_first_child(&cur); has; has = ts_tree_cursor_goto_next_sibling(&cur)) {
        const TSNode c = ts_tree_cursor_current_node(&cur);
        if (!ts_node_is_named(c)) continue;
        const TSSymbol sym = ts_node_symbol(c);
        if (sym == s.atx_heading) add_field_children(s, c, section, s.inline_, "module", out);
        else if (sym == s.setext_heading) add_field_children(s, c, named == 0 ? section : c, s.paragraph, "module", out);
        ++named;
    }
    ts_tree_cursor_delete(&cur);
}

void link_definition_matches(const Symbols& s, TSNode definition, std::vector<MarkdownOutlineMatch>& out) {
    const uint32_t n = ts_node_named_child_count(definition);
    for (uint32_t i = 0; i < n; ++i) {
        const TSNode c = ts_node_named_child(definition, i);
        if (ts_node_symbol(c) == s.link_label) out.push_back({definition, c, "key"});
    }
}

}  // namespace

std::optional<std::vector<MarkdownOutlineMatch>> markdown_outline_matches(const TSTree* block_tree,
                                                                          const std::atomic<bool>* stop) {
    const TSNode root = ts_tree_root_node(block_tree);
    if (ts_node_has_error(root)) return std::nullopt;
    // Looked up once, from the first tree that gets here, and reused by later calls, so every tree
    // passed in must come from the same grammar.
    static const Symbols s = symbols_of(ts_tree_language(block_tree));
    std::vector<MarkdownOutlineMatch> out;
    TSTreeCursor cur = ts_tree_cursor_new(root);
    for (size_t visited = 0;; ++visited) {
        // The first check comes at node 0, so a stop raised beforehand gives an empty list, not
        // nullopt. Breaking out, rather than returning, still frees the cursor.
        if (stop && visited % 1024 == 0 && stop->load(std::memory_order_relaxed)) break;
        const TSNode n = ts_tree_cursor_current_node(&cur);
        const TSSymbol sym = ts_node_symbol(n);
        if (sym == s.section) section_matches(s, n, out);
        else if (sym == s.link_reference_definition) link_definition_matches(s, n, out);
        const bool leaf = std::find(s.leaves.begin(), s.leaves.end(), sym) != s.leaves.end();
        if (!leaf && ts_tree_cursor_goto_first_child(&cur)) continue;
        // After a leaf or a childless node, climbs until some ancestor has a next sibling. The
        // cursor cannot climb above the root it was made from, so failing there leaves `more`
        // false and ends the walk.
        bool more = false;
        while (!(more = ts_tree_cursor_goto_next_sibling(&cur)))
            if (!ts_tree_cursor_goto_parent(&cur)) break;
        if (!more) break;
    }
    ts_tree_cursor_delete(&cur);
    return out;
}

}  // namespace nembra::core
