#include "core/src/markdown_tree.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/src/grammars.hpp"
#include "core/src/ts_input.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core {
namespace {

bool is_inline_host(TSNode n) {
    const char* t = ts_node_type(n);
    return std::strcmp(t, "inline") == 0 || std::strcmp(t, "pipe_table_cell") == 0;
}

// The node's range with every named child cut out: those are block-level pieces (continuation
// markers) that the inline grammar must not see. The anonymous children are the block
// scanner's delimiter hints and stay inline text.
std::vector<TSRange> inline_ranges(TSNode host) {
    std::vector<TSRange> ranges;
    uint32_t cur_byte = ts_node_start_byte(host);
    TSPoint cur_point = ts_node_start_point(host);
    uint32_t n = ts_node_named_child_count(host);
    for (uint32_t i = 0; i < n; ++i) {
        TSNode c = ts_node_named_child(host, i);
        uint32_t cs = ts_node_start_byte(c);
        if (cs > cur_byte) ranges.push_back({cur_point, ts_node_start_point(c), cur_byte, cs});
        if (ts_node_end_byte(c) > cur_byte) {
            cur_byte = ts_node_end_byte(c);
            cur_point = ts_node_end_point(c);
        }
    }
    uint32_t end = ts_node_end_byte(host);
    if (end > cur_byte || ranges.empty())
        ranges.push_back({cur_point, end > cur_byte ? ts_node_end_point(host) : cur_point,
                          cur_byte, std::max(end, cur_byte)});
    return ranges;
}

// An old inline tree is kept when no edit touched its host and its ranges are unchanged. An
// inline tree depends only on the text inside its ranges, so it equals a fresh parse; the
// others are parsed anew (they are one paragraph or cell each), since tree-sitter's own reuse
// of an old inline tree can keep stale delimiter nodes.
bool same_ranges(TSTree* old, const std::vector<TSRange>& ranges) {
    uint32_t n = 0;
    TSRange* r = ts_tree_included_ranges(old, &n);
    bool same = n == ranges.size();
    for (uint32_t i = 0; same && i < n; ++i)
        same = r[i].start_byte == ranges[i].start_byte && r[i].end_byte == ranges[i].end_byte;
    free(r);
    return same;
}

// Inline hosts of the block tree in depth-first document order.
std::vector<TSNode> inline_hosts(TSTree* block) {
    std::vector<TSNode> hosts;
    TSTreeCursor cur = ts_tree_cursor_new(ts_tree_root_node(block));
    for (;;) {
        TSNode n = ts_tree_cursor_current_node(&cur);
        if (is_inline_host(n)) hosts.push_back(n);
        if (ts_tree_cursor_goto_first_child(&cur)) continue;
        while (!ts_tree_cursor_goto_next_sibling(&cur)) {
            if (!ts_tree_cursor_goto_parent(&cur)) {
                ts_tree_cursor_delete(&cur);
                return hosts;
            }
        }
    }
}

}  // namespace

std::optional<MarkdownTree> MarkdownTree::parse(TSParser* parser, TextChunks text,
                                                MarkdownTree* old) {
    const TSLanguage* block_lang = grammar_for(Language::Markdown);
    const TSLanguage* inline_lang = markdown_inline_grammar();
    platform::invariant(block_lang && inline_lang && ts_parser_set_language(parser, block_lang),
                        "bundled grammar should always be a compatible ABI version");
    TsReadState state{text, text.size()};
    ts_parser_set_included_ranges(parser, nullptr, 0);
    MarkdownTree out;
    out.block_.reset(ts_parser_parse(parser, old ? old->block_.get() : nullptr,
                                     ts_input_for(state)));
    if (!out.block_) return std::nullopt;

    platform::invariant(ts_parser_set_language(parser, inline_lang),
                        "bundled grammar should always be a compatible ABI version");
    std::vector<TSNode> hosts = inline_hosts(out.block_.get());
    out.inlines_.reserve(hosts.size());
    out.index_by_node_.reserve(hosts.size());
    out.hosts_.reserve(hosts.size());
    out.dirty_.assign(hosts.size(), false);
    for (size_t i = 0; i < hosts.size(); ++i) {
        std::vector<TSRange> ranges = inline_ranges(hosts[i]);
        ts_parser_set_included_ranges(parser, ranges.data(), static_cast<uint32_t>(ranges.size()));
        TreePtr t;
        if (old && i < old->inlines_.size() && !old->dirty_[i] &&
            same_ranges(old->inlines_[i].get(), ranges))
            t = std::move(old->inlines_[i]);  // same text in the same ranges: the same tree
        else
            t.reset(ts_parser_parse(parser, nullptr, ts_input_for(state)));
        if (!t) return std::nullopt;
        out.index_by_node_.emplace(hosts[i].id, static_cast<uint32_t>(i));
        out.inlines_.push_back(std::move(t));
        out.hosts_.emplace_back(ts_node_start_byte(hosts[i]), ts_node_end_byte(hosts[i]));
    }
    ts_parser_set_included_ranges(parser, nullptr, 0);
    return out;
}

void MarkdownTree::edit(const TSInputEdit& e) {
    ts_tree_edit(block_.get(), &e);
    for (size_t i = 0; i < inlines_.size(); ++i) {
        auto& [s, end] = hosts_[i];
        if (e.old_end_byte < s) {
            ts_tree_edit(inlines_[i].get(), &e);
            s = s - e.old_end_byte + e.new_end_byte;
            end = end - e.old_end_byte + e.new_end_byte;
        } else if (e.start_byte > end) {
            ts_tree_edit(inlines_[i].get(), &e);
        } else {
            dirty_[i] = true;  // touched, even at an end: parsed anew
        }
    }
    // Node identities of the block tree change with the next parse; the map is rebuilt then.
}

std::optional<size_t> MarkdownTree::inline_index_of(TSNode block_node) const {
    auto it = index_by_node_.find(block_node.id);
    if (it == index_by_node_.end()) return std::nullopt;
    return it->second;
}

size_t MarkdownTree::first_inline_ending_after(uint32_t byte) const {
    auto it = std::partition_point(hosts_.begin(), hosts_.end(),
                                   [&](const auto& h) { return h.second <= byte; });
    return static_cast<size_t>(it - hosts_.begin());
}

}  // namespace nembra::core
