#include "core/src/outline_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/src/buffer.hpp"

namespace nembra::core {
namespace {

// Compiles the languages' queries first, so that small texts are outlined in place.
void compiled_and_ready(std::initializer_list<Language> languages) {
    for (Language language : languages) ASSERT_TRUE(shared_outline_query(language));
}

// Turns until the buffer's entry is of its version, as the run loop's turns do.
bool wait_until_current(SyntaxOutlineCache& cache, const Buffer& buffer) {
    for (int i = 0; i < 60000; ++i) {
        outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
        const OutlineCacheEntry* entry = cache.entry(buffer.id());
        if (entry && entry->version == buffer.version() && entry->syntax_generation == buffer.syntax_generation())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::vector<std::string> top_names(const OutlineCacheEntry* entry) {
    std::vector<std::string> names;
    if (entry)
        for (const OutlineItem& item : entry->items) names.push_back(item.name);
    return names;
}

// An entry is reused while the buffer's version, syntax generation and language are those it
// was made from, and made anew as soon as one differs.
TEST(OutlineCache, RefreshesOnlyWhenVersionOrLanguageChanged) {
    compiled_and_ready({Language::Json, Language::Yaml});
    SyntaxOutlineCache cache;
    Buffer buffer("{\"a\": 1}\n");
    buffer.set_buffer_language(Language::Json);
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    EXPECT_EQ(top_names(cache.entry(buffer.id())), std::vector<std::string>{"a"});

    // A stand-in entry at the buffer's version and language is taken as current.
    OutlineCacheEntry marker{{}, buffer.version(), Language::Json, buffer.syntax_generation()};
    marker.items.push_back(OutlineItem{.name = "marker"});
    cache.store(buffer.id(), marker);
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    EXPECT_EQ(top_names(cache.entry(buffer.id())), std::vector<std::string>{"marker"});

    buffer.replace_text_range(ByteOffset{1}, ByteOffset{1}, "\"b\": 2, ");
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    EXPECT_EQ(top_names(cache.entry(buffer.id())), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(cache.entry(buffer.id())->version, buffer.version());

    const uint64_t version = buffer.version();
    buffer.set_buffer_language(Language::Yaml);  // same version, other language
    ASSERT_EQ(buffer.version(), version);
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    EXPECT_EQ(cache.entry(buffer.id())->language, Language::Yaml);

    buffer.set_buffer_language(Language::PlainText);
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    ASSERT_NE(cache.entry(buffer.id()), nullptr);
    EXPECT_TRUE(cache.entry(buffer.id())->items.empty());
}

// A tree that lands from the worker at the same version makes the entry anew: the outline made
// while the buffer had no tree yet is not kept.
TEST(OutlineCache, ALandedParseRefreshesTheEntryOfTheSameVersion) {
    SyntaxOutlineCache cache;
    std::string text = "{\"a\": 1";  // long enough that a parse without budget has to go to the worker
    for (int i = 0; i < 20000; ++i) text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    Buffer buffer(text + "}\n");
    buffer.syntax_parse_budget = std::chrono::microseconds(0);
    buffer.set_buffer_language(Language::Json);
    ASSERT_TRUE(buffer.syntax_parse_pending());
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    EXPECT_TRUE(top_names(cache.entry(buffer.id())).empty());
    const uint64_t version = buffer.version();
    buffer.finish_syntax();
    ASSERT_EQ(buffer.version(), version);
    ASSERT_TRUE(wait_until_current(cache, buffer));
    const std::vector<std::string> names = top_names(cache.entry(buffer.id()));
    ASSERT_EQ(names.size(), 20001u);
    EXPECT_EQ(names[0], "a");
}

// Entries belong to buffers, not to places in the buffer list.
TEST(OutlineCache, EntriesAreKeptPerBufferId) {
    compiled_and_ready({Language::Ini});
    SyntaxOutlineCache cache;
    Buffer first("[a]\n");
    first.set_buffer_language(Language::Ini);
    Buffer second("[b]\n");
    second.set_buffer_language(Language::Ini);
    outline_items_for_buffer(cache, first, std::chrono::steady_clock::now());
    outline_items_for_buffer(cache, second, std::chrono::steady_clock::now());
    EXPECT_EQ(top_names(cache.entry(first.id())), std::vector<std::string>{"a"});
    EXPECT_EQ(top_names(cache.entry(second.id())), std::vector<std::string>{"b"});
    cache.forget(first.id());
    EXPECT_EQ(cache.entry(first.id()), nullptr);
    EXPECT_NE(cache.entry(second.id()), nullptr);
    EXPECT_EQ(shared_outline_query(Language::Ini), shared_outline_query(Language::Ini));  // compiled once
}

// A large text is outlined off the caller's thread: the entry of the version before stays until
// the extraction lands, an edit made meanwhile is outlined by the next one, and a turn that finds
// the extraction still running does not start a second.
TEST(OutlineCache, ALargeTextIsOutlinedInTheBackgroundAndCatchesUp) {
    SyntaxOutlineCache cache;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "[section" + std::to_string(i) + "]\nkey = value\n";
    ASSERT_GT(text.size(), kOutlineInPlaceBytes);
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Ini);
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(top_names(cache.entry(buffer.id())).size(), 3000u);

    const uint64_t before = buffer.version();
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[first]\n");
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[zeroth]\n");
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    // Until something lands the entry is the old version's, never a half-made list.
    if (cache.entry(buffer.id())->version == before) {
        EXPECT_EQ(top_names(cache.entry(buffer.id())).size(), 3000u);
    }
    ASSERT_TRUE(wait_until_current(cache, buffer));
    const std::vector<std::string> names = top_names(cache.entry(buffer.id()));
    ASSERT_EQ(names.size(), 3002u);
    EXPECT_EQ(names[0], "zeroth");
    EXPECT_EQ(names[1], "first");

    // Settling makes the entry current at once, and forgetting a buffer stops its extraction.
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[again]\n");
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    settle_outline_items(cache, buffer);
    EXPECT_EQ(cache.entry(buffer.id())->version, buffer.version());
    EXPECT_EQ(top_names(cache.entry(buffer.id()))[0], "again");
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[gone]\n");
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    cache.forget(buffer.id());
    EXPECT_EQ(cache.entry(buffer.id()), nullptr);
}

// While a large text keeps changing its outline waits: the entry of the version before stays
// until the text has stood unchanged for the settle time, then the text is outlined again.
TEST(OutlineCache, AnEditedLargeTextIsOutlinedOnceItStandsStill) {
    SyntaxOutlineCache cache;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "[section" + std::to_string(i) + "]\nkey = value\n";
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::nullopt;
    buffer.set_buffer_language(Language::Ini);
    ASSERT_TRUE(wait_until_current(cache, buffer));

    const uint64_t before = buffer.version();
    const auto t0 = std::chrono::steady_clock::now();
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[first]\n");
    outline_items_for_buffer(cache, buffer, t0);
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[zeroth]\n");
    outline_items_for_buffer(cache, buffer, t0 + kSyntaxOutlineSettle);  // the new version is seen now
    outline_items_for_buffer(cache, buffer, t0 + 2 * kSyntaxOutlineSettle - std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a started walk would have landed
    outline_items_for_buffer(cache, buffer, t0 + 2 * kSyntaxOutlineSettle - std::chrono::milliseconds(1));
    EXPECT_EQ(cache.entry(buffer.id())->version, before);

    outline_items_for_buffer(cache, buffer, t0 + 2 * kSyntaxOutlineSettle);
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(top_names(cache.entry(buffer.id()))[0], "zeroth");
}

// An edited large text whose reparse is still to come keeps the items of the version before, even
// once it stands still: they are made once, over the tree that lands.
TEST(OutlineCache, AnEditedLargeTextWaitsForItsReparse) {
    SyntaxOutlineCache cache;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "[section" + std::to_string(i) + "]\nkey = value\n";
    Buffer buffer(text);
    buffer.syntax_parse_budget = std::chrono::microseconds(0);  // every parse costs more than that
    buffer.set_buffer_language(Language::Ini);
    buffer.finish_syntax();
    ASSERT_TRUE(wait_until_current(cache, buffer));

    const uint64_t before = buffer.version();
    const auto t0 = std::chrono::steady_clock::now();
    buffer.replace_text_range(ByteOffset{0}, ByteOffset{0}, "[first]\n");
    ASSERT_TRUE(buffer.syntax_parse_waiting());
    outline_items_for_buffer(cache, buffer, t0);
    outline_items_for_buffer(cache, buffer, t0 + 2 * kSyntaxOutlineSettle);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a started walk would have landed
    outline_items_for_buffer(cache, buffer, t0 + 2 * kSyntaxOutlineSettle);
    EXPECT_EQ(cache.entry(buffer.id())->version, before);

    buffer.finish_syntax();
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(top_names(cache.entry(buffer.id()))[0], "first");
}

// Letters typed or erased in a Markdown paragraph move the outline without a walk of the tree
// (a stand-in name survives them), to the items a walk would find; typed in a heading, or any
// other edit, the outline is made anew.
TEST(OutlineCache, LettersTypedInAMarkdownParagraphMoveItsItems) {
    compiled_and_ready({Language::Markdown});
    SyntaxOutlineCache cache;
    Buffer buffer(
        "# Top\n\nSome words here.\n\n## Second\n\nMore text\n\nUnder line\n---\n\n[ref]: https://example.com\n");
    buffer.set_buffer_language(Language::Markdown);
    ASSERT_TRUE(wait_until_current(cache, buffer));
    OutlineCacheEntry marker = *cache.entry(buffer.id());
    ASSERT_EQ(top_names(&marker), std::vector<std::string>{"Top"});
    marker.items[0].name = "marker";
    cache.store(buffer.id(), marker);

    const auto query = shared_outline_query(Language::Markdown);
    const auto walked = [&] { return buffer_outline_items(buffer, *query).value(); };
    const auto in_words = buffer.text().to_string().find("words");
    buffer.replace_text_range(ByteOffset{in_words + 2}, ByteOffset{in_words + 2}, "xyz");
    ASSERT_TRUE(wait_until_current(cache, buffer));
    std::vector<OutlineItem> expected = walked();
    expected[0].name = "marker";
    EXPECT_EQ(cache.entry(buffer.id())->items, expected);
    buffer.replace_text_range(ByteOffset{in_words}, ByteOffset{in_words + 3}, "");
    ASSERT_TRUE(wait_until_current(cache, buffer));
    expected = walked();
    expected[0].name = "marker";
    EXPECT_EQ(cache.entry(buffer.id())->items, expected);

    // Letters typed in a heading change its name.
    const auto second = buffer.text().to_string().find("Second");
    buffer.replace_text_range(ByteOffset{second + 3}, ByteOffset{second + 3}, "abc");
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(cache.entry(buffer.id())->items, walked());
    EXPECT_EQ(cache.entry(buffer.id())->items[0].name, "Top");
    // So do letters typed in a setext heading, whose text is a paragraph.
    const auto setext = buffer.text().to_string().find("Under");
    buffer.replace_text_range(ByteOffset{setext + 2}, ByteOffset{setext + 2}, "xy");
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(cache.entry(buffer.id())->items, walked());

    // A line break in a paragraph may start a heading: a walk again.
    cache.store(buffer.id(), marker);
    buffer.replace_text_range(ByteOffset{in_words}, ByteOffset{in_words}, "\n# New\n");
    ASSERT_TRUE(wait_until_current(cache, buffer));
    EXPECT_EQ(cache.entry(buffer.id())->items, walked());
}

// Random edits, most of them letters in a paragraph, some that start or end headings: after each,
// the outline kept by moves is the one a walk of the tree finds.
TEST(OutlineCache, MovedMarkdownOutlinesMatchAWalkAfterRandomEdits) {
    compiled_and_ready({Language::Markdown});
    std::mt19937 random(5);
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += (i % 3 == 0 ? "# Part " : "## Sub ") + std::to_string(i) + "\n\nSome plain words and more\n\n| a | b |\n|---|---|\n| c | d |\n\n";
    Buffer buffer(text);
    buffer.set_buffer_language(Language::Markdown);
    SyntaxOutlineCache cache;
    ASSERT_TRUE(wait_until_current(cache, buffer));
    const auto query = shared_outline_query(Language::Markdown);
    const std::vector<std::string> pieces{"x", "ab", " ", "q r", "\n", "# ", "\n## H\n", "|", "=\n"};
    for (int step = 0; step < 300; ++step) {
        const uint64_t at = buffer.floor_char_boundary(ByteOffset{random() % (buffer.len_bytes() + 1)}).value();
        if (random() % 4 == 0) {
            buffer.replace_text_range(ByteOffset{at}, buffer.floor_char_boundary(ByteOffset{std::min(buffer.len_bytes(), at + random() % 3)}), "");
        } else {
            const std::string& piece = pieces[random() % 10 < 7 ? random() % 4 : random() % pieces.size()];
            buffer.replace_text_range(ByteOffset{at}, ByteOffset{at}, piece);
        }
        buffer.finish_syntax();
        ASSERT_TRUE(wait_until_current(cache, buffer));
        ASSERT_EQ(cache.entry(buffer.id())->items, buffer_outline_items(buffer, *query).value()) << "step " << step;
    }
}

// The language server's symbols win when it has some; else the syntax outline when it is not
// empty; else nothing.
TEST(OutlineCache, ItemsToShowPreferTheServerSymbols) {
    compiled_and_ready({Language::Ini});
    SyntaxOutlineCache cache;
    Buffer buffer("[a]\n");
    buffer.set_buffer_language(Language::Ini);
    Buffer empty("; nothing\n");
    empty.set_buffer_language(Language::Ini);
    outline_items_for_buffer(cache, buffer, std::chrono::steady_clock::now());
    outline_items_for_buffer(cache, empty, std::chrono::steady_clock::now());
    const std::vector<OutlineItem> server{OutlineItem{.name = "from server"}};

    auto shown = outline_items_to_show({server, false}, cache, buffer.id());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->items[0].name, "from server");
    EXPECT_FALSE(shown->levels_ordered) << "as the server's list came";
    shown = outline_items_to_show({}, cache, buffer.id());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->items[0].name, "a");
    EXPECT_TRUE(shown->levels_ordered) << "found when the syntax outline was stored";
    EXPECT_FALSE(outline_items_to_show({}, cache, empty.id()));
    EXPECT_FALSE(outline_items_to_show({}, cache, BufferId{buffer.id().value() + 1000}));
}

}  // namespace
}  // namespace nembra::core
