#pragma once
// The spelling review drawn as a bordered bottom panel: the list of words with their marks,
// the highlighted word's details beside or below it, and a footer with the marked count and
// the key hints.

#include <cstdint>

#include "app/src/spelling/spelling_review.hpp"
#include "app/src/view/theme.hpp"
#include "core/src/rect.hpp"
#include "tui/src/frame.hpp"

namespace nembra::app {

void render_spelling_picker(tui::Frame& frame, core::Rect area, const SpellingReview& review, const Theme& theme,
                            std::uint16_t preview_split, bool ascii);

// The query row's text, which the cursor follows.
std::string spelling_query_text(const SpellingReview& review);

}  // namespace nembra::app
