#pragma once
// The layouts of the lines one pane drew in its last frame, each kept with the text and the
// settings it was made from. A frame after a typed key lays out again only the line whose text
// changed; a line that an edit above it moved keeps its layout, with its offsets moved along.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/src/view/line_layout.hpp"
#include "core/src/text_chunks.hpp"
#include "core/src/text_position.hpp"

namespace nembra::app {

// What a line's layout depends on besides its text and its inlays.
struct LineLayoutSettings {
    std::uint64_t width = 1;
    std::uint64_t left_column = 0;
    bool soft_wrap = true;
    std::uint32_t tab_width = 4;
    friend bool operator==(const LineLayoutSettings&, const LineLayoutSettings&) = default;
};

class LineLayoutCache {
public:
    // The layout kept for line number `line` when it was made from the text of `range` with the
    // same settings and the same inlays at the same places in the line (`inlays` are the line's
    // own), moved to the range's start; null otherwise.
    const VisualLine* find(core::LineIndex line, core::TextChunks text, LineRange range,
                           const LineLayoutSettings& settings, std::span<const InlayText> inlays);
    // Keeps `layout`, made from the text of `range` with these settings and inlays, for the line.
    const VisualLine& store(core::LineIndex line, core::TextChunks text, LineRange range,
                            const LineLayoutSettings& settings, std::span<const InlayText> inlays,
                            VisualLine layout);
    // Drops the layouts of the lines neither found nor stored since the last call.
    void end_frame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string text;
        std::uint64_t start = 0;
        LineLayoutSettings settings;
        std::vector<InlayText> inlays;  // offsets from the line's start
        VisualLine layout;
        bool used = true;
    };
    bool same_inlays(const Entry& entry, std::span<const InlayText> inlays, std::uint64_t start) const;

    // Looked up for every visible line of every frame; order is never needed.
    std::unordered_map<core::LineIndex, Entry> entries_;
};

}  // namespace nembra::app
