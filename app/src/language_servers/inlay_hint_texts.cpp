/*
 * Caches a buffer's inlay hints as InlayText and rebuilds them when the manager's hint revision or
 * the buffer version differs from the kept one.
 */
#include "app/src/language_servers/inlay_hint_texts.hpp"

#include "core/src/lsp/inlay_hints.hpp"

namespace nembra::app {

std::span<const InlayText> InlayHintTextCache::texts(const core::LspManager& manager, const core::Buffer& buffer) {
    auto [it, created] = entries_.try_emplace(buffer.id());
    Entry& entry = it->second;
    if (created || entry.revision != manager.inlay_hints_revision || entry.buffer_version != buffer.version()) {
        entry.revision = manager.inlay_hints_revision;
        entry.buffer_version = buffer.version();
        entry.texts.clear();
        for (const core::DisplayInlayHint& hint : core::buffer_inlay_hints(manager, buffer.id(), buffer.version()))
            entry.texts.push_back(InlayText{hint.text, hint.offset});
    }
    // The span points into the cached vector, so a later rebuild for this buffer invalidates it.
    return entry.texts;
}

}  // namespace nembra::app
