#pragma once
// The two-grammar Markdown parse: a block tree over the whole text plus one inline tree for
// every `inline` and `pipe_table_cell` node of it, in document order. An inline tree is parsed
// the first time it is read: a large document's inline trees hold more than its block tree, and
// most of them would be for lines never shown.

#include <tree_sitter/api.h>

#include <cstdint>
#include <optional>
#include <string_view>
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
    // the hosts in between are found anew (their trees parsed when read). `old` is consumed.
    // Returns nothing only when a parse yields no tree, which happens only when `stop` (if
    // given) stopped it; `old` is then left as it was.
    static std::optional<MarkdownTree> parse(TSParser* parser, TextChunks text,
                                             MarkdownTree* old, const ParseStop* stop = nullptr);

    // The same parse in two halves, so that a worker can run the first while the tree itself
    // goes on taking edits. `Basis` is what the first half reads of the old tree: a copy of its
    // (edited) block tree, its host ranges and which of them have pieces cut out, its touched
    // span and how many edits it has taken.
    struct Basis {
        TreePtr block;
        std::vector<std::pair<uint32_t, uint32_t>> hosts;
        std::vector<bool> cut;
        uint32_t touched_lo = UINT32_MAX;
        uint32_t touched_hi = 0;
        size_t edits = 0;
        // Whether an edit since the last parse may have changed the block structure; if none
        // did, the (edited) block tree stands and only the touched inline trees are parsed anew.
        bool blocks_changed = true;
    };
    Basis basis() const;
    // The first half's result: the new block tree, the hosts found anew (their trees are parsed
    // when read) and the old ones they stand in for, [keep_front, keep_back_from).
    struct Reparse {
        TreePtr block;
        std::vector<TreePtr> fresh;
        std::vector<std::pair<uint32_t, uint32_t>> fresh_hosts;
        std::vector<bool> fresh_cut;
        size_t keep_front = 0;
        size_t keep_back_from = 0;
        // Per fresh host, kParsed, or the index of the old tree it keeps (its `fresh` entry is
        // then empty until joined).
        std::vector<size_t> fresh_reused;
        Basis basis;  // without its block tree
    };
    static constexpr size_t kParsed = SIZE_MAX;
    // Nothing only when `stop` stopped it. Without a basis every host is parsed anew.
    static std::optional<Reparse> reparse(TSParser* parser, TextChunks text, Basis* basis,
                                          const ParseStop* stop = nullptr);
    // The second half: the tree of the basis's text, from `part` and the inline trees of `old`
    // (the tree the basis was taken from, maybe with more edits since) that it keeps. Those are
    // moved out of `old`; the edits `old` took after the basis are to be applied again.
    static MarkdownTree joined(MarkdownTree* old, Reparse&& part);

    // Applies one edit to the block tree and shifts the inline trees after it. The inline trees
    // take their shifts when they are next read (or kept by a parse): one typed character then
    // costs the trees it touches, not every tree after it.
    // With `after` (the text after the edit) and, for a deletion, `removed` (the bytes it took
    // out), an edit that cannot change the block structure (letters typed or erased in a word of
    // a paragraph) is seen to leave it as it was, and the next parse keeps the block tree.
    void edit(const TSInputEdit& edit, const TextChunks* after = nullptr, std::string_view removed = {});
    // Whether an edit since the last parse may have changed the block structure.
    bool blocks_changed() const { return blocks_changed_; }
    // Whether the last edit kept the blocks and lay in the text of a paragraph or a table cell,
    // never a heading's: the outline stands, its items only moved.
    bool last_edit_kept_outline() const { return outline_kept_; }

    TSTree* block() const { return block_.get(); }
    size_t inline_count() const { return inlines_.size(); }
    // The inline tree of host i, parsed from `text` (the text the tree has been edited to) when
    // it is first read. Nothing while the host, edited since the last parse, lies where the
    // edited block tree has no host node of its own: it is parsed once a parse has placed it.
    // The tree is good until the next call here, or the next edit: reading a host not parsed
    // yet can drop trees read long ago (see `set_kept_inline_trees`).
    TSTree* inline_tree(size_t i, TextChunks text) const;
    // At most about this many inline trees are kept: reading one more drops the least recently
    // read half, parsed again if read again. A document read from end to end would otherwise
    // keep a tree for every host (a third more than its block tree); a screen reads a few dozen.
    static constexpr size_t kKeptInlineTrees = 4096;
    void set_kept_inline_trees(size_t n) { kept_limit_ = n; }
    size_t inline_trees_held() const { return parsed_; }
    // The inline tree of an `inline` or `pipe_table_cell` node of the current block tree.
    std::optional<size_t> inline_index_of(TSNode block_node) const;
    // The byte range of the block node an inline tree was parsed over.
    std::pair<uint32_t, uint32_t> inline_host_range(size_t i) const {
        const uint32_t by = i >= shift_from_ ? shift_by_ : 0;
        return {hosts_[i].first + by, hosts_[i].second + by};
    }
    // Index of the first inline tree whose host node ends after `byte` (inline_count() if
    // none). Hosts are in document order and disjoint, so their ends ascend.
    size_t first_inline_ending_after(uint32_t byte) const;

private:
    static void reuse_unchanged_hosts(const Basis& basis, Reparse& out, const std::vector<TSNode>& fresh);
    TreePtr block_;
    // Empty for a host not read since it was found.
    mutable std::vector<TreePtr> inlines_;
    // Parses the inline trees as they are read (on the thread that reads the tree).
    mutable ParserPtr inline_parser_;
    std::vector<std::pair<uint32_t, uint32_t>> hosts_;  // kept current through edits
    // Per host whether block pieces (continuation markers) are cut out of its text: a host
    // without is kept by a parse that finds one over the same bytes, found without a walk of
    // the old tree.
    std::vector<bool> cut_;
    // The hosts from `shift_from_` on lie `shift_by_` bytes (modulo 2^32) after their entries in
    // `hosts_`: the hosts after an edit all move by its length, and keys typed at one place then
    // add to one shift instead of moving every later host again.
    size_t shift_from_ = SIZE_MAX;
    uint32_t shift_by_ = 0;
    void apply_host_shift();
    // The bytes edited since the last parse (inclusive, current offsets); empty when lo > hi.
    uint32_t touched_lo_ = UINT32_MAX;
    uint32_t touched_hi_ = 0;
    bool blocks_changed_ = false;
    bool outline_kept_ = false;
    // Edits since every inline tree was last brought up to date, and per inline tree how many
    // edits it has taken and where its host started before the next one; `reached` once an
    // edit moved the host's start but not the tree (which the next parse redoes).
    struct Synced {
        size_t edits = 0;
        uint32_t start = 0;
        TSPoint start_point{0, 0};
        bool reached = false;
        uint64_t read = 0;  // when the tree was last read, on `reads_`
    };
    mutable uint64_t reads_ = 0;
    mutable size_t parsed_ = 0;  // inline trees held
    size_t kept_limit_ = kKeptInlineTrees;
    void drop_least_read(size_t keep) const;
    std::vector<TSInputEdit> pending_;
    size_t pending_base_ = 0;  // edits taken before pending_[0]; `Synced::edits` counts from the first
    mutable std::vector<Synced> synced_;
    void sync(size_t i) const;
};

}  // namespace nembra::core
