/*
 * Drives the spelling review through its key handler and its renderer, with errors reported by
 * hand for two small buffers. Errors that differ only in case merge into one entry per word, and
 * the picker filters, highlights and marks those entries. A key press changes the review in place
 * and may return an action carrying the words or the entry to act on. After new reports the
 * entries are rebuilt from the checker and the buffers, while the highlight stays on its word.
 */
#include "app/src/spelling/spelling_review.hpp"

#include <gtest/gtest.h>

#include "app/src/spelling/spelling_review_view.hpp"
#include "app/tests/spelling/manual_spell_checker.hpp"
#include "tui/tests/frame_text.hpp"

namespace nembra::app {
namespace {

using nembra::testing::row_text;

tui::KeyEvent key(char32_t c, std::uint8_t modifiers = 0) { return tui::KeyEvent::chr(c, modifiers); }
tui::KeyEvent code(tui::KeyCode k) { return tui::KeyEvent::key(k); }
constexpr std::uint8_t kCtrl = tui::modifier::Control;

// The pointers in buffers refer to this object's own first and second, so a copy would still point
// into the original.
struct Review {
    ManualSpellChecker m;
    core::Buffer first = core::buffer_from_text("Teh cat\n  and TEH dgo\n");
    core::Buffer second = core::buffer_from_text("wrold dgo\n");
    std::vector<const core::Buffer*> buffers = {&first, &second};
    std::optional<SpellingReview> review;
    Mode mode = Mode::Spelling;

    Review() {
        first.path = "/tmp/notes.md";
        // Ranges are start and end offsets in the whole buffer: the first line takes 8 bytes with
        // its newline and "  and " takes 6, so "TEH" starts at 14.
        m.report(first, {{"Teh", 0, 3}, {"TEH", 14, 17}, {"dgo", 18, 21}});
        m.report(second, {{"wrold", 0, 5}, {"dgo", 6, 9}});
        review = open_spelling_review(m.checker, buffers, "");
    }
    std::vector<std::string> shown_keys() {
        std::vector<std::string> out;
        for (const SpellingReviewEntry* e : core::picker_shown_entries(review->picker, 0, 100)) out.push_back(e->key);
        return out;
    }
    // The handler works on mode and review themselves: after Enter on an entry, mode is Normal and
    // review is empty.
    SpellingReviewAction press(const tui::KeyEvent& k) { return handle_spelling_review_key(k, mode, review, 10); }
};

TEST(SpellingReview, OneEntryPerWordWithItsCountAndFirstOccurrence) {
    Review r;
    EXPECT_EQ(r.shown_keys(), (std::vector<std::string>{"teh", "dgo", "wrold"}));
    const auto entries = core::picker_shown_entries(r.review->picker, 0, 3);
    EXPECT_EQ(entries[0]->label, "Teh  x2  /tmp/notes.md:1:1  Teh cat");
    // The count spans both buffers, one "dgo" in each, while the position is that of the first:
    // offset 18 less the 8 bytes of line one is 10, shown as column 11.
    EXPECT_EQ(entries[1]->label, "dgo  x2  /tmp/notes.md:2:11    and TEH dgo");
    EXPECT_EQ(entries[2]->label, "wrold  x1  [No Name]:1:1  wrold dgo");
}

TEST(SpellingReview, MarksNotShownRowsAreTheTargets) {
    Review r;
    r.press(code(tui::KeyCode::Down));
    r.press(key(U' '));  // marks dgo
    for (char32_t c : std::u32string_view(U"wro")) r.press(key(c));
    EXPECT_EQ(r.shown_keys(), (std::vector<std::string>{"wrold"}));
    auto action = r.press(key(U'g', kCtrl));
    ASSERT_TRUE(std::holds_alternative<spelling_action::AddGlobal>(action));
    // The filter hides "dgo", yet its mark still decides the target, and the highlighted "wrold"
    // is left out.
    EXPECT_EQ(std::get<spelling_action::AddGlobal>(action).keys, (std::vector<std::string>{"dgo"}));

    r.press(key(U'a', kCtrl));  // the one shown row is not marked: mark it
    EXPECT_EQ(r.review->marked, (std::set<std::string>{"dgo", "wrold"}));
    r.press(key(U'a', kCtrl));  // every shown row is marked: unmark them
    EXPECT_EQ(r.review->marked, (std::set<std::string>{"dgo"}));
    unmark_spelling_words(*r.review, std::vector<std::string>{"dgo"});
    auto highlighted = r.press(key(U'w', kCtrl));
    // With no marks left, the highlighted row becomes the target.
    EXPECT_EQ(std::get<spelling_action::AddWorkspace>(highlighted).keys, (std::vector<std::string>{"wrold"}));
}

TEST(SpellingReview, ARebuildKeepsTheHighlightedWordAndEnterJumpsToIt) {
    Review r;
    r.press(code(tui::KeyCode::End));  // wrold
    r.first.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "A ");
    // The offsets are those of the edited text: "A " moves "cat" from 4 to 6.
    r.m.report(r.first, {{"cat", 6, 9}});  // the first buffer's words changed
    build_spelling_review_entries(*r.review, r.m.checker, r.buffers);
    // "dgo" now occurs first in the second buffer, after "wrold", so the two swap places. The
    // highlight has to follow the key, since its row number changed from 2 to 1.
    EXPECT_EQ(r.shown_keys(), (std::vector<std::string>{"cat", "wrold", "dgo"}));
    EXPECT_EQ(core::picker_selected(r.review->picker)->key, "wrold");
    auto action = r.press(code(tui::KeyCode::Enter));
    ASSERT_TRUE(std::holds_alternative<spelling_action::Jump>(action));
    EXPECT_EQ(std::get<spelling_action::Jump>(action).entry.buffer, r.second.id());
    EXPECT_FALSE(r.review);
    EXPECT_EQ(r.mode, Mode::Normal);
}

TEST(SpellingReview, DrawsTheListThePreviewAndTheFooter) {
    Review r;
    r.press(key(U' '));
    tui::Frame wide = tui::new_frame(100, 24);
    render_spelling_picker(wide, core::Rect{0, 0, 100, 24}, *r.review, Theme{}, 450, true);
    const std::uint16_t top = 24 - 8;  // the panel is a third of the height
    EXPECT_EQ(row_text(wide, top + 1, 1, 11), "Spelling > ");
    EXPECT_EQ(row_text(wide, top + 2, 1, 12), " * Teh  x2  ");
    EXPECT_EQ(row_text(wide, top + 3, 1, 12), " o dgo  x2  ");
    EXPECT_NE(row_text(wide, top + 6).find("1 selected"), std::string::npos);
    EXPECT_NE(row_text(wide, top + 6).find(" Esc  Close"), std::string::npos);
    EXPECT_NE(row_text(wide, top + 2).find("2 occurrences"), std::string::npos);

    tui::Frame narrow = tui::new_frame(59, 24);
    render_spelling_picker(narrow, core::Rect{0, 0, 59, 24}, *r.review, Theme{}, 450, true);
    // One word is still marked, but at 59 columns the count of selected words must not appear in
    // any row.
    for (std::uint16_t y = 0; y < 24; ++y) EXPECT_EQ(row_text(narrow, y).find("selected"), std::string::npos);

    for (char32_t c : std::u32string_view(U"zzz")) r.press(key(c));
    render_spelling_picker(wide, core::Rect{0, 0, 100, 24}, *r.review, Theme{}, 450, true);
    EXPECT_NE(row_text(wide, top + 1).find("No matching spelling error"), std::string::npos);
}

}  // namespace
}  // namespace nembra::app
