/*
 * Checks a kept layout against the current text before reuse, and shifts it when only the line's
 * position changed. An entry's inlay offsets count from the line start, while its layout holds
 * absolute offsets that fit only `start`, so those two must change together. A frame tries find
 * for a line, calls store on null, and ends with end_frame.
 */
#include "app/src/view/line_layout_cache.hpp"

#include <algorithm>

namespace nembra::app {
namespace {

// Whether the text at [from, from + kept.size()) is `kept`, read from the chunks in place: a frame
// asks this of every visible line, and most are unchanged.
bool text_is(core::TextChunks text, std::size_t from, std::string_view kept) {
    // Testing the size first keeps the subtraction from wrapping: with 10 bytes of text and 4
    // kept, `from` may be at most 6.
    if (kept.size() > text.size() || from > text.size() - kept.size()) return false;
    while (!kept.empty()) {
        std::size_t chunk_start = 0;
        const std::string_view chunk = text.chunk_at(from, &chunk_start);
        const std::string_view part = chunk.substr(from - chunk_start, kept.size());
        // An empty part would advance nothing and loop forever, so it counts as a mismatch.
        if (part.empty() || kept.substr(0, part.size()) != part) return false;
        kept.remove_prefix(part.size());
        from += part.size();
    }
    return true;
}

}  // namespace

bool LineLayoutCache::same_inlays(const Entry& entry, std::span<const InlayText> inlays, std::uint64_t start) const {
    return std::ranges::equal(entry.inlays, inlays, [&](const InlayText& kept, const InlayText& now) {
        return kept.offset == now.offset - start && kept.text == now.text;
    });
}

const VisualLine* LineLayoutCache::find(core::LineIndex line, core::TextChunks text, LineRange range,
                                        const LineLayoutSettings& settings, std::span<const InlayText> inlays) {
    const auto it = entries_.find(line);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    if (entry.settings != settings || entry.text.size() != range.end - range.start ||
        !same_inlays(entry, inlays, range.start))
        return nullptr;
    if (!text_is(text, range.start, entry.text)) return nullptr;
    if (entry.start != range.start) {
        // The unsigned difference may wrap: a line moving from 100 to 90 adds 2^64 - 10, which
        // takes 10 off each offset.
        move_visual_line(entry.layout, range.start - entry.start);
        entry.start = range.start;
    }
    entry.used = true;
    return &entry.layout;
}

const VisualLine& LineLayoutCache::store(core::LineIndex line, core::TextChunks text, LineRange range,
                                         const LineLayoutSettings& settings, std::span<const InlayText> inlays,
                                         VisualLine layout) {
    // The returned reference survives later insertions of other lines, but not the entry's removal
    // in end_frame.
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
    // Clearing the flags makes each survivor earn its place again next frame.
    for (auto& [line, entry] : entries_) entry.used = false;
}

}  // namespace nembra::app
