#include "core/src/picker/shown_filter.hpp"

#include <algorithm>

namespace nembra::core {

void filter_by_score(std::span<const FuzzyAtom> atoms, size_t count,
                     const std::function<std::string_view(size_t)>& text_of, FuzzyMatcher& matcher,
                     std::vector<uint32_t>& shown) {
    struct Kept {
        int64_t score;
        uint32_t index;
    };
    // Kept between calls: a refilter per keystroke should not allocate.
    thread_local std::vector<Kept> kept;
    kept.clear();
    for (size_t i = 0; i < count; ++i)
        if (auto s = matcher.score(atoms, text_of(i))) kept.push_back({*s, static_cast<uint32_t>(i)});
    // Ties broken by entry order: the stable order, without a stable sort's buffer.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.score != b.score ? a.score > b.score : a.index < b.index;
    });
    shown.clear();
    shown.reserve(kept.size());
    for (const Kept& k : kept) shown.push_back(k.index);
}

}  // namespace nembra::core
