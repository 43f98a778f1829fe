#pragma once
// The language server's inlay hints of a buffer as the panes lay them out: text shown before a
// source offset. Built once per change of the hints or the text, not per frame.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

class InlayHintTextCache {
public:
    std::span<const InlayText> texts(const core::LspManager& manager, const core::Buffer& buffer);

private:
    struct Entry {
        std::uint64_t revision = 0;
        std::uint64_t buffer_version = 0;
        std::vector<InlayText> texts;
    };
    std::unordered_map<core::BufferId, Entry> entries_;  // by buffer id
};

}  // namespace nembra::app
