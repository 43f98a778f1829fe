/*
 * Splits the entries into contiguous slices, scores the first on the calling thread and the others
 * on helpers, then merges and sorts what passed. Each slice writes only to its own matcher and its
 * own kept list, so no lock is needed, but text_of may be called from several threads at once and
 * must allow that.
 */
#include "core/src/picker/shown_filter.hpp"

#include <algorithm>
#include <thread>

#include "platform/src/thread.hpp"

namespace nembra::core {
namespace {

struct Kept {
    int64_t score;
    uint32_t index;
};

void score_slice(std::span<const FuzzyAtom> atoms, size_t from, size_t to,
                 const std::function<std::string_view(size_t)>& text_of, FuzzyMatcher& matcher, std::vector<Kept>& out) {
    out.clear();
    for (size_t i = from; i < to; ++i)
        if (auto s = matcher.score(atoms, text_of(i))) out.push_back({*s, static_cast<uint32_t>(i)});
}

}  // namespace

// hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
size_t filter_thread_count() { return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8); }

void filter_by_score(std::span<const FuzzyAtom> atoms, size_t count,
                     const std::function<std::string_view(size_t)>& text_of, std::span<FuzzyMatcher> matchers,
                     std::vector<uint32_t>& shown) {
    const size_t slices = count < kParallelFilterThreshold ? 1 : std::max<size_t>(1, matchers.size());
    std::vector<std::vector<Kept>> kept(slices);
    std::vector<std::thread> helpers;
    // Neighbouring slices share a bound, so rounding neither skips nor repeats an index: 20000
    // entries in 3 slices split at 6666 and 13333.
    auto bounds = [&](size_t s) { return std::pair{count * s / slices, count * (s + 1) / slices}; };
    for (size_t s = 1; s < slices; ++s) {
        auto [from, to] = bounds(s);
        auto t = platform::spawn_thread([&, s, from, to] { score_slice(atoms, from, to, text_of, matchers[s], kept[s]); });
        if (t) helpers.push_back(std::move(*t));
        else score_slice(atoms, from, to, text_of, matchers[s], kept[s]);  // no thread: this one does it
    }
    {
        auto [from, to] = bounds(0);
        score_slice(atoms, from, to, text_of, matchers[0], kept[0]);
    }
    // The helpers hold references to locals, and kept may be read only after they have finished.
    for (std::thread& t : helpers) t.join();
    std::vector<Kept>& all = kept[0];
    for (size_t s = 1; s < slices; ++s) all.insert(all.end(), kept[s].begin(), kept[s].end());
    // Ties broken by entry order: the stable order, without a stable sort's buffer.
    std::sort(all.begin(), all.end(), [](const Kept& a, const Kept& b) {
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    });
    shown.clear();
    shown.reserve(all.size());
    for (const Kept& k : all) shown.push_back(k.index);
}

}  // namespace nembra::core
