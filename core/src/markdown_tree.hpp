#pragma once
// The two-grammar Markdown parse: a block tree over the whole text plus one inline tree for
// every `inline` and `pipe_table_cell` node of it, in document order.

#include <tree_sitter/api.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/src/text_chunks.hpp"
#include "core/src/ts_handles.hpp"
#include "core/src/ts_input.hpp"

namespace nembra::core {

class MarkdownTree {
public:
    // Parses `text` from scratch, or incrementally when `old` (already edited) is given: the
    // old block tree is the old tree of the block parse, every old inline tree whose host lies
    // clear of both the edits and the block tree's changed ranges is kept as it is, and only
    // the hosts in between are parsed anew. `old` is consumed.
    // Returns nothing only when a parse yields no tree, which happens only when `stop` (if
    // given) stopped it; `old` is then left as it was.
    static std::optional<MarkdownTree> parse(TSParser* parser, TextChunks text,
                                             MarkdownTree* old, const ParseStop* stop = nullptr);

    // Applies one edit to the block tree and shifts the inline trees after it. The inline trees
    // take their shifts when they are next read (or kept by a parse): one typed character then
    // costs the trees it touches, not every tree after it.
    void edit(const TSInputEdit& edit);

    TSTree* block() const { return block_.get(); }
    size_t inline_count() const { return inlines_.size(); }
    TSTree* inline_tree(size_t i) const;
    // The inline tree of an `inline` or `pipe_table_cell` node of the current block tree.
    std::optional<size_t> inline_index_of(TSNode block_node) const;
    // The byte range of the block node an inline tree was parsed over.
    std::pair<uint32_t, uint32_t> inline_host_range(size_t i) const { return hosts_[i]; }
    // Index of the first inline tree whose host node ends after `byte` (inline_count() if
    // none). Hosts are in document order and disjoint, so their ends ascend.
    size_t first_inline_ending_after(uint32_t byte) const;

private:
    TreePtr block_;
    std::vector<TreePtr> inlines_;
    std::vector<std::pair<uint32_t, uint32_t>> hosts_;  // kept current through edits
    // The bytes edited since the last parse (inclusive, current offsets); empty when lo > hi.
    uint32_t touched_lo_ = UINT32_MAX;
    uint32_t touched_hi_ = 0;
    // Edits since every inline tree was last brought up to date, and per inline tree how many
    // of them it has taken and where its host started before the next one; `reached` once an
    // edit moved the host's start but not the tree (which the next parse redoes).
    struct Synced {
        size_t edits = 0;
        uint32_t start = 0;
        TSPoint start_point{0, 0};
        bool reached = false;
    };
    std::vector<TSInputEdit> pending_;
    mutable std::vector<Synced> synced_;
    void sync(size_t i) const;
    void push_inline(TreePtr tree, std::pair<uint32_t, uint32_t> host, TSPoint start);
};

}  // namespace nembra::core
