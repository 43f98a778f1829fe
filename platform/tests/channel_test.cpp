/*
 * Checks what a channel promises its two ends, and how a wakeup tells a sleeping reader that
 * something came. The tests end a sender or receiver by moving it into a local called gone, whose
 * scope closes at once; disconnection shows only after the last copy of a sender has gone. The
 * wakeup is tried first as a channel's waker, then alone with polls and drains.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/src/channel.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::platform {
namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderThenDisconnectsWhenLastSenderGoes) {
    auto [tx, rx] = make_channel<int>();
    {
        auto tx2 = tx;
        ASSERT_TRUE(tx.send(1));
        ASSERT_TRUE(tx2.send(2));
    }
    EXPECT_EQ(rx.try_recv(), 1);
    EXPECT_EQ(rx.try_recv(), 2);
    // The copy tx2 has gone but tx still lives, so the channel is empty, not disconnected.
    EXPECT_EQ(rx.try_recv(), std::unexpected(RecvError::Empty));
    { auto gone = std::move(tx); }
    // A plain recv has no timeout; it returns here because no sender is left to wait for.
    EXPECT_EQ(rx.recv(), std::unexpected(RecvError::Disconnected));
    EXPECT_EQ(recv_error_text(RecvError::Disconnected), "channel is empty and sending half is closed");
}

TEST(Channel, QueuedMessagesSurviveTheSenders) {
    auto [tx, rx] = make_channel<std::string>();
    ASSERT_TRUE(tx.send("last words"));
    { auto gone = std::move(tx); }
    // Disconnection is reported only once the queue is empty, so this message still arrives.
    EXPECT_EQ(rx.recv_for(10ms), "last words");
    EXPECT_EQ(rx.recv_for(10ms), std::unexpected(RecvError::Disconnected));
}

TEST(Channel, TimeoutAndSendToGoneReceiverHandsTheValueBack) {
    auto [tx, rx] = make_channel<std::string>();
    EXPECT_EQ(rx.recv_for(5ms), std::unexpected(RecvError::Timeout));
    EXPECT_EQ(recv_error_text(RecvError::Timeout), "timed out waiting on channel");
    { auto gone = std::move(rx); }
    // The failed send gives the string back in its error, so a caller can still use a value it had
    // moved in.
    auto sent = tx.send("kept");
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().kind, SendErrorKind::Disconnected);
    EXPECT_EQ(sent.error().value, "kept");
}

TEST(Channel, BoundedChannelRefusesWhenFullAndBlocksSenderUntilRoom) {
    auto [tx, rx] = make_bounded_channel<int>(1);
    ASSERT_TRUE(tx.try_send(1));
    auto full = tx.try_send(2);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().kind, SendErrorKind::Full);
    // With the one slot taken by 1, this send waits until the receiver makes room. If the thread
    // starts late it finds room at once, and the order is the same. The refused 2 never appears.
    std::thread producer([&tx] { (void)tx.send(3); });
    EXPECT_EQ(rx.recv(), 1);
    EXPECT_EQ(rx.recv(), 3);
    producer.join();
}

TEST(Channel, ManyProducersLoseNothing) {
    auto [tx, rx] = make_bounded_channel<int>(4);
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([t = tx]() mutable {
            // Each thread sends through its own copy of the sender, so the channel stays connected
            // until the last of them is done.
            for (int i = 0; i < 1000; ++i) ASSERT_TRUE(t.send(1));
        });
    { auto gone = std::move(tx); }
    // The loop ends on disconnection, which is why the test's own sender had to go first;
    // otherwise recv would wait for ever.
    int total = 0;
    while (auto v = rx.recv()) total += *v;
    // Joining comes after the receiving: four slots cannot hold 4000 messages, so producers joined
    // first would stay blocked.
    for (auto& t : producers) t.join();
    EXPECT_EQ(total, 4000);
}

TEST(Channel, AWakerIsSignalledBySendsAndByTheLastSenderGoing) {
    auto waker = Wakeup::create().value();
    auto [tx, rx] = make_channel<int>();
    EXPECT_FALSE(waker->drain());
    ASSERT_TRUE(tx.send(1));  // before the waker: no signal
    rx.set_waker(waker);
    EXPECT_FALSE(waker->drain());
    ASSERT_TRUE(tx.try_send(2));
    ASSERT_TRUE(tx.send(3));
    EXPECT_TRUE(waker->drain());  // two sends, one wake
    EXPECT_FALSE(waker->drain());
    { auto gone = std::move(tx); }
    EXPECT_TRUE(waker->drain());
    // Draining the waker takes signals, not messages: the 1 sent before the waker was set is still
    // first in the queue.
    EXPECT_EQ(rx.try_recv(), 1);
}

// Looks without waiting and without taking the signal, so a test can ask before and after a drain.
bool readable(const Wakeup& waker) {
    PollEntry entry{waker.fd(), true, false};
    return poll_descriptors({&entry, 1}, 0ms) && entry.readable;
}

TEST(Wakeup, ALookAfterNoSignalFindsNoneAndOneAfterASignalTakesIt) {
    auto waker = Wakeup::create().value();
    EXPECT_FALSE(waker->drain_signalled());
    waker->signal();
    waker->signal();
    EXPECT_TRUE(readable(*waker));
    EXPECT_TRUE(waker->drain_signalled());  // two signals, one wake
    EXPECT_FALSE(readable(*waker));
    EXPECT_FALSE(waker->drain_signalled());
    // Taken by a plain drain, the signal is not seen again.
    waker->signal();
    EXPECT_TRUE(waker->drain());
    EXPECT_FALSE(waker->drain_signalled());
    EXPECT_FALSE(readable(*waker));
}

// The run loop sleeps on its terminal and its wakeup together: a signal from another thread
// ends that sleep at once, and a sleep with none runs to its timeout.
TEST(Wakeup, ASignalFromAnotherThreadEndsAWaitAndTheWaitLeavesItForTheDrain) {
    auto waker = Wakeup::create().value();
    PollEntry entry{waker->fd(), true, false};
    // Running into the timeout is no error: the poll succeeds and leaves readable false.
    ASSERT_TRUE(poll_descriptors({&entry, 1}, 20ms));
    EXPECT_FALSE(entry.readable);
    std::thread signaller([&] {
        std::this_thread::sleep_for(50ms);
        waker->signal();
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(poll_descriptors({&entry, 1}, 10s));
    signaller.join();
    EXPECT_TRUE(entry.readable);
    // The signal comes after about 50 ms and the timeout is 10 s, so a wait below 5 s was ended by
    // the signal.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(readable(*waker));
    EXPECT_TRUE(waker->drain());
}

}  // namespace
}  // namespace nembra::platform
