/*
 * Checks the lookups around editor actions: action to description, action to configuration name
 * and back, ex command text to action, and a single key to a cursor motion. Expected values are
 * built with the Action and Motion factories and compared with ==, so the equality rules tested
 * here also decide what the table checks can notice. A lookup that finds nothing is expected to
 * return nullopt and not some default action.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/src/keys/action.hpp"
#include "app/src/keys/keys.hpp"
#include "app/src/keys/motion_keys.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;
using M = MotionKind;

TEST(Action, Descriptions) {
    // An alias action holds an index into this list, not the text. Entry 0 has blanks at both ends
    // and must be shown untrimmed, as "Run: : w ". The list has two entries, so index 2 is past
    // the end and must give the placeholder text instead of an out-of-range read.
    const std::vector<std::string> aliases = {" w ", "hunks"};
    struct Case {
        Action action;
        std::string_view text;
    };
    const Case cases[] = {
        {Action::move(Motion::of(M::WordForward)), "Motion: WordForward(false)"},
        {Action::move(Motion::of(M::WordBackward, true)), "Motion: WordBackward(true)"},
        {Action::move(Motion::of(M::Left)), "Motion: Left"},
        {Action::move(Motion::of(M::LineEnd)), "Motion: LineEnd"},
        {Action::move(Motion::find_char(true, false, U'x')),
         "Motion: FindChar { forward: true, till: false, target: 'x' }"},
        {Action::move(Motion::find_char(false, true, U'\'')),
         "Motion: FindChar { forward: false, till: true, target: '\\'' }"},
        {Action::move(Motion::find_char(true, true, U'\x1b')),
         "Motion: FindChar { forward: true, till: true, target: '\\u{1b}' }"},
        {Action::operate(Operator::Reindent), "Operator: Reindent"},
        {Action::focus(Direction::Up), "Focus window: Up"},
        {Action::resize(Direction::Left), "Resize window toward: Left"},
        {Action::adjust(WindowDimension::Width, true), "Increase window width"},
        {Action::adjust(WindowDimension::Height, false), "Decrease window height"},
        {Action::find_char(true, false), "Find char: f"},
        {Action::find_char(true, true), "Find char: t"},
        {Action::find_char(false, false), "Find char: F"},
        {Action::find_char(false, true), "Find char: T"},
        {Action::alias(0), "Run: : w "},
        {Action::alias(1), "Run: :hunks"},
        {Action::alias(2), "Run: <unknown alias>"},
        {Action::plain(K::SelectRegister), "Select register"},
        {Action::plain(K::OpenBufferPicker), "Open file picker on Buffer tab"},
        {Action::plain(K::ToggleMarkdownRenderer), "Toggle Markdown Renderer"},
        {Action::plain(K::QuitWindow), "Quit"},
        {Action::plain(K::ToggleLineEnding), "Toggle line endings (LF/CRLF)"},
    };
    for (const Case& c : cases) EXPECT_EQ(action_description(c.action, aliases), c.text);
    // Casting each integer below kActionKindCount needs the kinds to be numbered from zero without
    // gaps. Kinds that normally carry a payload are built with plain here too, and must still
    // produce some text.
    for (int k = 0; k < kActionKindCount; ++k)
        EXPECT_FALSE(action_description(Action::plain(static_cast<K>(k)), aliases).empty()) << k;
}

TEST(Action, EqualityLooksOnlyAtTheKindsPayload) {
    EXPECT_NE(Action::move(Motion::of(M::WordForward, true)),
              Action::move(Motion::of(M::WordForward, false)));
    // Left has no use for the flag, so two Left motions that differ in it are the same action; for
    // WordForward above, the flag makes a different motion.
    EXPECT_EQ(Action::move(Motion::of(M::Left, true)), Action::move(Motion::of(M::Left, false)));
    EXPECT_NE(Action::move(Motion::find_char(true, false, U'a')),
              Action::move(Motion::find_char(true, false, U'b')));
    EXPECT_EQ(Action::alias(3), Action::alias(3));
    EXPECT_NE(Action::alias(3), Action::alias(4));
    // Both actions carry Direction::Left, so the kind has to be compared before any payload.
    EXPECT_NE(Action::focus(Direction::Left), Action::resize(Direction::Left));
    EXPECT_NE(Action::adjust(WindowDimension::Width, true),
              Action::adjust(WindowDimension::Height, true));
    Action undo = Action::plain(K::Undo);
    undo.alias_index = 9;  // a payload field the kind does not use
    EXPECT_TRUE(keymap_action_eq(undo, Action::plain(K::Undo)));
}

TEST(Action, ConfigurationNames) {
    std::vector<std::string_view> names;
    std::set<std::string_view> seen;
    for (const ActionRow& r : action_rows()) {
        // An empty name marks an action that cannot be named in the configuration. Such rows must
        // be skipped, since a second one would fail the uniqueness check below.
        if (r.config_name.empty()) continue;
        names.push_back(r.config_name);
        EXPECT_TRUE(seen.insert(r.config_name).second) << r.config_name;
        EXPECT_EQ(action_from_config_name(r.config_name), r.action) << r.config_name;
        EXPECT_EQ(action_config_name(r.action), r.config_name);
    }
    // The count covers named rows only. It is an ASSERT because front() and back() below are
    // undefined on an empty vector.
    ASSERT_EQ(names.size(), 73u);
    EXPECT_EQ(names.front(), "motion.left");
    EXPECT_EQ(names.back(), "repeat_search_reverse");
    EXPECT_EQ(action_from_config_name("motion.word_end_big"), Action::move(Motion::of(M::WordEnd, true)));
    EXPECT_EQ(action_from_config_name("window.decrease_width"),
              Action::adjust(WindowDimension::Width, false));
    EXPECT_EQ(action_from_config_name("window.resize_down"), Action::resize(Direction::Down));
    EXPECT_EQ(action_from_config_name("format_line"), Action::plain(K::FormatCurrentLine));
    // Names match exactly: a capital or a trailing blank is enough to miss. The empty string must
    // miss as well, although rows with an empty name exist in the table.
    for (std::string_view bad : {"motion.Left", "Undo", "undo ", "", "alias", "show_hover"})
        EXPECT_EQ(action_from_config_name(bad), std::nullopt) << bad;
    EXPECT_EQ(action_config_name(Action::plain(K::ShowHover)), std::nullopt);
    EXPECT_EQ(action_config_name(Action::alias(0)), std::nullopt);
}

TEST(Action, ExCommandEquivalents) {
    struct Case {
        std::string_view name;
        std::optional<Action> action;
    };
    // The whole text has to match one command, so "debug  next" with two blanks finds nothing.
    // "q!" must not fall back to the action for "q", or the forced form would lose its meaning.
    const Case cases[] = {
        {"q", Action::plain(K::QuitWindow)},
        {"hunks", Action::plain(K::OpenGitHunks)},
        {"debug", Action::plain(K::DebugOpen)},
        {"format-on-save", Action::plain(K::ToggleFormatOnSave)},
        {"spell-errors", Action::plain(K::OpenSpellingReview)},
        {"debug step-out", Action::plain(K::DebugStepOut)},
        {"debug stop", Action::plain(K::DebugStop)},
        {"q!", std::nullopt},
        {"wq", std::nullopt},
        {"w", std::nullopt},
        {"Q", std::nullopt},
        {"debug  next", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(action_for_ex_command(c.name), c.action) << c.name;
}

TEST(MotionKeys, KeyCodeOnly) {
    struct Case {
        KeyStroke key;
        std::optional<Motion> motion;
    };
    // Only the key code is looked at: Control with j still gives Down, so a caller that binds
    // Control chords has to handle them before asking here. A lone g gives nothing, because it is
    // not a complete motion by itself.
    const Case cases[] = {
        {KeyStroke::ch(U'h'), Motion::of(M::Left)},
        {KeyStroke::named(KeyCode::Right), Motion::of(M::Right)},
        {KeyStroke::named(KeyCode::Home), Motion::of(M::LineStart)},
        {KeyStroke::ch(U'0'), Motion::of(M::LineStart)},
        {KeyStroke::ch(U'W'), Motion::of(M::WordForward, true)},
        {KeyStroke::ch(U'e'), Motion::of(M::WordEnd)},
        {KeyStroke::ch(U'G'), Motion::of(M::LastLine)},
        {KeyStroke::ch(U'j', true), Motion::of(M::Down)},
        {KeyStroke::ch(U'g'), std::nullopt},
        {KeyStroke::ch(U'x'), std::nullopt},
        {KeyStroke::named(KeyCode::PageDown), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(motion_for_key(c.key), c.motion);
}

}  // namespace
}  // namespace nembra::app
