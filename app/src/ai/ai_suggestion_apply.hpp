#pragma once
// The editor's two ends of an AI text action: the Visual selection saved when ':' was typed,
// captured as the text the action is asked about, and a confirmed suggestion put in its place
// as one undoable edit, only while the buffer still holds exactly that text.

#include <expected>
#include <string>
#include <vector>

#include "app/src/ai/ai_text_action.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/visual_state.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

// The selection's text and place: charwise from the earlier end to past the grapheme at the
// later, linewise whole lines. Fails when the buffer changed under the command line, and for a
// Visual Block selection.
std::expected<AiTextSelection, std::string> capture_ai_text_selection(const std::vector<core::Buffer>& buffers,
                                                                      const VisualCommandOrigin& origin);

// Replaces the selection by the suggestion when the buffer at its index is still the same
// buffer at the same version with the same text in that range; every window on it keeps its
// cursor and view on the same text, and so does the last Visual selection. The failure text
// otherwise, with nothing changed.
std::expected<void, std::string> apply_ai_suggestion(ai_text_state::AwaitingReview suggestion, EditorState& editor);

}  // namespace nembra::app
