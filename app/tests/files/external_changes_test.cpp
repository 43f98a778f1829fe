// The watcher end to end: a real worker thread, real files changed behind the buffer's back,
// and the run-loop side driven tick by tick with a clock that moves 100 ms per tick.

#include "app/src/files/external_changes.hpp"

#include <algorithm>
#include <deque>
#include <thread>

#include <gtest/gtest.h>

#include "core/src/buffer_open.hpp"
#include "core/tests/temp_dir.hpp"
#include "platform/src/poll.hpp"
#include "platform/testing/outside_saves.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;
using testing::read_file;
using testing::TempDir;

struct Harness {
    explicit Harness(std::chrono::milliseconds poll = 50ms, std::shared_ptr<const platform::Wakeup> waker = nullptr)
        : watcher(poll, std::move(waker)) {}
    ExternalChangeWatcher watcher;
    std::deque<core::Buffer> buffers;  // references stay valid as buffers are added
    WatchClock::time_point now = WatchClock::now();

    core::Buffer& open(const std::filesystem::path& path) {
        buffers.push_back(*core::open_or_create_buffer(path));
        return buffers.back();
    }
    void tick(std::chrono::milliseconds step = 100ms) {
        std::vector<const core::Buffer*> list;
        for (auto& b : buffers) list.push_back(&b);
        watcher.process_external_change_events(list, now);
        now += step;
    }
    // Ticks until `done` holds; gives up after 20 real seconds (a loaded machine under Wine is slow to settle).
    // Each tick moves the loop's clock by `step`.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds step = 100ms) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            tick(step);
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    const WatchEntry& entry(const core::Buffer& b) { return *watcher.entry(b.id()); }
    bool settled(const core::Buffer& b) {
        auto* e = watcher.entry(b.id());
        return e && e->baseline && e->last_full_check;
    }
    std::optional<ResolutionResult> take_result() {
        if (watcher.results().empty()) return std::nullopt;
        auto r = std::move(watcher.results().front());
        watcher.results().pop_front();
        return r;
    }
};

void rewrite(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(ExternalChanges, CleanBufferRewrittenOutsideIsReloadedAndModifiedOneIsAsked) {
    TempDir dir;
    auto clean_file = dir.write("clean.txt", "one\n");
    auto edited_file = dir.write("edited.txt", "two\n");
    Harness h;
    auto& clean = h.open(clean_file);
    auto& edited = h.open(edited_file);
    ASSERT_TRUE(h.until([&] { return h.settled(clean) && h.settled(edited); }));
    EXPECT_TRUE(h.watcher.prompts().empty());
    edited.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");

    rewrite(clean_file, "one changed\n");
    rewrite(edited_file, "two changed\n");
    // An in-place rewrite may be seen half done (truncated); wait for the final state.
    ASSERT_TRUE(h.until([&] {
        return h.watcher.prompts().size() == 2 &&
               std::ranges::all_of(h.watcher.prompts(), [](auto& p) { return p.snapshot.state()->length == 12; });
    }));
    for (const auto& prompt : h.watcher.prompts()) {
        const auto& buffer = prompt.key == clean.id() ? clean : edited;
        EXPECT_EQ(h.watcher.action_for(prompt, buffer),
                  &buffer == &clean ? ExternalChangeAction::Reload : ExternalChangeAction::Prompt);
        ASSERT_TRUE(prompt.snapshot.state());
        EXPECT_EQ(prompt.snapshot.state()->length, 12u);
    }
    // Further inspections of the same disk state queue nothing more.
    for (int i = 0; i < 10; ++i) h.tick();
    EXPECT_EQ(h.watcher.prompts().size(), 2u);

    // Reload the clean buffer from the snapshot it was shown.
    auto prompt = h.watcher.prompts().front().key == clean.id() ? h.watcher.prompts().front()
                                                                  : h.watcher.prompts().back();
    auto ticket = h.watcher.request_disk_load(clean.id(), prompt.snapshot);
    ASSERT_TRUE(ticket);
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    auto result = *h.take_result();
    EXPECT_EQ(result.sequence, ticket->sequence);
    ASSERT_TRUE(std::holds_alternative<ResolutionLoaded>(result.outcome));
    const auto& loaded = std::get<ResolutionLoaded>(result.outcome);
    EXPECT_EQ(loaded.text, "one changed\n");
    clean.replace_contents(loaded.text);
    clean.modified = false;
    EXPECT_TRUE(h.watcher.rewatch_if_loaded_candidate(clean, ticket->sequence, loaded.state));

    // The modified buffer cannot be saved blindly; writing over the shown candidate works.
    auto save = h.watcher.request_verified_write(edited.id(), edited.text());
    ASSERT_FALSE(save);
    EXPECT_EQ(external_change_request_error_text(save.error()), "external-change candidate is no longer current");
    auto candidate = *h.entry(edited).candidate;
    auto overwrite = h.watcher.request_resolution_if_current(
        edited.id(), candidate, ResolutionKind::Write, edited.text());
    ASSERT_TRUE(overwrite);
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
    EXPECT_EQ(read_file(edited_file), "xtwo\n");
    EXPECT_FALSE(h.entry(edited).candidate);
}

TEST(ExternalChanges, IdenticalRewriteUpdatesTheBaselineSilently) {
    TempDir dir;
    auto file = dir.write("f", "same\n");
    Harness h;
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    auto before = h.entry(buffer).baseline->identity;
    auto tmp = dir.write("tmp", "same\n");
    ASSERT_TRUE(platform::test_support::move_over_as_another_program(tmp, file));
    ASSERT_TRUE(h.until([&] { return *h.entry(buffer).baseline->identity != *before && h.settled(buffer); }));
    EXPECT_TRUE(h.watcher.prompts().empty());
}

TEST(ExternalChanges, DeletedFileIsReportedAfterItStaysMissing) {
    TempDir dir;
    auto file = dir.write("gone.txt", "text\n");
    auto flicker = dir.write("flicker.txt", "text\n");
    Harness h;
    auto& buffer = h.open(file);
    auto& other = h.open(flicker);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer) && h.settled(other); }));

    std::filesystem::remove(file);
    std::filesystem::remove(flicker);
    ASSERT_TRUE(h.until([&] { return h.entry(other).missing_since.has_value(); }));
    // Back within the settle interval.
    ASSERT_TRUE(platform::test_support::move_over_as_another_program(dir.write("tmp", "text\n"), flicker));
    ASSERT_TRUE(h.until([&] { return !h.watcher.prompts().empty(); }));
    ASSERT_EQ(h.watcher.prompts().size(), 1u);
    const auto& prompt = h.watcher.prompts().front();
    EXPECT_EQ(prompt.key, buffer.id());
    EXPECT_EQ(prompt.snapshot, DiskSnapshot::missing(file));
    EXPECT_EQ(h.watcher.action_for(prompt, buffer), ExternalChangeAction::Deleted);

    // Recreating it from the buffer goes through the create path.
    auto ticket = h.watcher.request_resolution_if_current(buffer.id(), prompt.snapshot, ResolutionKind::Write,
                                                          core::Rope("text\n"));
    ASSERT_TRUE(ticket);
    EXPECT_TRUE(h.watcher.prompts().empty());
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
    EXPECT_EQ(read_file(file), "text\n");
}

TEST(ExternalChanges, PlainSavesAndTheirRefusals) {
    TempDir dir;
    auto file = dir.write("f.txt", "a\r\nb");
    Harness h;
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    buffer.replace_text_range(buffer.end_byte(), buffer.end_byte(), "\r\nc");

    auto first = h.watcher.request_verified_write(buffer.id(), buffer.text());
    ASSERT_TRUE(first);
    auto second = h.watcher.request_verified_write(buffer.id(), buffer.text());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), ExternalChangeRequestError::ResolutionPending);
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
    EXPECT_EQ(read_file(file), "a\r\nb\r\nc");

    // A file replaced by a new inode after the last inspection is not overwritten.
    auto tmp = dir.write("tmp", "a\r\nb\r\nc");
    ASSERT_TRUE(platform::test_support::move_over_as_another_program(tmp, file));
    ASSERT_TRUE(h.watcher.request_verified_write(buffer.id(), core::Rope("mine")));
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    auto result = *h.take_result();
    ASSERT_TRUE(std::holds_alternative<ResolutionConflict>(result.outcome));
    EXPECT_EQ(read_file(file), "a\r\nb\r\nc");
    EXPECT_TRUE(h.entry(buffer).candidate);

    // Unknown buffers, and buffers whose first inspection has not come back.
    EXPECT_EQ(h.watcher.request_verified_write(core::BufferId{9999}, core::Rope("x")).error(), ExternalChangeRequestError::NotTracked);
    core::Buffer unsaved("text");
    unsaved.path = dir / "plain.txt";
    h.watcher.watch_buffer(unsaved, h.now);
    EXPECT_EQ(h.watcher.request_verified_write(unsaved.id(), core::Rope("x")).error(),
              ExternalChangeRequestError::BaselineLoading);
}

// The run loop sleeps on the wakeup: a finished save must end that sleep with its result queued.
TEST(ExternalChanges, AFinishedSaveSignalsTheWaker) {
    TempDir dir;
    auto file = dir.write("f.txt", "a\n");
    auto wakeup = platform::Wakeup::create();
    ASSERT_TRUE(wakeup);
    Harness h(1h, *wakeup);  // no periodic inspection signals in between
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    (*wakeup)->drain();
    ASSERT_TRUE(h.watcher.request_verified_write(buffer.id(), core::Rope("b\n")));
    // Every wake is followed by a turn; a late wake of the registration may come first, but the
    // write's result must arrive with a wake of its own, never by a timeout.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (h.watcher.results().empty() && std::chrono::steady_clock::now() < deadline) {
        platform::PollEntry entry{(*wakeup)->fd(), true};
        ASSERT_TRUE(platform::poll_descriptors(std::span(&entry, 1), 5s));
        ASSERT_TRUE(entry.readable);
        (*wakeup)->drain();
        h.tick();
    }
    ASSERT_EQ(h.watcher.results().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
}

bool woken(const platform::Wakeup& wakeup, std::chrono::milliseconds wait) {
    platform::PollEntry entry{wakeup.fd(), true};
    return platform::poll_descriptors(std::span(&entry, 1), wait) && entry.readable;
}

// An idle editor sleeps through the inspections that find its file as it was, or a new file
// still missing; the one that finds it changed, or come, wakes it.
TEST(ExternalChanges, OnlyAnInspectionThatFindsAChangeWakesTheLoop) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "a file on disk" : "a new file");
        TempDir dir;
        const auto file = exists ? dir.write("f.txt", "a\n") : dir / "f.txt";
        auto wakeup = platform::Wakeup::create();
        ASSERT_TRUE(wakeup);
        Harness h(50ms, *wakeup);
        auto& buffer = h.open(file);
        ASSERT_EQ(buffer.is_new_file, !exists);
        if (exists) {
            ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
        } else {
            for (int i = 0; i < 2; ++i) {  // the first answer, which wakes the loop, taken
                h.tick();
                std::this_thread::sleep_for(200ms);
            }
        }
        for (int i = 0; i < 5; ++i) {  // each tick sends an inspection; its answer is taken by the next
            (*wakeup)->drain();
            h.tick();
            EXPECT_FALSE(woken(**wakeup, 100ms)) << "tick " << i;
        }
        rewrite(file, "changed outside\n");
        bool seen = false;
        for (int i = 0; i < 20 && !seen; ++i) {
            h.tick();
            seen = woken(**wakeup, 100ms);
        }
        EXPECT_TRUE(seen);
    }
}

// The content is read again every few seconds; finding it as it was wakes nobody either, and
// the loop still takes the read as the entry's last full check.
TEST(ExternalChanges, ThePeriodicFullReadOfAnUnchangedFileWakesNobody) {
    TempDir dir;
    auto file = dir.write("f.txt", "a\n");
    auto wakeup = platform::Wakeup::create();
    ASSERT_TRUE(wakeup);
    Harness h(1s, *wakeup);
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.until([&] { return !h.entry(buffer).inspection_in_flight; }));
        const WatchClock::time_point checked = *h.entry(buffer).last_full_check;
        h.now += 6s;  // past the age at which an unchanged file is read whole again
        (*wakeup)->drain();
        h.tick();
        EXPECT_FALSE(woken(**wakeup, 200ms)) << "round " << i;
        // Takes the answer, which a loaded machine under Wine may give later than the wait above.
        EXPECT_TRUE(h.until([&] { return *h.entry(buffer).last_full_check > checked; })) << "round " << i;
        EXPECT_TRUE(h.watcher.prompts().empty());
    }
}

// The worker looks at a watched file again by itself: a loop that does not turn, as an idle
// editor's does not, is woken by a change, after a save as well as before; a file found as it
// was, or one whose buffer has gone, wakes nobody.
TEST(ExternalChanges, TheWorkerLooksAgainByItselfAndWakesTheLoopOnlyForAChange) {
    TempDir dir;
    auto file = dir.write("f.txt", "a\n");
    auto saved_file = dir.write("g.txt", "b\n");
    auto wakeup = platform::Wakeup::create();
    ASSERT_TRUE(wakeup);
    Harness h(200ms, *wakeup);  // the loop's ticks ask every other tick
    auto& buffer = h.open(file);
    auto& saved = h.open(saved_file);
    const auto answered = [&](const core::Buffer& b) { return h.settled(b) && !h.entry(b).inspection_in_flight; };
    // Looks in flight are waited for with the loop's clock standing: a clock that moves asks for the
    // next look as each answer comes, and where the worker answers slower than the ticks come (under
    // Wine) one is always in flight.
    const auto until_answered = [&](const auto&... b) { return h.until([&] { return (answered(b) && ...); }, 0ms); };
    ASSERT_TRUE(h.until([&] { return h.settled(buffer) && h.settled(saved); }));
    ASSERT_TRUE(until_answered(buffer, saved));
    (*wakeup)->drain();
    EXPECT_FALSE(woken(**wakeup, 300ms)) << "found as it was, again and again";

    rewrite(file, "changed outside\n");
    EXPECT_TRUE(woken(**wakeup, 2s)) << "a change, with no tick to ask for a look";
    ASSERT_TRUE(h.until([&] { return !h.watcher.prompts().empty(); }));
    EXPECT_EQ(h.watcher.prompts().front().key, buffer.id());

    ASSERT_TRUE(h.watcher.request_verified_write(saved.id(), core::Rope("saved\n")));
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty(); }));
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
    ASSERT_TRUE(until_answered(saved));
    (*wakeup)->drain();
    EXPECT_FALSE(woken(**wakeup, 300ms)) << "after the save";
    rewrite(saved_file, "changed after the save\n");
    EXPECT_TRUE(woken(**wakeup, 2s)) << "a change after the save";

    ASSERT_TRUE(until_answered(saved));
    h.watcher.unwatch_buffer(saved.id());
    (*wakeup)->drain();
    rewrite(saved_file, "changed once its buffer was gone\n");
    EXPECT_FALSE(woken(**wakeup, 300ms)) << "no longer watched";
}

TEST(ExternalChanges, NewFileIsCreatedBySaveAndAppearingFileIsReported) {
    TempDir dir;
    Harness h;
    auto& fresh = h.open(dir / "fresh.txt");
    auto& appearing = h.open(dir / "appearing.txt");
    ASSERT_TRUE(fresh.is_new_file);
    h.tick();  // registers both; a save of a new file needs no first inspection

    ASSERT_TRUE(h.watcher.request_verified_write(fresh.id(), core::Rope("line\nlast")));
    rewrite(dir / "appearing.txt", "someone else\n");
    ASSERT_TRUE(h.until([&] { return !h.watcher.results().empty() && !h.watcher.prompts().empty(); }));
    EXPECT_TRUE(std::holds_alternative<ResolutionWritten>(h.take_result()->outcome));
    EXPECT_EQ(read_file(dir / "fresh.txt"), "line\nlast");
    EXPECT_TRUE(h.entry(fresh).baseline);
    EXPECT_EQ(h.watcher.prompts().front().key, appearing.id());
    EXPECT_TRUE(h.watcher.prompts().front().snapshot.state());
}

TEST(ExternalChanges, RestartSupersedesASaveInFlight) {
    TempDir dir;
    auto file = dir.write("f", "old\n");
    Harness h;
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    auto ticket = h.watcher.request_verified_write(buffer.id(), core::Rope("new\n"));
    ASSERT_TRUE(ticket);
    h.watcher.watch_buffer_contents(buffer, std::string("discard was interrupted"), h.now);
    ASSERT_EQ(h.watcher.superseded().size(), 1u);
    EXPECT_TRUE(h.watcher.superseded().front().resolution_was_in_flight);
    EXPECT_EQ(h.watcher.superseded().front().sequence, ticket->sequence);
    for (int i = 0; i < 20; ++i) h.tick();
    EXPECT_TRUE(h.watcher.results().empty());
    // With a manual reason even an unchanged disk state is put to the user.
    ASSERT_TRUE(h.until([&] { return !h.watcher.prompts().empty(); }));
    EXPECT_EQ(h.watcher.action_for(h.watcher.prompts().front(), buffer), ExternalChangeAction::Prompt);
}

TEST(ExternalChanges, AcknowledgedCandidateIsAskedAgainOnceWhenTheBufferBecomesModified) {
    TempDir dir;
    auto file = dir.write("f", "a\n");
    Harness h;
    auto& buffer = h.open(file);
    ASSERT_TRUE(h.until([&] { return h.settled(buffer); }));
    rewrite(file, "b\n");
    ASSERT_TRUE(h.until([&] {
        return !h.watcher.prompts().empty() && h.watcher.prompts().front().snapshot.state()->length == 2;
    }));
    auto snapshot = h.watcher.prompts().front().snapshot;
    EXPECT_TRUE(h.watcher.acknowledge_disk_snapshot(buffer.id(), snapshot));
    EXPECT_TRUE(h.watcher.prompts().empty());
    for (int i = 0; i < 5; ++i) h.tick();
    EXPECT_TRUE(h.watcher.prompts().empty());
    buffer.replace_text_range(core::ByteOffset{0}, core::ByteOffset{0}, "x");
    h.tick();
    ASSERT_EQ(h.watcher.prompts().size(), 1u);
    h.tick();
    EXPECT_EQ(h.watcher.prompts().size(), 1u);
}

}  // namespace
}  // namespace nembra::app
