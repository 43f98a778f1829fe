// Saving through the run loop's save path: the checks before a write, the verified write
// itself and the outcome reported on a later turn.

#include <algorithm>

#include <fmt/format.h>

#include "app/src/editor/command_requests.hpp"
#include "app/src/editor/pending_input.hpp"
#include "app/src/editor/save_queues.hpp"
#include "app/src/formatting/formatter_executor.hpp"
#include "app/src/loop/format_outcomes.hpp"
#include "app/src/state/logging.hpp"
#include "app/tests/formatting/formatting_fixture.hpp"
#include "app/tests/save_fixture.hpp"
#include "core/src/buffer.hpp"
#include "platform/testing/resource_limits.hpp"
#include "platform/testing/unsupported.hpp"

namespace nembra::app {
namespace {

using namespace testing;

TEST(Saving, WritesTheBufferBytesExactlyAndReportsWritten) {
    struct Case {
        const char* name;
        std::optional<std::string_view> on_disk;  // none: a new file
    };
    for (const Case& c : {Case{"lf.txt", "one\ntwo\n"}, Case{"crlf.txt", "one\r\ntwo\r\n"},
                          Case{"no-final-newline.txt", "one\r\ntwo"}, Case{"new.txt", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        SaveFixture f;
        auto file = c.on_disk ? f.dir.write(c.name, *c.on_disk) : f.dir / c.name;
        auto id = f.open(file);
        if (c.on_disk) ASSERT_TRUE(f.settle(id));
        else f.turn();
        f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "new ");
        std::string expected = "new " + std::string(c.on_disk.value_or(""));

        EXPECT_EQ(f.save(id), "Writing buffer...");
        ASSERT_TRUE(f.saved());
        EXPECT_EQ(f.state.status_message, "Buffer written");
        EXPECT_EQ(read_file(file), expected);
        EXPECT_FALSE(f.buffer(id).modified);
        EXPECT_FALSE(f.buffer(id).is_new_file);
        ASSERT_FALSE(f.state.recent_files.empty());
        EXPECT_EQ(f.state.recent_files.front(), file.string());

        // The watch now knows the written file: a second save goes through as well.
        f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "+");
        EXPECT_EQ(f.save(id), "Writing buffer...");
        ASSERT_TRUE(f.saved());
        EXPECT_EQ(read_file(file), "+" + expected);
    }
}

TEST(Saving, OwnSaveIsNoOutsideChangeButWhatFollowsIs) {
    // A save puts a new file at the path: the watch takes it as the buffer's own, and still sees
    // another program rewrite that new file afterwards.
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "one\n");
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "mine ");
    EXPECT_EQ(f.save(id), "Writing buffer...");
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(f.state.status_message, "Buffer written");

    // Ten polls or so, each comparing the file with the written state.
    EXPECT_FALSE(f.until([&] { return !f.state.external_change_prompts->empty() || f.buffer(id).modified; }, 200ms));
    EXPECT_EQ(f.state.status_message, "Buffer written");

    std::ofstream(file, std::ios::trunc | std::ios::binary) << "theirs, in place\n";
    ASSERT_TRUE(f.until([&] { return f.state.status_message == "Reloaded file changed outside nembra"; }));
    EXPECT_EQ(f.buffer(id).text().to_string(), "theirs, in place\n");
}

TEST(Saving, RefusalsSayWhyAndChangeNothing) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "text\n");
    core::Buffer& buffer = f.buffer(id);
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    const core::WindowId window = f.window(0).id;

    // An open insert transaction.
    buffer.begin_undo_group();
    EXPECT_EQ(f.save(id), "Could not save while an insert/change transaction is still open; return to Normal mode and retry");
    buffer.end_undo_group();

    // A buffer that has closed; a save-and-close of it brings the quit question back.
    EXPECT_EQ(f.save(core::BufferId{id.value() + 1000}, SaveRequest::Kind::WriteThenClose, window), "Could not save: buffer is no longer open");
    ASSERT_EQ(f.state.failed_close_saves->size(), 1u);
    f.state.failed_close_saves->front().buffer_id = id;  // as if it were this window's buffer
    report_failed_close_saves(f.state, f.state, f.state);
    ASSERT_TRUE(f.state.unsaved_quit_question);
    EXPECT_EQ(f.state.unsaved_quit_question->window_id, window);
    EXPECT_TRUE(f.state.failed_close_saves->empty());
    f.state.unsaved_quit_question.reset();

    // One save at a time; the second one queues nothing, not even its window.
    EXPECT_EQ(f.save(id), "Writing buffer...");
    EXPECT_EQ(f.save(id), "Save already in progress for this buffer");
    EXPECT_EQ(f.save(id, SaveRequest::Kind::WriteThenClose, window),
              "Save already in progress; this window was not queued to close");
    EXPECT_TRUE(f.state.failed_close_saves->empty());
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(read_file(file), "xtext\n");

    // A scratch buffer has nowhere to go.
    f.state.buffers.emplace_back("scratch");
    EXPECT_EQ(f.save(f.state.buffers.back().id()), "Could not save: no file name");
    EXPECT_TRUE(f.state.buffers.back().modified == false);
}

// Format-on-save: a save always writes, formatted when a formatter could format the text, else
// as it is, with the reason beside "Buffer written".
TEST(Saving, FormatOnSaveWritesTheFormattedTextOrTheTextAsItIs) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    SaveFixture f;
    formatting::test::FormatterDir scripts;
    FormatterTable definitions{{"upper", scripts.formatter("upper", "tr a-z A-Z\n")},
                               {"broken", scripts.formatter("broken", "cat >/dev/null; echo 'bad input' >&2; exit 3\n")},
                               {"silent", scripts.formatter("silent", "cat >/dev/null\n")}};
    FormatterLists lists{{core::Language::Cpp, {"upper"}},
                         {core::Language::Bash, {"broken"}},
                         {core::Language::Python, {"silent"}}};
    f.state.formatter.emplace(formatting::start_formatter_executor(definitions, lists, 1));
    f.state.settings.format_on_save = true;
    f.state.settings.strip_trailing_whitespace_on_save = true;
    std::optional<TurnStatus> status;
    auto until_saved = [&] {
        return f.until([&] {
            take_format_outcomes(f.state, f.state, f.state, status);
            return f.state.pending_writes->empty();
        });
    };

    auto [file, id] = f.open_settled("main.cpp", "int x;\n");
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "int y;  \n");
    EXPECT_EQ(f.save(id), "Formatting queued: cpp (upper); save will continue when formatting completes");
    EXPECT_EQ(f.save(id), "Save already in progress for this buffer");
    ASSERT_TRUE(until_saved());
    EXPECT_EQ(read_file(file), "INT Y;\nINT X;\n");
    EXPECT_EQ(f.state.status_message, "Buffer written");
    EXPECT_FALSE(f.buffer(id).modified);

    const std::string broken = fmt::format("Formatting failed: formatter broken ({}) exited with status 3: bad input",
                                           (scripts.path() / "broken").string());
    const std::string silent = fmt::format("Formatting failed: formatter silent ({}) printed nothing for a buffer "
                                           "with text",
                                           (scripts.path() / "silent").string());
    struct Case {
        std::string name;
        std::string reason;  // beside "Buffer written"; empty: the file type has no formatter
    } cases[] = {
        {"run.sh", broken},  // the formatter fails
        {"a.py", silent},    // exits 0 with nothing on stdout: never a 0-byte file
        {"notes.txt", ""},   // plain text
        {"a.toml", ""},      // a language without formatters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [path, buffer] = f.open_settled(c.name, "one\n");
        f.buffer(buffer).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x \n");
        const std::string text = f.save(buffer, SaveRequest::Kind::WriteThenClose, f.window(0).id);
        if (c.reason.empty()) {
            EXPECT_EQ(text, "Writing buffer...");
        }
        ASSERT_TRUE(until_saved());
        EXPECT_EQ(read_file(path), "x\none\n");  // stripped, as without format-on-save
        EXPECT_FALSE(f.buffer(buffer).modified);
        EXPECT_EQ(f.state.status_message, c.reason.empty() ? "Buffer written" : "Buffer written; " + c.reason);
        // A save-and-close closes: nothing asks about unsaved changes.
        EXPECT_TRUE(f.state.failed_close_saves->empty());
    }
}

TEST(Saving, EditsMadeWhileWritingStayUnsaved) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "a\n");
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "1");
    EXPECT_EQ(f.save(id), "Writing buffer...");
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "2");
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(f.state.status_message, "Disk was written, but newer editor changes remain unsaved");
    EXPECT_EQ(read_file(file), "1a\n");
    EXPECT_TRUE(f.buffer(id).modified);
}

TEST(Saving, StripOnSaveKeepsEveryWindowInsideTheText) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "ab   \ncd\t\t\n\n");
    core::Window& first = f.window(0);
    first.cursor = core::Cursor{core::ByteOffset{12}, core::GraphemeColumn{0}};
    first.viewport_scroll_top = core::LineIndex{10};
    first.viewport_scroll_top_visual_row = 2;
    place_window(f.state, core::make_window(id, core::Cursor{core::ByteOffset{4}, core::GraphemeColumn{4}}), WindowPlacement::SplitVertical);
    f.state.focused_leaf = 0;
    f.state.settings.strip_trailing_whitespace_on_save = true;

    EXPECT_EQ(f.save(id), "Writing buffer...");
    const core::Buffer& buffer = f.buffer(id);
    EXPECT_EQ(buffer.text().to_string(), "ab\ncd\n\n");
    for (std::size_t leaf = 0; leaf < 2; ++leaf) {
        const core::Window& w = f.window(leaf);
        EXPECT_LE(w.cursor.byte.value(), buffer.len_bytes());
        EXPECT_EQ(buffer.floor_char_boundary(w.cursor.byte), w.cursor.byte);
        EXPECT_LT(w.viewport_scroll_top, buffer.end_line());
        EXPECT_EQ(w.viewport_scroll_top_visual_row, 0u);
    }
    EXPECT_EQ(f.window(1).cursor.byte.value(), 4u);  // its own offset, now on "cd"
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(read_file(file), "ab\ncd\n\n");
}

TEST(Saving, SaveAndCloseClosesItsWindowAndTheLastOneEndsTheRun) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "a\n");
    place_window(f.state, core::make_window(id), WindowPlacement::SplitVertical);  // and focused
    const core::Window left = f.window(0), right = f.window(1);

    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "1");
    EXPECT_EQ(f.save(id, SaveRequest::Kind::WriteThenClose, left.id), "Writing buffer...");
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(core::leaf_count(f.state.layout), 1u);
    EXPECT_EQ(f.window(0).id, right.id);
    EXPECT_EQ(f.state.focused_leaf, 0u);
    EXPECT_FALSE(f.state.quit_after_save);

    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "2");
    EXPECT_EQ(f.save(id, SaveRequest::Kind::WriteThenClose, right.id), "Writing buffer...");
    ASSERT_TRUE(f.saved());
    EXPECT_TRUE(f.state.quit_after_save);
    EXPECT_EQ(read_file(file), "21a\n");
}

// Real turns of the loop until it quits; false when it did not within a few seconds.
bool quits(SaveFixture& f) {
    return f.loop_until([](TurnEnd end) { return end == TurnEnd::Quit; });
}

// Ctrl-C with a clean buffer in the focused window asks about a modified one out of sight: s
// saves it and the quit goes on.
TEST(Saving, SavedOnTheWayOutTheQuitGoesOn) {
    SaveFixture f;
    auto [hidden_file, hidden] = f.open_settled("hidden.txt", "one\n");
    f.editor.type("ix\033");
    f.open_settled("shown.txt", "two\n");
    ASSERT_NE(f.editor.shown().id(), hidden);
    f.editor.feed({KeyEvent::chr(U'c', tui::modifier::Control)});
    ASSERT_TRUE(f.state.unsaved_quit_question);
    EXPECT_EQ(f.state.unsaved_quit_question->buffer_id, hidden);
    f.editor.type("s");
    EXPECT_TRUE(quits(f));
    EXPECT_EQ(read_file(hidden_file), "xone\n");
}

// A quit asked for while the buffer's save is still on its way: the question about its unsaved
// changes ends the way the user chose once "Buffer written" comes, answered with s or not at all.
TEST(Saving, QuestionAskedWhileTheSaveIsOnItsWayEndsWhenItIsWritten) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    for (bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "s" : "no answer");
        SaveFixture f;
        formatting::test::FormatterDir scripts;
        // The save waits for the formatter, so it is surely on its way when Ctrl-C comes.
        f.state.formatter.emplace(formatting::start_formatter_executor(
            {{"slow", scripts.formatter("slow", "sleep 0.3; cat\n")}}, {{core::Language::Cpp, {"slow"}}}, 1));
        f.state.settings.format_on_save = true;
        auto [file, id] = f.open_settled("main.cpp", "int x;\n");
        f.editor.type("iy\033");
        f.editor.ex("w");
        ASSERT_TRUE(f.state.pending_writes->contains(id));
        f.editor.feed({KeyEvent::chr(U'c', tui::modifier::Control)});
        ASSERT_TRUE(f.state.unsaved_quit_question);
        if (answered) f.editor.type("s");
        EXPECT_TRUE(quits(f));
        EXPECT_EQ(read_file(file), "yint x;\n");
    }
}

TEST(Saving, FileReplacedSinceLoadingIsNotOverwrittenBlindly) {
    // No polling: only the save itself can notice the new file.
    SaveFixture f(0ms);
    auto file = f.dir.write("a.txt", "mine\n");
    auto id = f.open(file);
    f.turn();
    replace_file(f.dir, file, "mine\n");  // same bytes, another file
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "edit ");

    EXPECT_EQ(f.save(id, SaveRequest::Kind::WriteThenClose, f.window(0).id), "Writing buffer...");
    ASSERT_TRUE(f.saved());
    EXPECT_EQ(f.state.status_message, "Save blocked: file changed on disk; resolve the external-change prompt");
    EXPECT_EQ(read_file(file), "mine\n");
    EXPECT_TRUE(f.buffer(id).modified);
    EXPECT_FALSE(f.state.quit_after_save);
    report_failed_close_saves(f.state, f.state, f.state);
    EXPECT_TRUE(f.state.unsaved_quit_question);

    // The next turn asks about the new file.
    ASSERT_TRUE(f.until([&] { return !f.state.external_change_prompts->empty(); }));
    EXPECT_TRUE(f.state.external_change_prompts->front().snapshot.state());
}

TEST(Saving, DiskFullWriteLeavesTheOriginalAndReportsTheError) {
    SaveFixture f;
    const std::string original(100, 'o');
    auto [file, id] = f.open_settled("a.txt", original);
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, std::string(64 * 1024, 'n'));

    // Files may not grow past 4 KiB while the save runs: the write fails part way.
    auto limit = platform::test_support::FileSizeLimit::lower_to(4096);
    NEMBRA_ASSERT_OR_SKIP(limit);
    std::string started = f.save(id);
    bool settled = f.saved();
    limit->restore();


    EXPECT_EQ(started, "Writing buffer...");
    ASSERT_TRUE(settled);
    ASSERT_TRUE(f.state.status_message);
    EXPECT_TRUE(f.state.status_message->starts_with("Save failed: ")) << *f.state.status_message;
    EXPECT_NE(f.state.status_message->find("unchanged"), std::string::npos) << *f.state.status_message;
    EXPECT_EQ(read_file(file), original);
    EXPECT_TRUE(f.buffer(id).modified);
    // Other workers (the Git gutter lookup among them) log too, so the write's entry need not be last.
    auto logged = log_entries_since(0).entries;
    EXPECT_TRUE(std::ranges::any_of(logged, [&](const auto& entry) {
        return entry.source == "write" && entry.message == *f.state.status_message;
    }));
}

TEST(Saving, ShutdownWaitsForTheWriteInFlight) {
    SaveFixture f;
    auto [file, id] = f.open_settled("a.txt", "a\n");
    f.buffer(id).replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "last words ");
    EXPECT_EQ(f.save(id), "Writing buffer...");
    EXPECT_TRUE(
        finish_pending_writes(f.state, f.state, f.state, f.state.surfaces, std::chrono::steady_clock::now() + 5s));
    EXPECT_EQ(read_file(file), "last words a\n");
    EXPECT_FALSE(f.buffer(id).modified);
}

}  // namespace
}  // namespace nembra::app
