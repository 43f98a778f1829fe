#include "app/src/view/line_layout_cache.hpp"

#include <algorithm>

namespace nembra::app {

bool LineLayoutCache::same_inlays(const Entry& entry, std::span<const InlayText> inlays, std::uint64_t start) const {
    return std::ranges::equal(entry.inlays, inlays, [&](const InlayText& kept, const InlayText& now) {
        return kept.offset == now.offset - start && kept.text == now.text;
    });
}

const VisualLine* LineLayoutCache::find(std::uint64_t line, core::TextChunks text, LineRange range,
                                        const LineLayoutSettings& settings, std::span<const InlayText> inlays) {
    const auto it = entries_.find(line);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.settings != settings || entry.text.size() != range.end - range.start ||
        !same_inlays(entry, inlays, range.start))
        return nullptr;
    scratch_.clear();
    core::ChunkReader(text).append(range.start, range.end, scratch_);
    if (scratch_ != entry.text) return nullptr;
    if (entry.start != range.start) {
        move_visual_line(entry.layout, range.start - entry.start);
        entry.start = range.start;
    }
    entry.used = true;
    return &entry.layout;
}

const VisualLine& LineLayoutCache::store(std::uint64_t line, core::TextChunks text, LineRange range,
                                         const LineLayoutSettings& settings, std::span<const InlayText> inlays,
                                         VisualLine layout) {
    Entry& entry = entries_[line];
    entry.text.clear();
    core::ChunkReader(text).append(range.start, range.end, entry.text);
    entry.start = range.start;
    entry.settings = settings;
    entry.inlays.assign(inlays.begin(), inlays.end());
    for (InlayText& inlay : entry.inlays) inlay.offset -= range.start;
    entry.layout = std::move(layout);
    entry.used = true;
    return entry.layout;
}

void LineLayoutCache::end_frame() {
    std::erase_if(entries_, [](const auto& e) { return !e.second.used; });
    for (auto& [line, entry] : entries_) entry.used = false;
}

}  // namespace nembra::app
