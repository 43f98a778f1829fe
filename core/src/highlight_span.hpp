#pragma once
// One coloured span of a line or text: the capture that names its colour and its byte range.
// Apart from the highlighter, so that what only holds spans needs none of the syntax trees.

#include <cstdint>
#include <string_view>

namespace nembra::core {

struct HighlightSpan {
    std::string_view capture;
    uint32_t start;
    uint32_t end;
    bool operator==(const HighlightSpan&) const = default;
};

}  // namespace nembra::core
