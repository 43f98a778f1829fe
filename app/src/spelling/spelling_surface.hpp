#pragma once
// The spelling review as a surface of the run loop: opened from its action and from
// ":spell-errors", rebuilt every turn from the checker's results for the buffers of the
// current scope, its keys in Spelling mode, and the dictionary additions and jumps it asks for.

#include "app/src/loop/surface_row.hpp"

namespace nembra::app {

void open_spelling_review_surface(RunLoopState& state);

bool spelling_review_open(const RunLoopState& state);
void draw_spelling_review_surface(tui::Frame& frame, const RunLoopState& state, const FrameAreas& areas);
tui::CursorRequest spelling_review_cursor(const RunLoopState& state, const FrameAreas& areas);
void spelling_review_key(RunLoopState& state, const tui::KeyEvent& key);
void refresh_spelling_review_surface(RunLoopState& state);
void cancel_spelling_review(RunLoopState& state);
bool resize_spelling_review_preview(RunLoopState& state, core::Direction direction);

inline constexpr SurfaceRow kSpellingReviewSurface{
    SurfaceId::SpellingReview, "spelling review", Mode::Spelling, SurfaceLayer::Overlay, 6, true,
    spelling_review_open, draw_spelling_review_surface, spelling_review_cursor, spelling_review_key,
    refresh_spelling_review_surface, nullptr, cancel_spelling_review, resize_spelling_review_preview,
    // Ctrl-W adds to the workspace dictionary here; it never starts a window-resize sequence.
    true,
};

}  // namespace nembra::app
