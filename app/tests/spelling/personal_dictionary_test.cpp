/*
 * Exercises the personal word lists from file to memory and back, with real files in a temporary
 * directory. Loading splits a file into words, lines that are no word, and an optional problem;
 * adding a word normalizes it, writes the file and then changes the set held by the checker. The
 * tests hold on to two promises: a file that could not be read whole is not overwritten, and a
 * failed write leaves the set in memory as it was.
 */
#include "app/src/spelling/personal_dictionary.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "app/tests/spelling/manual_spell_checker.hpp"
#include "core/tests/temp_dir.hpp"

namespace nembra::app {
namespace {

using nembra::testing::TempDir;

// Binary mode keeps carriage returns and line feeds as they are, so the tests can compare exact
// bytes.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PersonalDictionary, ReadsTrimmedLowerCaseWordsAndKeepsTheOtherLines) {
    TempDir dir;
    // Covers a CRLF ending, an empty line, padding on both sides and a last line without a line
    // feed.
    const auto clean = dir.write("clean.txt", "Teh\r\n\n  nembra  \nCaf\xC3\xA9");
    LoadedSpellDictionary loaded = load_global_spell_dictionary(clean);
    EXPECT_EQ(loaded.words, (SpellWordSet{"teh", "nembra", "caf\xC3\xA9"}));
    EXPECT_EQ(loaded.problem, std::nullopt);
    EXPECT_EQ(load_global_spell_dictionary(dir / "missing.txt").words, SpellWordSet{});
    EXPECT_EQ(load_global_spell_dictionary(std::nullopt).words, SpellWordSet{});

    // Lines of text that are no word stay out of the set without a word said, and an add keeps
    // them as they stand, after the sorted words.
    // So does a word whose lower case is no word ("E\u0130" lowers to "ei" and a combining dot).
    const auto stray = dir.write("stray.txt", "Teh\nabc1\n  two words \r\n" + std::string(129, 'q') +
                                                  "\nok\nE\xC4\xB0\n");
    loaded = load_global_spell_dictionary(stray);
    EXPECT_EQ(loaded.words, (SpellWordSet{"teh", "ok"}));
    EXPECT_EQ(loaded.other_lines,
              (std::vector<std::string>{"abc1", "  two words \r", std::string(129, 'q'), "E\xC4\xB0"}));
    EXPECT_EQ(loaded.problem, std::nullopt);
    ManualSpellChecker kept;
    // The checker takes over both halves of the loaded result, the words and the lines that are no
    // word.
    kept.checker.global_words = loaded.words;
    kept.checker.global_other_lines = loaded.other_lines;
    EXPECT_EQ(add_global_spell_word(kept.checker, "new", stray), 1u);
    // "Teh" comes back in lower case and in sorted order, while the other lines keep their file
    // order, spaces and carriage return.
    EXPECT_EQ(read(stray), "new\nok\nteh\nabc1\n  two words \r\n" + std::string(129, 'q') + "\nE\xC4\xB0\n");

    // A line that is not UTF-8 is left out, and the file stays as it is: an add is refused.
    const std::string text = "Teh\nabc1\n\xFF\nok\n\xC3\n";
    const auto mixed = dir.write("global.txt", text);
    loaded = load_global_spell_dictionary(mixed);
    EXPECT_EQ(loaded.words, (SpellWordSet{"teh", "ok"}));
    EXPECT_EQ(loaded.problem, mixed.string() + ": 2 lines are not UTF-8 text, the first is line 3");
    ManualSpellChecker checker;
    checker.checker.global_words = loaded.words;
    auto added = add_global_spell_word(checker.checker, "new", mixed);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error(), mixed.string() + " could not be read, so it is left as it is and not written this run");
    EXPECT_EQ(read(mixed), text);
    EXPECT_EQ(checker.checker.global_words, (SpellWordSet{"teh", "ok"}));
}

TEST(PersonalDictionary, BadFilesGiveNoWordsAndAreKept) {
    TempDir dir;
    // At 2 bytes a line the text lands exactly on the limit of 262144 bytes, and the repeated word
    // is no problem.
    std::string words;
    while (words.size() < kPersonalDictionaryLimit) words += "a\n";
    const auto exact = dir.write("exact.txt", words);
    EXPECT_EQ(load_global_spell_dictionary(exact).problem, std::nullopt);
    const auto over = dir.write("over.txt", std::string(kPersonalDictionaryLimit + 1, 'a'));
    EXPECT_EQ(load_global_spell_dictionary(over).problem, "personal dictionary exceeds the 256 KiB limit");
    const auto garbage = dir.write("garbage.txt", std::string(10'000'000, '\xFF'));
    // The size is what gets reported here, not the bytes that are no UTF-8.
    EXPECT_EQ(load_global_spell_dictionary(garbage).problem, "personal dictionary exceeds the 256 KiB limit");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_TRUE(load_global_spell_dictionary(dir / "folder").problem);
    for (const auto& kept : {over, garbage}) {
        EXPECT_FALSE(save_global_spell_dictionary(kept, {"word"})) << kept;
        // A save that went through would have left the 5 bytes of "word\n", so the size shows that
        // the old content is still there.
        EXPECT_GT(std::filesystem::file_size(kept), kPersonalDictionaryLimit) << kept;
    }
}

TEST(PersonalDictionary, SavesSortedWithALineFeedAfterEachWord) {
    TempDir dir;
    // The "spell" folder does not exist yet; the save has to create it.
    const auto file = dir / "spell" / "global.txt";
    ASSERT_TRUE(save_global_spell_dictionary(file, {"zeta", "alpha", "\xC3\xA9t\xC3\xA9"}));
    // The order is by bytes, which puts the accented word after "zeta": 0xC3 is greater than 'z'.
    EXPECT_EQ(read(file), "alpha\nzeta\n\xC3\xA9t\xC3\xA9\n");
    ASSERT_TRUE(save_global_spell_dictionary(file, {}));
    // An empty set is written as a single line feed, not as an empty file.
    EXPECT_EQ(read(file), "\n");
    EXPECT_EQ(save_global_spell_dictionary(std::nullopt, {}).error(), "platform state directory is unavailable");

    // 2048 words of 127 bytes and their line feeds fill the limit exactly; one byte more fails.
    SpellWordSet words;
    for (int i = 0; words.size() < 2048; ++i) {
        std::string w(127, 'a');
        // Writes i in base 26 into the last four letters, lowest digit last: i = 27 ends in
        // "aabb". Four digits give 456976 different words, far more than the 2048 needed.
        for (int k = 0, n = i; k < 4; ++k, n /= 26) w[126 - k] = static_cast<char>('a' + n % 26);
        words.insert(w);
    }
    ASSERT_TRUE(save_global_spell_dictionary(file, words));
    EXPECT_EQ(std::filesystem::file_size(file), kPersonalDictionaryLimit);
    words.insert("b");
    EXPECT_EQ(save_global_spell_dictionary(file, words).error(), "global dictionary exceeds the 256 KiB limit");
    // The refused save leaves the file of the save before it.
    EXPECT_EQ(std::filesystem::file_size(file), kPersonalDictionaryLimit);
}

TEST(PersonalDictionary, EveryAddedWordIsChecked) {
    const SpellWordSet words = {"foo"};
    // The set passed in is not changed; the result pairs a new set with the number of words added.
    EXPECT_EQ(insert_personal_word(words, "  Bar ")->first, (SpellWordSet{"bar", "foo"}));
    EXPECT_EQ(insert_personal_word(words, "Foo")->second, 0u);
    EXPECT_EQ(insert_personal_word(words, "abc1").error(), "invalid personal dictionary word: \"abc1\"");
    // The message shows the escape character as text, so the raw control byte does not reach
    // whoever prints it.
    EXPECT_EQ(insert_personal_word(words, "a\x1b[31mb").error(), "invalid personal dictionary word: \"a\\u{1b}[31mb\"");
    const std::vector<std::string> list = {"one", "tw0", "three"};
    // One bad word, "tw0", refuses the whole list.
    EXPECT_FALSE(insert_personal_words(words, list).has_value());

    SpellWordSet full;
    for (int i = 0; full.size() < kPersonalWordLimit; ++i) {
        std::string w = "w";
        // The second condition runs the loop once for i = 0, which gives "wa" instead of a bare
        // "w". The lowest digit comes first, so i = 26 gives "wab".
        for (int n = i; n > 0 || w.size() == 1; n /= 26) w += static_cast<char>('a' + n % 26);
        full.insert(w);
    }
    EXPECT_EQ(insert_personal_word(full, "another").error(), "personal dictionary exceeds the 10000-word limit");
}

TEST(PersonalDictionary, AGlobalWordIsKeptOnlyWhenTheFileTookIt) {
    TempDir dir;
    ManualSpellChecker c;
    const auto file = dir / "spell" / "global.txt";
    EXPECT_EQ(add_global_spell_word(c.checker, "Nembra", file), 1u);
    EXPECT_EQ(read(file), "nembra\n");
    EXPECT_EQ(c.checker.words_generation, 1u);
    EXPECT_EQ(add_global_spell_word(c.checker, "NEMBRA", file), 0u);
    EXPECT_EQ(c.checker.words_generation, 1u);  // nothing changed, nothing published

    const auto blocked = dir.write("file", "") / "global.txt";  // its parent is a file
    EXPECT_FALSE(add_global_spell_word(c.checker, "other", blocked).has_value());
    // The write failed, so "other" must not be in memory either.
    EXPECT_EQ(c.checker.global_words, SpellWordSet{"nembra"});

    EXPECT_EQ(add_workspace_spell_word(c.checker, "Rebased"), 1u);
    EXPECT_EQ(sorted_workspace_spell_words(c.checker), (std::vector<std::string>{"rebased"}));
    // Replacing drops the earlier "rebased" and leaves out the invalid "b4d" without refusing the
    // rest.
    replace_workspace_spell_words(c.checker, {"Alpha", "b4d"});
    EXPECT_EQ(c.checker.workspace_words, SpellWordSet{"alpha"});
}

}  // namespace
}  // namespace nembra::app
