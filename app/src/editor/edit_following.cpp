#include "app/src/editor/edit_following.hpp"

#include <algorithm>

#include "app/src/editor/editor_state.hpp"
#include "core/src/buffer.hpp"
#include "core/src/buffer_lookup.hpp"
#include "core/src/grapheme.hpp"
#include "core/src/layout.hpp"
#include "core/src/markdown/projection.hpp"
#include "core/src/motion.hpp"
#include "core/src/text_remap.hpp"

namespace nembra::app {
namespace {

// Looks only near the byte, so that a key on a long line costs what it did.
bool on_grapheme(const core::Buffer& buffer, core::ByteOffset byte) {
    if (byte > buffer.end_byte() || buffer.floor_char_boundary(byte) != byte) return false;
    return core::is_grapheme_boundary(buffer.chunks(), byte.value());
}

// On the grapheme that holds `byte`; in Insert mode the cursor may also stand just after the
// line's last grapheme.
void land(core::Cursor& cursor, const core::Buffer& buffer, core::ByteOffset byte, bool insert) {
    if (!insert) {
        core::place_cursor_normal(cursor, buffer, byte);
        return;
    }
    byte = buffer.floor_char_boundary(byte);
    auto [line, col] = buffer.byte_to_line_col(byte);
    if (col > core::GraphemeColumn{0} && buffer.line_col_to_byte(line, col) > byte) --col;
    core::set_cursor_byte(cursor, buffer, buffer.line_col_to_byte(line, col));
}

core::ByteOffset landed(const core::Buffer& buffer, core::ByteOffset byte) {
    core::Cursor placed;
    core::place_cursor_normal(placed, buffer, byte);
    return placed.byte;
}

}  // namespace

void follow_edits(EditorState& editor, EditsBy by) {
    EditFollowing& seen = editor.edit_following;
    const core::Window& focused = focused_window(editor);
    // After a key, the window it was typed in placed itself.
    const core::WindowId owner = by == EditsBy::Key && seen.focused ? *seen.focused : core::WindowId{0};

    // Whether the buffer is not as the last look saw it.
    auto changed = [&](const core::Buffer& buffer) {
        const auto old = seen.texts.find(buffer.id());
        return old == seen.texts.end() || old->second.version != buffer.version();
    };
    // One remap per edited buffer, made only when a position needs it.
    std::map<core::BufferId, core::TextRemap> remaps;
    auto remap_of = [&](const core::Buffer& buffer) -> const core::TextRemap* {
        const auto old = seen.texts.find(buffer.id());
        if (old == seen.texts.end() || old->second.version == buffer.version()) return nullptr;
        auto found = remaps.find(buffer.id());
        if (found == remaps.end())
            found = remaps.try_emplace(buffer.id(), old->second.text, old->second.version, buffer).first;
        return &found->second;
    };

    // What this look sees is written over what the last one saw, in place, as each place is
    // read: a turn allocates nothing and moves no entry once the windows are known. Each window
    // is seen once, so no place is read after it was written.
    std::size_t windows_seen = 0;
    core::for_each_window(editor.layout, [&](core::Window& shown) {
        core::Window* window = &shown;
        const core::Buffer* buffer = buffer_shown(editor, *window);
        if (!buffer) return;
        ++windows_seen;
        const auto place = seen.windows.find(window->id);
        const bool known = place != seen.windows.end() && place->second.buffer == window->buffer_id;
        const bool unchanged = known && !changed(*buffer);
        if (!unchanged) {
            // Whoever moved the cursor or the view since the last look placed it in the new text.
            const bool placed = std::ranges::find(seen.placed, window->id) != seen.placed.end();
            const core::TextRemap* remap = known && window->id != owner && !placed ? remap_of(*buffer) : nullptr;
            const bool insert = window == &focused && editor.mode == Mode::Insert;
            if (remap && window->cursor.byte == place->second.cursor)
                land(window->cursor, *buffer, (*remap)(place->second.cursor), insert);
            else if (!on_grapheme(*buffer, window->cursor.byte))
                land(window->cursor, *buffer, window->cursor.byte, insert);
            if (remap && window->viewport_scroll_top == place->second.top_line) {
                const core::LineIndex top = buffer->byte_to_line((*remap)(place->second.top_start));
                if (top != window->viewport_scroll_top) {
                    window->viewport_scroll_top = top;
                    window->viewport_scroll_top_visual_row = 0;
                }
            }
            const core::LineIndex last = buffer->end_line() - 1;
            if (window->viewport_scroll_top > last) {
                window->viewport_scroll_top = last;
                window->viewport_scroll_top_visual_row = 0;
            }
        }
        // The same text and top line start where the last look found.
        const core::ByteOffset top_start = unchanged && window->viewport_scroll_top == place->second.top_line
                                               ? place->second.top_start
                                               : buffer->line_to_byte(window->viewport_scroll_top);
        const EditFollowing::Place now{window->buffer_id, window->cursor.byte, window->viewport_scroll_top, top_start};
        if (place != seen.windows.end()) place->second = now;
        else seen.windows.emplace(window->id, now);
    });
    // The places of windows that are gone, or show no buffer, are forgotten.
    if (windows_seen != seen.windows.size()) {
        std::erase_if(seen.windows, [&](const auto& entry) {
            bool shown = false;
            core::for_each_window(editor.layout, [&](core::Window& window) {
                shown = shown || (window.id == entry.first && buffer_shown(editor, window));
            });
            return !shown;
        });
    }

    // The selection's other end belongs to the focused window.
    std::optional<EditFollowing::Anchor> next_anchor;
    if (const core::Buffer* buffer = buffer_shown(editor, focused); buffer && editor.visual.anchor) {
        core::ByteOffset& anchor = *editor.visual.anchor;
        const bool known = seen.anchor && seen.anchor->buffer == focused.buffer_id;
        if (!known || changed(*buffer)) {
            const bool unmoved = known && seen.anchor->byte == anchor;
            if (const core::TextRemap* remap = unmoved && focused.id != owner ? remap_of(*buffer) : nullptr)
                anchor = landed(*buffer, (*remap)(anchor));
            else if (!on_grapheme(*buffer, anchor))
                anchor = landed(*buffer, anchor);
        }
        next_anchor = EditFollowing::Anchor{focused.buffer_id, anchor};
    }
    seen.anchor = next_anchor;

    // The selection `gv` brings back, when it was taken at the last look's text.
    if (auto& last = editor.last_visual_selection) {
        const core::Buffer* buffer = core::buffer_for_id(editor.buffers, last->buffer_id);
        const auto old = buffer ? seen.texts.find(buffer->id()) : seen.texts.end();
        if (old != seen.texts.end() && old->second.version == last->buffer_version) {
            if (const core::TextRemap* remap = remap_of(*buffer)) {
                last->anchor = landed(*buffer, (*remap)(last->anchor));
                last->cursor = landed(*buffer, (*remap)(last->cursor));
                last->buffer_version = buffer->version();
            }
        }
    }

    // The texts as they are now; those of buffers that are gone are forgotten.
    // A version already seen is the text already kept.
    for (const core::Buffer& buffer : editor.buffers) {
        auto [text, added] = seen.texts.try_emplace(buffer.id());
        if (added || text->second.version != buffer.version()) text->second = {buffer.version(), buffer.text()};
    }
    if (seen.texts.size() > editor.buffers.size())
        std::erase_if(seen.texts, [&](const auto& entry) { return !core::buffer_for_id(editor.buffers, entry.first); });
    seen.focused = focused.id;
    seen.placed.clear();
}

}  // namespace nembra::app
