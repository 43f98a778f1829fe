// Git's classic diff, for the ranges where the histogram diff gives up: trim the common ends,
// set aside lines that cannot match (or that match too often amid ones that cannot), then
// Myers' divide and conquer with Git's cost limits, so that the result is Git's own.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/src/git/diff_file.hpp"

namespace nembra::core::git_diff {
namespace {

constexpr long kMaxEqLimit = 1024;
constexpr long kSimscanWindow = 100;
constexpr long kKpdisRun = 4;
constexpr long kMaxCostMin = 256;
constexpr long kHeurMinCost = 256;
constexpr long kSnakeCnt = 20;
constexpr long kKHeur = 4;
constexpr long kLineMax = LONG_MAX;

// For a positive n the result doubles once per base-4 digit, which gives a power of two above the
// true root and at most twice it. 100 shrinks through 25, 6 and 1, so it gives 16; zero gives 1.
long bogosqrt(long n) {
    long i = 1;
    for (; n > 0; n >>= 2) i <<= 1;
    return i;
}

// Whether a line that matches too often sits in a run of lines that mostly cannot match.
bool clean_mmatch(const std::vector<char>& dis, long i, long s, long e) {
    // Both ends are inclusive. The window keeps the cost per line bounded on long ranges.
    if (i - s > kSimscanWindow) s = i - kSimscanWindow;
    if (e - i > kSimscanWindow) e = i + kSimscanWindow;
    long r, rdis0 = 0, rpdis0 = 1, rdis1 = 0, rpdis1 = 1;
    for (r = 1; i - r >= s; ++r) {
        char d = dis[static_cast<size_t>(i - r)];
        if (d == 0) ++rdis0;
        else if (d == 2) ++rpdis0;
        else break;
    }
    // Lines without a match are needed on both sides; a run that touches only one side leaves the
    // line in the search.
    if (rdis0 == 0) return false;
    for (r = 1; i + r <= e; ++r) {
        char d = dis[static_cast<size_t>(i + r)];
        if (d == 0) ++rdis1;
        else if (d == 2) ++rpdis1;
        else break;
    }
    if (rdis1 == 0) return false;
    rdis1 += rdis0;
    rpdis1 += rpdis0;
    // True means the line is dropped. Both `rpdis` counts start at 1, so with no other frequent
    // line nearby the sum is 2, and 7 unmatched lines are enough (8 < 9) while 6 are not (8 < 8).
    return rpdis1 * kKpdisRun < rpdis1 + rdis1;
}

// The lines that take part in the search, by token, with where each one sits.
struct Side {
    // `ha` and `rindex` run in parallel: entry k of the search is line `base + rindex[k]` of the
    // file. The search sees only k, so a mark has to go through `rindex`.
    DiffFile* file;
    long base;                       // first line of the range in `file`
    std::vector<std::uint32_t> ha;   // tokens of the kept lines
    std::vector<long> rindex;        // their lines, relative to `base`
    void mark(long relative) { file->set_changed(base + relative, true); }
};

// Where a box is cut in two. `min_lo` and `min_hi` become `need_min` for the lower and upper half,
// which switches the shortcuts in `split` off there.
struct Split {
    long i1 = 0, i2 = 0;
    bool min_lo = false, min_hi = false;
};

// One instance serves the whole recursion. `split` is done with the diagonal arrays before
// `compare` descends, so the halves can overwrite them.
class Myers {
public:
    Myers(Side& a, Side& b) : a_(a), b_(b) {
        const long n1 = static_cast<long>(a.ha.size()), n2 = static_cast<long>(b.ha.size());
        // A diagonal is d = i1 - i2, from -n2 to n1, plus one sentinel slot at each end, hence the
        // 3. Both arrays share one allocation, and the shifted pointers let negative diagonals
        // index them directly.
        const long ndiags = n1 + n2 + 3;
        kvd_.assign(static_cast<size_t>(2 * ndiags + 2), 0);
        kvdf_ = kvd_.data() + n2 + 1;
        kvdb_ = kvd_.data() + ndiags + n2 + 1;
        // The number of rounds before `split` settles for a good cut: 256, or more for big inputs,
        // such as 512 for 100000 diagonals.
        mxcost_ = std::max(bogosqrt(ndiags), kMaxCostMin);
    }

    void compare(long off1, long lim1, long off2, long lim2, bool need_min) {
        const auto& ha1 = a_.ha;
        const auto& ha2 = b_.ha;
        // Trimming equal ends also ensures that `split` only gets boxes where both sides are
        // non-empty.
        for (; off1 < lim1 && off2 < lim2 && ha1[u(off1)] == ha2[u(off2)]; ++off1, ++off2) {}
        for (; off1 < lim1 && off2 < lim2 && ha1[u(lim1 - 1)] == ha2[u(lim2 - 1)]; --lim1, --lim2) {}
        // With one side used up, what is left of the other has no partner and is marked as
        // changed.
        if (off1 == lim1) {
            for (; off2 < lim2; ++off2) b_.mark(b_.rindex[u(off2)]);
        } else if (off2 == lim2) {
            for (; off1 < lim1; ++off1) a_.mark(a_.rindex[u(off1)]);
        } else {
            Split spl = split(off1, lim1, off2, lim2, need_min);
            compare(off1, spl.i1, off2, spl.i2, spl.min_lo);
            compare(spl.i1, lim1, spl.i2, lim2, spl.min_hi);
        }
    }

private:
    static size_t u(long i) { return static_cast<size_t>(i); }
    long& f(long d) { return kvdf_[d]; }
    long& bk(long d) { return kvdb_[d]; }

    // Walks from both corners at once, one more edit per round. `f(d)` holds the furthest i1
    // reached on diagonal d from the start, `bk(d)` the lowest i1 reached from the end. The cut
    // lies where the walks meet, or earlier at a promising point when `need_min` is false.
    Split split(long off1, long lim1, long off2, long lim2, bool need_min) {
        const auto& ha1 = a_.ha;
        const auto& ha2 = b_.ha;
        const long dmin = off1 - lim2, dmax = lim1 - off2;
        const long fmid = off1 - off2, bmid = lim1 - lim2;
        // The parity of the distance between the two starting diagonals decides which walk can be
        // the one to detect the meeting, so each tests for it only in its own case.
        const bool odd = ((fmid - bmid) & 1) != 0;
        long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        Split spl;
        f(fmid) = off1;
        bk(bmid) = lim1;
        for (long ec = 1;; ++ec) {
            bool got_snake = false;
            // The band widens by one diagonal per round, with a sentinel outside it that loses
            // against any real position. At the edge of the box it shrinks instead, which keeps
            // the parity alternating between rounds.
            if (fmin > dmin) f(--fmin - 1) = -1;
            else ++fmin;
            if (fmax < dmax) f(++fmax + 1) = -1;
            else --fmax;
            // Stepping by 2 means the neighbours d - 1 and d + 1 still hold the previous round's
            // values, so one array can be updated in place.
            for (long d = fmax; d >= fmin; d -= 2) {
                // Coming from d - 1 skips a line of the first side, coming from d + 1 a line of
                // the second. A tie takes the first; changing that would change which of several
                // equal diffs comes out.
                long i1 = f(d - 1) >= f(d + 1) ? f(d - 1) + 1 : f(d + 1);
                long prev1 = i1;
                long i2 = i1 - d;
                for (; i1 < lim1 && i2 < lim2 && ha1[u(i1)] == ha2[u(i2)]; ++i1, ++i2) {}
                if (i1 - prev1 > kSnakeCnt) got_snake = true;
                f(d) = i1;
                // The walks overlap on this diagonal, so the cut is exact and both halves are
                // searched without shortcuts.
                if (odd && bmin <= d && d <= bmax && bk(d) <= i1) {
                    return {i1, i2, true, true};
                }
            }
            // The same band for the walk from the end, where lower is better, so the sentinel is
            // the largest value.
            if (bmin > dmin) bk(--bmin - 1) = kLineMax;
            else ++bmin;
            if (bmax < dmax) bk(++bmax + 1) = kLineMax;
            else --bmax;
            for (long d = bmax; d >= bmin; d -= 2) {
                long i1 = bk(d - 1) < bk(d + 1) ? bk(d - 1) : bk(d + 1) - 1;
                long prev1 = i1;
                long i2 = i1 - d;
                for (; i1 > off1 && i2 > off2 && ha1[u(i1 - 1)] == ha2[u(i2 - 1)]; --i1, --i2) {}
                if (prev1 - i1 > kSnakeCnt) got_snake = true;
                bk(d) = i1;
                if (!odd && fmin <= d && d <= fmax && i1 <= f(d)) {
                    return {i1, i2, true, true};
                }
            }
            if (need_min) continue;

            // After 256 rounds, a long run of matches in this round makes it worth looking for a
            // point that is far ahead of its cost.
            if (got_snake && ec > kHeurMinCost) {
                long best = 0;
                for (long d = fmax; d >= fmin; d -= 2) {
                    long dd = d > fmid ? d - fmid : fmid - d;
                    long i1 = f(d);
                    long i2 = i1 - d;
                    // Lines covered on both sides, less the drift from the starting diagonal. At
                    // round 300 this has to exceed 1200.
                    long v = (i1 - off1) + (i2 - off2) - dd;
                    if (v > kKHeur * ec && v > best && off1 + kSnakeCnt <= i1 && i1 < lim1 &&
                        off2 + kSnakeCnt <= i2 && i2 < lim2) {
                        // The point counts only if the 20 line pairs just before it are equal. The
                        // bounds tested above keep k within the box.
                        for (long k = 1; ha1[u(i1 - k)] == ha2[u(i2 - k)]; ++k)
                            if (k == kSnakeCnt) {
                                best = v;
                                spl.i1 = i1;
                                spl.i2 = i2;
                                break;
                            }
                    }
                }
                if (best > 0) {
                    // The half this walk has already crossed is searched in full; the other may
                    // take shortcuts again.
                    spl.min_lo = true;
                    spl.min_hi = false;
                    return spl;
                }
                for (long d = bmax; d >= bmin; d -= 2) {
                    long dd = d > bmid ? d - bmid : bmid - d;
                    long i1 = bk(d);
                    long i2 = i1 - d;
                    long v = (lim1 - i1) + (lim2 - i2) - dd;
                    if (v > kKHeur * ec && v > best && off1 < i1 && i1 <= lim1 - kSnakeCnt &&
                        off2 < i2 && i2 <= lim2 - kSnakeCnt) {
                        for (long k = 0; ha1[u(i1 + k)] == ha2[u(i2 + k)]; ++k)
                            if (k == kSnakeCnt - 1) {
                                best = v;
                                spl.i1 = i1;
                                spl.i2 = i2;
                                break;
                            }
                    }
                }
                if (best > 0) {
                    spl.min_lo = false;
                    spl.min_hi = true;
                    return spl;
                }
            }

            // Out of budget: take the point where either walk has got furthest.
            if (ec >= mxcost_) {
                long fbest = -1, fbest1 = -1;
                for (long d = fmax; d >= fmin; d -= 2) {
                    long i1 = std::min(f(d), lim1);
                    long i2 = i1 - d;
                    // A position can overshoot the box, so it is pulled back along its diagonal to
                    // the edge.
                    if (lim2 < i2) i1 = lim2 + d, i2 = lim2;
                    if (fbest < i1 + i2) {
                        fbest = i1 + i2;
                        fbest1 = i1;
                    }
                }
                long bbest = kLineMax, bbest1 = kLineMax;
                for (long d = bmax; d >= bmin; d -= 2) {
                    long i1 = std::max(off1, bk(d));
                    long i2 = i1 - d;
                    if (i2 < off2) i1 = off2 + d, i2 = off2;
                    if (i1 + i2 < bbest) {
                        bbest = i1 + i2;
                        bbest1 = i1;
                    }
                }
                // Compares the ground covered by each walk. In a box of 1000 by 1000 with `fbest`
                // 700 and `bbest` 1500, the walk from the end covered 500, so the forward point
                // wins; a tie goes to the other.
                if ((lim1 + lim2) - bbest < fbest - (off1 + off2)) {
                    return {fbest1, fbest - fbest1, true, false};
                }
                return {bbest1, bbest - bbest1, false, true};
            }
        }
    }

    Side& a_;
    Side& b_;
    std::vector<long> kvd_;
    long* kvdf_ = nullptr;
    long* kvdb_ = nullptr;
    long mxcost_ = 0;
};

}  // namespace

// Ends are exclusive. Flags are only ever set here, so a mark already present in the range stays.
void myers_mark_changes(DiffFile& old_file, long old_begin, long old_end, DiffFile& new_file,
                        long new_begin, long new_end) {
    const long n1 = old_end - old_begin, n2 = new_end - new_begin;
    auto tok1 = [&](long i) { return old_file.tokens[static_cast<size_t>(old_begin + i)]; };
    auto tok2 = [&](long i) { return new_file.tokens[static_cast<size_t>(new_begin + i)]; };

    std::unordered_map<std::uint32_t, std::pair<long, long>> counts;  // occurrences per side
    for (long i = 0; i < n1; ++i) ++counts[tok1(i)].first;
    for (long i = 0; i < n2; ++i) ++counts[tok2(i)].second;

    long dstart = 0;
    const long lim = std::min(n1, n2);
    while (dstart < lim && tok1(dstart) == tok2(dstart)) ++dstart;
    // Bounded by `lim - dstart` so that the common head and tail cannot claim the same line of the
    // shorter side.
    long tail = 0;
    while (tail < lim - dstart && tok1(n1 - 1 - tail) == tok2(n2 - 1 - tail)) ++tail;
    // Inclusive, unlike the parameters. For A B against A X B, `dstart` is 1, `dend1` is 0 and
    // `dend2` is 1: nothing is left of the old side, and only X of the new.
    const long dend1 = n1 - tail - 1, dend2 = n2 - tail - 1;

    Side a{&old_file, old_begin, {}, {}};
    Side b{&new_file, new_begin, {}, {}};
    // 0: no match on the other side, 1: some, 2: too many to be a useful anchor.
    auto classify = [&](long n_self, long dend, auto tok, bool first, std::vector<char>& dis) {
        dis.assign(static_cast<size_t>(n_self + 1), 0);
        // In a range of 100 lines, a line found 16 or more times on the other side is class 2.
        long mlim = std::min(bogosqrt(n_self), kMaxEqLimit);
        for (long i = dstart; i <= dend; ++i) {
            auto [c1, c2] = counts[tok(i)];
            long nm = first ? c2 : c1;
            dis[static_cast<size_t>(i)] = nm == 0 ? 0 : nm >= mlim ? 2 : 1;
        }
    };
    std::vector<char> dis1, dis2;
    classify(n1, dend1, tok1, true, dis1);
    classify(n2, dend2, tok2, false, dis2);
    auto keep = [&](Side& side, const std::vector<char>& dis, long dend, auto tok) {
        for (long i = dstart; i <= dend; ++i) {
            char d = dis[static_cast<size_t>(i)];
            if (d == 1 || (d == 2 && !clean_mmatch(dis, i, dstart, dend))) {
                side.rindex.push_back(i);
                side.ha.push_back(tok(i));
            } else {
                // A dropped line never reaches the search, so it has to be marked here. This
                // includes frequent lines that do have a match, so the diff can be larger than the
                // smallest one.
                side.mark(i);
            }
        }
    };
    keep(a, dis1, dend1, tok1);
    keep(b, dis2, dend2, tok2);

    Myers myers(a, b);
    myers.compare(0, static_cast<long>(a.ha.size()), 0, static_cast<long>(b.ha.size()), false);
}

}  // namespace nembra::core::git_diff
