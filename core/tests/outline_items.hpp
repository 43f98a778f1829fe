#pragma once
// Outline items for tests, chosen and placed in one call.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/src/outline.hpp"

namespace nembra::testing {

// An item of `kind` over start..end, chosen at its start, holding `children`.
inline core::OutlineItem outline_item(std::string name, core::SymbolKind kind, std::uint64_t start, std::uint64_t end,
                                      std::vector<core::OutlineItem> children = {}) {
    core::OutlineItem i;
    i.name = std::move(name);
    i.kind = kind;
    i.start = i.selection = start;
    i.end = end;
    i.children = std::move(children);
    return i;
}

}  // namespace nembra::testing
