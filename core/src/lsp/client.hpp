#pragma once
// One language-server connection: a child process and the thread `nembra-lsp` that owns it.
// The thread writes what the owner sends, reads and routes what the server sends, drains the
// server's standard error and kills the server (with its whole process group) when the
// connection ends. The owner, normally the run loop, never waits for the server: every send is
// queued, every answer is polled.
//
// The thread runs one poll(2) loop over the server's three pipes, its exit and a wakeup that the
// command queue signals. The queues towards the owner are bounded (kMaxQueuedServerMessages);
// while one is full the thread stops reading the server's output, so nothing is dropped and
// nothing grows without limit. Each turn routes at most one read of the server's output, so a
// flooding server never starves the owner's commands, nor the other way round.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/lsp/command.hpp"
#include "core/src/lsp/jsonrpc.hpp"
#include "core/src/peer_process/peer_queues.hpp"
#include "core/src/peer_process/stderr_lines.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

inline constexpr size_t kMaxQueuedServerMessages = 1024;
inline constexpr size_t kMaxQueuedStderrLines = 256;
inline constexpr size_t kMaxStderrLine = 4096;  // longer lines are cut
// The server's standard error as lines: CRs stripped from the end, each ill-formed byte
// replaced, each line cut at kMaxStderrLine bytes.
inline constexpr StderrLineRules kLspStderrLines{kMaxStderrLine, {}, true, true};
// How long a server that was sent "exit" and then let go of has to answer and exit by itself
// before its thread kills it.
inline constexpr std::chrono::milliseconds kLspExitGrace{500};

// The owner's handle of one connection. Dropping it ends the connection.
struct LspClient {
    std::shared_ptr<platform::Sender<ClientCommand>> commands;  // the only strong sender
    platform::Receiver<ServerNotification> notifications;
    platform::Receiver<ServerRequest> server_requests;
    platform::Receiver<std::string> stderr_lines;
    uint64_t next_id = 0;
    // The thread's word on starting the server, until it has been read.
    std::optional<platform::Receiver<std::expected<void, platform::IoError>>> start;
    // Why the server could not be started, once the thread has said so.
    std::optional<platform::IoError> start_error;
    // Why the connection broke (a framing or read or write error), when it did.
    std::optional<platform::Receiver<std::string>> stop_reason;
    // Raised by the thread after it has queued anything for the owner (standard error included)
    // and once it has ended, so that an owner who saw the count before emptying the queues
    // knows them still empty while it stands. None: look every time.
    std::shared_ptr<const std::atomic<std::uint64_t>> routed;
    std::optional<std::uint64_t> routed_taken;  // the count the owner last emptied the queues at
};

// The owner's handle of one request.
struct PendingRequest {
    RequestId id;
    std::weak_ptr<platform::Sender<ClientCommand>> commands;  // never keeps the thread alive
    std::optional<ResponseReceiver> response;
    bool cancelled = false;
    bool finished = false;
};

struct LspClientOptions {
    // Signalled whenever the thread has routed something to the owner, and when it ends.
    std::shared_ptr<const platform::Wakeup> owner_waker;
    // Extra environment for the server (tests point servers at their fixtures with it).
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_changes;
};

// Starts the thread, which starts the server, and returns without waiting for the server (a
// large one takes a good part of a frame to start): a command that resolves to nothing comes
// back here ("program not found"), a server the thread could not start from
// `lsp_client_start_failure`. What is sent meanwhile waits in the queue for the server.
std::expected<LspClient, platform::IoError> spawn_lsp_client(std::string_view program,
                                                             const std::vector<std::string>& args,
                                                             LspClientOptions options = {});
// Why the thread could not start the server, once it has said so (the owner's waker is
// signalled then); nothing while it starts or once the server runs.
std::optional<platform::IoError> lsp_client_start_failure(LspClient& client);

std::expected<ServerRequest, TryRecv> try_recv_server_request(LspClient& client);
std::expected<ServerNotification, TryRecv> try_recv_server_notification(LspClient& client);
std::expected<std::string, TryRecv> try_recv_server_stderr_line(LspClient& client);
// True once the thread has stopped the server and released its command queue.
bool lsp_client_is_closed(const LspClient& client);
// Why the connection broke, once, when a read or write error ended it (not for a server that
// just closed its output); asked once it is closed.
std::optional<std::string> lsp_client_stop_reason(LspClient& client);
// Lets go of every client at once, then waits until all of their threads have stopped their
// servers, or `bound` has passed. A server that was sent "exit" gets its grace meanwhile; all
// of them in parallel, so the wait is the longest of them, not their sum.
void release_lsp_clients_and_wait(std::vector<LspClient> clients, std::chrono::milliseconds bound);

// Sending. None of these waits; on a closed connection requests come back as handles whose
// first poll reports the stop, everything else is dropped.
// With a `reader`, the answer's body is read by it (see ResponseBodyReader) when it takes it.
PendingRequest send_lsp_request(LspClient& client, std::string_view method, nlohmann::json params,
                                ResponseBodyReader reader = {});
// The command record {"arguments" (when given), "command", "title"} as params.
PendingRequest send_lsp_command_request(LspClient& client, std::string_view method, const Command& command);
void send_lsp_notification(LspClient& client, std::string_view method, nlohmann::json params);
void send_lsp_result_reply(LspClient& client, RequestId id, nlohmann::json result);
void send_lsp_list_result_reply(LspClient& client, RequestId id, std::vector<nlohmann::json> result);
void send_lsp_error_reply(LspClient& client, RequestId id, int64_t code, std::string_view message,
                          std::optional<nlohmann::json> data = std::nullopt);
PendingRequest send_shutdown_request(LspClient& client);
void send_exit_notification(LspClient& client);
void send_did_close_notification(LspClient& client, std::string uri);

// The message forms, for the pieces that queue or check them.
nlohmann::json lsp_request_message(int64_t id, std::string_view method, nlohmann::json params);
nlohmann::json lsp_notification_message(std::string_view method, nlohmann::json params);

// Marks the request cancelled and, while the connection lives, asks the thread to cancel it
// (the thread answers the slot with Cancelled and tells the server "$/cancelRequest").
void cancel_lsp_request(PendingRequest& request);
// Nothing while waiting or once the outcome was handed out; otherwise the outcome, once.
std::optional<LspResponse> poll_lsp_response_value(PendingRequest& request);

}  // namespace nembra::core
