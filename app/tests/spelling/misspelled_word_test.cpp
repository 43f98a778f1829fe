#include "app/src/spelling/misspelled_word.hpp"

#include <gtest/gtest.h>

namespace nembra::app {
namespace {

TEST(MisspelledWord, OnlyRealWordsTheDictionaryRejects) {
    const SpellWordSet global = {"nembra"};
    const SpellWordSet workspace = {"rebase\xE2\x80\x99s"};
    // The dictionary knows one word, as written.
    const DictionaryCheck dictionary = [](std::string_view w) { return w == "hello"; };
    struct Case {
        std::string word;
        bool reported;
    } cases[] = {
        {"helo", true},
        {"Helo", true},
        {"hello", false},
        {"Hello", true},  // the dictionary sees the letters as written
        {"x", false},     // one letter
        {"h3llo", false}, // a digit
        {"NASA", false},  // all capitals
        {"\xC3\x89T\xC3\x89", false},  // all capitals beyond ASCII
        {"Nembra", false},             // the global set, in lower case
        {"Rebase\xE2\x80\x99s", false},  // the workspace set, with a right single quote
        {"don't", true},
        {"na\xC3\xAFve", true},
        {std::string(128, 'q'), true},
        {std::string(129, 'q'), false},
        {"", false},
        {"ab\xFF", false},  // not UTF-8
    };
    for (const Case& c : cases) {
        auto got = is_misspelled_word({c.word, 7}, global, workspace, dictionary);
        EXPECT_EQ(got.has_value(), c.reported) << c.word;
        if (got) {
            EXPECT_EQ(*got, (MisspelledWord{c.word, 7}));
        }
    }
}

}  // namespace
}  // namespace nembra::app
