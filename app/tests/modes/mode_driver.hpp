#pragma once
// Mode tests read as key sequences typed into a set-up editor: every key goes through the real
// turn, so the dispatch under test is the program's own. Buffers are written with '|' marking
// the cursor; the members are the editor's own slots, open for the checks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/src/keys/default_keymap.hpp"
#include "app/src/keys/key_from_event.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/modes/insert.hpp"
#include "app/tests/fake_clipboard.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/buffer.hpp"
#include "core/src/motion.hpp"

namespace nembra::core {
inline void PrintTo(const RegisterContent& r, std::ostream* os) {
    *os << (r.linewise ? "lines " : "chars ") << ::testing::PrintToString(r.text);
}
}  // namespace nembra::core

namespace nembra::app::testing {

using nembra::testing::FakeClipboard;

// Register contents as a check expects them: characters or whole lines.
inline core::RegisterContent chars(std::string t) { return {std::move(t), false}; }
inline core::RegisterContent lines(std::string t) { return {std::move(t), true}; }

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
    explicit ModeDriver(std::string_view marked = "", core::Language language = core::Language::PlainText)
        : editor_(startup_of(marked, language), platform::ConsoleSize{80, 24}),
          state_(*editor_.state),
          buffer(state_.buffers[0]),
          cursor(focused_window(state_).cursor),
          registers(state_.registers),
          mode(state_.mode),
          key_state(state_.normal_keys),
          normal(key_state.pending),
          surround(key_state.surround_state),
          visual(state_.visual),
          last_visual(state_.last_visual_selection),
          block(state_.block_insert),
          clipboard(*editor_.clipboard) {
        core::set_cursor_byte(cursor, buffer, core::ByteOffset{split_cursor(marked).second});
        set_settings(InsertSettings{4, true, true});
        // The texts are written with LF line ends; one without any line break keeps LF too,
        // where a text without one takes the system's (CR LF on Windows).
        if (marked.find('\n') == std::string_view::npos) buffer.line_ending = core::LineEnding::Lf;
    }

    // Keys in configuration notation: "2d3w", "cwabc<Esc>u", "<C-v>jjAxy<Esc>".
    void keys(std::string_view notation) { editor_.keys(notation); }
    void key(const KeyStroke& k) { editor_.feed({key_event_from_stroke(k)}); }

    // The text with '|' at the cursor.
    std::string marked() const {
        std::string text = core::fmt_buffer_text(buffer);
        return text.insert(cursor.byte.value(), "|");
    }
    core::RegisterContent reg(std::optional<char32_t> name = std::nullopt) const {
        return core::read_register(registers, name);
    }
    // What the status line says after the last key, and clears it.
    std::optional<std::string> take_status() { return std::exchange(state_.status_message, std::nullopt); }

    InsertSettings settings() const {
        return {state_.settings.tab_width, state_.settings.insert_spaces, state_.settings.auto_indent};
    }
    void set_settings(InsertSettings s) {
        state_.settings.tab_width = s.tab_width;
        state_.settings.insert_spaces = s.insert_spaces;
        state_.settings.auto_indent = s.auto_indent;
    }

private:
    static RunLoopStartup startup_of(std::string_view marked, core::Language language) {
        RunLoopStartup startup = startup_with(split_cursor(marked).first);
        if (language != core::Language::PlainText) startup.buffer.set_buffer_language(language);
        return startup;
    }
    Editor editor_;
    RunLoopState& state_;

public:
    core::Buffer& buffer;
    core::Cursor& cursor;
    core::Registers& registers;
    Mode& mode;
    NormalKeyState& key_state;
    NormalPendingState& normal;
    SurroundState& surround;
    VisualState& visual;
    std::optional<LastVisualSelection>& last_visual;
    BlockInsertState& block;
    FakeClipboard& clipboard;
    std::optional<YankHighlight>& yank_highlight() { return state_.yank_highlight; }
};

}  // namespace nembra::app::testing
