#pragma once
// The spelling review as a surface of the run loop: opened from its action and from
// ":spell-errors", rebuilt every turn from the checker's results for the buffers of the
// current scope, its keys in Spelling mode, and the dictionary additions and jumps it asks for.

#include "app/src/loop/state_parts.hpp"
#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

void open_spelling_review_surface(SurfaceStates& surfaces, EditorState& editor, ServiceState& services);

bool spelling_review_open(const SurfaceStates& surfaces);
void draw_spelling_review_surface(tui::Frame& frame, const SurfaceStates& surfaces, const EditorState& editor,
                                  const FrameAreas& areas);
tui::CursorRequest spelling_review_cursor(const SurfaceStates& surfaces, const FrameAreas& areas);
void spelling_review_key(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                         ServiceState& services, const tui::KeyEvent& key);
void refresh_spelling_review_surface(SurfaceStates& surfaces, const EditorState& editor, ServiceState& services);
void cancel_spelling_review(SurfaceStates& surfaces, EditorState& editor);
bool resize_spelling_review_preview(SurfaceStates& surfaces, const EditorState& editor, core::Direction direction);

inline constexpr SurfaceRow kSpellingReviewSurface{
    SurfaceId::SpellingReview,
    "spelling review",
    Mode::Spelling,
    SurfaceLayer::Overlay,
    6,
    true,
    with_parts<spelling_review_open>,
    with_parts<draw_spelling_review_surface>,
    with_parts<spelling_review_cursor>,
    with_parts<spelling_review_key>,
    with_parts<refresh_spelling_review_surface>,
    nullptr,
    with_parts<cancel_spelling_review>,
    with_parts<resize_spelling_review_preview>,
    // Ctrl-W adds to the workspace dictionary here; it never starts a window-resize sequence.
    true,
};

}  // namespace nembra::app
