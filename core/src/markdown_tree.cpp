#include "core/src/markdown_tree.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/src/grammars.hpp"
#include "core/src/ts_input.hpp"
#include "platform/src/invariant.hpp"
#include "platform/src/thread.hpp"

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

// The inline tree of `host` over `text`, by a parser set to the inline grammar; nothing only
// when `stop` stopped it.
TreePtr parse_inline(TSParser* parser, TSNode host, TextChunks text, const ParseStop* stop) {
    const std::vector<TSRange> ranges = inline_ranges(host);
    ts_parser_set_included_ranges(parser, ranges.data(), static_cast<uint32_t>(ranges.size()));
    TsReadState state{text, text.size()};
    return TreePtr(ts_parse_until(parser, nullptr, state, stop));
}

// Moves to the next sibling of the cursor's node, or of the nearest ancestor that has one;
// false at the end of the tree.
bool next_or_up(TSTreeCursor& cur) {
    while (!ts_tree_cursor_goto_next_sibling(&cur))
        if (!ts_tree_cursor_goto_parent(&cur)) return false;
    return true;
}

// Appends the inline hosts under `root` that reach [lo, hi] (ends included: a host touching
// a change is redone), in depth-first document order. Only nodes reaching the span are
// entered, so a large document costs its top-level siblings plus the changed part; one cursor
// walks it all, as a change of the block structure can span the whole document.
void inline_hosts_within(TSNode root, uint32_t lo, uint32_t hi, std::vector<TSNode>& out) {
    if (ts_node_end_byte(root) < lo || ts_node_start_byte(root) > hi) return;
    TSTreeCursor cur = ts_tree_cursor_new(root);
    for (;;) {
        const TSNode n = ts_tree_cursor_current_node(&cur);
        if (ts_node_start_byte(n) > hi) {
            // Nor do its later siblings reach the span.
            if (!ts_tree_cursor_goto_parent(&cur) || !next_or_up(cur)) break;
            continue;
        }
        if (ts_node_end_byte(n) >= lo) {
            // Hosts do not nest: what a host holds is its own markers and hints.
            if (is_inline_host(n)) {
                out.push_back(n);
                if (!next_or_up(cur)) break;
                continue;
            }
            // Straight to the first child ending at or after `lo`: a document's top level can
            // hold thousands of sections, and an edit near its end need not pass each one.
            // The jump gives up (-1) where a hidden child reaches past `lo` but none of its
            // visible children do; the walk from the first child is then taken.
            if ((lo > 0 && ts_tree_cursor_goto_first_child_for_byte(&cur, lo - 1) >= 0) ||
                ts_tree_cursor_goto_first_child(&cur))
                continue;
        }
        if (!next_or_up(cur)) break;
    }
    ts_tree_cursor_delete(&cur);
}

// The inline host node over exactly [s, e] in the block tree under `root`, if there is one.
std::optional<TSNode> host_node(TSNode root, uint32_t s, uint32_t e) {
    const auto is_host = [&](TSNode n) {
        return is_inline_host(n) && ts_node_start_byte(n) == s && ts_node_end_byte(n) == e;
    };
    for (TSNode n = ts_node_descendant_for_byte_range(root, s, e); !ts_node_is_null(n); n = ts_node_parent(n))
        if (is_host(n)) return n;
    // An empty host can lie beside another empty node that the search finds instead.
    std::vector<TSNode> near;
    inline_hosts_within(root, s, e, near);
    const auto it = std::find_if(near.begin(), near.end(), is_host);
    return it == near.end() ? std::nullopt : std::optional<TSNode>(*it);
}

bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr uint32_t kLongestKeptEdit = 64;
constexpr uint32_t kLongestScannedLine = 4096;

// Whether the edit (already applied to `block`) leaves the block structure as it was, so that
// the edited block tree is the one a parse of `after` makes. The block grammar reads what a
// line's text starts with (markers, indentation, `<` and `[` openers), the `|` of tables and,
// after that, only the kind of each character next to its delimiters, never which letter it is
// nor how long a word is. So letters (and spaces between letters) typed or erased inside a word
// of one inline host keep the blocks when clear of the host's children and not starting the
// line's text with a letter where none was (or the other way round); so do letters and spaces
// at the end of a paragraph's plain line. The host's inline tree is parsed anew all the same.
// Whether text typed in this inline host is no outline item's name: a paragraph's or a table
// cell's, not a heading's (a setext heading's text is a paragraph under it).
bool outside_outline_names(TSNode host) {
    if (std::strcmp(ts_node_type(host), "pipe_table_cell") == 0) return true;
    const TSNode paragraph = ts_node_parent(host);
    if (ts_node_is_null(paragraph) || std::strcmp(ts_node_type(paragraph), "paragraph") != 0) return false;
    const TSNode above = ts_node_parent(paragraph);
    return ts_node_is_null(above) || std::strcmp(ts_node_type(above), "setext_heading") != 0;
}

bool keeps_blocks(TSNode root, ChunkReader& text, const TSInputEdit& e, std::string_view removed) {
    const uint32_t s = e.start_byte, end = e.new_end_byte;
    const bool insertion = e.old_end_byte == s;
    if (insertion == (end == s)) return false;  // one insertion or one deletion, not both
    bool spaces = false;
    const auto plain = [&](uint8_t c) {
        spaces = spaces || c == ' ';
        return c == ' ' || is_letter(c);
    };
    if (insertion) {
        if (end - s > kLongestKeptEdit || end > text.size()) return false;
        for (uint32_t i = s; i < end; ++i)
            if (!plain(text.byte(i))) return false;
    } else {
        if (removed.size() != e.old_end_byte - s || removed.size() > kLongestKeptEdit) return false;
        for (char c : removed)
            if (!plain(static_cast<uint8_t>(c))) return false;
    }
    const TSNode host = ts_node_descendant_for_byte_range(root, s, end);
    if (!is_inline_host(host) || ts_node_start_byte(host) > s || ts_node_end_byte(host) < end) return false;
    // Where the text of the edit's line starts inside the host: after the host's start, the line's
    // start and any continuation marker (a named child) on the line before the edit.
    const uint32_t line_start = s - e.start_point.column;
    uint32_t from = std::max(line_start, ts_node_start_byte(host));
    TSTreeCursor cur = ts_tree_cursor_new(host);
    bool touches = false;
    for (bool has = ts_tree_cursor_goto_first_child(&cur); has; has = ts_tree_cursor_goto_next_sibling(&cur)) {
        const TSNode c = ts_tree_cursor_current_node(&cur);
        const uint32_t cs = ts_node_start_byte(c), ce = ts_node_end_byte(c);
        if (cs > end) break;
        // A child may end where letters were typed or start where they end: the letters went to
        // the word beside them. A child reaching into them, or one erased to nothing, was cut.
        if ((cs < end && ce > s) || (cs == ce && cs >= s)) {
            touches = true;
            break;
        }
        if (ts_node_is_named(c) && ce > from) from = ce;
    }
    ts_tree_cursor_delete(&cur);
    if (touches) return false;
    const uint32_t host_end = ts_node_end_byte(host);
    const bool before_letter = s > from && is_letter(text.byte(s - 1));
    const bool after_letter = end < host_end && is_letter(text.byte(end));
    uint32_t first = from;
    while (first < s && (text.byte(first) == ' ' || text.byte(first) == '\t')) ++first;
    if (first == s) return !spaces && after_letter;  // the line's text started, and starts, with a letter
    const uint8_t opener = text.byte(first);
    if (opener == '<' || opener == '[') return false;
    const uint8_t host_opener = text.byte(ts_node_start_byte(host));
    if (host_opener == '[' || host_opener == '<') return false;
    if (spaces ? before_letter && after_letter : before_letter || after_letter) {
        // Inside a word: within the line's first one, only a word of letters is plain text
        // whatever its letters.
        for (uint32_t i = first; i < s; ++i)
            if (text.byte(i) == ' ' || text.byte(i) == '\t') return true;
        return is_letter(opener);
    }
    // At the end of a paragraph's line that starts with a letter and holds no `|`, after a
    // letter or after a letter and a space.
    if (!is_letter(opener) || !(end == host_end || text.byte(end) == '\n')) return false;
    if (!before_letter && !(s >= first + 2 && text.byte(s - 1) == ' ' && is_letter(text.byte(s - 2)))) return false;
    // A paragraph's text leaves out the spaces that end it.
    if (end == host_end && text.byte(end - 1) == ' ') return false;
    if (std::strcmp(ts_node_type(ts_node_parent(host)), "paragraph") != 0) return false;
    for (uint32_t i = line_start;; ++i) {
        if (i - line_start > kLongestScannedLine) return false;
        if (i == text.size() || text.byte(i) == '\n') return true;
        if (text.byte(i) == '|') return false;
    }
}

constexpr size_t kPendingEditsKept = 256;

// The first index in [0, n) where `reached` holds, for a `reached` false and then true.
template <class Pred>
size_t first_index_where(size_t n, Pred reached) {
    size_t lo = 0;
    while (n > 0) {
        const size_t half = n / 2;
        if (reached(lo + half)) {
            n = half;
        } else {
            lo += half + 1;
            n -= half + 1;
        }
    }
    return lo;
}

// Where an offset lands after `e`: offsets inside the replaced bytes go to the start of the
// new text (`to_end` false) or its end.
uint32_t moved(uint32_t p, const TSInputEdit& e, bool to_end) {
    if (p >= e.old_end_byte) return p - e.old_end_byte + e.new_end_byte;
    if (p <= e.start_byte) return p;
    return to_end ? e.new_end_byte : e.start_byte;
}

// Where a point at or after the end of the replaced text lands after `e`.
TSPoint moved_after(TSPoint p, const TSInputEdit& e) {
    if (p.row == e.old_end_point.row)
        return {e.new_end_point.row, e.new_end_point.column + (p.column - e.old_end_point.column)};
    return {p.row - e.old_end_point.row + e.new_end_point.row, p.column};
}

// Moves the hosts from `from` on by `by` bytes (modulo 2^32).
void shift_hosts(std::vector<std::pair<uint32_t, uint32_t>>& hosts, size_t from, uint32_t by) {
    for (size_t i = from; i < hosts.size(); ++i) {
        hosts[i].first += by;
        hosts[i].second += by;
    }
}

// Replaces v[from, to) by `with`; returns the replaced elements. Only the difference in length
// moves the rest of `v`.
template <class T>
std::vector<T> replace_stretch(std::vector<T>& v, size_t from, size_t to, std::vector<T>&& with) {
    const size_t common = std::min(to - from, with.size());
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(from);
    std::swap_ranges(at, at + static_cast<std::ptrdiff_t>(common), with.begin());
    const auto c = static_cast<std::ptrdiff_t>(common);
    if (with.size() > common) {
        v.insert(at + c, std::make_move_iterator(with.begin() + c), std::make_move_iterator(with.end()));
        with.resize(common);
    } else {
        const auto end = v.begin() + static_cast<std::ptrdiff_t>(to);
        with.insert(with.end(), std::make_move_iterator(at + c), std::make_move_iterator(end));
        v.erase(at + c, end);
    }
    return std::move(with);
}

// `replace_stretch` for the packed flags, whose elements are not objects to swap.
void replace_cut_stretch(std::vector<bool>& v, size_t from, size_t to, const std::vector<bool>& with) {
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(from);
    // A key reparses its host alone: the flags after it stay where they are, not shifted bit by
    // bit out and back.
    if (with.size() == to - from) {
        std::copy(with.begin(), with.end(), at);
        return;
    }
    v.erase(at, v.begin() + static_cast<std::ptrdiff_t>(to));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(from), with.begin(), with.end());
}

}  // namespace

std::optional<MarkdownTree> MarkdownTree::parse(TSParser* parser, TextChunks text,
                                                MarkdownTree* old, const ParseStop* stop) {
    std::optional<Basis> basis;
    if (old) {
        // The join reads none of the old tree's host lists, so a parse that consumes the tree
        // moves them into its basis instead of copying thousands of entries for every typed key.
        old->apply_host_shift();
        basis = Basis{TreePtr(ts_tree_copy(old->block_.get())), std::move(old->hosts_), std::move(old->cut_),
                      old->touched_lo_, old->touched_hi_, old->pending_base_ + old->pending_.size(),
                      old->blocks_changed_};
    }
    auto part = reparse(parser, text, basis ? &*basis : nullptr, stop);
    if (!part) {
        // The host lists go back, already shifted: `old` is as it was.
        if (old) {
            old->hosts_ = std::move(basis->hosts);
            old->cut_ = std::move(basis->cut);
        }
        return std::nullopt;
    }
    return joined(old, std::move(*part));
}

MarkdownTree::Basis MarkdownTree::basis() const {
    // A copy is the tree-sitter way to read one tree on two threads; it shares the nodes.
    Basis out{TreePtr(ts_tree_copy(block_.get())), hosts_, cut_, touched_lo_, touched_hi_,
              pending_base_ + pending_.size(), blocks_changed_};
    shift_hosts(out.hosts, shift_from_, shift_by_);
    return out;
}

void MarkdownTree::apply_host_shift() {
    shift_hosts(hosts_, shift_from_, shift_by_);
    shift_from_ = SIZE_MAX;
    shift_by_ = 0;
}

std::optional<MarkdownTree::Reparse> MarkdownTree::reparse(TSParser* parser, TextChunks text,
                                                           Basis* basis, const ParseStop* stop) {
    const TSLanguage* block_lang = grammar_for(Language::Markdown);
    platform::invariant(block_lang && ts_parser_set_language(parser, block_lang),
                        "bundled grammar should always be a compatible ABI version");
    TsReadState state{text, text.size()};
    ts_parser_set_included_ranges(parser, nullptr, 0);
    Reparse out;
    // Edits that left the blocks as they were leave the edited block tree standing.
    const bool keep_block = basis && !basis->blocks_changed;
    if (keep_block) out.block = std::move(basis->block);
    else out.block.reset(ts_parse_until(parser, basis ? basis->block.get() : nullptr, state, stop));
    if (!out.block) return std::nullopt;

    // The span whose inline trees are redone: everything for a fresh parse, else the edited
    // bytes joined with every range where the block structure changed. Outside it the block
    // tree has the same hosts over the same text, so their old (shifted) inline trees stand.
    uint32_t lo = 0, hi = UINT32_MAX;
    if (basis) {
        lo = basis->touched_lo;
        hi = basis->touched_hi;
        uint32_t n = 0;
        TSRange* changed = keep_block ? nullptr : ts_tree_get_changed_ranges(basis->block.get(), out.block.get(), &n);
        for (uint32_t i = 0; i < n; ++i) {
            lo = std::min(lo, changed[i].start_byte);
            hi = std::max(hi, changed[i].end_byte);
        }
        free(changed);
        auto& oh = basis->hosts;
        if (lo > hi) {
            out.keep_front = out.keep_back_from = oh.size();
        } else {
            out.keep_front = static_cast<size_t>(
                std::partition_point(oh.begin(), oh.end(),
                                     [&](const auto& h) { return h.second < lo; }) -
                oh.begin());
            out.keep_back_from = static_cast<size_t>(
                std::partition_point(oh.begin() + static_cast<std::ptrdiff_t>(out.keep_front),
                                     oh.end(), [&](const auto& h) { return h.first <= hi; }) -
                oh.begin());
        }
    }
    std::vector<TSNode> fresh;
    if (lo <= hi) inline_hosts_within(ts_tree_root_node(out.block.get()), lo, hi, fresh);
    out.fresh_reused.assign(fresh.size(), kParsed);
    if (basis && lo <= hi && !keep_block) reuse_unchanged_hosts(*basis, out, fresh);

    // The hosts the edits touched are parsed here, as the text being typed is on the screen and
    // its next edits land before the next parse (where an edited host's bounds can part from its
    // edited block node's); the others are parsed when read. Each from nothing: tree-sitter's
    // own reuse of an old inline tree can keep stale delimiter nodes.
    const bool touched = basis && basis->touched_lo <= basis->touched_hi;
    out.fresh.resize(fresh.size());
    out.fresh_hosts.reserve(fresh.size());
    out.fresh_cut.reserve(fresh.size());
    bool inline_set = false;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const TSNode host = fresh[i];
        const uint32_t s = ts_node_start_byte(host), e = ts_node_end_byte(host);
        if (touched && out.fresh_reused[i] == kParsed && !(e < basis->touched_lo || s > basis->touched_hi)) {
            if (!std::exchange(inline_set, true))
                platform::invariant(ts_parser_set_language(parser, markdown_inline_grammar()),
                                    "bundled grammar should always be a compatible ABI version");
            out.fresh[i] = parse_inline(parser, host, text, stop);
            if (!out.fresh[i]) {
                ts_parser_set_included_ranges(parser, nullptr, 0);
                return std::nullopt;
            }
        }
        out.fresh_hosts.emplace_back(s, e);
        out.fresh_cut.push_back(ts_node_named_child_count(host) > 0);
    }
    ts_parser_set_included_ranges(parser, nullptr, 0);
    if (basis) {
        out.basis = std::move(*basis);
        out.basis.block.reset();
    }
    return out;
}

// A change of the block structure can reach far past the edit: a heading typed over re-nests
// every section after it, and the changed ranges then run to the document's end, while the
// paragraphs in them are the same text cut the same way. A host found anew whose bytes lie clear
// of the edited span, where an old host lay over the same bytes, keeps the old host's tree (it
// is shifted like any kept tree) instead of being parsed again, when neither has block pieces
// cut out of it: the same bytes are then read alike. (The old hosts are the old tree's, moved
// by the edits; outside the edited span they lie where its nodes do.) A host with pieces cut out
// is parsed anew: few are.
void MarkdownTree::reuse_unchanged_hosts(const Basis& basis, Reparse& out, const std::vector<TSNode>& fresh) {
    const bool touched = basis.touched_lo <= basis.touched_hi;
    size_t k = out.keep_front;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const uint32_t s = ts_node_start_byte(fresh[i]), e = ts_node_end_byte(fresh[i]);
        if (touched && !(e < basis.touched_lo || s > basis.touched_hi)) continue;
        while (k < out.keep_back_from && basis.hosts[k] < std::pair{s, e}) ++k;
        if (k == out.keep_back_from) break;
        if (basis.hosts[k] != std::pair{s, e} || basis.cut[k] || ts_node_named_child_count(fresh[i]) > 0) continue;
        out.fresh_reused[i] = k++;
    }
}

MarkdownTree MarkdownTree::joined(MarkdownTree* old, Reparse&& part) {
    MarkdownTree out;
    out.block_ = std::move(part.block);
    if (old) out.inline_parser_ = std::move(old->inline_parser_);
    const size_t at = part.basis.edits;
    const size_t old_count = old ? old->inlines_.size() : 0;
    // The kept trees go on counting the old tree's edits up to the basis; those after it are
    // taken again, and a kept tree that has taken some already skips them then.
    if (old && old->pending_base_ <= at) {
        out.pending_base_ = old->pending_base_;
        out.pending_.assign(old->pending_.begin(),
                            old->pending_.begin() + static_cast<std::ptrdiff_t>(at - old->pending_base_));
    } else {
        out.pending_base_ = at;
    }
    std::vector<Synced> fresh_synced;
    fresh_synced.reserve(part.fresh.size());
    for (size_t i = 0; i < part.fresh.size(); ++i) {
        const auto [start, end] = part.fresh_hosts[i];
        // A tree parsed with the block tree starts where its host node does in it.
        const std::optional<TSNode> host =
            part.fresh[i] ? host_node(ts_tree_root_node(out.block_.get()), start, end) : std::nullopt;
        fresh_synced.push_back({at, start, host ? ts_node_start_point(*host) : TSPoint{0, 0}, false,
                                old ? old->reads_ : 0});
    }
    if (!old) {
        out.parsed_ = static_cast<size_t>(std::count_if(part.fresh.begin(), part.fresh.end(),
                                                        [](const TreePtr& t) { return t != nullptr; }));
        out.inlines_ = std::move(part.fresh);
        out.hosts_ = std::move(part.fresh_hosts);
        out.cut_ = std::move(part.fresh_cut);
        out.synced_ = std::move(fresh_synced);
        return out;
    }
    platform::invariant(part.basis.hosts.size() == old_count && part.keep_front <= part.keep_back_from &&
                            part.keep_back_from <= old_count,
                        "a Markdown reparse joins the tree its basis was taken from");
    // The old lists with the reparsed stretch replaced, in place: a typed key reparses a host or
    // two of thousands, and copying every kept entry made landing cost a pass over them all.
    // The replaced trees go back to `old`, which is freed off the loop thread.
    out.reads_ = old->reads_;
    out.kept_limit_ = old->kept_limit_;
    const auto held = [](auto from, auto to) {
        return static_cast<size_t>(std::count_if(from, to, [](const TreePtr& t) { return t != nullptr; }));
    };
    const size_t replaced = held(old->inlines_.begin() + static_cast<std::ptrdiff_t>(part.keep_front),
                                 old->inlines_.begin() + static_cast<std::ptrdiff_t>(part.keep_back_from));
    out.inlines_ = std::move(old->inlines_);
    out.synced_ = std::move(old->synced_);
    out.hosts_ = std::move(part.basis.hosts);
    out.cut_ = std::move(part.basis.cut);
    // A reused tree comes out of the replaced stretch with how far it has followed the edits.
    for (size_t i = 0; i < part.fresh.size(); ++i) {
        if (const size_t k = part.fresh_reused[i]; k != kParsed) {
            part.fresh[i] = std::move(out.inlines_[k]);
            fresh_synced[i] = out.synced_[k];
        }
    }
    out.parsed_ = old->parsed_ - replaced + held(part.fresh.begin(), part.fresh.end());
    old->inlines_ = replace_stretch(out.inlines_, part.keep_front, part.keep_back_from, std::move(part.fresh));
    old->synced_.clear();
    (void)replace_stretch(out.synced_, part.keep_front, part.keep_back_from, std::move(fresh_synced));
    (void)replace_stretch(out.hosts_, part.keep_front, part.keep_back_from, std::move(part.fresh_hosts));
    replace_cut_stretch(out.cut_, part.keep_front, part.keep_back_from, part.fresh_cut);
    return out;
}

void MarkdownTree::edit(const TSInputEdit& e, const TextChunks* after, std::string_view removed) {
    outline_kept_ = false;
    if (blocks_changed_ || !after) {
        ts_tree_edit(block_.get(), &e);
        blocks_changed_ = true;
    } else {
        ChunkReader text(*after);
        // tree-sitter puts text inserted where a node starts before that node; inserted before a
        // letter, it is told as that letter replaced by itself and the text, so that it lands in
        // the node of the letter, where a parse puts it.
        TSInputEdit told = e;
        if (e.old_end_byte == e.start_byte && e.new_end_byte > e.start_byte && e.new_end_byte < text.size() &&
            is_letter(text.byte(e.new_end_byte))) {
            told.old_end_byte = e.start_byte + 1;
            told.old_end_point = {e.start_point.row, e.start_point.column + 1};
            told.new_end_byte = e.new_end_byte + 1;
            told.new_end_point.column += 1;
        }
        ts_tree_edit(block_.get(), &told);
        blocks_changed_ = !keeps_blocks(ts_tree_root_node(block_.get()), text, e, removed);
        outline_kept_ = !blocks_changed_ && outside_outline_names(ts_node_descendant_for_byte_range(
                                                ts_tree_root_node(block_.get()), e.start_byte, e.new_end_byte));
    }
    if (touched_lo_ <= touched_hi_) {
        touched_lo_ = moved(touched_lo_, e, false);
        touched_hi_ = moved(touched_hi_, e, true);
    }
    touched_lo_ = std::min(touched_lo_, e.start_byte);
    touched_hi_ = std::max(touched_hi_, e.new_end_byte);
    // Hosts end in ascending order: those before the edit are left alone, those from the first
    // one starting at or after the replaced bytes' end move by the edit's length, and only the
    // ones in between are placed one by one.
    const size_t first = first_inline_ending_after(e.start_byte == 0 ? 0 : e.start_byte - 1);
    size_t past = first;
    while (past < hosts_.size() && inline_host_range(past).first < e.old_end_byte) ++past;
    if (past != shift_from_ && shift_from_ < hosts_.size()) apply_host_shift();
    for (size_t i = first; i < past; ++i) {
        auto& [s, end] = hosts_[i];
        s = moved(s, e, false);
        end = moved(end, e, true);
    }
    if (past < hosts_.size()) {
        shift_from_ = past;
        shift_by_ += e.new_end_byte - e.old_end_byte;
    }
    pending_.push_back(e);
    // Now and then every tree catches up, so that the list stays short.
    if (pending_.size() >= kPendingEditsKept) {
        for (size_t i = 0; i < inlines_.size(); ++i) sync(i);
        pending_base_ += pending_.size();
        pending_.clear();
    }
}

void MarkdownTree::sync(size_t i) const {
    // A tree not parsed yet is parsed from the text it is read with.
    if (!inlines_[i]) return;
    Synced& s = synced_[i];
    // Edits wholly before the tree move it and leave the text from its start on as it was:
    // however many there are, the tree takes them as one edit that moves its start, so that
    // catching up costs one walk down its left edge, not one per edit.
    uint32_t from = s.start;
    TSPoint from_point = s.start_point;
    const auto shift = [&] {
        // A deletion and an insertion of as many bytes can still move it to another row.
        if (s.reached || (s.start == from && s.start_point.row == from_point.row &&
                          s.start_point.column == from_point.column))
            return;
        const TSInputEdit e{0, from, s.start, {0, 0}, from_point, s.start_point};
        ts_tree_edit(inlines_[i].get(), &e);
    };
    for (; s.edits < pending_base_ + pending_.size(); ++s.edits) {
        const TSInputEdit& e = pending_[s.edits - pending_base_];
        const uint32_t to = moved(s.start, e, false);
        if (e.old_end_byte < s.start) {
            if (s.reached) ts_tree_edit(inlines_[i].get(), &e);
            else s.start_point = moved_after(s.start_point, e);
        } else if (to != s.start) {
            // An edit over the host's start moves where the host starts but not the tree,
            // which the next parse redoes (it lies in the touched span): until then it
            // follows the edits wholly before it one by one.
            shift();
            s.reached = true;
        }
        s.start = to;
    }
    shift();
}

TSTree* MarkdownTree::inline_tree(size_t i, TextChunks text) const {
    if (inlines_[i]) {
        sync(i);
        synced_[i].read = ++reads_;
        return inlines_[i].get();
    }
    const auto [s, e] = inline_host_range(i);
    const std::optional<TSNode> host = host_node(ts_tree_root_node(block_.get()), s, e);
    if (!host) return nullptr;
    if (!inline_parser_) {
        inline_parser_.reset(ts_parser_new());
        const TSLanguage* inline_lang = markdown_inline_grammar();
        platform::invariant(inline_lang && ts_parser_set_language(inline_parser_.get(), inline_lang),
                            "bundled grammar should always be a compatible ABI version");
    }
    inlines_[i] = parse_inline(inline_parser_.get(), *host, text, nullptr);
    synced_[i] = {pending_base_ + pending_.size(), s, ts_node_start_point(*host), false, ++reads_};
    if (++parsed_ > kept_limit_) drop_least_read(i);
    return inlines_[i].get();
}

// Only while no edit waits for a parse: a host the edits touched (or an edited block tree)
// may have no host node to parse a dropped tree again from, and the kept tree is then the one
// read. Past that, a tree shifted along the edits is the one a parse of its host makes.
void MarkdownTree::drop_least_read(size_t keep) const {
    if (touched_lo_ <= touched_hi_ || blocks_changed_) return;
    std::vector<uint64_t> stamps;
    for (size_t k = 0; k < inlines_.size(); ++k)
        if (inlines_[k] && k != keep && !synced_[k].reached) stamps.push_back(synced_[k].read);
    const size_t drop = std::min(stamps.size(), parsed_ - kept_limit_ / 2);
    if (drop == 0) return;
    // The `drop` least recently read, and any read as long ago as the last of them (the trees
    // a parse made share one stamp).
    std::nth_element(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(drop - 1), stamps.end());
    const uint64_t last = stamps[drop - 1];
    auto dropped = std::make_shared<std::vector<TreePtr>>();
    for (size_t k = 0; k < inlines_.size(); ++k) {
        if (inlines_[k] && k != keep && !synced_[k].reached && synced_[k].read <= last) {
            dropped->push_back(std::move(inlines_[k]));
            --parsed_;
        }
    }
    // Thousands of trees take milliseconds to free: not on the key that read one more.
    if (auto thread = platform::spawn_named_thread("nembra-syntax", [dropped] { dropped->clear(); }))
        thread->detach();
}

std::optional<size_t> MarkdownTree::inline_index_of(TSNode block_node) const {
    if (ts_node_is_null(block_node) || !is_inline_host(block_node)) return std::nullopt;
    uint32_t s = ts_node_start_byte(block_node), e = ts_node_end_byte(block_node);
    size_t i = first_index_where(hosts_.size(), [&](size_t k) { return inline_host_range(k).first >= s; });
    for (; i < hosts_.size() && inline_host_range(i).first == s; ++i)
        if (inline_host_range(i).second == e) return i;
    return std::nullopt;
}

size_t MarkdownTree::first_inline_ending_after(uint32_t byte) const {
    return first_index_where(hosts_.size(), [&](size_t k) { return inline_host_range(k).second > byte; });
}

}  // namespace nembra::core
