// The diagnostics picker: what it lists of every buffer's published diagnostics, its keys, and
// how the panel lays out and draws; then through the run loop against the fake server.
#include <gtest/gtest.h>

#include "app/src/diagnostics/diagnostics_picker.hpp"
#include "app/src/editor/editor_state.hpp"
#include "app/tests/language_servers/served_editor.hpp"
#include "core/src/buffer.hpp"
#include "core/src/motion.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

// The range is empty, starting and ending at `at`. Both numbers count from zero as the protocol
// sends them, and the character counts UTF-16 units, so (1, 4) is shown to the user as 2:5.
core::Diagnostic diagnostic(std::uint32_t line, std::uint32_t character, std::optional<std::int64_t> severity,
                            std::string message) {
    const core::LspPosition at{line, core::Utf16Column{character}};
    return core::Diagnostic{{at, at}, severity, std::move(message), std::nullopt, nullptr};
}

// Three buffers cover the cases of the list: one with a path, one without, and one that has no
// diagnostics and so must add no row. The manager's map is filled by hand under each buffer's id,
// so no server runs.
struct Listed {
    std::vector<core::Buffer> buffers;
    core::LspManager manager;
    Listed() {
        buffers.emplace_back("int a;\nint b;\n");
        buffers.back().path = "/p/main.cpp";
        buffers.emplace_back("x\n");  // no path
        buffers.emplace_back("clean\n");
        buffers.back().path = "/p/clean.cpp";
        // The later position comes first on purpose: a list that sorted by line would put "warn"
        // ahead of "first". The message mixes both kinds of line break, to show where a row cuts
        // it.
        manager.diagnostics[buffers[0].id()] = {diagnostic(1, 4, 1, "first\r\nsecond\nthird"),
                                                diagnostic(0, 0, 2, "warn")};
        manager.diagnostics[buffers[1].id()] = {diagnostic(9, 99, std::nullopt, "beyond"),
                                                diagnostic(0, 0, 7, "odd")};
    }
};

// Each row ends in a line break, so a search for text on one line cannot match across the end of
// one row and the start of the next.
std::string screen_of(const tui::Frame& frame) {
    std::string out;
    for (std::uint16_t y = 0; y < frame.height; ++y) out += nembra::testing::row_text(frame, y) + "\n";
    return out;
}

TEST(DiagnosticsPicker, ListsEveryBufferInOrderWithItsPlaceAndFirstLine) {
    Listed l;
    const std::vector<DiagnosticEntry> entries = collect_diagnostic_entries(l.buffers, &l.manager);
    ASSERT_EQ(entries.size(), 4u);
    std::vector<std::string> rows;
    for (const DiagnosticEntry& e : entries) rows.push_back(e.row_text);
    // Places count from one, so (1, 4) reads 2:5. The message stops before its first line break,
    // with no CR left behind. A missing severity and an unknown one both get two blanks in place
    // of the icon, which keeps the paths aligned.
    EXPECT_EQ(rows, (std::vector<std::string>{"\uEA87 /p/main.cpp:2:5  first", "\uEA6C /p/main.cpp:1:1  warn",
                                              "  [No Name]:10:100  beyond", "  [No Name]:1:1  odd"}));
    EXPECT_EQ(entries[0].message, "first\r\nsecond\nthird");
    EXPECT_EQ(entries[0].target, (l.buffers[0].line_to_byte(core::LineIndex{1}) + 4).value());
    EXPECT_EQ(entries[1].target, 0u);
    EXPECT_EQ(entries[2].buffer_id, l.buffers[1].id());
    // The row still says 10:100, as published; only the target is clamped.
    EXPECT_EQ(entries[2].target, 2u);  // clamped to the last line, the empty one after "x\n"
    // Without a manager there is nothing to list, even though the buffers exist.
    EXPECT_TRUE(collect_diagnostic_entries(l.buffers, nullptr).empty());
}

TEST(DiagnosticsPicker, QueryMovesEnterAndEsc) {
    Listed l;
    std::optional<DiagnosticsPicker> picker = new_diagnostics_picker(collect_diagnostic_entries(l.buffers, &l.manager), "");
    Mode mode = Mode::Diagnostics;
    using tui::KeyCode;
    using tui::KeyEvent;
    // Typing only narrows the list, so none of these keys may return a jump. Lower-case "name" has
    // to find "[No Name]", which neither path matches.
    for (char32_t c : std::u32string(U"name"))
        EXPECT_FALSE(handle_diagnostics_picker_key(picker, KeyEvent::chr(c), mode, 5));
    ASSERT_TRUE(core::picker_selected(*picker));
    EXPECT_EQ(core::picker_selected(*picker)->name, "[No Name]");
    EXPECT_FALSE(handle_diagnostics_picker_key(picker, KeyEvent::key(KeyCode::Down), mode, 5));
    const std::optional<DiagnosticJump> jump = handle_diagnostics_picker_key(picker, KeyEvent::key(KeyCode::Enter), mode, 5);
    ASSERT_TRUE(jump);
    // Both remaining entries belong to the unnamed buffer, so the id is the same whichever of the
    // two Down left selected.
    EXPECT_EQ(jump->buffer_id, l.buffers[1].id());
    EXPECT_FALSE(picker);
    EXPECT_EQ(mode, Mode::Normal);

    // A query that matches nothing: Enter closes without a jump; Esc closes too.
    picker = new_diagnostics_picker(collect_diagnostic_entries(l.buffers, &l.manager), "zzzz");
    // The Enter above left the mode at Normal, so it is set back before the next picker takes a
    // key.
    mode = Mode::Diagnostics;
    EXPECT_FALSE(handle_diagnostics_picker_key(picker, KeyEvent::key(KeyCode::Enter), mode, 5));
    EXPECT_FALSE(picker);
    picker = new_diagnostics_picker({}, "");
    EXPECT_FALSE(handle_diagnostics_picker_key(picker, KeyEvent::key(KeyCode::Esc), mode, 5));
    EXPECT_FALSE(picker);
}

TEST(DiagnosticsPicker, PanelStacksBelowSixtyColumnsAndShowsTheWholeMessage) {
    Listed l;
    const DiagnosticsPicker picker = new_diagnostics_picker(collect_diagnostic_entries(l.buffers, &l.manager), "");
    Theme theme;
    // 61 columns: 59 inside the border, the preview under the list.
    tui::Frame narrow = tui::new_frame(61, 45);
    render_diagnostics_picker(narrow, core::Rect{0, 0, 61, 45}, picker, theme, 450);
    const core::Rect stacked = diagnostics_picker_list_area(core::Rect{0, 0, 61, 45}, 450);
    // The list has the full inner width here, 61 less the two border columns, which is how the
    // stacked layout shows in its area.
    EXPECT_EQ(stacked.width, 59);
    std::string text = screen_of(narrow);
    EXPECT_NE(text.find("\u2502> "), std::string::npos) << text;
    EXPECT_NE(text.find("/p/main.cpp:2:5  first"), std::string::npos) << text;
    EXPECT_NE(text.find(" Error"), std::string::npos) << text;
    EXPECT_NE(text.find(" /p/main.cpp:2:5 "), std::string::npos) << text;
    // Only the preview can supply these two lines, since the list row ends after "first".
    EXPECT_NE(text.find(" second"), std::string::npos) << text;
    EXPECT_NE(text.find(" third"), std::string::npos) << text;
    EXPECT_NE(text.find("\u2500\u2500\u2500"), std::string::npos) << text;

    // 62 columns: 60 inside, side by side with the 24-column minimum list.
    tui::Frame wide = tui::new_frame(62, 30);
    render_diagnostics_picker(wide, core::Rect{0, 0, 62, 30}, picker, theme, 300);
    const core::Rect list = diagnostics_picker_list_area(core::Rect{0, 0, 62, 30}, 300);
    EXPECT_EQ(list.width, 24);
    // The divider stands in the column just right of the list, at list.x + 24. It is checked on
    // the list's first and last rows, so it has to span the full height.
    EXPECT_EQ(tui::cell_at(wide, static_cast<std::uint16_t>(list.x + 24), list.y).symbol, "\u2502");
    EXPECT_EQ(tui::cell_at(wide, static_cast<std::uint16_t>(list.x + 24), list.y + list.height - 1).symbol, "\u2502");

    const DiagnosticsPicker none = new_diagnostics_picker({}, "");
    tui::Frame empty = tui::new_frame(62, 30);
    render_diagnostics_picker(empty, core::Rect{0, 0, 62, 30}, none, theme, 450);
    EXPECT_NE(screen_of(empty).find("No matching diagnostic"), std::string::npos);
}

// Space d lists what the server published; Enter puts the cursor on it.
TEST(DiagnosticsPicker, OpensFromTheKeyAndJumps) {
    ServedEditor s({"normal", std::string(kIncremental)}, "int a;\nint b;\n");
    // The server must hold the same text as the editor before the keys are sent; otherwise the
    // picker could open before anything was published.
    ASSERT_TRUE(s.turns_until([&] { return s.server_text() == s.editor->text(); }));
    // Moves the cursor off the first line, so that ending at byte 0 proves the jump moved it.
    s.type("j");
    s.type(" d");
    s.editor->turn();  // the frame after the key
    EXPECT_EQ(s.editor->state->mode, Mode::Diagnostics);
    ASSERT_TRUE(s.editor->state->surfaces.diagnostics);
    // A reference into the open picker, so the entries are read before Enter closes it.
    const auto& entries = s.editor->state->surfaces.diagnostics->entries();
    ASSERT_EQ(entries.size(), 1u);
    // Only the end of the row is compared, because the directory in front of main.cpp is not fixed
    // by the test.
    EXPECT_TRUE(entries[0].row_text.ends_with("main.cpp:1:1  int a;")) << entries[0].row_text;
    EXPECT_NE(s.editor->screen().find("Error"), std::string::npos) << s.editor->screen();
    s.type("\r");
    EXPECT_EQ(s.editor->state->mode, Mode::Normal);
    EXPECT_EQ(focused_window(*s.editor->state).cursor.byte.value(), 0u);
}

}  // namespace
}  // namespace nembra::app
