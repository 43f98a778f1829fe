#pragma once
// The thread that owns one child program spoken to over its pipes (a language server, a debug
// adapter): what it starts, what each turn of its loop waits on, and how the child ends. Each
// protocol keeps its own framing and message handling; this is the plumbing they share.

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/src/io_error.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/run_helper.hpp"
#include "platform/src/thread.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

// Without an exit descriptor the child's exit is noticed on this timer.
inline constexpr std::chrono::milliseconds kPeerExitCheck{50};
// How soon a delivery that found one of the owner's queues full is offered again.
inline constexpr std::chrono::milliseconds kPeerRetryFull{10};

// The thread's word on starting the child.
using PeerStartReport = std::expected<void, platform::IoError>;

// The spec of a child running `program` as the lookup resolves it (NotFound when it names no
// executable file) with `args`.
std::expected<platform::ChildSpec, platform::IoError> peer_child_spec(std::string_view program,
                                                                      const std::vector<std::string>& args);

// Starts a detached thread named `name` that takes `ends` and runs `main(std::move(ends))`.
// When the thread cannot start, the ends are dropped here.
template <class Ends, class Main>
std::expected<void, platform::IoError> start_peer_thread(std::string name, Ends ends, Main main) {
    // A thread's body is copied; the ends, which are not, wait for it in a shared slot.
    auto slot = std::make_shared<Ends>(std::move(ends));
    auto thread = platform::spawn_named_thread(std::move(name), [slot, main]() mutable {
        Ends mine = std::move(*slot);
        slot.reset();
        main(std::move(mine));
    });
    if (!thread) return std::unexpected(thread.error());
    thread->detach();
    return {};
}

// Spawns the child and says on `start` whether it could.
std::optional<platform::ChildProcess> spawn_peer_child(const platform::ChildSpec& spec,
                                                       platform::Sender<PeerStartReport>& start);

// What a turn waits for, and what it found ready: the owner's command queue (by its wakeup),
// the child's output, its standard error, room in its input, and its exit.
struct PeerInterest {
    bool commands = true;
    bool output = false;
    bool stderr_output = true;
    bool input = false;
};
struct PeerReady {
    bool commands = false;
    bool output = false;
    bool stderr_output = false;
    bool input = false;
    bool exit = false;
};
// Once the child was reaped (`exited`), its exit is no longer waited on.
std::expected<PeerReady, platform::IoError> poll_peer(const platform::Wakeup& commands,
                                                      const platform::ChildProcess& child, bool exited,
                                                      PeerInterest interest, std::chrono::milliseconds timeout);

// Reaps a child that has exited, asked when its exit descriptor is ready or, without one, on
// every turn. Reaping also kills what it left in its group, so its pipes close and the end of
// its output ends the connection.
void reap_exited_peer(platform::ChildProcess& child, bool exit_ready, bool& exited);

// The end of every connection: the child's whole process group is killed and the child reaped.
void end_peer_child(platform::ChildProcess& child);

}  // namespace nembra::core
