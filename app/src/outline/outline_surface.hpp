#pragma once
// The document outline in the run loop: the symbols of the focused buffer kept current once a
// turn, the header row of breadcrumbs, the outline pane opened from its action or a crumb, the
// pane's results carried out on its source window, and the clicks on the pane and the crumbs.

#include <optional>
#include <span>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/surface_row.hpp"
#include "app/src/outline/outline_view.hpp"
#include "core/src/breadcrumbs.hpp"
#include "core/src/lsp/document_outline.hpp"
#include "core/src/outline.hpp"

namespace nembra::app {

// The language server's outline state for a buffer; not tracked without a server.
core::DocumentOutlineStatus outline_status(const ServiceState& services, const core::Buffer& buffer);
// The symbols the breadcrumbs and the pane show: the server's, else the syntax outline's.
std::optional<core::ShownOutline> outline_items_of(const ViewState& view, const ServiceState& services,
                                                   const core::Buffer& buffer);
// Whether the focused pane shows its header row for the buffer of this window.
bool shows_header_row(const EditorState& editor, const ViewState& view, const ServiceState& services,
                      const core::Window& window);
// What a window's header row shows, and the crumbs built from it, as drawn and as clicked.
core::BreadcrumbInputs window_breadcrumb_inputs(const EditorState& editor, const ViewState& view,
                                                const ServiceState& services, const core::Window& window,
                                                core::Rect bar);
core::Breadcrumbs window_breadcrumbs(const EditorState& editor, const ViewState& view, const ServiceState& services,
                                     const core::Window& window, core::Rect bar);

// Opens the pane for the focused window, at a crumb's path or at the cursor; the status says
// why when it cannot.
void show_document_outline(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                           const ServiceState& services, std::optional<core::OutlinePath> path);
void apply_outline_result(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                          const OutlineKeyResult& result);

// The turn's outline steps: the syntax outline of the focused buffer, an open pane whose source
// went away closed, the header row decided, the pane sized to the focused pane.
void refresh_focused_outline(const EditorState& editor, ViewState& view, std::chrono::steady_clock::time_point now);
void close_stale_outline_view(SurfaceStates& surfaces, EditorState& editor);
void decide_focused_header_row(const EditorState& editor, ViewState& view, const ServiceState& services);
void size_open_outline_view(SurfaceStates& surfaces, const ViewState& view);

// A left press on the pane (its overlay aside) or on the focused header row's crumbs; true
// when it was taken.
bool outline_popup_click(SurfaceStates& surfaces, EditorState& editor, ServiceState& services,
                         const tui::MouseEvent& event);
bool breadcrumb_click(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions, ViewState& view,
                      const ServiceState& services, const tui::MouseEvent& event);

extern const SurfaceRow kOutlineSurface;

}  // namespace nembra::app
