// Git's post-pass over a diff: every run of changed lines that could equally sit a few lines
// higher or lower (because the lines it would trade are equal) is slid as far as it goes,
// merged with runs it touches, lined up with a change on the other side where it can be, and
// otherwise placed where the indentation heuristic scores the cut around it best.

#include <string_view>

#include "core/src/git/diff_file.hpp"
#include "platform/src/invariant.hpp"

namespace nembra::core::git_diff {
namespace {

// Measuring stops at this column, even inside a line of nothing but blanks: 200 spaces or more
// give 200, not the -1 of a blank line.
constexpr int kMaxIndent = 200;
constexpr int kMaxBlanks = 20;
// The penalties and weights below are summed per cut and the lowest total wins, so a negative
// value is a bonus.
constexpr int kStartOfFilePenalty = 1;
constexpr int kEndOfFilePenalty = 21;
constexpr int kTotalBlankWeight = -30;
constexpr int kPostBlankWeight = 6;
constexpr int kRelativeIndentPenalty = -4;
constexpr int kRelativeIndentWithBlankPenalty = 10;
constexpr int kRelativeOutdentPenalty = 24;
constexpr int kRelativeOutdentWithBlankPenalty = 17;
constexpr int kRelativeDedentPenalty = 23;
constexpr int kRelativeDedentWithBlankPenalty = 17;
constexpr int kIndentWeight = 60;
constexpr long kIndentHeuristicMaxSliding = 100;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Columns of leading blanks (a tab to the next multiple of 8); -1 for a blank line.
int get_indent(std::string_view line) {
    int ret = 0;
    for (char c : line) {
        if (!is_space(c)) return ret;
        // Two spaces and a tab give 2, then 2 + (8 - 2) = 8. Other white space, such as '\r', adds
        // no column, so a line holding only that still counts as blank.
        if (c == ' ') ret += 1;
        else if (c == '\t') ret += 8 - ret % 8;
        if (ret >= kMaxIndent) return kMaxIndent;
    }
    return -1;
}

// The surroundings of a cut made just above line `split`. An indent of -1 means a blank line, or
// that no line with text was found in that direction.
struct SplitMeasurement {
    bool end_of_file = false;
    int indent = 0;
    int pre_blank = 0;
    int pre_indent = 0;
    int post_blank = 0;
    int post_indent = 0;
};

struct SplitScore {
    int effective_indent = 0;
    int penalty = 0;
};

SplitMeasurement measure_split(const DiffFile& file, long split) {
    SplitMeasurement m;
    const long n = file.size();
    auto indent_of = [&](long i) { return get_indent(file.lines[static_cast<size_t>(i)]); };
    if (split >= n) {
        m.end_of_file = true;
        m.indent = -1;
    } else {
        m.indent = indent_of(split);
    }
    m.pre_indent = -1;
    for (long i = split - 1; i >= 0; --i) {
        m.pre_indent = indent_of(i);
        if (m.pre_indent != -1) break;
        // After 20 blank lines the search gives up and acts as if text at column 0 had been found,
        // which bounds the cost in files with long blank stretches.
        if (++m.pre_blank == kMaxBlanks) {
            m.pre_indent = 0;
            break;
        }
    }
    m.post_indent = -1;
    for (long i = split + 1; i < n; ++i) {
        m.post_indent = indent_of(i);
        if (m.post_indent != -1) break;
        if (++m.post_blank == kMaxBlanks) {
            m.post_indent = 0;
            break;
        }
    }
    return m;
}

void score_add_split(const SplitMeasurement& m, SplitScore& s) {
    if (m.pre_indent == -1 && m.pre_blank == 0) s.penalty += kStartOfFilePenalty;
    if (m.end_of_file) s.penalty += kEndOfFilePenalty;
    // Blank lines below the cut count only if the line right at the cut is blank too. One blank
    // above the cut scores -30, one just below it -30 + 6 = -24, so cutting after the blank is
    // preferred.
    int post_blank = m.indent == -1 ? 1 + m.post_blank : 0;
    int total_blank = m.pre_blank + post_blank;
    s.penalty += kTotalBlankWeight * total_blank;
    s.penalty += kPostBlankWeight * post_blank;
    // A blank line at the cut borrows the indent of the next line with text.
    int indent = m.indent != -1 ? m.indent : m.post_indent;
    bool any_blanks = total_blank != 0;
    s.effective_indent += indent;
    if (indent == -1 || m.pre_indent == -1) {
    } else if (indent > m.pre_indent) {
        s.penalty += any_blanks ? kRelativeIndentWithBlankPenalty : kRelativeIndentPenalty;
    } else if (indent == m.pre_indent) {
    } else if (m.post_indent != -1 && m.post_indent > indent) {
        s.penalty += any_blanks ? kRelativeOutdentWithBlankPenalty : kRelativeOutdentPenalty;
    } else {
        s.penalty += any_blanks ? kRelativeDedentWithBlankPenalty : kRelativeDedentPenalty;
    }
}

// Negative when `a` is better. Only the direction of the indent difference counts, not its size:
// indents 4 against 8 with penalties 50 against 0 give -60 + 50 = -10, so `a` still wins.
int score_cmp(const SplitScore& a, const SplitScore& b) {
    int cmp_indents = (a.effective_indent > b.effective_indent) - (a.effective_indent < b.effective_indent);
    return kIndentWeight * cmp_indents + (a.penalty - b.penalty);
}

// A run of changed lines [start, end); empty runs stand between unchanged lines.
struct Group {
    long start = 0;
    long end = 0;
};

// The group scans have no bounds check of their own: they rely on `changed` answering false at
// `size()` and at -1.
Group group_first(const DiffFile& f) {
    Group g;
    while (f.changed(g.end)) ++g.end;
    return g;
}

bool group_next(const DiffFile& f, Group& g) {
    if (g.end == f.size()) return false;
    g.start = g.end + 1;
    for (g.end = g.start; f.changed(g.end); ++g.end) {}
    return true;
}

bool group_previous(const DiffFile& f, Group& g) {
    if (g.start == 0) return false;
    g.end = g.start - 1;
    for (g.start = g.end; f.changed(g.start - 1); --g.start) {}
    return true;
}

bool same_line(const DiffFile& f, long a, long b) {
    return f.tokens[static_cast<size_t>(a)] == f.tokens[static_cast<size_t>(b)];
}

// Needs a non-empty group: in an empty one the line at `start` would match itself and end up
// marked as changed.
bool group_slide_down(DiffFile& f, Group& g) {
    if (g.end < f.size() && same_line(f, g.start, g.end)) {
        f.set_changed(g.start++, false);
        f.set_changed(g.end++, true);
        while (f.changed(g.end)) ++g.end;
        return true;
    }
    return false;
}

bool group_slide_up(DiffFile& f, Group& g) {
    if (g.start > 0 && same_line(f, g.start - 1, g.end - 1)) {
        f.set_changed(--g.start, true);
        f.set_changed(--g.end, false);
        while (f.changed(g.start - 1)) --g.start;
        return true;
    }
    return false;
}

// The callers move the group inside the argument, so these calls do work as well as check it.
void in_sync(bool moved) { platform::invariant(moved, "diff groups of the two sides fell out of step"); }

}  // namespace

// Only the flags of `f` change; `other` is just walked. `g` and `go` stand after the same number
// of unchanged lines, so each slide of `g` past one such line must be paired with one step of
// `go`.
void compact_changes(DiffFile& f, DiffFile& other) {
    Group g = group_first(f);
    Group go = group_first(other);
    for (;;) {
        if (g.end != g.start) {
            long groupsize, earliest_end, end_matching_other;
            // Repeated until a full pass up and down leaves the size alone, since a merge can open
            // new room to slide and makes `earliest_end` out of date.
            do {
                groupsize = g.end - g.start;
                end_matching_other = -1;
                while (group_slide_up(f, g)) in_sync(group_previous(other, go));
                earliest_end = g.end;
                if (go.end > go.start) end_matching_other = g.end;
                for (;;) {
                    if (!group_slide_down(f, g)) break;
                    in_sync(group_next(other, go));
                    if (go.end > go.start) end_matching_other = g.end;
                }
            } while (groupsize != g.end - g.start);

            if (g.end == earliest_end) {
                // Nowhere to slide.
            } else if (end_matching_other != -1) {
                // The group now sits at its lowest position. A non-empty `go` was met on the way
                // down, so stepping back up must reach one, and the lowest such position is taken.
                while (go.end == go.start) {
                    in_sync(group_slide_up(f, g));
                    in_sync(group_previous(other, go));
                }
            } else {
                long shift = earliest_end;
                // With a group of 2 ending at 20 and an `earliest_end` of 5, the ends tried are 17
                // to 20.
                if (g.end - groupsize - 1 > shift) shift = g.end - groupsize - 1;
                if (g.end - kIndentHeuristicMaxSliding > shift) shift = g.end - kIndentHeuristicMaxSliding;
                long best_shift = -1;
                SplitScore best_score;
                for (; shift <= g.end; ++shift) {
                    SplitScore score;
                    // A position is judged by both its cuts, below the group and above it, added
                    // into one score.
                    score_add_split(measure_split(f, shift), score);
                    score_add_split(measure_split(f, shift - groupsize), score);
                    // On a tie the later, lower position wins.
                    if (best_shift == -1 || score_cmp(score, best_score) <= 0) {
                        best_score = score;
                        best_shift = shift;
                    }
                }
                while (g.end > best_shift) {
                    in_sync(group_slide_up(f, g));
                    in_sync(group_previous(other, go));
                }
            }
        }
        if (!group_next(f, g)) break;
        in_sync(group_next(other, go));
    }
    // Both sides must run out of groups together, as they hold equally many unchanged lines.
    in_sync(!group_next(other, go));
}

}  // namespace nembra::core::git_diff
