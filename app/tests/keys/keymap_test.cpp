/*
 * Checks how key sequences map to actions: the trie that holds bindings, the default keymap, the
 * stepper that consumes one key at a time, the resize-only keymap, command hints and config
 * entries. Most tests start from a fresh build_default_keymap(), change it through insert_binding,
 * bind_keymap_entry or bind_alias_entry, and read it back through two helpers. One helper follows
 * a single sequence to its action, the other flattens the whole trie so that two states can be
 * compared. Alias tests also carry a list of command texts, because an alias action holds only an
 * index into that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/src/keys/default_keymap.hpp"
#include "app/src/keys/key_hints.hpp"
#include "app/src/keys/key_notation.hpp"
#include "app/src/keys/keymap.hpp"
#include "app/src/keys/keymap_config.hpp"
#include "app/src/keys/keymap_position.hpp"

namespace nembra::app {
namespace {

using K = ActionKind;

// A parse failure is recorded without stopping the test, and the empty sequence returned then
// makes lookup() answer with the root's own action.
std::vector<KeyStroke> keys(std::string_view text) {
    auto parsed = parse_key_sequence(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(std::vector<KeyStroke>{});
}

// The bindings of a trie as config notation → description, for comparing whole tries.
std::map<std::string, std::string> listing(const KeymapNode& root) {
    // Keying by notation makes the comparison independent of the order in which collect_bindings
    // walks the trie. Only nodes that carry an action appear, so a leftover node without one has
    // to be checked separately.
    std::vector<Binding> bindings;
    collect_bindings(root, bindings);
    std::map<std::string, std::string> out;
    for (const Binding& b : bindings)
        out[key_sequence_config_notation(b.keys)] = action_description(*b.action, {});
    return out;
}

// Follows `text` from the root; the action at its end, or none when it does not end on one.
std::optional<Action> lookup(const KeymapNode& root, std::string_view text) {
    const KeymapNode* node = &root;
    for (const KeyStroke& k : keys(text)) {
        KeymapStep step = keymap_step(*node, k);
        // A sequence that stops partway, such as "g" when only "gg" is bound, is not caught here.
        // It falls out of the loop and returns the inner node's empty action.
        if (step.kind == KeymapStepKind::NotFound) return std::nullopt;
        node = step.node;
    }
    return node->action;
}

TEST(KeymapTrie, ConflictsLeaveTheTrieUnchanged) {
    const Action a = Action::plain(K::Undo);
    KeymapNode with_g;
    ASSERT_TRUE(insert_binding(with_g, keys("g"), a));
    KeymapNode with_gg;
    ASSERT_TRUE(insert_binding(with_gg, keys("gg"), a));

    struct Case {
        KeymapNode* root;
        std::vector<KeyStroke> keys;
        KeymapInsertError error;
    };
    // A binding may sit only at the end of a path. With "g" bound, both "gg" and "gxy" would have
    // to pass through it; with "gg" bound, "g" would stop on an inner node.
    const Case cases[] = {
        {&with_g, keys("gg"), KeymapInsertError::ExtendsPastExistingBinding},
        {&with_g, keys("gxy"), KeymapInsertError::ExtendsPastExistingBinding},
        {&with_gg, keys("g"), KeymapInsertError::PrefixOfExistingBinding},
        {&with_gg, {}, KeymapInsertError::EmptySequence},
    };
    for (const Case& c : cases) {
        const auto before = listing(*c.root);
        // Redo differs from the Undo already bound, so an overwrite would show up in the listing
        // as well as an added key.
        auto got = insert_binding(*c.root, c.keys, Action::plain(K::Redo));
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error(), c.error);
        EXPECT_EQ(listing(*c.root), before);
    }
    // The listing cannot show nodes without an action, so the structure is checked directly: the
    // refused "gg" and "gxy" must not have created children below "g".
    EXPECT_EQ(with_g.children.size(), 1u);
    EXPECT_TRUE(with_g.children.begin()->second.children.empty());
    EXPECT_EQ(keymap_insert_error_text(KeymapInsertError::PrefixOfExistingBinding),
              "prefix of an existing longer binding");
    EXPECT_EQ(keymap_insert_error_text(KeymapInsertError::ExtendsPastExistingBinding),
              "extends past an existing binding");
    EXPECT_EQ(keymap_insert_error_text(KeymapInsertError::EmptySequence), "empty sequence");
}

TEST(KeymapTrie, StepAndRebind) {
    KeymapNode root = build_default_keymap();
    const KeymapStep g = keymap_step(root, KeyStroke::ch(U'g'));
    ASSERT_EQ(g.kind, KeymapStepKind::Pending);
    // "x" has a binding of its own at the root, but a step looks only at the children of the node
    // it is given.
    EXPECT_EQ(keymap_step(*g.node, KeyStroke::ch(U'x')).kind, KeymapStepKind::NotFound);
    const KeymapStep gg = keymap_step(*g.node, KeyStroke::ch(U'g'));
    ASSERT_EQ(gg.kind, KeymapStepKind::Complete);
    EXPECT_EQ(*gg.node->action, Action::move(Motion::of(MotionKind::FirstLine)));

    // Inserting at exactly an existing binding replaces its action and is not a conflict, so the
    // total stays at 142.
    ASSERT_TRUE(insert_binding(root, keys("x"), Action::plain(K::JoinLines)));
    EXPECT_EQ(lookup(root, "x"), Action::plain(K::JoinLines));
    EXPECT_EQ(listing(root).size(), 142u);
}

TEST(DefaultKeymap, HoldsTheTableAndEveryBindableAction) {
    const KeymapNode root = build_default_keymap();
    std::vector<Binding> bindings;
    collect_bindings(root, bindings);
    EXPECT_EQ(bindings.size(), 142u);
    for (const DefaultBinding& b : default_bindings())
        EXPECT_EQ(lookup(root, b.keys), b.action) << b.keys;

    // Kinds are stored as integers so the loops below can walk every value and name the one that
    // is missing.
    std::set<int> kinds;
    std::set<int> motions;
    for (const Binding& b : bindings) {
        kinds.insert(static_cast<int>(b.action->kind));
        if (b.action->kind == K::Motion) motions.insert(static_cast<int>(b.action->motion.kind));
    }
    // Kinds the defaults leave without a key. An action kind added later must get a default
    // binding or be listed here, or the next loop fails.
    const std::set<int> unbound = {static_cast<int>(K::ClipboardPasteAfter),
                                   static_cast<int>(K::ClipboardPasteBefore),
                                   static_cast<int>(K::Alias)};
    // A set's count is 0 or 1, so the expected value is 1 for an ordinary kind and 1 - 1 = 0 for
    // an unbound one such as Alias.
    for (int k = 0; k < kActionKindCount; ++k) EXPECT_EQ(kinds.count(k), 1 - unbound.count(k)) << k;
    // The loop ends at MatchingBracket, so a motion kind placed after it in the enum would go
    // unchecked. FindChar is expected to be absent because keys like "T" bind Action::find_char,
    // which is not collected as a plain motion.
    for (int m = 0; m <= static_cast<int>(MotionKind::MatchingBracket); ++m)
        EXPECT_EQ(motions.count(m), m == static_cast<int>(MotionKind::FindChar) ? 0u : 1u) << m;

    // Keys whose notation is easy to get wrong.
    EXPECT_EQ(lookup(root, "<C-H>"), Action::resize(Direction::Left));
    // Letter case still counts under Ctrl: the capital resizes the window, the small letter moves
    // the focus.
    EXPECT_EQ(lookup(root, "<C-h>"), Action::focus(Direction::Left));
    EXPECT_EQ(lookup(root, "<S-Tab>"), Action::plain(K::PreviousBuffer));
    // A bare "<" opens a key name in this notation, so the character itself is written <lt>.
    EXPECT_EQ(lookup(root, "<lt><lt>"), Action::plain(K::OutdentLines));
    EXPECT_EQ(lookup(root, "<C-w><lt>"), Action::adjust(WindowDimension::Width, false));
    EXPECT_EQ(lookup(root, "<C-w>-"), Action::adjust(WindowDimension::Height, false));
    EXPECT_EQ(lookup(root, "\""), Action::plain(K::SelectRegister));
    EXPECT_EQ(lookup(root, "<C-S-F5>"), Action::plain(K::DebugRestart));
    EXPECT_EQ(lookup(root, "<Space>DO"), Action::plain(K::DebugStepOut));
    EXPECT_EQ(lookup(root, "T"), Action::find_char(false, true));
}

TEST(KeymapPosition, NormalModeStepping) {
    const KeymapNode root = build_default_keymap();
    // Null means no sequence has been started, so the first key is looked up from the root.
    const KeymapNode* slot = nullptr;
    KeymapPosition pos(root, slot);
    std::optional<uint64_t> count;
    // The count is passed to each step and lives outside the position, so it survives a pending
    // sequence that is broken off.
    auto step = [&](std::optional<KeyStroke> k) { return pos.step_normal(k, count); };
    const auto c = [](char32_t ch) { return std::optional<KeyStroke>(KeyStroke::ch(ch)); };

    // "g" then "x": pending, then dropped; "x" is not retried from the root.
    EXPECT_EQ(step(c(U'g')).outcome, NormalKeyOutcome::Pending);
    EXPECT_TRUE(pos.pending());
    EXPECT_NE(slot, nullptr);  // the position lives in the caller's slot
    EXPECT_EQ(step(c(U'x')).outcome, NormalKeyOutcome::Dropped);
    EXPECT_FALSE(pos.pending());
    auto x = step(c(U'x'));
    EXPECT_EQ(x.outcome, NormalKeyOutcome::Complete);
    EXPECT_EQ(x.action, Action::plain(K::DeleteCharForward));

    // "0" before any count is the line-start motion.
    EXPECT_EQ(step(c(U'0')).action, Action::move(Motion::of(MotionKind::LineStart)));
    EXPECT_EQ(count, std::nullopt);

    // 2, Space, 3: the digit ends the pending sequence and continues the count.
    EXPECT_EQ(step(c(U'2')).outcome, NormalKeyOutcome::CountExtended);
    EXPECT_EQ(step(c(U' ')).outcome, NormalKeyOutcome::Pending);
    EXPECT_EQ(step(c(U'3')).outcome, NormalKeyOutcome::CountExtended);
    EXPECT_FALSE(pos.pending());
    // The first digit gives 2, and the second gives 2 * 10 + 3 = 23, although Space came between
    // them.
    EXPECT_EQ(count, 23u);
    EXPECT_EQ(step(c(U'0')).outcome, NormalKeyOutcome::CountExtended);
    EXPECT_EQ(count, 230u);
    EXPECT_EQ(step(c(U'x')).action, Action::plain(K::DeleteCharForward));

    // A terminal key without a KeyStroke is an unmatched key.
    EXPECT_EQ(step(c(U' ')).outcome, NormalKeyOutcome::Pending);
    EXPECT_EQ(step(std::nullopt).outcome, NormalKeyOutcome::Dropped);
    EXPECT_FALSE(pos.pending());
    EXPECT_EQ(step(std::nullopt).outcome, NormalKeyOutcome::Dropped);
}

TEST(ResizeKeymap, OnlyResizeBindings) {
    EXPECT_EQ(listing(build_window_resize_keymap(build_default_keymap())),
              (std::map<std::string, std::string>{
                  {"<C-H>", "Resize window toward: Left"},
                  {"<C-J>", "Resize window toward: Down"},
                  {"<C-K>", "Resize window toward: Up"},
                  {"<C-L>", "Resize window toward: Right"},
              }));

    KeymapNode root = build_default_keymap();
    // Resize keys are picked by the action they carry, not by their notation. Once <C-H> means
    // undo it leaves the resize keymap, and the two-key <C-x>h takes its place.
    ASSERT_TRUE(bind_keymap_entry(root, "<C-H>", "undo"));
    ASSERT_TRUE(bind_keymap_entry(root, "<C-x>h", "window.resize_left"));
    EXPECT_EQ(listing(build_window_resize_keymap(root)),
              (std::map<std::string, std::string>{
                  {"<C-x>h", "Resize window toward: Left"},
                  {"<C-J>", "Resize window toward: Down"},
                  {"<C-K>", "Resize window toward: Up"},
                  {"<C-L>", "Resize window toward: Right"},
              }));
}

TEST(ResizeKeymap, SurfaceStepping) {
    KeymapNode root = build_default_keymap();
    // Adds a two-key binding next to the default <C-L>, so that the surface stepper has a pending
    // state to go through.
    ASSERT_TRUE(bind_keymap_entry(root, "<C-x>l", "window.resize_right"));
    const KeymapNode resize = build_window_resize_keymap(root);
    const KeymapNode* slot = nullptr;
    KeymapPosition pos(resize, slot);
    const auto c = [](char32_t ch, bool ctrl = false) {
        return std::optional<KeyStroke>(KeyStroke::ch(ch, ctrl));
    };

    // With nothing pending, a key that starts no resize binding is handed on to the surface.
    EXPECT_EQ(pos.step_surface(c(U'j')).outcome, SurfaceKeyOutcome::PassThrough);
    EXPECT_EQ(pos.step_surface(std::nullopt).outcome, SurfaceKeyOutcome::PassThrough);
    const SurfaceKeyResult k = pos.step_surface(c(U'K', true));
    EXPECT_EQ(k.outcome, SurfaceKeyOutcome::Resize);
    EXPECT_EQ(k.direction, Direction::Up);
    EXPECT_EQ(pos.step_surface(c(U'x', true)).outcome, SurfaceKeyOutcome::Pending);
    // Inside a sequence the same "j" is swallowed instead of passed on. The next "j" passes
    // through again, which shows that the drop returned the position to the root.
    EXPECT_EQ(pos.step_surface(c(U'j')).outcome, SurfaceKeyOutcome::Dropped);
    EXPECT_EQ(pos.step_surface(c(U'j')).outcome, SurfaceKeyOutcome::PassThrough);
    EXPECT_EQ(pos.step_surface(c(U'x', true)).outcome, SurfaceKeyOutcome::Pending);
    // A missing KeyStroke follows the same rule: passed through at the root, dropped while a
    // sequence is pending.
    EXPECT_EQ(pos.step_surface(std::nullopt).outcome, SurfaceKeyOutcome::Dropped);
    EXPECT_EQ(pos.step_surface(c(U'x', true)).outcome, SurfaceKeyOutcome::Pending);
    const SurfaceKeyResult l = pos.step_surface(c(U'l'));
    EXPECT_EQ(l.outcome, SurfaceKeyOutcome::Resize);
    EXPECT_EQ(l.direction, Direction::Right);
    EXPECT_FALSE(pos.pending());
}

TEST(KeyHints, DefaultsAndAliases) {
    // The comparator is part of the map's type, and == needs both sides to have the same type, so
    // std::less<> has to match what keymap_hint_table returns.
    const std::map<std::string, std::string, std::less<>> defaults = {
        {"q", "<Space> q"},
        {"hunks", "<Space> h"},
        {"format", "<Space> f f"},
        {"format-line", "<Space> f l"},
        {"format-on-save", "<Space> t f"},
        {"spell-errors", "<Space> s s"},
        {"debug", "<F12>, <Space> D o"},
        {"debug breakpoint", "<F9>, <Space> D b"},
    };
    EXPECT_EQ(keymap_hint_table(build_default_keymap(), {}), defaults);

    KeymapNode root = build_default_keymap();
    std::vector<std::string> aliases;
    // The spaces around the command do not matter for the hint: the alias key joins the default
    // one under "hunks".
    ASSERT_TRUE(bind_alias_entry(root, aliases, "<Space>x", " hunks "));
    ASSERT_TRUE(bind_alias_entry(root, aliases, "<F2>", "w"));
    ASSERT_TRUE(bind_alias_entry(root, aliases, "<F3>", "syntax zzz"));
    // Index 7 lies beyond the three stored aliases. The hint table must skip such a binding, not
    // read past the list.
    ASSERT_TRUE(insert_binding(root, keys("<F4>"), Action::alias(7)));  // past the list
    auto hints = keymap_hint_table(root, aliases);
    EXPECT_EQ(hints.at("hunks"), "<Space> h, <Space> x");
    EXPECT_EQ(hints.at("w"), "<F2>");
    // Only "w" adds an entry: "hunks" was already there, while "syntax zzz" and the out-of-range
    // alias give none, so 8 + 1 = 9.
    EXPECT_EQ(hints.size(), defaults.size() + 1);
}

TEST(KeymapConfig, KeymapEntries) {
    KeymapNode root = build_default_keymap();
    struct Case {
        std::string_view keys;
        std::string_view action;
        std::optional<std::string_view> warning;
    };
    // The cases run in order on one keymap. "x" has become undo by the time "xy" is tried, and it
    // still blocks the longer sequence.
    const Case cases[] = {
        {"<C-x>", "format_buffer", std::nullopt},
        {"x", "undo", std::nullopt},  // replaces the default without a warning
        {"<leader>", "undo", "could not parse keymap sequence \"<leader>\""},
        {"<C-y>", "Undo", "unknown keymap action \"Undo\" (bound to \"<C-y>\")"},
        {"<Space>", "undo", "keymap override \"<Space>\" rejected: prefix of an existing longer binding"},
        {"g", "undo", "keymap override \"g\" rejected: prefix of an existing longer binding"},
        {"xy", "undo", "keymap override \"xy\" rejected: extends past an existing binding"},
    };
    for (const Case& c : cases) {
        auto got = bind_keymap_entry(root, c.keys, c.action);
        if (!c.warning) {
            EXPECT_TRUE(got) << c.keys;
            continue;
        }
        // Must be fatal, since the error is read just below.
        ASSERT_FALSE(got) << c.keys;
        const std::string qk = "\"" + std::string(c.keys) + "\"";
        const std::string qa = "\"" + std::string(c.action) + "\"";
        EXPECT_EQ(keymap_entry_warning(got.error(), qk, qa), *c.warning);
    }
    EXPECT_EQ(lookup(root, "<C-x>"), Action::plain(K::FormatBuffer));
    EXPECT_EQ(lookup(root, "x"), Action::plain(K::Undo));
    // The sequence parsed but the action name did not match, as names are case-sensitive, so
    // nothing was bound.
    EXPECT_EQ(lookup(root, "<C-y>"), std::nullopt);
}

TEST(KeymapConfig, AliasEntries) {
    KeymapNode root = build_default_keymap();
    std::vector<std::string> aliases;
    struct Case {
        std::string_view keys;
        std::string_view command;
        std::optional<std::string_view> warning;
    };
    // The refused <F2> entries differ only in their command. "xw" carries a valid command and
    // fails at the insert, the point where its text could be left in the list.
    const Case cases[] = {
        {"<Space>x", " w ", std::nullopt},
        {"<Space>y", "syntax nonsense", std::nullopt},  // its message shows when it runs
        {"<Space", "w", "could not parse alias sequence \"<Space\""},
        {"<F2>", "sp", "cannot alias \"sp\" (bound to \"<F2>\"): layout commands cannot be aliased"},
        {"<F2>", "vsp a.txt", "cannot alias \"vsp a.txt\" (bound to \"<F2>\"): layout commands cannot be aliased"},
        {"<F2>", "new", "cannot alias \"new\" (bound to \"<F2>\"): layout commands cannot be aliased"},
        {"<F2>", "eol foo", "unknown alias command \"eol foo\" (bound to \"<F2>\")"},
        {"<F2>", "frobnicate", "unknown alias command \"frobnicate\" (bound to \"<F2>\")"},
        {"xw", "w", "alias \"xw\" rejected: extends past an existing binding"},
        {"<F3>", "hunks", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = bind_alias_entry(root, aliases, c.keys, c.command);
        if (!c.warning) {
            EXPECT_TRUE(got) << c.keys;
            continue;
        }
        ASSERT_FALSE(got) << c.keys;
        const std::string qk = "\"" + std::string(c.keys) + "\"";
        const std::string qc = "\"" + std::string(c.command) + "\"";
        EXPECT_EQ(alias_entry_warning(got.error(), qk, qc), *c.warning);
    }
    // The rejected alias left no text behind: the next accepted one took index 2.
    EXPECT_EQ(aliases, (std::vector<std::string>{" w ", "syntax nonsense", "hunks"}));
    EXPECT_EQ(lookup(root, "<Space>x"), Action::alias(0));
    EXPECT_EQ(lookup(root, "<F3>"), Action::alias(2));
}

}  // namespace
}  // namespace nembra::app
