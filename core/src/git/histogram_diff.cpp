// Git's histogram diff: find the longest common run whose lines are rarest in the old range,
// anchor on it, and recurse on both sides of it. Where every common line is too frequent to
// anchor on, the range falls back to the classic diff, as Git does. Line numbers here are
// 1-based, as in Git's own code, so that the steps read the same.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/src/git/diff_file.hpp"

namespace nembra::core::git_diff {
namespace {

constexpr unsigned kMaxChainLength = 64;

// A common run, inclusive on both sides.
struct Region {
    unsigned begin1 = 0, end1 = 0, begin2 = 0, end2 = 0;
};

// Lines still to diff: `count` lines from `line` on each side.
struct Range {
    unsigned line1 = 0, count1 = 0, line2 = 0, count2 = 0;
};

class Histogram {
public:
    Histogram(DiffFile& a, DiffFile& b) : a_(a), b_(b) {
        std::uint32_t classes = 0;
        for (auto t : a.tokens) classes = std::max(classes, t + 1);
        for (auto t : b.tokens) classes = std::max(classes, t + 1);
        record_of_token_.assign(classes, -1);
    }

    // Ranges are independent once split, so a work list stands in for Git's recursion and
    // deep splits cannot exhaust the stack.
    void diff(unsigned line1, unsigned count1, unsigned line2, unsigned count2) {
        std::vector<Range> work{{line1, count1, line2, count2}};
        while (!work.empty()) {
            Range r = work.back();
            work.pop_back();
            split(r.line1, r.count1, r.line2, r.count2, work);
        }
    }

private:
    // One range (line, count per side): marks it, or pushes the two ranges around its anchor.
    void split(unsigned line1, unsigned count1, unsigned line2, unsigned count2,
               std::vector<Range>& work) {
        if (count1 == 0 && count2 == 0) return;
        if (count1 == 0) {
            while (count2--) b_.set_changed(line2++ - 1, true);
            return;
        }
        if (count2 == 0) {
            while (count1--) a_.set_changed(line1++ - 1, true);
            return;
        }
        Region lcs;
        if (find_lcs(lcs, line1, count1, line2, count2)) {
            myers_mark_changes(a_, line1 - 1, line1 - 1 + count1, b_, line2 - 1, line2 - 1 + count2);
            return;
        }
        if (lcs.begin1 == 0 && lcs.begin2 == 0) {
            while (count1--) a_.set_changed(line1++ - 1, true);
            while (count2--) b_.set_changed(line2++ - 1, true);
            return;
        }
        unsigned end1 = line1 + count1 - 1, end2 = line2 + count2 - 1;
        work.push_back({lcs.end1 + 1, end1 - lcs.end1, lcs.end2 + 1, end2 - lcs.end2});
        work.push_back({line1, lcs.begin1 - line1, line2, lcs.begin2 - line2});
    }

    struct Record {
        unsigned ptr = 0;  // first occurrence in the old range
        unsigned cnt = 0;  // occurrences in the old range
    };

    std::uint32_t tok_a(unsigned line) const { return a_.tokens[line - 1]; }
    std::uint32_t tok_b(unsigned line) const { return b_.tokens[line - 1]; }
    unsigned& next_ptr(unsigned ptr) { return next_ptrs_[ptr - ptr_shift_]; }
    unsigned cnt_of(unsigned ptr) const { return records_[line_map_[ptr - ptr_shift_]].cnt; }

    // Returns true when the range must fall back to the classic diff.
    bool find_lcs(Region& lcs, unsigned line1, unsigned count1, unsigned line2, unsigned count2) {
        records_.clear();
        line_map_.assign(count1, 0);
        next_ptrs_.assign(count1, 0);
        ptr_shift_ = line1;
        for (unsigned ptr = line1 + count1 - 1; line1 <= ptr; --ptr) {
            std::int32_t& slot = record_of_token_[tok_a(ptr)];
            if (slot >= 0) {
                Record& rec = records_[static_cast<size_t>(slot)];
                next_ptr(ptr) = rec.ptr;
                rec.ptr = ptr;
                ++rec.cnt;
            } else {
                slot = static_cast<std::int32_t>(records_.size());
                records_.push_back({ptr, 1});
            }
            line_map_[ptr - ptr_shift_] = static_cast<unsigned>(slot);
        }
        cnt_ = kMaxChainLength + 1;
        has_common_ = false;
        for (unsigned b_ptr = line2; b_ptr <= line2 + count2 - 1;)
            b_ptr = try_lcs(lcs, b_ptr, line1, count1, line2, count2);
        for (unsigned ptr = line1; ptr < line1 + count1; ++ptr) record_of_token_[tok_a(ptr)] = -1;
        return has_common_ && kMaxChainLength < cnt_;
    }

    unsigned try_lcs(Region& lcs, unsigned b_ptr, unsigned line1, unsigned count1, unsigned line2,
                     unsigned count2) {
        unsigned b_next = b_ptr + 1;
        std::int32_t slot = record_of_token_[tok_b(b_ptr)];
        if (slot < 0) return b_next;
        const Record rec = records_[static_cast<size_t>(slot)];
        if (rec.cnt > cnt_) {
            has_common_ = true;
            return b_next;
        }
        has_common_ = true;
        const unsigned end1 = line1 + count1 - 1, end2 = line2 + count2 - 1;
        unsigned as = rec.ptr;
        for (;;) {
            unsigned np = next_ptr(as);
            unsigned bs = b_ptr, ae = as, be = bs;
            unsigned rc = rec.cnt;
            while (line1 < as && line2 < bs && tok_a(as - 1) == tok_b(bs - 1)) {
                --as;
                --bs;
                if (1 < rc) rc = std::min(rc, cnt_of(as));
            }
            while (ae < end1 && be < end2 && tok_a(ae + 1) == tok_b(be + 1)) {
                ++ae;
                ++be;
                if (1 < rc) rc = std::min(rc, cnt_of(ae));
            }
            if (b_next <= be) b_next = be + 1;
            if (lcs.end1 - lcs.begin1 < ae - as || rc < cnt_) {
                lcs = {as, ae, bs, be};
                cnt_ = rc;
            }
            if (np == 0) break;
            while (np <= ae) {
                np = next_ptr(np);
                if (np == 0) return b_next;
            }
            as = np;
        }
        return b_next;
    }

    DiffFile& a_;
    DiffFile& b_;
    std::vector<std::int32_t> record_of_token_;  // -1 outside a find_lcs call
    std::vector<Record> records_;
    std::vector<unsigned> line_map_;   // old line - ptr_shift_ → its record
    std::vector<unsigned> next_ptrs_;  // old line - ptr_shift_ → next occurrence, 0 at the end
    unsigned ptr_shift_ = 0;
    unsigned cnt_ = 0;
    bool has_common_ = false;
};

}  // namespace

void histogram_mark_changes(DiffFile& old_file, DiffFile& new_file) {
    Histogram h(old_file, new_file);
    h.diff(1, static_cast<unsigned>(old_file.size()), 1, static_cast<unsigned>(new_file.size()));
}

}  // namespace nembra::core::git_diff
