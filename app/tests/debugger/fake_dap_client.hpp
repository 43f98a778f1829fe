#pragma once
// An adapter played by the test itself: a `DapClient` over channels whose other ends the test
// holds, so a session's requests can be read and answered and events sent in any order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/src/debugger/debug_session.hpp"

namespace nembra::app::testing {

struct FakeDapClient {
    std::optional<platform::Receiver<core::DapCommand>> commands;
    platform::Sender<core::DapEvent> events;
    platform::Sender<core::DapReverseRequest> reverse_requests;
    platform::Sender<std::string> stderr_lines;
    platform::Sender<std::string> stop_reason;
    std::vector<core::DapRequestCommand> requests;  // read, not answered yet
    std::vector<nlohmann::json> sent;               // every message the session queued, in order

    // The session's end of the channels.
    static std::pair<FakeDapClient, core::DapClient> make() {
        auto [commands_tx, commands_rx] = platform::make_bounded_channel<core::DapCommand>(core::DAP_CHANNEL_CAPACITY);
        auto [events_tx, events_rx] = platform::make_bounded_channel<core::DapEvent>(core::DAP_CHANNEL_CAPACITY);
        auto [reverse_tx, reverse_rx] = platform::make_bounded_channel<core::DapReverseRequest>(core::DAP_CHANNEL_CAPACITY);
        auto [stderr_tx, stderr_rx] = platform::make_bounded_channel<std::string>(core::DAP_CHANNEL_CAPACITY);
        auto [reason_tx, reason_rx] = platform::make_bounded_channel<std::string>(1);
        FakeDapClient fake{std::move(commands_rx), std::move(events_tx), std::move(reverse_tx), std::move(stderr_tx),
                           std::move(reason_tx), {}, {}};
        core::DapClient client{std::move(commands_tx), std::move(events_rx), std::move(reverse_rx), std::move(stderr_rx),
                               {}, std::move(reason_rx)};
        return {std::move(fake), std::move(client)};
    }

    void read() {
        while (commands) {
            auto command = commands->try_recv();
            if (!command) break;
            if (auto* request = std::get_if<core::DapRequestCommand>(&*command)) {
                sent.push_back(request->envelope);
                requests.push_back(std::move(*request));
            } else {
                sent.push_back(std::get<core::DapSendCommand>(*command).envelope);
            }
        }
    }
    // The commands of the requests waiting for an answer, in order.
    std::vector<std::string> waiting() {
        read();
        std::vector<std::string> out;
        for (const auto& r : requests) out.push_back(r.envelope["command"]);
        return out;
    }
    // The arguments of the first waiting request of that command; null when there is none.
    nlohmann::json arguments(std::string_view command) {
        read();
        for (const auto& r : requests)
            if (r.envelope["command"] == command) return r.envelope["arguments"];
        return nullptr;
    }
    // Answers the first waiting request of that command.
    void answer(std::string_view command, core::DapOutcome outcome) {
        read();
        for (auto it = requests.begin(); it != requests.end(); ++it) {
            if (it->envelope["command"] != command) continue;
            (void)it->reply.try_send(std::move(outcome));
            requests.erase(it);
            return;
        }
        ADD_FAILURE() << "no waiting request " << command;
    }
    void succeed(std::string_view command, nlohmann::json body = nullptr) { answer(command, std::move(body)); }
    void reject(std::string_view command, std::string message) {
        answer(command, std::unexpected(core::DapError::rejected(std::string(command), std::move(message), nullptr)));
    }
    void event(std::string name, nlohmann::json body = nullptr) {
        (void)events.try_send(core::DapEvent{0, std::move(name), std::move(body)});
    }
    // The adapter is gone: the session's command channel loses its receiver.
    // The connection breaks, with the closing text the client thread would keep.
    void die(std::optional<std::string> why = std::nullopt) {
        if (why) (void)stop_reason.try_send(std::move(*why));
        commands.reset();
    }
};

}  // namespace nembra::app::testing
