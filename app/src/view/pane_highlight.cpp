#include "app/src/view/pane_highlight.hpp"

#include <algorithm>

namespace nembra::app {

ByteRange pane_highlight_range(const core::Buffer& buffer, const core::Window& window, std::uint16_t pane_height) {
    const std::uint64_t lines = buffer.len_lines();
    const std::uint64_t top = std::min(window.viewport_scroll_top, lines);
    const std::uint64_t bottom = top + pane_height;
    return ByteRange{buffer.line_to_byte(top), bottom >= lines ? buffer.len_bytes() : buffer.line_to_byte(bottom)};
}

core::SharedSpans pane_highlight_spans(core::HighlightCaches& caches, const core::Buffer& buffer,
                                       const core::Window& window, std::uint16_t pane_height) {
    const ByteRange r = pane_highlight_range(buffer, window, pane_height);
    return core::visible_highlight_spans(caches, buffer, r.start, r.end);
}

}  // namespace nembra::app
