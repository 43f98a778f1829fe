#pragma once
// The breadcrumb bar on the focused window's header row: the file name and the symbols around
// the cursor in the panel colours, each crumb's label in its kind's colour and the innermost
// one in bold.

#include "app/src/view/theme.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

void render_breadcrumb_bar(tui::Frame& frame, core::Rect bar, const core::Breadcrumbs& crumbs, const Theme& theme);

}  // namespace nembra::app
