#pragma once
// A tiny stand-in for the run loop's key dispatch, so that mode tests read as key sequences:
// Normal-mode keys step the default keymap and reach the pending-command functions, Insert
// keys the Insert handler and Visual keys the Visual handler. Buffers are written with '|'
// marking the cursor.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/default_keymap.hpp"
#include "app/src/insert.hpp"
#include "app/src/key_count.hpp"
#include "app/src/key_notation.hpp"
#include "app/src/keymap.hpp"
#include "app/src/normal_pending.hpp"
#include "app/src/surround_keys.hpp"
#include "app/src/visual.hpp"
#include "core/src/buffer.hpp"
#include "core/src/motion.hpp"
#include "core/src/operator.hpp"

namespace nembra::app::testing {

inline std::pair<std::string, uint64_t> split_cursor(std::string_view marked) {
    size_t at = marked.find('|');
    if (at == std::string_view::npos) return {std::string(marked), 0};
    return {std::string(marked.substr(0, at)) + std::string(marked.substr(at + 1)), at};
}

inline const KeymapNode& default_trie() {
    static const KeymapNode root = build_default_keymap();
    return root;
}

class ModeDriver {
public:
    explicit ModeDriver(std::string_view marked, core::Language language = core::Language::PlainText) {
        auto [text, byte] = split_cursor(marked);
        buffer = core::Buffer(text);
        if (language != core::Language::PlainText) buffer.set_buffer_language(language);
        core::set_cursor_byte(cursor, buffer, byte);
    }

    // Keys in configuration notation: "2d3w", "cwabc<Esc>u", "<C-v>jjAxy<Esc>".
    void keys(std::string_view notation) {
        auto parsed = parse_key_sequence(notation);
        ASSERT_TRUE(parsed) << notation;
        for (const KeyStroke& k : *parsed) key(k);
    }

    void key(const KeyStroke& k) {
        switch (mode) {
            case Mode::Insert: insert_mode_handle_key(k, mode, buffer, cursor, block, settings); return;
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
        return text.insert(cursor.byte, "|");
    }
    core::RegisterContent reg(std::optional<char32_t> name = std::nullopt) const {
        return core::read_register(registers, name);
    }

    core::Buffer buffer;
    core::Cursor cursor;
    core::Registers registers;
    Mode mode = Mode::Normal;
    NormalPendingState normal;
    VisualState visual;
    std::optional<LastVisualSelection> last_visual;
    BlockInsertState block;
    InsertSettings settings{4, true, true};
    std::vector<core::YankResult> yanks;
    std::vector<std::string> errors;
    std::optional<ClipboardPasteRequest> clipboard_paste;
    SurroundState surround;

private:
    IndentSettings indent() const { return {settings.tab_width, settings.insert_spaces}; }

    void keep(std::optional<core::YankResult> yank) {
        if (yank) yanks.push_back(std::move(*yank));
    }

    void normal_key(const KeyStroke& k) {
        if (awaiting_register_) {
            awaiting_register_ = false;
            clipboard_pending_ = register_name_key(k, normal) == RegisterKeyOutcome::ClipboardPending;
            return;
        }
        if (clipboard_pending_) {
            clipboard_pending_ = false;
            clipboard_paste = clipboard_register_key(k, normal);
            return;
        }
        if (!surround_idle(surround)) {
            surround_handle_key(k, surround, normal, buffer, cursor);
            return;
        }
        if (object_prefix_) {
            bool around = *object_prefix_ == TextObjectPrefix::Around;
            object_prefix_.reset();
            keep(apply_operator_text_object(k, around, normal, buffer, cursor, registers, mode, indent()));
            return;
        }
        if (auto digit = count_digit(k, normal.count)) {
            normal.count = extend_count(normal.count, *digit);
            node_ = &default_trie();
            return;
        }
        if (normal.pending_operator && k.kind == KeyKind::Char && (k.character == U'i' || k.character == U'a')) {
            object_prefix_ = k.character == U'a' ? TextObjectPrefix::Around : TextObjectPrefix::Inner;
            node_ = &default_trie();
            return;
        }
        if (normal.pending_operator && k.kind == KeyKind::Char && k.character == U's' &&
            start_surround(normal, surround)) {
            node_ = &default_trie();
            return;
        }
        KeymapStep step = keymap_step(*node_, k);
        if (step.kind == KeymapStepKind::Pending) {
            node_ = step.node;
            return;
        }
        node_ = &default_trie();
        if (step.kind == KeymapStepKind::NotFound) {
            normal.pending_operator.reset();
            normal.operator_count.reset();
            normal.selected_register.reset();
            return;
        }
        run(*step.node->action);
    }

    void run(const Action& action) {
        using K = ActionKind;
        switch (action.kind) {
            case K::Motion: {
                auto count = take_effective_count(normal);
                keep(apply_motion_or_operator(action.motion, count, buffer, cursor, normal, registers, mode,
                                              indent()));
                return;
            }
            case K::Operator:
                keep(press_operator_key(action.op, normal, buffer, cursor, registers, mode, indent()));
                return;
            case K::SelectRegister: awaiting_register_ = true; return;
            default: break;
        }
        std::optional<uint64_t> count = take_effective_count(normal);
        std::optional<RegisterChoice> choice = normal.selected_register;
        clear_normal_pending(normal);
        core::RegisterName name = choice ? core::RegisterName{choice->name} : std::nullopt;
        switch (action.kind) {
            case K::PasteAfter: (void)core::put_register_after(buffer, cursor, registers, name, count); return;
            case K::PasteBefore: (void)core::put_register_before(buffer, cursor, registers, name, count); return;
            case K::Undo:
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
                mode = Mode::Insert;
                return;
            case K::EnterVisual: enter_visual(Mode::Visual, mode, cursor, visual); return;
            case K::EnterVisualLine: enter_visual(Mode::VisualLine, mode, cursor, visual); return;
            case K::EnterVisualBlock: enter_visual(Mode::VisualBlock, mode, cursor, visual); return;
            case K::ReselectVisual: reselect_visual(last_visual, 0, buffer, cursor, visual, mode); return;
            default: ADD_FAILURE() << "the driver has no handler for this action"; return;
        }
    }

    const KeymapNode* node_ = &default_trie();
    bool awaiting_register_ = false;
    bool clipboard_pending_ = false;
    std::optional<TextObjectPrefix> object_prefix_;
};

}  // namespace nembra::app::testing
