/*
 * Follows text out of a yank and into a put. finish_yank copies the yank to the clipboard and sets
 * a timed highlight; a put takes its text from a register, or from the clipboard when no register
 * was chosen and the unnamed one is empty. A clipboard paste records its text so that a repeat
 * puts the same text without reading the clipboard again. Text entering a buffer gets that
 * buffer's line ending, and ill-formed UTF-8 is replaced on the way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/src/modes/insert.hpp"
#include "app/src/modes/register_paste.hpp"
#include "app/src/modes/yank_follow_up.hpp"
#include "app/src/state/logging.hpp"
#include "app/tests/loop/editor_fixture.hpp"
#include "app/tests/modes/mode_driver.hpp"
#include "core/tests/byte_range.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/testing/environment.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testing::FakeClipboard;

// Keeps the process-wide log out of the user's state directory.
class YankPaste : public ::testing::Test {
protected:
    // state_ is a member and so already constructed when SetUp runs; its path is ready before a
    // test body can log anything.
    void SetUp() override { platform::test_support::set_environment_variable("XDG_STATE_HOME", state_.path().string()); }
    nembra::testing::TempDir state_;
    // content is what a read returns, or the error it fails with; reads counts the reads and
    // written lists the copied texts.
    FakeClipboard clipboard;
    std::optional<std::string> status;
};

// The false marks the text as characterwise; true would make it whole lines.
core::YankResult yank_of(std::string text, std::vector<core::ByteRange> ranges) {
    return {{std::move(text), false}, std::move(ranges)};
}

TEST_F(YankPaste, FinishYankHighlightsAndCopies) {
    // A made-up time passed in by hand, so the visibility checks below do not depend on how fast
    // the test runs.
    const auto now = Clock::time_point{} + 5s;
    std::optional<YankHighlight> highlight;
    // Without a yank result there is nothing to finish, and the clipboard must not be touched.
    finish_yank(clipboard, std::nullopt, core::BufferId{}, 1, 200ms, now, highlight, status);
    EXPECT_TRUE(clipboard.written.empty());

    finish_yank(clipboard, yank_of("ab", {core::byte_range(0, 2)}), core::BufferId{3}, 7, 200ms, now, highlight, status);
    ASSERT_TRUE(highlight);
    EXPECT_EQ(*highlight, (YankHighlight{{core::byte_range(0, 2)}, now, 200ms, core::BufferId{3}, 7}));
    EXPECT_EQ(clipboard.written, std::vector<std::string>{"ab"});
    EXPECT_TRUE(yank_highlight_visible(*highlight, core::BufferId{3}, 7, now + 199ms));
    // The end is exclusive: with a duration of 200 ms the highlight still shows at 199 ms and is
    // gone at 200.
    EXPECT_FALSE(yank_highlight_visible(*highlight, core::BufferId{3}, 7, now + 200ms));
    EXPECT_FALSE(yank_highlight_visible(*highlight, core::BufferId{3}, 8, now));  // edited since
    EXPECT_FALSE(yank_highlight_visible(*highlight, core::BufferId{2}, 7, now));

    // A zero duration still copies, and leaves no highlight.
    finish_yank(clipboard, yank_of("cd", {core::byte_range(0, 2)}), core::BufferId{3}, 7, 0ms, now, highlight, status);
    // The highlight for "ab" was still set before this call, so a zero duration clears an old
    // highlight as well as making no new one.
    EXPECT_FALSE(highlight);
    EXPECT_EQ(clipboard.written.size(), 2u);
    EXPECT_FALSE(status);
}

TEST_F(YankPaste, FailedClipboardWriteIsReportedAndTheRegisterKept) {
    testing::ModeDriver d("|ab cd");
    d.clipboard.write_error = "could not write to the system clipboard: no tool";
    // The log is shared by the whole process. Remembering the last sequence number lets the test
    // count only the entries its own keys cause.
    uint64_t before = log_entries_since(0).last_sequence;
    d.keys("yiw");
    EXPECT_EQ(d.take_status(), "E: yank was saved to the selected register, but clipboard write failed: could not write to "
                      "the system clipboard: no tool");
    // The register holds the yank even though the copy failed, so the text can still be put inside
    // the editor.
    EXPECT_EQ(d.reg().text, "ab");
    auto logged = log_entries_since(before).entries;
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].source, "clipboard");
    EXPECT_EQ(logged[0].level, LogLevel::Error);
}

// Keeps the recorded clipboard text next to the driver, so that a paste and a later repeat in one
// test share it.
struct Paste {
    testing::ModeDriver d;
    std::optional<std::string> last;
    explicit Paste(const char* text) : d(text) {}
    void from_register(FakeClipboard& c, std::optional<std::string>& status, bool before = false,
                       bool replaying = false) {
        paste_from_register(c, replaying, last, d.buffer, d.cursor, d.registers, d.normal, before, status);
    }
};

TEST_F(YankPaste, RegisterPaste) {
    Paste p("|ab");
    p.d.registers.unnamed = {"x", false};
    p.d.normal = {.pending_operator = Operator::Delete, .operator_count = 4, .count = 3,
                  .selected_register = std::nullopt};
    p.from_register(clipboard, status);
    // Three copies, from the 3 typed after the operator; multiplying by the 4 before it would have
    // given twelve. The cursor ends on the last x.
    EXPECT_EQ(p.d.marked(), "axx|xb");  // the count typed before the operator is dropped
    // The put uses up the whole pending state, the Delete operator included, so nothing carries
    // over to the next key.
    EXPECT_EQ(p.d.normal, NormalPendingState{});
    EXPECT_EQ(clipboard.reads, 0);

    // A chosen register that is empty puts nothing and does not fall back to the clipboard.
    clipboard.content = std::string("clip");
    p.d.normal.selected_register = RegisterChoice{U'q', false};
    p.from_register(clipboard, status, true);
    EXPECT_EQ(p.d.marked(), "axx|xb");
    EXPECT_EQ(clipboard.reads, 0);

    // The true makes this a linewise register, so a put before the cursor adds a line above
    // instead of splitting the current one.
    p.d.registers.named[U'q'] = {"Q\n", true};
    p.d.normal.selected_register = RegisterChoice{U'q', false};
    p.from_register(clipboard, status, true);
    EXPECT_EQ(p.d.marked(), "|Q\naxxxb");
    EXPECT_FALSE(status);
}

TEST_F(YankPaste, EmptyUnnamedRegisterPastesTheClipboard) {
    Paste p("|ab");
    clipboard.content = std::string("x\r\ny");
    p.from_register(clipboard, status);
    // The line break is converted while inserting. The recorded text keeps its \r\n, so a repeat
    // has to convert it again.
    EXPECT_EQ(core::fmt_buffer_text(p.d.buffer), "ax\nyb");
    EXPECT_EQ(p.last, "x\r\ny");  // recorded as read, for a repeat
    EXPECT_EQ(p.d.reg().text, "");  // the user's registers never see it

    // A repeat pastes the recorded text, not what the clipboard holds now.
    clipboard.content = std::string("new");
    int reads = clipboard.reads;
    paste_from_clipboard(clipboard, true, p.last, p.d.buffer, p.d.cursor, false, std::nullopt, status);
    EXPECT_EQ(clipboard.reads, reads);
    // The first paste left the cursor on y, so the repeat goes in between y and b.
    EXPECT_EQ(core::fmt_buffer_text(p.d.buffer), "ax\nyx\nyb");
    EXPECT_FALSE(status);
}

TEST_F(YankPaste, ClipboardPasteFailures) {
    Paste p("|ab");
    uint64_t before = log_entries_since(0).last_sequence;
    // A repeat with no recorded text is an error. The log entry carries the same message as the
    // status, without the "E: " in front.
    paste_from_clipboard(clipboard, true, p.last, p.d.buffer, p.d.cursor, false, std::nullopt, status);
    EXPECT_EQ(status, "E: cannot repeat clipboard paste because its original text was not recorded");
    auto logged = log_entries_since(before).entries;
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "cannot repeat clipboard paste because its original text was not recorded");

    // A failed read changes neither the text nor the record, so there is still nothing a repeat
    // could put.
    clipboard.content = std::unexpected(std::string("could not read from the system clipboard: gone"));
    paste_from_clipboard(clipboard, false, p.last, p.d.buffer, p.d.cursor, false, 2, status);
    EXPECT_EQ(status, "E: clipboard paste failed: could not read from the system clipboard: gone");
    EXPECT_EQ(p.d.marked(), "|ab");
    EXPECT_FALSE(p.last);

    // An empty clipboard pastes nothing and records nothing.
    clipboard.content = std::string();
    // status still holds the failure from above and would make the last check fail.
    status.reset();
    paste_from_clipboard(clipboard, false, p.last, p.d.buffer, p.d.cursor, false, std::nullopt, status);
    EXPECT_FALSE(p.last);
    EXPECT_FALSE(status);
}

TEST_F(YankPaste, OnlyUtf8ReachesTheBuffer) {
    Paste p("|ab");
    // ff can never occur in UTF-8, and e2 82 begins a three-byte character that y cuts short. Each
    // of the three bytes becomes its own U+FFFD, so the cut-off pair gives two.
    clipboard.content = std::string("x\xff\xe2\x82y");
    p.from_register(clipboard, status);
    EXPECT_EQ(core::fmt_buffer_text(p.d.buffer), "ax\uFFFD\uFFFD\uFFFDyb");
    // The record holds the repaired text, so a repeat cannot bring the bad bytes back.
    EXPECT_EQ(p.last, "x\uFFFD\uFFFD\uFFFDy");  // each ill-formed byte
    p.d.buffer.check_invariants();
}

// A put writes the target buffer's line ending, whichever buffer the text was yanked from and
// whichever put it is.
TEST(PutAcrossBuffers, TakesTheTargetsLineEnding) {
    // yank is typed in a buffer holding source and put in a second buffer holding target; expected
    // is the whole second buffer. In the Gp row the target has no final line break, so the put
    // adds one before the new lines and leaves none after them.
    struct Case {
        const char* source;
        const char* yank;
        const char* target;
        const char* put;
        const char* expected;
    } cases[] = {
        {"one\ntwo\n", "yj", "a\r\nb\r\n", "p", "a\r\none\r\ntwo\r\nb\r\n"},
        {"one\ntwo\n", "yj", "a\r\nb", "Gp", "a\r\nb\r\none\r\ntwo"},  // after the last line
        {"one\ntwo\n", "vjy", "a\r\nb\r\n", "P", "one\r\nta\r\nb\r\n"},
        {"one\ntwo\n", "yy", "a\r\nb\r\n", "Vp", "one\r\nb\r\n"},
        {"one\ntwo\n", "yj", "a\r\nb\r\n", "2p", "a\r\none\r\ntwo\r\none\r\ntwo\r\nb\r\n"},
        {"one\r\ntwo\r\n", "yj", "a\nb\n", "p", "a\none\ntwo\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.yank) + " then " + c.put + " into " + ::testing::PrintToString(std::string(c.target)));
        Editor editor(c.source);
        editor.keys(c.yank);
        editor.show_new_buffer(c.target);
        editor.keys(c.put);
        // Buffer 1 is the target, opened after the source buffer 0. The yank reaches it through
        // the registers, which outlast the switch of buffer.
        EXPECT_EQ(editor.text(1), c.expected);
    }
}

TEST(InsertPaste, LineEndingsAndEmptyText) {
    core::Buffer lf("ab");
    lf.line_ending = core::LineEnding::Lf;  // as a text without line breaks has on POSIX systems
    core::Cursor c{core::ByteOffset{1}, core::GraphemeColumn{1}};
    // The return value is the text as inserted, after conversion, not the text passed in.
    EXPECT_EQ(insert_pasted_text(lf, c, "x\r\ny"), "x\ny");
    EXPECT_EQ(core::fmt_buffer_text(lf), "ax\nyb");
    // The cursor lands behind the inserted text, as Insert mode needs for further typing: it
    // started at byte 1 and "x\ny" is three bytes long.
    EXPECT_EQ(c.byte.value(), 4u);
    core::Buffer crlf("a\r\nb");
    core::Cursor d{core::ByteOffset{0}, core::GraphemeColumn{0}};
    EXPECT_EQ(insert_pasted_text(crlf, d, "x\ny\xc0"), "x\r\ny\uFFFD");
    // Empty text gives no value at all rather than an empty string, so a caller can tell that
    // nothing was inserted.
    EXPECT_EQ(insert_pasted_text(crlf, d, ""), std::nullopt);
    crlf.check_invariants();
}

}  // namespace
}  // namespace nembra::app
