/*
 * Tests the exchange between the run loop and the spelling worker. A request carries a buffer's
 * text and version to the worker and is noted in in_flight; a result comes back stamped with that
 * version and the generation of the word sets, and polling takes it in or drops it as stale.
 * Between an edit and its fresh result, the old underlines are carried through the buffer's change
 * log. Most tests play the worker by hand through ManualSpellChecker, so the order of messages is
 * fixed; the last two start the real worker and wait for it with a deadline.
 */
#include "app/src/spelling/spell_checker.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/src/spelling/spelling_service.hpp"
#include "app/tests/spelling/manual_spell_checker.hpp"
#include "core/src/buffer_open.hpp"
#include "core/src/language.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;

using Manual = ManualSpellChecker;

// Takes a span because the cached errors are handed out as one.
std::vector<std::string> words(std::span<const Misspelling> found) {
    std::vector<std::string> out;
    for (const Misspelling& m : found) out.push_back(m.word);
    return out;
}

TEST(SpellChecker, OneRequestPerVersionAndOlderResultsNeverWin) {
    Manual m;
    core::Buffer buffer = core::buffer_from_text("a wrold");
    EXPECT_TRUE(spell_check_needed(m.checker, buffer));
    request_spell_check(m.checker, buffer);
    EXPECT_FALSE(spell_check_needed(m.checker, buffer));  // in flight for this version
    const SpellCheckRequestCheck first = m.next_check();
    EXPECT_EQ(first.text.to_string(), "a wrold");
    // A request in flight is not a result yet, so the status stays NotChecked.
    EXPECT_EQ(spell_status_for_buffer(m.checker, buffer), SpellStatus::NotChecked);

    const std::uint64_t v1 = buffer.version();
    // Two bytes in front move the word from 2-7 to 4-9, which tells the two answers below apart by
    // their offsets.
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x ");
    request_spell_check(m.checker, buffer);
    (void)m.next_check();
    // Generation 0 is right here because no word sets were published in this test.
    m.answer(buffer.id(), buffer.version(), 0, {{"wrold", 4, 9}});
    m.answer(buffer.id(), v1, 0, {{"wrold", 2, 7}});  // late answer for the older text
    // One poll takes both answers, the newer one first. An empty return means that there is no
    // problem to report.
    EXPECT_FALSE(poll_spell_results(m.checker));
    EXPECT_EQ(spell_status_for_buffer(m.checker, buffer), SpellStatus::HasErrors);
    EXPECT_EQ(cached_spell_errors_for_buffer(m.checker, buffer).front().start, 4u);
    EXPECT_FALSE(spell_check_needed(m.checker, buffer));
    EXPECT_TRUE(m.checker.in_flight.empty());
}

TEST(SpellChecker, NewPersonalWordsDropResultsJudgedWithTheOldOnes) {
    Manual m;
    const core::Buffer buffer = core::buffer_from_text("wrold");
    request_spell_check(m.checker, buffer);
    (void)m.next_check();
    m.checker.global_words.insert("wrold");
    // Publishing raises the generation and sends the new sets, so the check already under way now
    // belongs to the old ones.
    publish_spell_words(m.checker);
    auto words_request = m.requests.second.try_recv();
    ASSERT_TRUE(words_request && std::holds_alternative<SpellCheckRequestWords>(*words_request));
    m.answer(buffer.id(), buffer.version(), 0, {{"wrold", 0, 5}});  // generation 0: stale
    EXPECT_FALSE(poll_spell_results(m.checker));
    EXPECT_EQ(spell_status_for_buffer(m.checker, buffer), SpellStatus::NotChecked);
    // With its answer dropped the buffer counts as unchecked again; without this it would wait for
    // a result that is not coming.
    EXPECT_TRUE(spell_check_needed(m.checker, buffer));
    EXPECT_EQ(m.checker.revision, 1u);
}

TEST(SpellChecker, ABufferClosedAsAnotherOpensTakesItsResultAlong) {
    Manual m;
    std::vector<core::Buffer> buffers;
    buffers.push_back(core::buffer_from_text("a wrold"));
    const core::BufferId closed = buffers.front().id();
    m.report(buffers.front(), {{"wrold", 2, 7}});
    // The buffer is still open at this point, so its result must stay.
    forget_closed_spell_buffers(m.checker, buffers);
    EXPECT_TRUE(m.checker.results.contains(closed));
    // The list as long as before, another buffer in it.
    buffers.front() = core::buffer_from_text("more");
    request_spell_check(m.checker, buffers.front());
    // The number of buffers is unchanged, so a comparison of counts would miss the closed one. The
    // ids have to be compared.
    forget_closed_spell_buffers(m.checker, buffers);
    EXPECT_FALSE(m.checker.results.contains(closed));
    // Cleaning up must not touch the request just made for the buffer that is open.
    EXPECT_TRUE(m.checker.in_flight.contains(buffers.front().id()));
}

TEST(SpellChecker, NoCheckIsQueuedAheadOfItsWordSets) {
    Manual m;
    const core::Buffer buffer = core::buffer_from_text("wrold");
    // Fill the request channel so that the word sets cannot be sent.
    for (std::size_t i = 0; i < kSpellChannelCapacity; ++i)
        ASSERT_TRUE(m.requests.first.try_send(SpellCheckRequestWords{}));
    publish_spell_words(m.checker);
    // The sets could not be sent, so the flag stays up for a later request to try again.
    EXPECT_TRUE(m.checker.words_dirty);
    request_spell_check(m.checker, buffer);
    // A check sent now would be judged with the old words, so nothing is sent and nothing is noted
    // as in flight.
    EXPECT_TRUE(m.checker.in_flight.empty());
    for (std::size_t i = 0; i < kSpellChannelCapacity; ++i) (void)m.requests.second.try_recv();
    // With room in the channel, the same call first sends the waiting sets and then the check, in
    // that order.
    request_spell_check(m.checker, buffer);
    EXPECT_FALSE(m.checker.words_dirty);
    auto first = m.requests.second.try_recv();
    ASSERT_TRUE(first);
    EXPECT_TRUE(std::holds_alternative<SpellCheckRequestWords>(*first));
    // The second value of an in_flight entry is the generation the check will be judged with.
    EXPECT_EQ(m.checker.in_flight.at(buffer.id()).second, m.checker.words_generation);
}

TEST(SpellChecker, UnderlinesFollowEditsUntilTheFreshResultArrives) {
    // Each edit is applied to "the wrold." with "wrold" reported at 4-9. The kept list holds the
    // text the underline should cover afterwards and is empty where the underline should go.
    struct Case {
        std::string name;
        std::function<void(core::Buffer&)> edit;
        std::vector<std::string> kept;
    } cases[] = {
        {"typing inside widens", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{6}, core::ByteOffset{6}, "x"); }, {"wrxold"}},
        {"typing at the end widens", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{9}, core::ByteOffset{9}, "s"); }, {"wrolds"}},
        {"typing at the start widens", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{4}, core::ByteOffset{4}, "s"); }, {"swrold"}},
        {"a space splits it", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{6}, core::ByteOffset{6}, " "); }, {}},
        {"deleting the first letter keeps the rest", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{4}, core::ByteOffset{5}, ""); }, {"rold"}},
        {"deleting into its middle drops it", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{2}, core::ByteOffset{6}, ""); }, {}},
        {"an edit before it moves it", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "xyz "); }, {"wrold"}},
        {"a removal before it moves it back", [](core::Buffer& b) { b.replace_text_range(core::ByteOffset{0}, core::ByteOffset{2}, ""); }, {"wrold"}},
        {"several edits before one read",
         [](core::Buffer& b) {
             // The word goes from 4 to 7, then back to 6 as one byte is removed, so the insertion
             // at 8 falls after "wr". Each edit's offsets refer to the text left by the one
             // before, so the log must be replayed in order.
             b.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "ab ");
             b.replace_text_range(core::ByteOffset{0}, core::ByteOffset{1}, "");
             b.replace_text_range(core::ByteOffset{8}, core::ByteOffset{8}, "x");
         },
         {"wrxold"}},
    };
    for (const Case& c : cases) {
        Manual m;
        core::Buffer buffer = core::buffer_from_text("the wrold.");
        m.report(buffer, {{"wrold", 4, 9}});
        c.edit(buffer);
        EXPECT_EQ(words(cached_spell_errors_for_buffer(m.checker, buffer)), c.kept) << c.name;
        // Carried underlines are a stand-by for display; the edited text itself still counts as
        // unchecked.
        EXPECT_EQ(spell_status_for_buffer(m.checker, buffer), SpellStatus::NotChecked) << c.name;
        if (!c.kept.empty()) {
            const Misspelling& carried = cached_spell_errors_for_buffer(m.checker, buffer).front();
            // The carried offsets must cut the expected word out of the edited text, not out of
            // the text that was checked.
            EXPECT_EQ(buffer.text_range(core::ByteOffset{carried.start}, core::ByteOffset{carried.end}), c.kept.front()) << c.name;
            EXPECT_EQ(misspelled_word_at(m.checker, buffer.id(), buffer.version(), carried.start), c.kept.front());
        }
    }
}

TEST(SpellChecker, EditsPastTheChangeLogEmptyTheUnderlines) {
    Manual m;
    core::Buffer buffer = core::buffer_from_text("wrold ");
    m.report(buffer, {{"wrold", 0, 5}});
    // Runs one edit more than the log can hold, so the way from the checked version to this one is
    // incomplete. The edits are at the end and do not touch "wrold"; the missing steps alone empty
    // the underlines.
    for (std::size_t i = 0; i <= core::kMaxLoggedChanges; ++i) buffer.replace_text_range(buffer.end_byte(), buffer.end_byte(), "x");
    EXPECT_TRUE(cached_spell_errors_for_buffer(m.checker, buffer).empty());
}

TEST(SpellChecker, BuffersOverTheLimitAreSkipped) {
    Manual m;
    // Exactly at the limit the buffer is still checked; the one byte inserted below takes it over.
    core::Buffer buffer = core::buffer_from_text(std::string(kMaxSpellCheckBytes, 'a'));
    EXPECT_TRUE(spell_check_needed(m.checker, buffer));
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "a");
    EXPECT_FALSE(spell_check_needed(m.checker, buffer));
    EXPECT_EQ(spell_status_for_buffer(m.checker, buffer), SpellStatus::Skipped);
}

TEST(SpellChecker, TheWordUnderTheCursorWithoutResults) {
    const core::Buffer buffer = core::buffer_from_text("one\n  wor\xE2\x80\x99ld, abc1 x\n");
    // Offset 7 is inside "wor"; the right single quote takes bytes 9 to 11 and joins both halves
    // into one word.
    EXPECT_EQ(spell_word_at_offset(buffer, 7), "wor\xE2\x80\x99ld");
    EXPECT_EQ(spell_word_at_offset(buffer, 4), std::nullopt);   // white space
    EXPECT_EQ(spell_word_at_offset(buffer, 16), std::nullopt);  // a digit in it
    EXPECT_EQ(spell_word_at_offset(buffer, 0), "one");
}

// The turn's request step sends a buffer it has no result for at once, but an edited one only
// when its text has stood still for the settle time; the carried underlines serve meanwhile.
TEST(SpellChecker, AnEditedBufferIsSentOnceItStandsStill) {
    Manual m;
    core::Buffer buffer = core::buffer_from_text("one teh two");
    // The times are made up and passed in, so the settle time can go by without sleeping.
    const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
    std::span<const core::Buffer> buffers(&buffer, 1);
    request_spell_checks(m.checker, buffers, false, t0);
    const SpellCheckRequestCheck first = m.next_check();
    m.answer(buffer.id(), first.version, m.checker.words_generation, {{"teh", 4, 7}});
    ASSERT_EQ(poll_spell_results(m.checker), std::nullopt);

    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x ");
    // The first call that sees the edited version starts its wait, at t0; the next one comes a
    // millisecond too early.
    request_spell_checks(m.checker, buffers, false, t0);
    request_spell_checks(m.checker, buffers, false, t0 + kSpellSettle - 1ms);
    EXPECT_FALSE(m.requests.second.try_recv().has_value()) << "sent while the text is still changing";
    EXPECT_EQ(words(cached_spell_errors_for_buffer(m.checker, buffer)), (std::vector<std::string>{"teh"}));
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "y");  // another edit starts the wait again
    // A full settle time has passed since the first edit, but this call is the first to see the
    // second one, so the wait starts again from here.
    request_spell_checks(m.checker, buffers, false, t0 + kSpellSettle);
    EXPECT_FALSE(m.requests.second.try_recv().has_value());
    // Exactly one settle time after the wait began anew is enough to send.
    request_spell_checks(m.checker, buffers, false, t0 + 2 * kSpellSettle);
    EXPECT_EQ(m.next_check().version, buffer.version());
}

// An edited prose buffer with a result is sent with the lines its edits reached, and the words
// reported elsewhere to keep, carried to the text sent.
TEST(SpellChecker, AnEditedProseBufferIsCheckedInTheLinesItsEditsReached) {
    Manual m;
    core::Buffer buffer = core::buffer_from_text("teh one\nwrold two\nthree\nfour five six\nseven eight nine\nfoor\n");
    // "teh" is on a line the edits will reach; "wrold" and "foor" are on lines they leave alone.
    m.report(buffer, {{"teh", 0, 3}, {"wrold", 8, 13}, {"foor", 55, 59}});
    buffer.replace_text_range(core::ByteOffset{28}, core::ByteOffset{28}, "x");  // "fourx five six"
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "a\n");  // a line above: everything moves
    request_spell_check(m.checker, buffer);
    SpellCheckRequestCheck check = m.next_check();
    ASSERT_TRUE(check.ranges && check.kept);
    const std::string text = check.text.to_string();
    std::vector<std::string> lines;
    for (const SpellRange& r : *check.ranges) lines.push_back(text.substr(r.start, r.end - r.start));
    // The inserted line and the line it was put in front of come as one range, since the edit ends
    // where "teh one" begins.
    EXPECT_EQ(lines, (std::vector<std::string>{"a\nteh one", "fourx five six"}));
    // "wrold" moves by the 2 bytes of the new line, from 8 to 10. "foor" also has the "x" in front
    // of it and moves by 3, from 55 to 58. "teh" is missing because its line is checked again.
    EXPECT_EQ(*check.kept, (std::vector<Misspelling>{{"wrold", 10, 15}, {"foor", 58, 62}}));

    // Without a result, or past the change log, the whole text goes.
    core::Buffer fresh = core::buffer_from_text("teh\n");
    request_spell_check(m.checker, fresh);
    check = m.next_check();
    EXPECT_FALSE(check.ranges || check.kept);
    m.answer(fresh.id(), fresh.version(), m.checker.words_generation, {{"teh", 0, 3}});
    ASSERT_EQ(poll_spell_results(m.checker), std::nullopt);
    // One edit more than the log holds, so the lines reached can no longer be worked out.
    for (std::size_t i = 0; i <= core::kMaxLoggedChanges; ++i) fresh.replace_text_range(fresh.end_byte(), fresh.end_byte(), "\nx");
    request_spell_check(m.checker, fresh);
    check = m.next_check();
    EXPECT_FALSE(check.ranges || check.kept);
}

// Rechecking the reached lines and keeping the rest finds what a check of the whole text finds,
// whatever the edits: words that join or split at a line's edge, lines joined and split, words
// cut by a deletion, apostrophes that join words.
TEST(SpellChecker, RandomEditsCheckedByLinesMatchAWholeCheck) {
    // The first checker follows one buffer through its edits, while the second gets a new buffer
    // at each step and so has no earlier result to build on.
    auto checker = start_spell_checker({}, {});
    auto whole = start_spell_checker({}, {});
    core::Buffer buffer = core::buffer_from_text("Teh cat sat.\nA wrold of\nwords and speling\n\n```\ncode mian\n```\n");
    const std::vector<std::string> pieces = {"teh ", "\n", "x", "'s", "wrold", " ", "a", "\n\n", "ing", "```\n", "-"};
    // A fixed seed gives the same edits on each run, so a failing step can be repeated.
    std::mt19937 rng(7);
    // Requests and polls until the buffer has a result for its current version, or fails after 20
    // seconds. Asking in a loop also covers a request that could not be sent at the first try.
    const auto settle = [](SpellChecker& c, const core::Buffer& b) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (spell_status_for_buffer(c, b) == SpellStatus::NotChecked && std::chrono::steady_clock::now() < deadline) {
            request_buffer_spell_check(c, b, false);
            EXPECT_EQ(poll_spell_results(c), std::nullopt);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_NE(spell_status_for_buffer(c, b), SpellStatus::NotChecked);
    };
    settle(*checker, buffer);
    for (int step = 0; step < 80; ++step) {
        // One to three edits go in before the next check, so a request has to join the lines of
        // several changes.
        for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
            // The extra 1 lets the position be the end of the text, for an append.
            const std::uint64_t at = rng() % (buffer.len_bytes() + 1);
            // About one edit in three deletes 0 to 6 bytes, cut off at the end of the text. Text
            // and pieces are plain ASCII, so no offset can fall inside a character.
            if (rng() % 3 == 0) buffer.replace_text_range(core::ByteOffset{at}, core::ByteOffset{std::min(buffer.len_bytes(), at + rng() % 7)}, "");
            else buffer.replace_text_range(core::ByteOffset{at}, core::ByteOffset{at}, pieces[rng() % pieces.size()]);
        }
        settle(*checker, buffer);
        const core::Buffer copy = core::buffer_from_text(buffer.text_range(core::ByteOffset{0}, buffer.end_byte()));
        settle(*whole, copy);
        const std::span<const Misspelling> got = cached_spell_errors_for_buffer(*checker, buffer);
        const std::span<const Misspelling> want = cached_spell_errors_for_buffer(*whole, copy);
        // Compares words, offsets and order, so a kept word that was carried to the wrong place
        // fails as well as a missing one.
        ASSERT_EQ(std::vector<Misspelling>(got.begin(), got.end()), std::vector<Misspelling>(want.begin(), want.end()))
            << "step " << step << ": " << buffer.text_range(core::ByteOffset{0}, buffer.end_byte());
    }
}

// The worker for real: the bundled dictionary, syntax ranges found in a copy of the tree.
TEST(SpellChecker, TheWorkerChecksProseWholeAndSourceInItsComments) {
    // "nembra" in the global set is why "Nembra" is not among the words expected from the prose.
    auto checker = start_spell_checker({"nembra"}, {});
    core::Buffer prose = core::buffer_from_text("Nembra chekcs speling.");
    core::Buffer source = core::buffer_from_text("// a coment\nint mian() { return \"strng\"; }\n");
    source.set_buffer_language(core::Language::Cpp);
    // The syntax tree has to be ready before the first request, as the ranges to check in source
    // come from it.
    source.finish_syntax();
    core::Buffer cleared = core::buffer_from_text("// a coment\n");
    cleared.path = "/tmp/x.cpp";  // plain text with a source name: no tree, nothing checked
    const std::vector<const core::Buffer*> all = {&prose, &source, &cleared};
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // True once no buffer is left at NotChecked, whatever its outcome.
    auto settled = [&] {
        return std::ranges::all_of(all, [&](const core::Buffer* b) {
            const SpellStatus s = spell_status_for_buffer(*checker, *b);
            return s != SpellStatus::NotChecked;
        });
    };
    while (!settled() && std::chrono::steady_clock::now() < deadline) {
        for (const core::Buffer* b : all) request_buffer_spell_check(*checker, *b, true);
        ASSERT_EQ(poll_spell_results(*checker), std::nullopt);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(words(cached_spell_errors_for_buffer(*checker, prose)), (std::vector<std::string>{"chekcs", "speling"}));
    // "coment" is from the comment and "mian" is a name in the code; the string's "strng" is not
    // reported.
    EXPECT_EQ(words(cached_spell_errors_for_buffer(*checker, source)), (std::vector<std::string>{"coment", "mian"}));
    // The text holds "coment", yet the buffer ends as Clean: it gets a result without words
    // instead of staying NotChecked.
    EXPECT_EQ(spell_status_for_buffer(*checker, cleared), SpellStatus::Clean);
}

}  // namespace
}  // namespace nembra::app
