#include "core/src/rope.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/src/invariant.hpp"

namespace nembra::core {

using namespace rope_detail;
using platform::invariant;

namespace rope_detail {

void destroy_node(Node* node) noexcept {
    if (node->height == 0) {
        auto* leaf = static_cast<Leaf*>(node);
        leaf->~Leaf();
        ::operator delete(leaf);
    } else {
        delete static_cast<Inner*>(node);
    }
}

}  // namespace rope_detail

namespace {

// Leaves made by edits get some room to grow in place; leaves of a loaded text are exact.
constexpr size_t kMergeBelow = kMaxChunk / 4;  // a non-root leaf smaller than this is merged

Leaf* as_leaf(const NodeRef& r) { return static_cast<Leaf*>(r.get()); }
Inner* as_inner(const NodeRef& r) { return static_cast<Inner*>(r.get()); }

struct Entry {
    NodeRef node;
    TextMetrics m;
};

// A few entries without a heap allocation (the common result of an edit is one node).
class EntryList {
public:
    void push_back(Entry e) {
        if (!heap_.empty() || n_ == inline_.size()) {
            if (heap_.empty())
                for (auto& x : inline_) heap_.push_back(std::move(x));
            heap_.push_back(std::move(e));
        } else {
            inline_[n_] = std::move(e);
        }
        ++n_;
    }
    size_t size() const { return n_; }
    Entry& operator[](size_t i) { return heap_.empty() ? inline_[i] : heap_[i]; }

private:
    std::array<Entry, 4> inline_;
    std::vector<Entry> heap_;
    size_t n_ = 0;
};

// Up to three pieces of text read as one, so that an edit never copies a large insertion twice.
struct Pieces {
    std::array<std::string_view, 3> part;
    size_t size() const { return part[0].size() + part[1].size() + part[2].size(); }
    char at(size_t i) const {
        for (auto p : part) {
            if (i < p.size()) return p[i];
            i -= p.size();
        }
        return 0;
    }
    void copy(size_t from, size_t to, char* dst) const {
        size_t base = 0;
        for (auto p : part) {
            size_t lo = std::max(from, base), hi = std::min(to, base + p.size());
            if (lo < hi) {
                std::memcpy(dst, p.data() + (lo - base), hi - lo);
                dst += hi - lo;
            }
            base += p.size();
        }
    }
};

Leaf* allocate_leaf(size_t cap) {
    void* mem = ::operator new(sizeof(Leaf) + cap);
    auto* leaf = new (mem) Leaf;
    leaf->cap = static_cast<uint16_t>(cap);
    return leaf;
}

Entry make_leaf(const Pieces& src, size_t from, size_t to, bool room) {
    size_t n = to - from;
    size_t cap = room ? std::min(kMaxChunk, (n + 64) & ~size_t{31}) : n;
    Leaf* leaf = allocate_leaf(std::max(cap, n));
    src.copy(from, to, leaf->data());
    leaf->len = static_cast<uint16_t>(n);
    return Entry{NodeRef(leaf), measure_text(leaf->data(), n)};
}

// A chunk may end at `end` when it is a character start and does not split CR LF.
size_t chunk_end(const Pieces& src, size_t start, size_t end) {
    size_t total = src.size();
    if (end >= total) return total;
    size_t e = end;
    for (int back = 0; back < 3 && e > start + 1 && is_utf8_continuation(src.at(e)); ++back) --e;
    if (e > start + 1 && src.at(e - 1) == '\r' && src.at(e) == '\n') --e;
    return e;
}

// Cuts the text into chunks of at most kMaxChunk bytes of nearly equal size.
template <class Out>
void append_chunks(const Pieces& src, bool room, Out& out) {
    size_t total = src.size(), at = 0;
    while (at < total) {
        size_t rest = total - at;
        size_t count = (rest + kMaxChunk - 1) / kMaxChunk;
        size_t end = chunk_end(src, at, at + (rest + count - 1) / count);
        out.push_back(make_leaf(src, at, end, room));
        at = end;
    }
}

TextMetrics sum_children(const Inner* n) {
    TextMetrics m;
    for (size_t k = 0; k < n->count; ++k) m += n->metrics(k);
    return m;
}

// Builds nodes one level up over `kids`, in groups of nearly equal size.
template <class Out>
void group_into(std::vector<Entry>& kids, uint8_t height, Out& out, Inner* reuse = nullptr) {
    size_t n = kids.size(), groups = (n + kMaxChildren - 1) / kMaxChildren, at = 0;
    for (size_t g = 0; g < groups; ++g) {
        size_t take = (n - at) / (groups - g);
        Inner* node = reuse ? std::exchange(reuse, nullptr) : new Inner;
        node->height = height;
        for (size_t k = 0; k < kMaxChildren; ++k) {
            if (k < take) {
                node->child[k] = std::move(kids[at + k].node);
                node->set_metrics(k, kids[at + k].m);
            } else {
                node->child[k].reset();
                node->set_metrics(k, {});
            }
        }
        node->count = static_cast<uint8_t>(take);
        at += take;
        out.push_back(Entry{NodeRef(node), sum_children(node)});
    }
}

bool underfull(const Entry& e) {
    if (e.node.get()->height == 0) return e.m.bytes < kMergeBelow;
    return as_inner(e.node)->count < kMinChildren;
}

void fix_underflow(std::vector<Entry>& kids, size_t from, size_t to);

// Replaces kids[l] and kids[l+1] by one or two nodes holding the same content; returns how many.
size_t merge_pair(std::vector<Entry>& kids, size_t l) {
    Entry& a = kids[l];
    Entry& b = kids[l + 1];
    std::vector<Entry> made;
    if (a.node.get()->height == 0) {
        const Leaf* x = as_leaf(a.node);
        const Leaf* y = as_leaf(b.node);
        Pieces src{{std::string_view(x->data(), x->len), std::string_view(y->data(), y->len), {}}};
        append_chunks(src, true, made);
    } else {
        uint8_t height = a.node.get()->height;
        std::vector<Entry> grand;
        for (Entry* e : {&a, &b}) {
            Inner* n = as_inner(e->node);
            bool own = e->node.unique();
            for (size_t k = 0; k < n->count; ++k)
                grand.push_back(Entry{own ? std::move(n->child[k]) : n->child[k], n->metrics(k)});
        }
        size_t seam = as_inner(a.node)->count;
        // The two sides' edge children may be underfull themselves.
        fix_underflow(grand, seam > 0 ? seam - 1 : 0, std::min(grand.size(), seam + 1));
        group_into(grand, height, made);
    }
    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(l),
               kids.begin() + static_cast<std::ptrdiff_t>(l + 2));
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(l),
                std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return made.size();
}

// Merges underfull nodes in kids[from, to) with a neighbour until none is left there.
void fix_underflow(std::vector<Entry>& kids, size_t from, size_t to) {
    size_t k = from, end = to;
    while (k < end && kids.size() > 1) {
        if (!underfull(kids[k])) {
            ++k;
            continue;
        }
        size_t l = k + 1 < kids.size() ? k : k - 1;
        size_t made = merge_pair(kids, l);
        end = made == 1 ? (end > l + 1 ? end - 1 : l + 1) : std::max(end, l + 2);
        k = l;
    }
}

// Which child an offset falls in: the first whose end lies beyond it, else the last.
size_t child_at_byte(const Inner* n, uint64_t at, uint64_t& offset) {
    offset = 0;
    for (size_t k = 0; k + 1 < n->count; ++k) {
        if (offset + n->bytes[k] > at) return k;
        offset += n->bytes[k];
    }
    return n->count - 1;
}

// Replaces [a, b) of the subtree with `ins`; the resulting nodes, of the same height, possibly
// none, several or underfull, go to `out`.
template <class Out>
void edit_node(Entry e, uint64_t a, uint64_t b, std::string_view ins, Out& out) {
    if (e.node.get()->height == 0) {
        Leaf* leaf = as_leaf(e.node);
        size_t len = leaf->len, new_len = a + ins.size() + (len - b);
        invariant(a == len || !is_utf8_continuation(static_cast<unsigned char>(leaf->data()[a])),
                  "rope: edit not on a character boundary");
        invariant(b == len || !is_utf8_continuation(static_cast<unsigned char>(leaf->data()[b])),
                  "rope: edit not on a character boundary");
        if (new_len == 0) return;
        bool aliases = ins.data() >= leaf->data() && ins.data() < leaf->data() + leaf->cap;
        if (new_len <= leaf->cap && e.node.unique() && !aliases) {
            char* d = leaf->data();
            std::memmove(d + a + ins.size(), d + b, len - b);
            if (!ins.empty()) std::memcpy(d + a, ins.data(), ins.size());
            leaf->len = static_cast<uint16_t>(new_len);
            e.m = measure_text(d, new_len);
            out.push_back(std::move(e));
            return;
        }
        Pieces src{{std::string_view(leaf->data(), a), ins, std::string_view(leaf->data() + b, len - b)}};
        append_chunks(src, true, out);
        return;
    }

    if (!e.node.unique()) {
        const Inner* old = as_inner(e.node);
        auto* copy = new Inner;
        copy->height = old->height;
        copy->count = old->count;
        for (size_t k = 0; k < old->count; ++k) copy->child[k] = old->child[k], copy->set_metrics(k, old->metrics(k));
        e.node = NodeRef(copy);
    }
    Inner* n = as_inner(e.node);
    uint64_t off_i = 0;
    size_t i = child_at_byte(n, a, off_i);
    size_t j = i;
    uint64_t off_j = off_i;
    if (b > a)
        while (off_j + n->bytes[j] < b) off_j += n->bytes[j++];

    EntryList made;
    if (i == j) {
        edit_node(Entry{std::move(n->child[i]), n->metrics(i)}, a - off_i, b - off_i, ins, made);
        // Fast path: the child became a few healthy nodes that fit beside their siblings.
        bool healthy = made.size() > 0 && n->count - 1 + made.size() <= kMaxChildren;
        for (size_t k = 0; healthy && k < made.size(); ++k) healthy = !underfull(made[k]);
        if (healthy) {
            size_t extra = made.size() - 1;
            e.m -= n->metrics(i);
            for (size_t k = n->count; k-- > i + 1;) {
                n->child[k + extra] = std::move(n->child[k]);
                n->set_metrics(k + extra, n->metrics(k));
            }
            for (size_t k = 0; k < made.size(); ++k) {
                e.m += made[k].m;
                n->child[i + k] = std::move(made[k].node);
                n->set_metrics(i + k, made[k].m);
            }
            n->count = static_cast<uint8_t>(n->count + extra);
            out.push_back(std::move(e));
            return;
        }
    } else {
        edit_node(Entry{std::move(n->child[i]), n->metrics(i)}, a - off_i, n->bytes[i], ins, made);
        for (size_t k = i + 1; k < j; ++k) n->child[k].reset();
        edit_node(Entry{std::move(n->child[j]), n->metrics(j)}, 0, b - off_j, {}, made);
    }

    std::vector<Entry> kids;
    kids.reserve(n->count + made.size());
    for (size_t k = 0; k < i; ++k) kids.push_back(Entry{std::move(n->child[k]), n->metrics(k)});
    for (size_t k = 0; k < made.size(); ++k) kids.push_back(std::move(made[k]));
    for (size_t k = j + 1; k < n->count; ++k) kids.push_back(Entry{std::move(n->child[k]), n->metrics(k)});
    fix_underflow(kids, i > 0 ? i - 1 : 0, std::min(kids.size(), i + made.size() + 1));
    if (kids.empty()) return;
    auto* reuse = static_cast<Inner*>(e.node.release());  // adopted as the first group's node
    group_into(kids, reuse->height, out, reuse);
}

// Reduces a list of same-height nodes to one root.
Entry build_root(std::vector<Entry> level) {
    while (level.size() > 1) {
        std::vector<Entry> up;
        group_into(level, static_cast<uint8_t>(level[0].node.get()->height + 1), up);
        level = std::move(up);
    }
    if (level.empty()) return {};
    Entry root = std::move(level[0]);
    while (root.node.get()->height > 0 && as_inner(root.node)->count == 1) {
        NodeRef child = as_inner(root.node)->child[0];
        root.node = std::move(child);
    }
    return root;
}

// The leaf holding a position chosen by `pick`, with the metrics of everything before it.
struct Located {
    const Leaf* leaf = nullptr;
    TextMetrics before;
};

using Column = uint64_t (Inner::*)[kMaxChildren];

// Descends to the leaf where the running sum of one count first passes `target` (reaches it
// when not `Strict`), or the last leaf. With `Full`, `before` holds every count of what lies
// before the leaf; otherwise only its bytes.
template <Column Key, bool Strict, bool Full>
Located descend(const NodeRef& root, uint64_t target) {
    Located at;
    uint64_t base = 0;
    const Node* node = root.get();
    while (node->height > 0) {
        const auto* n = static_cast<const Inner*>(node);
        const uint64_t* keys = n->*Key;
        size_t k = 0;
        while (k + 1 < n->count && (Strict ? base + keys[k] <= target : base + keys[k] < target)) {
            base += keys[k];
            if constexpr (Full) at.before += n->metrics(k);
            else at.before.bytes += n->bytes[k];
            ++k;
        }
        node = n->child[k].get();
    }
    at.leaf = static_cast<const Leaf*>(node);
    return at;
}

template <bool Full = true>
Located locate_byte(const NodeRef& root, uint64_t byte) {
    return descend<&Inner::bytes, true, Full>(root, byte);
}

void check_node(const Node* node, bool is_root, int depth, int& leaf_depth, const TextMetrics& stored,
                char& last_byte) {
    if (node->height == 0) {
        const auto* leaf = static_cast<const Leaf*>(node);
        invariant(leaf->len > 0 && leaf->len <= kMaxChunk && leaf->len <= leaf->cap, "rope: chunk size out of bounds");
        invariant(is_root || leaf->len >= kMergeBelow, "rope: underfull chunk");
        invariant(!is_utf8_continuation(static_cast<unsigned char>(leaf->data()[0])),
                  "rope: chunk does not start on a character boundary");
        invariant(!(last_byte == '\r' && leaf->data()[0] == '\n'), "rope: chunk seam splits CR LF");
        invariant(measure_text(leaf->data(), leaf->len) == stored, "rope: stale chunk metrics");
        last_byte = leaf->data()[leaf->len - 1];
        if (leaf_depth < 0) leaf_depth = depth;
        invariant(leaf_depth == depth, "rope: leaves at different depths");
        return;
    }
    const auto* n = static_cast<const Inner*>(node);
    invariant(n->count >= (is_root ? 2 : kMinChildren) && n->count <= kMaxChildren, "rope: node fan-out out of bounds");
    TextMetrics sum;
    for (size_t k = 0; k < n->count; ++k) {
        invariant(n->child[k].get()->height + 1 == n->height, "rope: child height mismatch");
        check_node(n->child[k].get(), false, depth + 1, leaf_depth, n->metrics(k), last_byte);
        sum += n->metrics(k);
    }
    invariant(sum == stored, "rope: stale node metrics");
}

uint64_t node_memory(const Node* node) {
    if (node->height == 0) return sizeof(Leaf) + static_cast<const Leaf*>(node)->cap;
    const auto* n = static_cast<const Inner*>(node);
    uint64_t sum = sizeof(Inner);
    for (size_t k = 0; k < n->count; ++k) sum += node_memory(n->child[k].get());
    return sum;
}

}  // namespace

Rope::Rope(std::string_view text) {
    std::vector<Entry> leaves;
    leaves.reserve(text.size() / kMaxChunk + 1);
    append_chunks(Pieces{{text, {}, {}}}, false, leaves);
    Entry root = build_root(std::move(leaves));
    root_ = std::move(root.node);
    total_ = root.m;
}

struct RopeBuilder::Leaves {
    std::vector<Entry> entries;
};

RopeBuilder::RopeBuilder() : leaves_(std::make_unique<Leaves>()) {}
RopeBuilder::~RopeBuilder() = default;
RopeBuilder::RopeBuilder(RopeBuilder&&) noexcept = default;
RopeBuilder& RopeBuilder::operator=(RopeBuilder&&) noexcept = default;

void RopeBuilder::append(std::string_view bytes) {
    if (error_) {
        pending_at_ += bytes.size();
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= 4 * kMaxChunk) cut(false);
}

// Cuts full chunks off the front of the pending bytes, keeping at least three chunks' worth
// back (all of it at the end, then cut evenly as a loaded text is), so that every chunk ends on
// a character boundary that the following bytes confirm.
void RopeBuilder::cut(bool last) {
    const size_t total = pending_.size();
    const size_t keep = last ? 0 : 3 * kMaxChunk;
    Pieces src{{std::string_view(pending_), {}, {}}};
    size_t at = 0;
    auto check = [&](size_t from, size_t to) {
        if (!first_utf8_error(std::string_view(pending_).substr(from, to - from))) return true;
        // Measured again up to the end of what is known, so that a sequence cut by the chunk
        // end is named as the whole text would name it.
        Utf8Error e = *first_utf8_error(std::string_view(pending_).substr(from));
        e.valid_up_to += pending_at_ + from;
        error_ = e;
        return false;
    };
    if (last) {
        if (!check(0, total)) return;
        append_chunks(src, false, leaves_->entries);
        at = total;
    } else {
        while (total - at > keep) {
            size_t end = chunk_end(src, at, at + kMaxChunk);
            if (!check(at, end)) return;
            leaves_->entries.push_back(make_leaf(src, at, end, false));
            at = end;
        }
    }
    pending_.erase(0, at);
    pending_at_ += at;
}

std::expected<Rope, Utf8Error> RopeBuilder::finish() && {
    if (!error_) cut(true);
    if (error_) return std::unexpected(*error_);
    Rope rope;
    Entry root = build_root(std::move(leaves_->entries));
    rope.root_ = std::move(root.node);
    rope.total_ = root.m;
    return rope;
}

// The leaves of a base walked in order with the bytes before each, and the new text kept as
// whole leaves of the base where it runs through them unchanged plus bytes not cut yet.
//
// The bytes not cut yet are mostly one leaf of the base with replacements inside it; their
// counts are then the leaf's own less what was taken out plus what was put in, so that a
// changed chunk costs the measure of the replacements, not of its every byte. Counts simply
// add up across a seam unless it joins or parts a CR LF; wherever that may happen, or the bytes
// come from more than one leaf, they are measured when cut.
struct RopeSplicer::State {
    Rope base;
    // The path to the current leaf: each inner node and the child taken there.
    std::vector<std::pair<const Inner*, size_t>> path;
    const Leaf* leaf = nullptr;  // none past the last
    uint64_t leaf_start = 0;
    uint64_t at = 0;  // the base is done up to here
    std::vector<Entry> out;
    std::string pending;
    // The counts of `pending` once all of `credited` is taken in or skipped, when known.
    bool counted = false;
    const Leaf* credited = nullptr;
    uint64_t credited_start = 0;
    TextMetrics pending_metrics;

    void descend_leftmost(const Node* node) {
        while (node->height > 0) {
            const auto* n = static_cast<const Inner*>(node);
            path.emplace_back(n, 0);
            node = n->child[0].get();
        }
        leaf = static_cast<const Leaf*>(node);
    }

    void next_leaf() {
        leaf_start += leaf->len;
        leaf = nullptr;
        while (!path.empty()) {
            auto& [n, k] = path.back();
            if (k + 1 < n->count) {
                ++k;
                descend_leftmost(n->child[k].get());
                return;
            }
            path.pop_back();
        }
    }

    // The leaf holding `at`, or the next one when `at` ends the current one.
    void reach_at() {
        while (leaf && leaf_start + leaf->len <= at) next_leaf();
    }

    Entry current_entry() const {
        if (path.empty()) return Entry{base.root_, base.total_};
        auto [n, k] = path.back();
        return Entry{n->child[k], n->metrics(k)};
    }

    // The current leaf is the one the bytes to come start from: its counts stand for them all.
    void credit_current_leaf() {
        counted = true;
        credited = leaf;
        credited_start = leaf_start;
        pending_metrics = current_entry().m;
    }

    // Moves the last leaf made back into the bytes not cut yet, in front of them.
    void reopen_last() {
        const Leaf* last = as_leaf(out.back().node);
        pending.insert(0, last->data(), last->len);
        out.pop_back();
        counted = false;
    }

    // Cuts all but the last few chunks' worth, so that the bytes held stay few however many
    // leaves in a row are changed; what is kept confirms where the last chunk may end.
    void cut_ahead() {
        if (pending.size() < 4 * kMaxChunk) return;
        Pieces src{{std::string_view(pending), {}, {}}};
        size_t from = 0;
        while (pending.size() - from > 2 * kMaxChunk) {
            size_t end = chunk_end(src, from, from + kMaxChunk);
            out.push_back(make_leaf(src, from, end, true));
            from = end;
        }
        pending.erase(0, from);
        counted = false;
    }

    void add(std::string_view bytes) {
        if (bytes.empty()) return;
        if (!pending.empty() && pending.back() == '\r' && bytes.front() == '\n') counted = false;
        // A seam never falls between CR and LF.
        if (pending.empty() && !out.empty() && bytes.front() == '\n') {
            const Leaf* last = as_leaf(out.back().node);
            if (last->data()[last->len - 1] == '\r') reopen_last();
        }
        pending.append(bytes);
        cut_ahead();
    }

    // Before bytes at the start of another leaf than the credited one: what is held becomes a
    // leaf of its own when it may, so that changed chunks keep to the leaves they came from.
    void settle_before_leaf() {
        if (pending.empty() || !leaf || at != leaf_start || credited == leaf) return;
        if (pending.size() >= kMergeBelow && !(pending.back() == '\r' && leaf->data()[0] == '\n')) flush();
    }

    // Bytes of the current leaf, from `at` on.
    void add_base(std::string_view bytes) {
        if (bytes.empty()) return;
        settle_before_leaf();
        if (pending.empty()) {
            if (at == leaf_start) credit_current_leaf();
            else counted = false;
        } else if (credited != leaf) {
            counted = false;
        }
        add(bytes);
    }

    void add_new(std::string_view text) {
        if (text.empty()) return;
        reach_at();
        settle_before_leaf();
        if (pending.empty()) {
            if (leaf && at == leaf_start) credit_current_leaf();
            else counted = false;
        }
        if (counted) pending_metrics += measure_text(text.data(), text.size());
        add(text);
    }

    // The base's [at, end) is left out.
    void skip_to(uint64_t end) {
        if (counted) {
            const uint64_t credited_end = credited_start + credited->len;
            if (at < credited_start || end > credited_end) {
                counted = false;
            } else if (end > at) {
                const char* d = credited->data();
                const size_t a = at - credited_start, b = end - credited_start;
                // Taking out a CR LF's half leaves the other half a break of its own.
                if ((d[a] == '\n' && a > 0 && d[a - 1] == '\r') || (d[b - 1] == '\r' && b < credited->len && d[b] == '\n'))
                    counted = false;
                else
                    pending_metrics -= measure_text(d + a, b - a);
            }
        }
        at = end;
    }

    void flush() {
        // The counts hold once the credited leaf is behind.
        if (counted && pending.size() <= kMaxChunk && at >= credited_start + credited->len) {
            const size_t n = pending.size();
            Leaf* made = allocate_leaf(std::max(std::min(kMaxChunk, (n + 64) & ~size_t{31}), n));
            std::memcpy(made->data(), pending.data(), n);
            made->len = static_cast<uint16_t>(n);
            out.push_back(Entry{NodeRef(made), pending_metrics});
        } else {
            append_chunks(Pieces{{std::string_view(pending), {}, {}}}, true, out);
        }
        pending.clear();
        counted = false;
    }

    // The current leaf, whole and unchanged, as the next part of the new text.
    void take_leaf() {
        std::string_view bytes(leaf->data(), leaf->len);
        if (bytes.size() < kMergeBelow) {  // a lone root leaf may be small; a shared one may not
            add_base(bytes);
            return;
        }
        if (!pending.empty()) {
            // Bytes too few for a leaf of their own, or ending in the CR of this leaf's LF,
            // join it instead of standing beside it.
            if (pending.size() < kMergeBelow || (pending.back() == '\r' && bytes.front() == '\n')) {
                add_base(bytes);
                return;
            }
            flush();
        }
        out.push_back(current_entry());
    }

    // Copies the base up to `target`, sharing the leaves that lie whole in the way.
    void copy_to(uint64_t target) {
        while (at < target) {
            reach_at();
            const uint64_t leaf_end = leaf_start + leaf->len;
            if (at == leaf_start && leaf_end <= target) {
                take_leaf();
                at = leaf_end;
            } else {
                const uint64_t to = std::min(target, leaf_end);
                add_base(std::string_view(leaf->data() + (at - leaf_start), to - at));
                at = to;
            }
        }
    }
};

RopeSplicer::RopeSplicer(const Rope& base) : state_(std::make_unique<State>()) {
    state_->base = base;
    if (base.root_) state_->descend_leftmost(base.root_.get());
}
RopeSplicer::~RopeSplicer() = default;
RopeSplicer::RopeSplicer(RopeSplicer&&) noexcept = default;
RopeSplicer& RopeSplicer::operator=(RopeSplicer&&) noexcept = default;

void RopeSplicer::replace(uint64_t start, uint64_t end, std::string_view text) {
    State& s = *state_;
    invariant(s.at <= start && start <= end && end <= s.base.total_.bytes, "rope: splice range out of order");
    s.copy_to(start);
    s.add_new(text);
    s.skip_to(end);
}

Rope RopeSplicer::finish() && {
    State& s = *state_;
    s.copy_to(s.base.total_.bytes);
    if (!s.pending.empty()) {
        if (s.pending.size() < kMergeBelow && !s.out.empty()) s.reopen_last();
        s.flush();
    }
    Rope rope;
    Entry root = build_root(std::move(s.out));
    rope.root_ = std::move(root.node);
    rope.total_ = root.m;
    return rope;
}

void Rope::replace(uint64_t start, uint64_t end, std::string_view text) {
    line_ends_.forget();  // an edit may change a chunk in place, or free it for another
    invariant(start <= end && end <= total_.bytes, "rope: edit range out of bounds");
    // Character boundaries are checked in the leaves the edit reaches.
    if (start == end && text.empty()) return;

    // Keep a CR LF that the edit forms at either side inside the replaced text, so that no
    // chunk seam can end up between the two.
    std::string joined;
    bool first_lf = text.empty() ? (end < total_.bytes && byte_at(end) == '\n') : text.front() == '\n';
    if (first_lf && start > 0 && byte_at(start - 1) == '\r') {
        joined = "\r";
        joined += text;
        text = joined;
        --start;
    }
    bool last_cr = text.empty() ? (start > 0 && byte_at(start - 1) == '\r') : text.back() == '\r';
    if (last_cr && end < total_.bytes && byte_at(end) == '\n') {
        if (joined.empty()) joined = text;
        joined += '\n';
        text = joined;
        ++end;
    }

    std::vector<Entry> out;
    if (!root_) {
        append_chunks(Pieces{{text, {}, {}}}, true, out);
    } else {
        EntryList made;
        edit_node(Entry{std::move(root_), total_}, start, end, text, made);
        for (size_t k = 0; k < made.size(); ++k) out.push_back(std::move(made[k]));
    }
    Entry root = build_root(std::move(out));
    root_ = std::move(root.node);
    total_ = root.m;
}

void Rope::insert(uint64_t byte, std::string_view text) { replace(byte, byte, text); }
void Rope::remove(uint64_t start, uint64_t end) { replace(start, end, {}); }

TextMetrics Rope::metrics_before(uint64_t byte) const {
    invariant(byte <= total_.bytes, "rope: byte offset out of bounds");
    if (byte == total_.bytes) return total_;
    Located at = locate_byte(root_, byte);
    at.before += measure_prefix(at.leaf->data(), at.leaf->len, byte - at.before.bytes);
    return at.before;
}

uint64_t Rope::byte_to_char(uint64_t byte) const {
    invariant(byte <= total_.bytes, "rope: byte offset out of bounds");
    if (byte == total_.bytes) return total_.chars;
    Located at = locate_byte(root_, byte);
    size_t off = byte - at.before.bytes;
    const char* d = at.leaf->data();
    uint64_t chars = at.before.chars + measure_text(d, off).chars;
    if (is_utf8_continuation(static_cast<unsigned char>(d[off]))) --chars;
    return chars;
}

uint64_t Rope::char_to_byte(uint64_t chr) const {
    invariant(chr <= total_.chars, "rope: character index out of bounds");
    if (chr == total_.chars) return total_.bytes;
    Located at = descend<&Inner::chars, true, true>(root_, chr);
    return at.before.bytes + offset_of_char(at.leaf->data(), at.leaf->len, chr - at.before.chars);
}

// The chunk's break ends that a line lookup lists (the pane's, as often as not) answer this
// too: a few looks at them cost less than counting through the chunk's bytes every time.
uint64_t Rope::byte_to_line(uint64_t byte) const {
    invariant(byte <= total_.bytes, "rope: byte offset out of bounds");
    if (byte == total_.bytes) return total_.breaks;
    const Located at = locate_byte(root_, byte);
    const size_t off = byte - at.before.bytes;
    // The breaks that end at or before `off`: the k-th ends there for every k up to `below`,
    // not for `above`.
    uint64_t below = 0, above = 1;
    while (line_ends_.after_break(at.leaf, above) <= off) {
        below = above;
        above *= 2;
    }
    while (above - below > 1) {
        const uint64_t mid = below + (above - below) / 2;
        (line_ends_.after_break(at.leaf, mid) <= off ? below : above) = mid;
    }
    return at.before.breaks + below;
}

size_t Rope::LineEnds::after_break(const rope_detail::Leaf* leaf, uint64_t k) {
    Entry* entry = nullptr;
    for (Entry& e : entries_)
        if (e.leaf == leaf) entry = &e;
    if (!entry) {
        entry = &entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        entry->leaf = leaf;
        entry->ends.clear();
        entry->complete = false;
    }
    // Listed as far as asked, so a lookup costs what a scan to its line would, once.
    if (k > entry->ends.size() && !entry->complete) {
        append_break_ends(leaf->data(), leaf->len, k, entry->ends);
        entry->complete = entry->ends.size() < k;
    }
    return k <= entry->ends.size() ? entry->ends[k - 1] : leaf->len;
}

uint64_t Rope::line_to_byte(uint64_t line) const {
    invariant(line <= len_lines(), "rope: line out of bounds");
    if (line == 0) return 0;
    if (line == len_lines()) return total_.bytes;
    Located at = descend<&Inner::breaks, false, true>(root_, line);
    return at.before.bytes + line_ends_.after_break(at.leaf, line - at.before.breaks);
}

std::pair<uint64_t, uint64_t> Rope::line_content_bounds(uint64_t line) const {
    invariant(line < len_lines(), "rope: line out of bounds");
    if (line + 1 == len_lines()) return {line_to_byte(line), total_.bytes};  // ends without a break
    Located at = line == 0 ? locate_byte<false>(root_, 0) : descend<&Inner::breaks, false, true>(root_, line);
    const char* data = at.leaf->data();
    const size_t len = at.leaf->len;
    const size_t first = line == 0 ? 0 : line_ends_.after_break(at.leaf, line - at.before.breaks);
    const uint64_t start = at.before.bytes + first;
    // The end of the next line's start less a closing LF or CR LF.
    const auto content_end = [&](uint64_t end, auto byte_before) {
        if (end > start && byte_before(end) == '\n') {
            --end;
            if (end > start && byte_before(end) == '\r') --end;
        }
        return end;
    };
    // The break after the start, when it lies in the same chunk.
    if (const size_t next = first < len ? line_ends_.after_break(at.leaf, line - at.before.breaks + 1) : len; next < len)
        return {start, content_end(at.before.bytes + next, [&](uint64_t e) { return data[e - 1 - at.before.bytes]; })};
    return {start, content_end(line_to_byte(line + 1), [&](uint64_t e) { return byte_at(e - 1); })};
}

Rope::LinePosition Rope::line_position(uint64_t byte) const {
    TextMetrics at = metrics_before(byte);
    LinePosition p;
    p.line = at.breaks;
    p.line_start = line_to_byte(p.line);
    p.utf16_col = at.utf16 - metrics_before(p.line_start).utf16;
    return p;
}

uint64_t Rope::byte_to_utf16(uint64_t byte) const { return metrics_before(byte).utf16; }

uint64_t Rope::utf16_to_byte(uint64_t units) const {
    if (units >= total_.utf16) return total_.bytes;
    Located at = descend<&Inner::utf16, true, true>(root_, units);
    return at.before.bytes + offset_of_utf16(at.leaf->data(), at.leaf->len, units - at.before.utf16);
}

char Rope::byte_at(uint64_t byte) const {
    invariant(byte < total_.bytes, "rope: byte offset out of bounds");
    Located at = locate_byte<false>(root_, byte);
    return at.leaf->data()[byte - at.before.bytes];
}

bool Rope::is_char_boundary(uint64_t byte) const {
    if (byte >= total_.bytes) return byte == total_.bytes;
    return !is_utf8_continuation(static_cast<unsigned char>(byte_at(byte)));
}

uint64_t Rope::floor_char_boundary(uint64_t byte) const {
    if (byte >= total_.bytes) return total_.bytes;
    Located at = locate_byte<false>(root_, byte);
    size_t off = byte - at.before.bytes;
    // Chunks start on character boundaries, so the start is in this chunk.
    while (off > 0 && is_utf8_continuation(static_cast<unsigned char>(at.leaf->data()[off]))) --off;
    return at.before.bytes + off;
}

Rope::Chunk Rope::chunk_at_byte(uint64_t byte) const {
    invariant(byte <= total_.bytes, "rope: byte offset out of bounds");
    if (!root_) return {};
    Located at = locate_byte<false>(root_, std::min(byte, total_.bytes - 1));
    return Chunk{std::string_view(at.leaf->data(), at.leaf->len), at.before.bytes};
}

std::string Rope::slice(uint64_t start, uint64_t end) const {
    invariant(start <= end && end <= total_.bytes, "rope: range out of bounds");
    start = floor_char_boundary(start);
    end = floor_char_boundary(end);
    std::string out;
    out.reserve(end - start);
    uint64_t at = start;
    while (at < end) {
        Chunk c = chunk_at_byte(at);
        uint64_t from = at - c.start;
        uint64_t to = std::min<uint64_t>(c.text.size(), end - c.start);
        out.append(c.text.substr(from, to - from));
        at = c.start + to;
    }
    return out;
}

std::string Rope::to_string() const {
    std::string out;
    out.reserve(total_.bytes);
    for (std::string_view c : chunks()) out.append(c);
    return out;
}

RopeChunks Rope::chunks() const { return RopeChunks(*this); }
RopeChars Rope::chars_at_byte(uint64_t byte) const {
    invariant(byte <= total_.bytes, "rope: byte offset out of bounds");
    return RopeChars(*this, floor_char_boundary(byte));
}

void Rope::check_invariants() const {
    if (!root_) {
        invariant(total_ == TextMetrics{}, "rope: empty rope with metrics");
        return;
    }
    int leaf_depth = -1;
    char last = 0;
    check_node(root_.get(), true, 0, leaf_depth, total_, last);
}

uint64_t Rope::memory_usage() const { return root_ ? node_memory(root_.get()) : 0; }

bool operator==(const Rope& a, const Rope& b) {
    if (a.total_ != b.total_) return false;
    uint64_t at = 0;
    while (at < a.total_.bytes) {
        Rope::Chunk x = a.chunk_at_byte(at), y = b.chunk_at_byte(at);
        uint64_t end = std::min(x.start + x.text.size(), y.start + y.text.size());
        if (x.text.substr(at - x.start, end - at) != y.text.substr(at - y.start, end - at)) return false;
        at = end;
    }
    return true;
}

RopeChunks::iterator::iterator(const Rope* rope, uint64_t at) : rope_(rope), at_(at) {
    if (at_ < rope_->len_bytes()) chunk_ = rope_->chunk_at_byte(at_);
}

RopeChunks::iterator& RopeChunks::iterator::operator++() {
    at_ = chunk_.start + chunk_.text.size();
    chunk_ = at_ < rope_->len_bytes() ? rope_->chunk_at_byte(at_) : Rope::Chunk{};
    return *this;
}

RopeChars::RopeChars(Rope rope, uint64_t byte) : rope_(std::move(rope)) { load(byte); }

void RopeChars::load(uint64_t byte) {
    chunk_ = rope_.chunk_at_byte(byte);
    off_ = byte - chunk_.start;
}

namespace {

char32_t decode_at(std::string_view text, size_t off) {
    const auto* u = reinterpret_cast<const unsigned char*>(text.data());
    char32_t c = u[off];
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    if (extra) c &= 0x3F >> extra;
    for (size_t k = 1; k <= static_cast<size_t>(extra) && off + k < text.size(); ++k) c = (c << 6) | (u[off + k] & 0x3F);
    return c;
}

}  // namespace

std::optional<char32_t> RopeChars::next() {
    if (off_ == chunk_.text.size()) {
        uint64_t end = chunk_.start + chunk_.text.size();
        if (end >= rope_.len_bytes()) return std::nullopt;
        load(end);
    }
    char32_t c = decode_at(chunk_.text, off_);
    ++off_;
    while (off_ < chunk_.text.size() && is_utf8_continuation(static_cast<unsigned char>(chunk_.text[off_]))) ++off_;
    return c;
}

std::optional<char32_t> RopeChars::prev() {
    if (off_ == 0) {
        if (chunk_.start == 0) return std::nullopt;
        load(chunk_.start - 1);
        off_ = chunk_.text.size();
    }
    --off_;
    while (off_ > 0 && is_utf8_continuation(static_cast<unsigned char>(chunk_.text[off_]))) --off_;
    return decode_at(chunk_.text, off_);
}

}  // namespace nembra::core
