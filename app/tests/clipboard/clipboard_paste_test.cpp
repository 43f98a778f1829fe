/*
 * Tests pasting into a buffer through a fake clipboard. Each paste starts from a fresh buffer and
 * is judged by two outputs: the text the buffer ends up with, and a result that carries the
 * clipboard text to record, nothing, or the read error.
 */
#include <gtest/gtest.h>

#include "app/src/clipboard/clipboard_paste.hpp"
#include "app/tests/fake_clipboard.hpp"

namespace nembra::app {
namespace {

using nembra::testing::FakeClipboard;

// The outer level of result says whether the paste succeeded; the inner one is empty when there is
// no clipboard text to record.
struct Pasted {
    std::string text;
    std::expected<std::optional<std::string>, std::string> result;
};

// The cursor stands on the first character, so in "xy" a paste after it lands between x and y and
// a paste before it lands ahead of x.
Pasted paste(std::string initial, core::LineEnding ending, FakeClipboard& clipboard,
             std::optional<std::string_view> given, bool before, std::optional<uint64_t> count) {
    core::Buffer buffer(initial);
    buffer.line_ending = ending;
    core::Cursor cursor{};
    auto result = paste_clipboard_text(clipboard, buffer, cursor, given, before, count);
    return {core::fmt_buffer_text(buffer), std::move(result)};
}

TEST(ClipboardPaste, ConvertsRepeatsAndRecordsTheTextAsRead) {
    // A CRLF pair counts as one break and a lone CR as another, so "a\r\nb\rc" becomes three
    // lines. A count of 3 puts "ab" in three times at one place: xabababy.
    struct Case {
        const char* label;
        std::string clipboard;
        core::LineEnding ending;
        bool before;
        std::optional<uint64_t> count;
        std::string expected;
    } cases[] = {
        {"into LF", "a\r\nb\rc", core::LineEnding::Lf, false, {}, "xa\nb\ncy"},
        {"into CRLF", "a\r\nb\rc", core::LineEnding::Crlf, false, {}, "xa\r\nb\r\ncy"},
        {"before the cursor", "ü", core::LineEnding::Lf, true, {}, "üxy"},
        {"three times after", "ab", core::LineEnding::Lf, false, 3, "xabababy"},
        {"trailing CR", "z\r", core::LineEnding::Lf, true, {}, "z\nxy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeClipboard clipboard;
        clipboard.content = c.clipboard;
        auto pasted = paste("xy", c.ending, clipboard, std::nullopt, c.before, c.count);
        EXPECT_EQ(pasted.text, c.expected);
        ASSERT_TRUE(pasted.result);
        // The recorded text keeps the line endings the clipboard had, even where the buffer
        // received converted ones.
        EXPECT_EQ(*pasted.result, std::optional<std::string>(c.clipboard));
    }
}

TEST(ClipboardPaste, EmptyGivenAndFailedReadsRecordNothing) {
    FakeClipboard empty;
    empty.content = "";
    auto nothing = paste("xy", core::LineEnding::Lf, empty, std::nullopt, false, {});
    EXPECT_EQ(nothing.text, "xy");
    ASSERT_TRUE(nothing.result);
    // An empty clipboard is a success with nothing to record, not an error.
    EXPECT_EQ(*nothing.result, std::nullopt);

    // A replayed paste uses the given text and leaves the clipboard alone.
    FakeClipboard changed;
    changed.content = "new";
    auto replay = paste("xy", core::LineEnding::Lf, changed, "old", false, {});
    EXPECT_EQ(replay.text, "xoldy");
    ASSERT_TRUE(replay.result);
    EXPECT_EQ(*replay.result, std::nullopt);
    EXPECT_EQ(changed.reads, 0);

    FakeClipboard failing;
    // content holds either text or an error, so a failing read is set up by assigning the error.
    failing.content = std::unexpected(clipboard_error(ClipboardOperation::Read, "gone"));
    auto failed = paste("xy", core::LineEnding::Lf, failing, std::nullopt, false, {});
    EXPECT_EQ(failed.text, "xy");
    ASSERT_FALSE(failed.result);
    EXPECT_EQ(failed.result.error(), failing.content.error());
}

}  // namespace
}  // namespace nembra::app
