/*
 * Handles the keys that reach beyond the selection itself and passes the rest to
 * visual_mode_handle_key. A key runs through the Space f sequence, then the test for `:`, then the
 * handler, whose effect on the buffer version decides whether there is a change to repeat. What
 * must last between keys lives in the caller's slots; restore_visual_command_origin later uses up
 * the origin that `:` stored there.
 */
#include "app/src/modes/visual_loop_keys.hpp"

#include <algorithm>
#include <utility>

#include "core/src/motion.hpp"

namespace nembra::app {

namespace {

bool is_plain(const KeyStroke& key, char32_t c) { return key.kind == KeyCode::Char && !key.ctrl && key.character == c; }

LastVisualSelection selection_now(Mode mode, const core::Buffer& buffer, core::ByteOffset anchor,
                                  const core::Cursor& cursor) {
    return {buffer.id(), anchor, cursor.byte, buffer.version(), mode};
}

}  // namespace

VisualLoopOutcome visual_loop_key(const KeyStroke& key, Mode& mode, core::Buffer& buffer, core::Cursor& cursor,
                                  VisualLoopSlots slots, core::Registers& registers, BlockInsertState& block,
                                  uint64_t tab_width, bool insert_spaces) {
    VisualLoopOutcome out;
    VisualState& visual = slots.visual;
    // While the handler waits for a text object or a surround character, the next key belongs to
    // it: after `S`, a Space or `:` must not start anything here.
    const bool waiting = visual.prefix != TextObjectPrefix::None || visual.surround_pending;

    if (!waiting) {
        // Reset up front, so a key that does not continue the sequence drops it and is then
        // handled as usual: Space and then `d` still deletes.
        VisualFormatPrefix prefix = std::exchange(slots.format_prefix, VisualFormatPrefix::Idle);
        if (prefix == VisualFormatPrefix::Idle && is_plain(key, U' ')) {
            slots.format_prefix = VisualFormatPrefix::AfterSpace;
            return out;
        }
        if (prefix == VisualFormatPrefix::AfterSpace && is_plain(key, U'f')) {
            slots.format_prefix = VisualFormatPrefix::AfterSpaceF;
            return out;
        }
        if (prefix == VisualFormatPrefix::AfterSpaceF && (is_plain(key, U'f') || is_plain(key, U'l'))) {
            if (visual.anchor) {
                // This path returns before the handler, which otherwise records the selection, so
                // it is stored here while the anchor still exists.
                slots.last = selection_now(mode, buffer, *visual.anchor, cursor);
                if (key.character == U'f')
                    out.format_selection = VisualSelectionScope{mode, *visual.anchor, cursor.byte};
                else
                    out.format_line = buffer.byte_to_line(cursor.byte).value();
            }
            visual.anchor.reset();
            mode = Mode::Normal;
            return out;
        }
    }

    if (!waiting && visual.anchor && is_plain(key, U':')) {
        slots.last = selection_now(mode, buffer, *visual.anchor, cursor);
        slots.command_origin = VisualCommandOrigin{mode, buffer.id(), *visual.anchor, cursor.byte, buffer.version()};
        visual.count.reset();
        visual.prefix = TextObjectPrefix::None;
        visual.surround_pending = false;
        mode = Mode::Command;
        out.open_command_line = true;
        return out;
    }

    // Noted before the handler runs, because that clears surround_pending: after `S`, a `<` is a
    // surround character and no shift.
    std::optional<char32_t> shift;
    if (!visual.surround_pending && key.kind == KeyCode::Char &&
        (key.character == U'<' || key.character == U'=' || key.character == U'>'))
        shift = key.character;
    // Compared afterwards to see whether text changed: `i` and then `<` may select an object but
    // leaves nothing to repeat.
    const uint64_t version = buffer.version();
    out.visual = visual_mode_handle_key(key, mode, buffer, cursor, visual, slots.last, registers, block, tab_width,
                                        insert_spaces);
    // Repeating it in Normal mode acts on the cursor line: the doubled key.
    if (shift && buffer.version() != version)
        out.last_change = ChangeRecord{KeyStroke::ch(*shift), KeyStroke::ch(*shift)};
    return out;
}

void restore_visual_command_origin(std::optional<VisualCommandOrigin>& origin, const core::Buffer& buffer,
                                   core::Cursor& cursor, VisualState& visual, Mode& mode) {
    // Emptied on every path, so an origin is used once.
    std::optional<VisualCommandOrigin> o = std::exchange(origin, std::nullopt);
    visual = VisualState{};
    if (!o || o->buffer_id != buffer.id()) {
        mode = Mode::Normal;
        return;
    }
    const core::ByteOffset end = buffer.end_byte();
    // The command line may have shortened the text, so both offsets are fitted to it.
    visual.anchor = buffer.floor_char_boundary(std::min(o->anchor, end));
    core::place_cursor_normal(cursor, buffer, buffer.floor_char_boundary(std::min(o->cursor, end)));
    mode = o->mode;
}

}  // namespace nembra::app
