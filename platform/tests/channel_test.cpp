#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/src/channel.hpp"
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
    EXPECT_EQ(rx.try_recv(), std::unexpected(RecvError::Empty));
    { auto gone = std::move(tx); }
    EXPECT_EQ(rx.recv(), std::unexpected(RecvError::Disconnected));
    EXPECT_EQ(recv_error_text(RecvError::Disconnected), "channel is empty and sending half is closed");
}

TEST(Channel, QueuedMessagesSurviveTheSenders) {
    auto [tx, rx] = make_channel<std::string>();
    ASSERT_TRUE(tx.send("last words"));
    { auto gone = std::move(tx); }
    EXPECT_EQ(rx.recv_for(10ms), "last words");
    EXPECT_EQ(rx.recv_for(10ms), std::unexpected(RecvError::Disconnected));
}

TEST(Channel, TimeoutAndSendToGoneReceiverHandsTheValueBack) {
    auto [tx, rx] = make_channel<std::string>();
    EXPECT_EQ(rx.recv_for(5ms), std::unexpected(RecvError::Timeout));
    EXPECT_EQ(recv_error_text(RecvError::Timeout), "timed out waiting on channel");
    { auto gone = std::move(rx); }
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
            for (int i = 0; i < 1000; ++i) ASSERT_TRUE(t.send(1));
        });
    { auto gone = std::move(tx); }
    int total = 0;
    while (auto v = rx.recv()) total += *v;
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
    EXPECT_EQ(rx.try_recv(), 1);
}

bool readable(const Wakeup& waker) {
    pollfd p{waker.fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// A drain that finds no signal marked skips its read; one after a poll found the fd readable
// reads all the same. However signals and drains interleave, none is left behind.
TEST(Wakeup, EveryWakeIsDrainedAndNoneStaysBehind) {
    auto waker = Wakeup::create().value();
    EXPECT_FALSE(readable(*waker));
    waker->signal();
    waker->signal();
    EXPECT_TRUE(readable(*waker));
    EXPECT_TRUE(waker->drain());
    EXPECT_FALSE(readable(*waker));
    EXPECT_FALSE(waker->drain());
    waker->signal();
    EXPECT_TRUE(waker->drain_readable());
    EXPECT_FALSE(readable(*waker));
    EXPECT_FALSE(waker->drain_readable());

    // A write whose mark has not landed yet, as a signaller leaves it between the two: the
    // once-a-turn drain passes it by, the drain after the poll takes it.
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(waker->fd(), &one, sizeof one), static_cast<ssize_t>(sizeof one));
    EXPECT_FALSE(waker->drain());
    EXPECT_TRUE(readable(*waker));
    EXPECT_TRUE(waker->drain_readable());
    EXPECT_FALSE(readable(*waker));

    // Drained as the loop does while another thread signals: after a poll, and once a turn.
    std::atomic<bool> done{false};
    std::thread signaller([&] {
        for (int i = 0; i < 20000; ++i) waker->signal();
        done = true;
    });
    while (!done) {
        pollfd p{waker->fd(), POLLIN, 0};
        if (::poll(&p, 1, 1) == 1) (void)waker->drain_readable();
        (void)waker->drain();
    }
    signaller.join();
    (void)waker->drain();
    EXPECT_FALSE(readable(*waker));
    EXPECT_FALSE(waker->drain());
}

}  // namespace
}  // namespace nembra::platform
