#pragma once
// The refilter of a picker, apart from its entry type: score every text against the atoms and
// order the passing ones by score, highest first, ties in entry order. A long list is scored in
// parallel slices, each with a matcher of its own; the call returns only when all are done, and
// the order is the same as one pass would give.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/src/picker/fuzzy_matcher.hpp"
#include "core/src/picker/fuzzy_query.hpp"

namespace nembra::core {

// Below this many entries one thread scores everything.
inline constexpr size_t kParallelFilterThreshold = 16384;

// `matchers` holds the scratch state of each slice (at least one); its size bounds the threads.
void filter_by_score(std::span<const FuzzyAtom> atoms, size_t count,
                     const std::function<std::string_view(size_t)>& text_of, std::span<FuzzyMatcher> matchers,
                     std::vector<uint32_t>& shown);

// How many matchers a picker keeps: one per core, at most 8.
size_t filter_thread_count();

}  // namespace nembra::core
