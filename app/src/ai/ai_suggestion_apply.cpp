/*
 * Reads the text of a saved Visual selection out of its buffer, and later writes a suggestion over
 * that same range. The capture records the buffer's id, version, byte range and text, and the
 * apply step checks them again because the buffer may have changed while the request ran.
 */
#include "app/src/ai/ai_suggestion_apply.hpp"

#include <algorithm>
#include <utility>

#include "app/src/editor/editor_state.hpp"
#include "app/src/editor/window_places.hpp"
#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/visual_selection.hpp"

namespace nembra::app {

std::expected<AiTextSelection, std::string> capture_ai_text_selection(const std::vector<core::Buffer>& buffers,
                                                                      const VisualCommandOrigin& origin) {
    // The saved anchor and cursor fit only the version they were taken from, so a changed buffer
    // is refused before either is used.
    const core::Buffer* found = core::buffer_for_id(buffers, origin.buffer_id);
    if (!found || found->version() != origin.buffer_version)
        return std::unexpected(std::string("selection changed while the command line was open"));
    if (origin.mode == Mode::VisualBlock)
        return std::unexpected(std::string("AI text actions do not support Visual Block selections"));
    const core::Buffer& buffer = *found;
    core::ByteOffset start, end;
    if (origin.mode == Mode::VisualLine) {
        const core::LineIndex a = buffer.byte_to_line(origin.anchor), b = buffer.byte_to_line(origin.cursor);
        const core::LineIndex first = std::min(a, b), last = std::max(a, b);
        start = buffer.line_to_byte(first);
        end = last + 1 < buffer.end_line() ? buffer.line_to_byte(last + 1) : buffer.end_byte();
    } else {
        std::tie(start, end) = core::visual_char_range(buffer, origin.anchor, origin.cursor);
    }
    return AiTextSelection{buffer.text_range(start, end), buffer.id(), buffer.version(), start, end,
                           buffer.line_ending == core::LineEnding::Crlf};
}

std::expected<void, std::string> apply_ai_suggestion(ai_text_state::AwaitingReview suggestion, EditorState& editor) {
    const AiTextSelection& selection = suggestion.selection;
    core::Buffer* found = core::buffer_for_id(editor.buffers, selection.buffer_id);
    if (!found) return std::unexpected(std::string("selected buffer is no longer open"));
    core::Buffer& buffer = *found;
    // The length is tested before the text, so the range is not read past the end of the buffer.
    if (buffer.version() != selection.buffer_version ||
        buffer.end_byte() < selection.end || buffer.text_range(selection.start, selection.end) != selection.text)
        return std::unexpected(std::string("selection changed before the AI suggestion was applied"));

    // The places, the old text and the old version must be taken before the replacement, since
    // they describe the buffer as it was. The edit is then worked out from the whole text before
    // and after, and moves the last selection and the windows along.
    const std::vector<WindowPlace> places = window_places(editor);
    std::string old_text = core::fmt_buffer_text(buffer);
    const std::uint64_t old_version = buffer.version();
    buffer.replace_text_range(selection.start, selection.end, suggestion.replacement);
    const core::FormatTextEdit edit =
        core::text_edit_common_affixes(std::move(old_text), core::fmt_buffer_text(buffer));
    carry_last_visual_selection(editor.last_visual_selection, buffer, edit, old_version);
    carry_windows(places, buffer, edit);
    return {};
}

}  // namespace nembra::app
