/*
 * Runs picker workers and drains their messages one turn at a time, as a front-end would. A worker
 * gets a PickerJobSender tied to one generation, and drain_picker_job returns the items sent for
 * the generation it is asked for, writes the outcome into the SearchStatus and empties the handle
 * once the job is over. Two tests build the channel by hand instead of spawning, so that they know
 * exactly what is queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/src/picker/picker_job.hpp"

namespace nembra::core {
namespace {

using Handle = std::optional<PickerWorkerHandle<int>>;
constexpr std::string_view kStopped = "test worker stopped unexpectedly";

// Drains turn after turn until the job has ended (or a generous limit passes).
std::vector<int> drain_until_done(Handle& handle, uint64_t generation, SearchStatus& status) {
    std::vector<int> all;
    for (int turn = 0; handle && turn < 5000; ++turn) {
        for (int r : drain_picker_job(handle, generation, status, kStopped)) all.push_back(r);
        // A handle that is still set means more may come, so the worker gets a moment; after the
        // final turn there is no wait.
        if (handle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

TEST(PickerJob, BatchesThenDoneEndTheJob) {
    SearchStatus status = SearchSearching{};
    Handle h = spawn_picker_job<int>(1, [](PickerJobSender<int>& s) {
        for (int i = 0; i < 100; ++i)
            if (!s.send_batch({i})) return;
        s.send_done(3);
    });
    // The worker may not have sent anything yet when the first turn runs, so turns are repeated
    // until one brings items.
    std::vector<int> first_turn;
    while (first_turn.empty() && h) first_turn = drain_picker_job(h, 1, status, kStopped);
    // Each message carries one number here, so the item count is also the count of batch messages
    // taken in that turn.
    EXPECT_LE(first_turn.size(), kDrainMessageBudget);  // the rest waits for later turns
    std::vector<int> all = first_turn;
    for (int r : drain_until_done(h, 1, status)) all.push_back(r);
    std::vector<int> expected(100);
    for (int i = 0; i < 100; ++i) expected[static_cast<size_t>(i)] = i;
    EXPECT_EQ(all, expected);
    EXPECT_EQ(status, SearchStatus(SearchDone{3}));
    EXPECT_FALSE(h);
}

TEST(PickerJob, AWorkerThatEndsWithoutAFinalMessageIsReported) {
    SearchStatus status = SearchSearching{};
    // The lambda returns after one batch without send_done or send_failed. The batch must still
    // arrive before the status turns to failed.
    Handle h = spawn_picker_job<int>(1, [](PickerJobSender<int>& s) { s.send_batch({7}); });
    EXPECT_EQ(drain_until_done(h, 1, status), std::vector<int>{7});
    EXPECT_EQ(status, SearchStatus(SearchFailed{std::string(kStopped)}));
}

TEST(PickerJob, FailedIsShownAsSentAndEndsTheTurn) {
    SearchStatus status = SearchSearching{};
    Handle h = spawn_picker_job<int>(4, [](PickerJobSender<int>& s) {
        s.send_failed("cannot search /x: gone");
        s.send_batch({1});  // after the final message: never appended
    });
    EXPECT_TRUE(drain_until_done(h, 4, status).empty());
    EXPECT_EQ(status, SearchStatus(SearchFailed{"cannot search /x: gone"}));
}

TEST(PickerJob, OtherGenerationsAreDropped) {
    // A restart raised the front-end's generation to 3 while a message of request 2 waits.
    SearchStatus status = SearchSearching{};
    auto [tx, rx] = platform::make_bounded_channel<PickerWorkerMessage<int>>(kPickerJobCapacity);
    auto cancel = std::make_shared<CancelFlag>();
    // The first sender copies tx and the second moves it, in that order, so both feed the same
    // channel under different generations.
    PickerJobSender<int> stale(2, tx, cancel), current(3, std::move(tx), cancel);
    ASSERT_TRUE(stale.send_batch({1}));
    ASSERT_TRUE(stale.send_done(0));
    ASSERT_TRUE(current.send_batch({2}));
    Handle h = PickerWorkerHandle<int>{std::move(rx), cancel};
    EXPECT_EQ(drain_picker_job(h, 3, status, kStopped), std::vector<int>{2});
    EXPECT_EQ(status, SearchStatus(SearchSearching{}));  // the stale Done changed nothing
    // The Done of request 2 must not end the job, and the sender of request 3 is still alive, so
    // the channel is open.
    EXPECT_TRUE(h);
}

TEST(PickerJob, RestartingTwiceShowsOnlyTheLastRequest) {
    uint64_t generation = 0;
    SearchStatus status;
    Handle h;
    // Shared with the workers by value, because a cancelled worker may still be polling it after
    // its handle is gone.
    auto release = std::make_shared<std::atomic<int>>(0);
    for (int request = 1; request <= 3; ++request) {
        // In the first round the handle is empty. In later rounds the old worker is still held
        // back by release, so cancelling must not wait for it to finish.
        cancel_job(h);
        ++generation;
        status = SearchSearching{};
        h = spawn_picker_job<int>(generation, [request, release](PickerJobSender<int>& s) {
            while (request < 3 && release->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            s.send_batch({request});
            s.send_done(0);
        });
    }
    *release = 1;  // the first two now try to send into their dropped channels
    EXPECT_EQ(drain_until_done(h, generation, status), std::vector<int>{3});
    EXPECT_EQ(status, SearchStatus(SearchDone{0}));
}

TEST(PickerJob, CancelStopsAWorkerWaitingOnAFullChannel) {
    // 0 means still running, 1 stopped with the cancel flag set, 2 stopped without it.
    auto outcome = std::make_shared<std::atomic<int>>(0);
    Handle h = spawn_picker_job<int>(1, [outcome](PickerJobSender<int>& s) {
        int i = 0;
        // Nothing drains the channel, so once it is full send_batch blocks, and only a false
        // result ends the loop.
        while (s.send_batch({i++})) {}
        *outcome = s.cancelled() ? 1 : 2;
    });
    while (h->receiver.pending() < kPickerJobCapacity) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    cancel_job(h);
    EXPECT_FALSE(h);
    for (int i = 0; i < 2000 && *outcome == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(*outcome, 1);
}

TEST(PickerJob, NoSendSucceedsOnceCancelled) {
    auto [tx, rx] = platform::make_bounded_channel<PickerWorkerMessage<int>>(kPickerJobCapacity);
    auto cancel = std::make_shared<CancelFlag>();
    PickerJobSender<int> s(1, std::move(tx), cancel);
    // The channel has room and its receiver is alive, so the flag alone has to make both sends
    // fail.
    cancel->cancel();
    EXPECT_FALSE(s.send_batch({1}));
    EXPECT_FALSE(s.send_done(0));
    EXPECT_EQ(rx.pending(), 0u);
}

TEST(PickerJob, SpinnerAdvancesOnlyWhileSearching) {
    SearchStatus s = SearchSearching{};
    advance_spinner(s);
    advance_spinner(s);
    EXPECT_EQ(s, SearchStatus(SearchSearching{2}));
    SearchStatus d = SearchDone{1};
    advance_spinner(d);
    EXPECT_EQ(d, SearchStatus(SearchDone{1}));
}

}  // namespace
}  // namespace nembra::core
