/*
 * Drives the formatter executor with real shell scripts: a request is queued for a buffer, a
 * worker runs the script, and the result reaches the buffer only when the test collects outcomes
 * through a lookup by buffer id. Because of that gap, the tests can edit, close or hold open a
 * buffer between queueing and collecting, and check what becomes of the result. Others cover
 * cancellation, stopping, a full queue and the wakeup, and the last two check the output clean-up
 * and small helpers without running a formatter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "app/src/formatting/formatter_executor.hpp"
#include "app/tests/formatting/formatting_fixture.hpp"
#include "platform/src/poll.hpp"

namespace nembra::app::formatting {
namespace {

using namespace std::chrono_literals;
using test::FormatterDir;
using test::wait_for_outcomes;
using L = core::Language;

// An executor over test formatters for Bash, and the buffers it formats.
struct Fixture {
    // The formatters are all listed for Bash in the order given, so a request made through queue()
    // uses the whole list. The name is copied into the list before the definition is moved into
    // the table.
    explicit Fixture(std::vector<std::pair<std::string, FormatterDefinition>> formatters, size_t workers = 2,
                     std::shared_ptr<const platform::Wakeup> waker = nullptr) {
        FormatterTable table;
        FormatterLists lists;
        for (auto& [name, definition] : formatters) {
            lists[L::Bash].push_back(name);
            table.emplace(name, std::move(definition));
        }
        executor.emplace(start_formatter_executor(std::move(table), std::move(lists), workers, std::move(waker)));
    }
    core::Buffer& buffer(std::string_view text) { return buffers.emplace_back(text); }
    // Buffers are found by id at the moment a result is collected, so one removed since queueing
    // yields null, which the executor reports as closed.
    BufferLookup lookup() {
        return [this](core::BufferId id) -> core::Buffer* {
            for (auto& b : buffers)
                if (b.id() == id) return &b;
            return nullptr;
        };
    }
    // Returns the status text of the queueing step alone; how the formatting went comes later as
    // an outcome.
    std::string queue(core::Buffer& b, bool strip = false) {
        return queue_format_request(*executor, b, L::Bash, format_scope::WholeBuffer{}, strip);
    }
    // A deque keeps references to its elements valid while more are added at the end, so tests can
    // hold a Buffer& across further buffer() calls.
    std::deque<core::Buffer> buffers;
    // Optional because the tables must be filled before the executor can start. Declared after the
    // buffers, it is destroyed before them.
    std::optional<FormatterExecutor> executor;
};

TEST(FormatterExecutor, AResultIsAppliedAsOneUndoStep) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    // The fixture is declared after the script directory and so is destroyed first, which keeps
    // the scripts in place for as long as the executor exists.
    Fixture f({{"upper", dir.formatter("upper", "tr a-z A-Z\n")}});
    core::Buffer& b = f.buffer("echo one\necho two\n");
    // Taken before queueing, since applying the result changes the buffer; the outcome must name
    // the revision that was formatted.
    const uint64_t version = b.version();
    EXPECT_EQ(f.queue(b), "Formatting queued: bash (upper)");
    EXPECT_TRUE(pending_format_entry(*f.executor, b.id()));
    auto outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, FormatOutcomeKind::Succeeded);
    EXPECT_EQ(outcomes[0].message, "Formatted with upper");
    EXPECT_EQ(outcomes[0].buffer_id, b.id());
    EXPECT_EQ(outcomes[0].source_revision, version);
    ASSERT_TRUE(outcomes[0].edit);
    EXPECT_EQ(outcomes[0].edit->prefix, 0u);
    // Upper-casing changes the first and last letters, so the old and new text share no prefix and
    // just the final line break as suffix.
    EXPECT_EQ(outcomes[0].edit->suffix, 1u);
    EXPECT_EQ(core::fmt_buffer_text(b), "ECHO ONE\nECHO TWO\n");
    EXPECT_FALSE(pending_format_entry(*f.executor, b.id()));
    EXPECT_TRUE(b.undo_to_parent().first);
    EXPECT_EQ(core::fmt_buffer_text(b), "echo one\necho two\n");

    f.queue(b);
    outcomes = wait_for_outcomes(*f.executor, f.lookup());
    f.queue(b);  // the text is the formatter's own output now
    ASSERT_EQ(outcomes.size(), 1u);
    outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message, "No formatting changes from upper");
    EXPECT_FALSE(outcomes[0].edit);
    // Without a change there is neither an edit nor a source revision to report.
    EXPECT_FALSE(outcomes[0].source_revision);
}

TEST(FormatterExecutor, AFinishedJobSignalsTheWaker) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    auto wakeup = platform::Wakeup::create();
    ASSERT_TRUE(wakeup);
    Fixture f({{"upper", dir.formatter("upper", "tr a-z A-Z\n")}}, 1, *wakeup);
    core::Buffer& b = f.buffer("echo one\n");
    f.queue(b);
    platform::PollEntry entry{(*wakeup)->fd(), true};
    // Waits on the descriptor alone, so nothing but the worker's signal can end the wait early.
    // The outcome is then collected with a single call, which shows the result was ready by the
    // time of the signal.
    ASSERT_TRUE(platform::poll_descriptors(std::span(&entry, 1), 5s));
    ASSERT_TRUE(entry.readable);
    EXPECT_EQ(apply_completed_format_results(*f.executor, f.lookup()).size(), 1u);
}

// The formatter waits for a go-ahead file, so the test can change things while it runs.
std::string gated(const std::string& then) {
    return "while [ ! -e \"$DIR/go\" ]; do sleep 0.01; done\n" + then;
}

TEST(FormatterExecutor, ResultsThatNoLongerFitAreDropped) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    Fixture f({{"upper", dir.formatter("upper", gated("tr a-z A-Z\n"))}});
    // The go-ahead file is never removed, so it holds back the first job alone; the later ones in
    // this test run straight through.
    auto go = [&] { std::ofstream(dir.path() / "go"); };

    core::Buffer& edited = f.buffer("echo\n");
    f.queue(edited);
    edited.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "# ");
    go();
    auto outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, FormatOutcomeKind::Discarded);
    EXPECT_EQ(outcomes[0].message, "Formatting result discarded: buffer changed while formatting");
    EXPECT_EQ(core::fmt_buffer_text(edited), "# echo\n");

    core::Buffer& closed = f.buffer("echo\n");
    f.queue(closed);
    // Destroys the buffer that closed refers to, so the reference must not be used from here on.
    f.buffers.pop_back();
    outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message, "Formatting result discarded: buffer was closed");

    // While an insert is open the result waits, and is applied once it has closed.
    core::Buffer& inserting = f.buffer("echo\n");
    f.queue(inserting);
    inserting.begin_undo_group();
    // Gives the script time to finish, so that the result is there to be held back by the open
    // undo group.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(apply_completed_format_results(*f.executor, f.lookup()).empty());
    EXPECT_TRUE(pending_format_entry(*f.executor, inserting.id()));
    inserting.end_undo_group();
    outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(core::fmt_buffer_text(inserting), "ECHO\n");
}

TEST(FormatterExecutor, ANewerRequestCancelsTheOlderOne) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    Fixture f({{"slow", dir.formatter("slow", "echo $$ >> \"$DIR/groups\"; cat; sleep 30\n", {}, 20000)}});
    core::Buffer& b = f.buffer("echo\n");
    // The script has to be running before it is replaced, and its recorded process id is what the
    // test watches afterwards.
    f.queue(b);
    while (dir.written_pid("groups") == 0) std::this_thread::sleep_for(5ms);
    const long first = dir.written_pid("groups");
    f.queue(b);
    // The script ends in a 30-second sleep, so its process group is gone soon only if the second
    // request stopped it.
    EXPECT_TRUE(test::group_ends_soon(first));
    EXPECT_TRUE(pending_format_entry(*f.executor, b.id()));
    // Stopping the executor ends the second formatter too, and every worker.
    auto start = std::chrono::steady_clock::now();
    stop_formatter_executor(*f.executor);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Two requests were made but one outcome comes back: the replaced one reports nothing, and the
    // one cut off by the stop reports a failure. Results can still be collected after stopping,
    // while new requests are refused.
    auto outcomes = wait_for_outcomes(*f.executor, f.lookup());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, FormatOutcomeKind::Failed);
    EXPECT_TRUE(outcomes[0].message.starts_with("Formatting failed: ")) << outcomes[0].message;
    EXPECT_EQ(f.queue(b), "Could not queue formatting: formatter executor has stopped");
}

TEST(FormatterExecutor, RefusalsLeaveNoPendingEntry) {
    NEMBRA_SKIP_WITHOUT_SHELL_SCRIPTS();
    FormatterDir dir;
    Fixture f({{"blocker", dir.formatter("blocker", "echo $$ >> \"$DIR/started\"\n" + gated("cat\n"))}}, 1);
    core::Buffer& python = f.buffer("x\n");
    EXPECT_EQ(queue_format_request(*f.executor, python, L::Python, format_scope::WholeBuffer{}, false),
              "No formatter configured for python");
    EXPECT_FALSE(pending_format_entry(*f.executor, python.id()));

    // One job runs, 32 wait; the next is refused.
    for (size_t i = 0; i < 1 + kFormatQueueCapacity; ++i) {
        // Each job needs its own buffer, as a second request for the same one would cancel the
        // first instead of filling the queue. Waiting after the first job matters too: until the
        // worker has taken it, it still occupies a queue place, and the last of the 33 requests
        // could be refused.
        core::Buffer& b = f.buffer("x\n");
        EXPECT_EQ(f.queue(b), "Formatting queued: bash (blocker)");
        // The one worker takes the first job off the queue.
        while (i == 0 && dir.written_pid("started") == 0) std::this_thread::sleep_for(5ms);
    }
    core::Buffer& refused = f.buffer("x\n");
    EXPECT_EQ(f.queue(refused), "Could not queue formatting: formatter queue is full");
    EXPECT_FALSE(pending_format_entry(*f.executor, refused.id()));
    // Creating the file releases the running job and those queued behind it, so all 33 accepted
    // requests must report.
    std::ofstream(dir.path() / "go");
    EXPECT_EQ(wait_for_outcomes(*f.executor, f.lookup(), 1 + kFormatQueueCapacity).size(), 1 + kFormatQueueCapacity);
}

TEST(PrepareFormattedText, LineEndingsAndTrailingBlanks) {
    using LE = core::LineEnding;
    // Both kinds of line break are converted to the buffer's own, whatever the formatter printed.
    // Stripping also covers a last line without a break, so "c \t" becomes "c", and a carriage
    // return not followed by a line feed is an error even at the very end.
    struct Case {
        std::string output;
        LE ending;
        bool strip;
        std::string expected;
        bool ok = true;
    } cases[] = {
        {"a\r\nb\n", LE::Lf, false, "a\nb\n"},
        {"a\nb\r\n", LE::Crlf, false, "a\r\nb\r\n"},
        {"a \t\nb  \r\nc \t", LE::Lf, true, "a\nb\nc"},
        {"a  \n", LE::Crlf, false, "a  \r\n"},
        {"a\rb\n", LE::Lf, false, "formatter output contains a bare carriage return", false},
        {"a\r", LE::Lf, false, "formatter output contains a bare carriage return", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        auto result = prepare_formatted_text(c.output, c.ending, c.strip);
        ASSERT_EQ(result.has_value(), c.ok);
        EXPECT_EQ(result ? *result : result.error(), c.expected);
    }
}

TEST(FormatterExecutor, WorkerCountAndMessages) {
    EXPECT_EQ(formatter_worker_count(0), 1u);
    EXPECT_EQ(formatter_worker_count(1), 1u);
    EXPECT_EQ(formatter_worker_count(3), 3u);
    // Zero is raised to one worker, so queued jobs can still run, and 16 is cut to 4.
    EXPECT_EQ(formatter_worker_count(16), 4u);
    EXPECT_EQ(format_success_message("black", false, true),
              "Formatted with black; range unsupported, formatted whole buffer");
}

}  // namespace
}  // namespace nembra::app::formatting
