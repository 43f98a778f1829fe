/*
 * Checks how the command palette builds its rows from a keymap, the aliases and a context, how the
 * popup is sized, and how a chosen row is carried out. The row tests call build_palette_entries
 * directly and look rows up by a piece of their text. Each row checked for its action carries
 * either a list of key strokes or one raw key event, and those are what gets replayed. The last
 * test runs a whole editor: Enter puts the row's keys on the synthetic input queue, and later
 * turns consume them as if they had been typed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/src/keys/default_keymap.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/palette/command_palette.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "core/src/layout.hpp"

namespace nembra::app {
namespace {

// Builds a small keymap from readable notation such as "<Space>a". Both the parse and the insert
// are expected to succeed, so a misspelt or refused binding shows up here and not as a missing row
// later.
KeymapNode keymap_of(std::initializer_list<std::pair<std::string_view, Action>> bindings) {
    KeymapNode root;
    for (const auto& [keys, action] : bindings) {
        auto parsed = parse_key_sequence(keys);
        EXPECT_TRUE(parsed) << keys;
        EXPECT_TRUE(insert_binding(root, *parsed, action));
    }
    return root;
}

// Returns the first row containing the text, or null. The pointer goes into the caller's vector,
// so that vector has to outlive it, and the text has to be specific enough not to hit an earlier
// row.
const PaletteEntry* find_row(const std::vector<PaletteEntry>& entries, std::string_view part) {
    for (const PaletteEntry& e : entries)
        if (e.text.find(part) != std::string::npos) return &e;
    return nullptr;
}

TEST(PaletteEntries, AliasesFoldIntoWhatTheyDoAndBoundCommandsGiveWayToTheirBinding) {
    // Action::alias(n) refers to this list by index, so the order here decides what the bindings
    // below run: <Space>a runs "q", <Space>b runs "w" and <Space>c runs "echo hi".
    const std::vector<std::string> aliases = {"q", "w", "echo hi"};
    const KeymapNode keymap = keymap_of({{"ZQ", Action::plain(ActionKind::QuitWindow)},
                                         {"<Space>a", Action::alias(0)},
                                         {"<Space>b", Action::alias(1)},
                                         {"<Space>c", Action::alias(2)}});
    const std::vector<PaletteEntry> entries = build_palette_entries(keymap, aliases, PaletteContext::normal());
    EXPECT_TRUE(std::ranges::is_sorted(entries, {}, &PaletteEntry::text));
    // Of the 52 rows the :q command loses its own, and two are added: the ZQ binding and the echo
    // alias, which matches no other row. The q and w aliases add none, as they are only noted on
    // existing rows. That makes 53.
    EXPECT_EQ(entries.size(), 52u - 1 + 2) << "the q command gives way to the Quit binding; one alias keeps a row";

    const PaletteEntry* quit = find_row(entries, "Quit  (alias: <Space> a)");
    ASSERT_TRUE(quit);
    EXPECT_TRUE(quit->text.starts_with("Window      Normal   Quit  (alias: <Space> a)"));
    // key_column is the offset in the text where the key part begins, so cutting the text there
    // gives just the keys, whatever the width of the description.
    EXPECT_EQ(quit->text.substr(*quit->key_column), "Z Q");
    EXPECT_EQ(quit->keys, parse_key_sequence("ZQ"));
    EXPECT_FALSE(std::ranges::any_of(entries, [](const PaletteEntry& e) { return e.text.substr(*e.key_column) == ":q"; }));

    const PaletteEntry* write = find_row(entries, "Write buffer  (alias: <Space> b)");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->text.substr(*write->key_column), ":w");
    // A command row is replayed as typing, so its strokes start with the colon and must end with
    // Enter, or the command line would be left open with "w" in it.
    EXPECT_EQ(write->keys, (std::vector<KeyStroke>{KeyStroke::ch(U':'), KeyStroke::ch(U'w'),
                                                   KeyStroke::named(KeyCode::Enter)}));
    const PaletteEntry* own = find_row(entries, "Run: :echo hi");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->text.starts_with("Command "));

    // A description past 42 characters pushes the key text right.
    const PaletteEntry* longest = find_row(entries, "Add cursor word to workspace dictionary");
    ASSERT_TRUE(longest);
    EXPECT_EQ(longest->text.substr(*longest->key_column), ":spell-add-workspace");
    const PaletteEntry* cpp = find_row(entries, "Use C/C++ syntax for this filename");
    ASSERT_TRUE(cpp);
    EXPECT_EQ(cpp->text.substr(*cpp->key_column), ":syntax cpp");
}

TEST(PaletteEntries, ExplorerAndHunkHints) {
    // Left empty, with no aliases passed either, so that the row counts below come from the
    // context alone.
    const KeymapNode keymap;
    struct Case {
        PaletteContext context;
        std::size_t rows;
    };
    for (const Case c : {Case{PaletteContext::explorer_on(state::ExplorerSurface::Git), 15},
                         Case{PaletteContext::explorer_on(state::ExplorerSurface::Commander), 36},
                         Case{PaletteContext::explorer_on(state::ExplorerSurface::Workspaces), 16},
                         Case{PaletteContext::git_hunks(), 15}})
        EXPECT_EQ(build_palette_entries(keymap, {}, c.context).size(), c.rows);

    const auto commander = build_palette_entries(keymap, {}, PaletteContext::explorer_on(state::ExplorerSurface::Commander));
    const PaletteEntry* f5 = find_row(commander, "F5");
    ASSERT_TRUE(f5);
    // This row has no stroke list; the key event itself is kept in raw_key instead. The
    // Ctrl-Shift-d row below does the same, with a capital D and both modifiers.
    EXPECT_FALSE(f5->keys);
    EXPECT_EQ(f5->raw_key, tui::KeyEvent::fn(5));
    EXPECT_EQ(find_row(commander, "Ctrl-Shift-d")->raw_key, tui::KeyEvent::chr(U'D', modifier::Control | modifier::Shift));
    // The leading space in the search text makes "yy" match at the start of a word and not inside
    // some longer text.
    EXPECT_EQ(find_row(commander, " yy")->keys, (std::vector<KeyStroke>{KeyStroke::ch(U'y'), KeyStroke::ch(U'y')}));
    EXPECT_EQ(find_row(commander, " PgUp"), nullptr);
    EXPECT_EQ(find_row(commander, "Ctrl-p")->keys, std::vector<KeyStroke>{KeyStroke::ch(U'p', true)});

    // A label is the text shown in a hint, where "PgDn" is one named key. Notation is keymap
    // syntax, where "]h" is two strokes and <C-u> is one stroke with the Control flag set.
    EXPECT_EQ(parse_hint_key_label("PgDn"), std::vector<KeyStroke>{KeyStroke::named(KeyCode::PageDown)});
    EXPECT_EQ(parse_hint_key_label("Space"), std::vector<KeyStroke>{KeyStroke::ch(U' ')});
    EXPECT_EQ(parse_hint_key_notation("<C-u>"), std::vector<KeyStroke>{KeyStroke::ch(U'u', true)});
    EXPECT_EQ(parse_hint_key_notation("]h"), (std::vector<KeyStroke>{KeyStroke::ch(U']'), KeyStroke::ch(U'h')}));
}

TEST(CommandPalette, PopupGeometryAndPage) {
    EXPECT_EQ(palette_popup_rect(core::Rect{0, 0, 80, 6}), (core::Rect{1, 0, 78, 4}));
    EXPECT_EQ(palette_popup_rect(core::Rect{0, 0, 80, 4}), std::nullopt);
    EXPECT_EQ(palette_popup_rect(core::Rect{0, 0, 200, 40})->width, 98);
    EXPECT_EQ(palette_page_rows(20), 14u);
    // A height of 20 gives six rows fewer, but 6 gives 1 and not 0, so a page on the smallest
    // popup still holds a row.
    EXPECT_EQ(palette_page_rows(6), 1u);
}

TEST(CommandPalette, EnterReplaysTheRowAsInputForTheModeItCameFrom) {
    Editor editor("one\n");
    editor.type(" p");
    ASSERT_EQ(editor.state->mode, Mode::Palette);
    editor.type("vsp");
    editor.turn();
    EXPECT_NE(editor.screen().find("> vsp"), std::string::npos) << editor.screen();
    EXPECT_NE(editor.row(2).find("Split vertical"), std::string::npos) << "the best match first";
    editor.feed({KeyEvent::key(KeyCode::Enter)});
    while (!editor.state->synthetic_input.empty()) editor.turn();
    EXPECT_EQ(editor.state->mode, Mode::Normal);
    EXPECT_EQ(core::layout_leaves(editor.state->layout).size(), 2u) << "the command ran through the command line";
    EXPECT_EQ(editor.state->surfaces.palette_query, "vsp") << "the query is kept for the next opening";

    // A row of another context queues nothing; Esc goes back to the mode it came from.
    std::optional<PaletteState> palette = new_command_palette(editor.state->key_trie, {}, PaletteContext::git_hunks(), "");
    // Closing goes back to return_mode, so it is set by hand here, where no editor opened the
    // palette.
    palette->return_mode = Mode::Normal;
    Mode mode = Mode::Palette;
    std::deque<SyntheticInput> queue;
    std::uint64_t sequence = 0;
    // Mode, palette and queue are changed through the call: Enter closes the palette and restores
    // the mode even though the row cannot run from Normal mode and queues nothing.
    handle_palette_key(KeyEvent::key(KeyCode::Enter), mode, palette, queue, sequence, 1);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(palette);
    EXPECT_EQ(mode, Mode::Normal);
}

}  // namespace
}  // namespace nembra::app
