#pragma once
// The highlight spans a pane draws: only the text it can show is queried, through the
// session's caches.

#include <cstdint>

#include "app/src/view/pane_geometry.hpp"
#include "app/src/view/pane_render.hpp"
#include "core/src/buffer.hpp"
#include "core/src/highlight_cache.hpp"
#include "core/src/window.hpp"

namespace nembra::app {

// From the start of the window's top line to the start of the line as many lines below it as
// the pane has rows, or to the end of the text. A soft-wrapped long line is cut to the rows the
// pane can show of it: a minified file is one such line, and querying it whole walks every node.
ByteRange pane_highlight_range(const core::Buffer& buffer, const core::Window& window, Rect pane,
                               const PaneInputs& in);

// The spans of that range, widened to whole blocks of lines around it where that adds little;
// pass them to the pane as `PaneInputs::spans` and keep the returned
// list alive while the pane is drawn.
core::SharedSpans pane_highlight_spans(core::HighlightCaches& caches, const core::Buffer& buffer,
                                       const core::Window& window, Rect pane, const PaneInputs& in);

}  // namespace nembra::app
