/*
 * Builds the spec of a child, starts it, waits on its pipes together with the owner's commands,
 * and reaps it. A spawn is reported on the start channel before the child is handed to the caller.
 * The exit flag of a poll is what the reaping step takes, and the flag that step sets tells later
 * polls to leave the exit out.
 */
#include "core/src/peer_process/peer_thread.hpp"

#include "core/src/executable_lookup.hpp"
#include "platform/src/poll.hpp"

namespace nembra::core {

using platform::IoError;

std::expected<platform::ChildSpec, IoError> peer_child_spec(std::string_view program,
                                                            const std::vector<std::string>& args) {
    auto resolved = find_executable_to_spawn(program);
    if (!resolved) return std::unexpected(resolved.error());
    platform::ChildSpec spec;
    spec.program = *resolved;
    spec.args = args;
    return spec;
}

std::optional<platform::ChildProcess> spawn_peer_child(const platform::ChildSpec& spec,
                                                       platform::Sender<PeerStartReport>& start) {
    auto child = platform::spawn_child(spec);
    if (!child) {
        (void)start.try_send(std::unexpected(child.error().error));
        return std::nullopt;
    }
    (void)start.try_send(PeerStartReport{});
    return std::move(*child);
}

std::expected<PeerReady, IoError> poll_peer(const platform::Wakeup& commands, const platform::ChildProcess& child,
                                            bool exited, PeerInterest interest, std::chrono::milliseconds timeout) {
    platform::PollEntry entries[5];
    // The result below is read by index, so an entry's place here has to match its field there.
    entries[0] = {commands.fd(), interest.commands, false};
    entries[1] = {child.stdout_fd(), interest.output, false};
    entries[2] = {child.stderr_fd(), interest.stderr_output, false};
    entries[3] = {child.stdin_fd(), false, interest.input};
    entries[4] = {exited ? platform::no_handle : child.exit_fd(), true, false};
    auto polled = platform::poll_descriptors(entries, timeout);
    if (!polled) return std::unexpected(polled.error());
    return PeerReady{entries[0].readable, entries[1].readable, entries[2].readable, entries[3].writable,
                     entries[4].readable};
}

void reap_exited_peer(platform::ChildProcess& child, bool exit_ready, bool& exited) {
    // The test of `exited` comes first, so a child already reaped is not waited for again.
    if (!exited && (exit_ready || child.exit_fd() < 0) && child.try_wait()) exited = true;
}

void end_peer_child(platform::ChildProcess& child) {
    // The kill goes before the wait, which would otherwise last as long as the child runs.
    child.kill_group();
    (void)child.wait();
}

}  // namespace nembra::core
