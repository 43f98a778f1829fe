/*
 * Feeds keys to the real mode handlers with no terminal or event loop, keeping buffer, cursor,
 * registers and mode as public fields that a test can set and read. A key sequence is parsed into
 * strokes, and each stroke goes to the handler of the mode the previous one left. In Normal mode
 * the keymap step may yield an action, which is tried on the shared state and paste functions
 * before the driver's own switch. Yanks, errors and insert outcomes pile up in vectors for the
 * whole life of the driver, so a test sees results of earlier keys too.
 */
#pragma once
// A tiny stand-in for the run loop's key dispatch, so that mode tests read as key sequences:
// Normal-mode keys step the default keymap and reach the pending-command functions, Insert
// keys the run loop's Insert routing and Visual keys the Visual handler. Buffers are written with '|'
// marking the cursor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/keys/default_keymap.hpp"
#include "app/src/modes/insert.hpp"
#include "app/src/keys/key_from_event.hpp"
#include "app/src/keys/key_count.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/modes/normal_keys.hpp"
#include "app/src/modes/normal_pending.hpp"
#include "app/src/keys/surround_keys.hpp"
#include "app/src/modes/visual.hpp"
#include "core/src/buffer.hpp"
#include "core/src/motion.hpp"
#include "core/src/operator.hpp"

namespace nembra::app::testing {

// The first '|' is removed and its byte offset returned: "ab|cd" gives "abcd" and 2. Without a
// marker the cursor is at byte 0, and a second '|' stays in the text.
inline std::pair<std::string, uint64_t> split_cursor(std::string_view marked) {
    size_t at = marked.find('|');
    if (at == std::string_view::npos) return {std::string(marked), 0};
    return {std::string(marked.substr(0, at)) + std::string(marked.substr(at + 1)), at};
}

// The trie is built once and lives until the program ends, since a driver's key_node is a bare
// pointer carried from one key to the next alongside it.
inline const KeymapNode& default_trie() {
    static const KeymapNode root = build_default_keymap();
    return root;
}

// A clipboard in memory; a read or write fails when its error is set.
class FakeClipboard final : public ClipboardAccess {
public:
    // Writes do not change this, so a test that wants written text read back must set it itself.
    std::expected<std::string, ClipboardError> content = std::string();
    std::optional<ClipboardError> write_error;
    std::vector<std::string> written;
    int reads = 0;
    std::expected<std::string, ClipboardError> read_text() override {
        ++reads;
        return content;
    }
    std::expected<void, ClipboardError> write_text(std::string_view text) override {
        // A failed write returns before recording, so written holds successful writes alone,
        // whereas reads counts failed reads too.
        if (write_error) return std::unexpected(*write_error);
        written.emplace_back(text);
        return {};
    }
};

class ModeDriver {
public:
    explicit ModeDriver(std::string_view marked, core::Language language = core::Language::PlainText) {
        auto [text, byte] = split_cursor(marked);
        buffer = core::Buffer(text);
        if (language != core::Language::PlainText) buffer.set_buffer_language(language);
        // The cursor is placed last because its byte is resolved against the finished buffer.
        core::set_cursor_byte(cursor, buffer, byte);
    }

    // Keys in configuration notation: "2d3w", "cwabc<Esc>u", "<C-v>jjAxy<Esc>".
    void keys(std::string_view notation) {
        auto parsed = parse_key_sequence(notation);
        // A failed parse ends this function before any key runs, but the calling test goes on.
        ASSERT_TRUE(parsed) << notation;
        for (const KeyStroke& k : *parsed) key(k);
    }

    // The mode is looked up afresh for each stroke. In "cwabc<Esc>u" the change leaves the driver
    // in Insert, so a, b and c take the Insert branch, and u is a Normal key again after Esc.
    void key(const KeyStroke& k) {
        switch (mode) {
            case Mode::Insert:
                insert_outcomes.push_back(
                    insert_mode_handle_key_with_menu(key_event_from_stroke(k), mode, buffer, cursor, block, settings));
                return;
            case Mode::Visual:
            case Mode::VisualLine:
            case Mode::VisualBlock: {
                VisualOutcome out = visual_mode_handle_key(k, mode, buffer, cursor, visual, last_visual, 0,
                                                           registers, block, settings.tab_width,
                                                           settings.insert_spaces);
                if (out.yank) yanks.push_back(*out.yank);
                if (out.error) errors.push_back(*out.error);
                return;
            }
            default: normal_key(k); return;
        }
    }

    // The text with '|' at the cursor.
    std::string marked() const {
        std::string text = core::fmt_buffer_text(buffer);
        // The offset is in bytes and must not exceed the text's length, or insert throws. An empty
        // buffer with the cursor at 0 reads "|".
        return text.insert(cursor.byte, "|");
    }
    core::RegisterContent reg(std::optional<char32_t> name = std::nullopt) const {
        return core::read_register(registers, name);
    }

    core::Buffer buffer;
    core::Cursor cursor;
    core::Registers registers;
    Mode mode = Mode::Normal;
    NormalKeyState key_state;
    // This and surround are aliases into key_state, which must be declared before them. A copied
    // driver's aliases would still refer to the source's key_state, so use a driver in place.
    NormalPendingState& normal = key_state.pending;
    SurroundState& surround = key_state.surround_state;
    const KeymapNode* key_node = nullptr;
    std::optional<LastFind> last_find;
    FakeClipboard clipboard;
    std::optional<std::string> last_clipboard_paste;
    bool strict = true;  // an action the driver cannot carry out fails the test
    VisualState visual;
    std::optional<LastVisualSelection> last_visual;
    BlockInsertState block;
    InsertSettings settings{4, true, true};
    std::vector<core::YankResult> yanks;
    std::vector<std::string> errors;
    std::vector<InsertKeyOutcome> insert_outcomes;
    // Holds the latest request a Normal key produced. The driver neither carries it out nor clears
    // it, so a test checking a later key should reset it first.
    std::optional<ClipboardPasteRequest> clipboard_paste;

private:
    IndentSettings indent() const { return {settings.tab_width, settings.insert_spaces}; }

    void keep(std::optional<core::YankResult> yank) {
        if (yank) yanks.push_back(std::move(*yank));
    }

    void normal_key(const KeyStroke& k) {
        NormalKeyDispatch out = normal_mode_handle_key(k, key_state, default_trie(), key_node, last_find, buffer,
                                                       cursor, registers, mode, indent());
        // The yank and paste request are taken before the action check, so a key that yields no
        // action still has them recorded.
        keep(std::move(out.yank));
        if (out.clipboard_paste) clipboard_paste = out.clipboard_paste;
        if (!out.action) return;
        run(*out.action);
        // Comes after run because the handlers there are still given key_state.
        end_normal_action(key_state, *out.action);
    }

    void run(const Action& action) {
        using K = ActionKind;
        std::optional<core::YankResult> yank;
        // A true result means the action was handled here. The paste step below works the same
        // way, so the pending state is cleared in this function just for actions that reach the
        // switch.
        if (run_normal_state_action(action, key_state, last_find, buffer, cursor, registers, mode, indent(), yank)) {
            keep(std::move(yank));
            return;
        }
        std::optional<std::string> status;
        if (run_paste_action(action, key_state, clipboard, false, last_clipboard_paste, buffer, cursor, registers,
                             status)) {
            if (status) errors.push_back(*status);
            return;
        }
        clear_normal_pending(normal);
        switch (action.kind) {
            case K::Undo:
                // When there is nothing to undo, done is false and the cursor stays put; redo does
                // the same.
                if (auto [done, at] = buffer.undo_to_parent(); done) core::place_cursor_normal(cursor, buffer, at);
                return;
            case K::Redo:
                if (auto [done, at] = buffer.redo_to_newest_child(); done)
                    core::place_cursor_normal(cursor, buffer, at);
                return;
            case K::EnterInsert: enter_insert(InsertEntry::AtCursor, buffer, cursor, mode); return;
            case K::EnterInsertAtFirstNonBlank:
                enter_insert(InsertEntry::AtFirstNonBlank, buffer, cursor, mode);
                return;
            case K::AppendAfterCursor: enter_insert(InsertEntry::AfterCursor, buffer, cursor, mode); return;
            case K::AppendAtLineEnd: enter_insert(InsertEntry::AtLineEnd, buffer, cursor, mode); return;
            case K::OpenLineBelow:
            case K::OpenLineAbove:
                open_line(buffer, cursor, action.kind == K::OpenLineBelow, settings);
                // open_line is not given the mode, unlike enter_insert, so the switch to Insert is
                // made here.
                mode = Mode::Insert;
                return;
            case K::EnterVisual: enter_visual(Mode::Visual, mode, cursor, visual); return;
            case K::EnterVisualLine: enter_visual(Mode::VisualLine, mode, cursor, visual); return;
            case K::EnterVisualBlock: enter_visual(Mode::VisualBlock, mode, cursor, visual); return;
            case K::ReselectVisual: reselect_visual(last_visual, 0, buffer, cursor, visual, mode); return;
            default:
                // With strict off, an unhandled action passes silently, though its pending state
                // has already been cleared.
                if (strict) ADD_FAILURE() << "the driver has no handler for this action";
                return;
        }
    }

};

}  // namespace nembra::app::testing
