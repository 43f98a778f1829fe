#pragma once
// The refilter of a picker, apart from its entry type: score every text against the atoms and
// order the passing ones by score, highest first, ties in entry order.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/src/picker/fuzzy_matcher.hpp"
#include "core/src/picker/fuzzy_query.hpp"

namespace nembra::core {

void filter_by_score(std::span<const FuzzyAtom> atoms, size_t count,
                     const std::function<std::string_view(size_t)>& text_of, FuzzyMatcher& matcher,
                     std::vector<uint32_t>& shown);

}  // namespace nembra::core
