#pragma once
// One debug-adapter connection: a child process and the thread `nembra-dap` that owns it.
//
// The thread starts the adapter (from an argument vector, in a process group of its own), runs
// one poll(2) loop over its pipes, its exit and a wakeup that the command queue signals, and
// when the loop ends kills the adapter's whole group and reaps it. The loop writes the
// requests the editor queues, matches each response to its request by sequence number, passes
// events and the adapter's own requests on, turns the adapter's standard error into lines, and
// ends on the first transport or protocol fault; every request still waiting then gets one
// closing text that quotes the adapter's last standard-error lines.
//
// The editor never waits on a running connection: requests are queued without waiting and
// their replies polled. Everything between the two threads is bounded: four channels of 256
// values each; while one towards the editor is full the thread stops reading that source, so
// nothing is dropped and nothing grows. Dropping the `DapClient` ends the connection; the
// editor does not wait for that either.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/src/dap/reply_records.hpp"
#include "core/src/peer_process/peer_queues.hpp"
#include "core/src/peer_process/stderr_lines.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

inline constexpr size_t DAP_CHANNEL_CAPACITY = 256;
inline constexpr size_t DAP_STDERR_LINE_MAX_BYTES = 8192;  // longer lines are cut
inline constexpr size_t DAP_STDERR_TAIL_LINES = 8;
inline constexpr size_t DAP_STDERR_TAIL_MAX_BYTES = 4096;
inline constexpr int DAP_STDERR_WAIT_MS = 100;
// How long a request waits for its response before it is given up; an adapter that hangs
// must never keep the editor from stopping it.
inline constexpr std::chrono::seconds DAP_REQUEST_TIMEOUT{30};

// The error of one request.
struct DapError {
    enum class Kind : uint8_t {
        Rejected,   // the adapter answered with failure: `command`, `message`, `body`
        QueueFull,  // 256 commands already waiting for the thread
        Transport,  // the connection ended: `message`
        Protocol,   // a reply that does not read: `message`
        TimedOut,   // no response within the request's time-out: `command`, `message`
    };
    Kind kind = Kind::Transport;
    std::string command;
    std::string message;
    nlohmann::json body;

    static DapError rejected(std::string command, std::string message, nlohmann::json body);
    static DapError queue_full();
    static DapError transport(std::string text);
    static DapError protocol(std::string text);
    static DapError timed_out(std::string command, std::chrono::seconds limit);
    friend bool operator==(const DapError&, const DapError&) = default;
};

// "{command} failed: {message}", "DAP adapter request queue is full", or the text.
std::string display_dap_error(const DapError& error);
// The same without the request's name, for texts that already name the request: the adapter's
// message of a refusal, else the whole text.
std::string dap_error_reason(const DapError& error);

// What a request's reply slot receives: the response body (null without one) or the error.
using DapOutcome = std::expected<nlohmann::json, DapError>;

// An event from the adapter; `body` is null when it had none.
struct DapEvent {
    uint64_t seq = 0;
    std::string event;
    nlohmann::json body;
};

// A request from the adapter, to be answered with `answer_dap_reverse_request`; `arguments` is
// null when it had none.
struct DapReverseRequest {
    uint64_t seq = 0;
    std::string command;
    nlohmann::json arguments;
};

// What the editor queues for the thread: a request whose response is awaited, or a message
// (the answer to a reverse request) with nothing awaited.
struct DapRequestCommand {
    nlohmann::json envelope;
    uint64_t seq = 0;
    platform::Sender<DapOutcome> reply;
};
struct DapSendCommand {
    nlohmann::json envelope;
};
using DapCommand = std::variant<DapRequestCommand, DapSendCommand>;

// The counter of outgoing sequence numbers; used on the editor's side only.
struct DapSeqCounter {
    std::atomic<uint64_t> value{0};
    DapSeqCounter() = default;
    DapSeqCounter(DapSeqCounter&& other) noexcept : value(other.value.load()) {}
    // The next number: the first of a connection is 1.
    uint64_t next() { return value.fetch_add(1) + 1; }
};

// The editor's handle of one connection. Dropping it ends the connection.
struct DapClient {
    platform::Sender<DapCommand> commands;  // the only sender
    platform::Receiver<DapEvent> events;
    platform::Receiver<DapReverseRequest> reverse_requests;
    platform::Receiver<std::string> stderr_lines;
    DapSeqCounter seq_counter;
    // Why the connection broke, with the adapter's last standard-error lines, when it did.
    std::optional<platform::Receiver<std::string>> stop_reason;
};

struct DapClientOptions {
    // Signalled whenever the thread has handed something to the editor, and when it ends.
    std::shared_ptr<const platform::Wakeup> owner_waker;
};

// Starts the thread, which starts the adapter; returns once the adapter process exists (not
// when it first answers), or with why it could not start: the thread's or the process's own
// error, the lookup's refusal (kind NotFound) for a command that names no executable file, or
// "DAP adapter thread exited before starting".
std::expected<DapClient, platform::IoError> spawn_dap_client(std::string_view program,
                                                             const std::vector<std::string>& args,
                                                             std::optional<std::filesystem::path> working_directory,
                                                             DapClientOptions options = {});

std::expected<DapEvent, TryRecv> try_recv_dap_event(DapClient& client);
std::expected<DapReverseRequest, TryRecv> try_recv_dap_reverse_request(DapClient& client);
std::expected<std::string, TryRecv> try_recv_dap_stderr_line(DapClient& client);
// True once the message loop has ended; it stays true.
bool dap_client_is_closed(const DapClient& client);
// Once closed by a failure (the adapter's output ended or broke, a write failed): the closing
// text every waiting request got, once. Nothing after the editor closed it.
std::optional<std::string> dap_client_stop_reason(DapClient& client);
// Ends the connection now, as dropping the handle does: the thread stops and kills the
// adapter's group. The handle stays, closed; its channels still hand out what had arrived.
void close_dap_client(DapClient& client);

// The editor's handle of one request.
struct PendingDapRequest {
    uint64_t seq = 0;
    std::optional<platform::Receiver<DapOutcome>> reply;
    bool finished = false;
    std::string command;
    std::chrono::seconds timeout = DAP_REQUEST_TIMEOUT;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Queues {"arguments", "command", "seq", "type": "request"} without waiting. A response that
// has not come within `timeout` is given up: the poll hands out a TimedOut error.
std::expected<PendingDapRequest, DapError> send_dap_request(DapClient& client, std::string_view command,
                                                            nlohmann::json arguments,
                                                            std::chrono::seconds timeout = DAP_REQUEST_TIMEOUT);
// Queues the response {"body", "command", "message" (when given), "request_seq", "seq",
// "success", "type": "response"} without waiting.
std::expected<void, DapError> answer_dap_reverse_request(DapClient& client, const DapReverseRequest& request,
                                                         bool success, std::optional<std::string> message,
                                                         nlohmann::json body);

// Polls never wait: nothing while the reply is outstanding (and after the outcome was handed
// out), else the outcome once; past the deadline, the time-out once. The typed polls read the body as their record; one that does not
// read gives "could not decode DAP response: " and the reader's description.
template <typename T>
using DapPoll = std::optional<std::expected<T, DapError>>;
DapPoll<nlohmann::json> poll_dap_value_reply(PendingDapRequest& request);
DapPoll<ScopesResponse> poll_dap_scopes_reply(PendingDapRequest& request);
DapPoll<ModulesResponse> poll_dap_modules_reply(PendingDapRequest& request);
DapPoll<StackTraceResponse> poll_dap_stack_trace_reply(PendingDapRequest& request);
DapPoll<VariablesResponse> poll_dap_variables_reply(PendingDapRequest& request);
DapPoll<ThreadsResponse> poll_dap_threads_reply(PendingDapRequest& request);

// The pieces of the message loop that are pure, for the loop and its tests.

// The command of a reverse request, or a protocol error "DAP reverse request has no command".
std::expected<std::string, DapError> reverse_request_command(const nlohmann::json* command);

// The closing text: the failure text, and when the adapter wrote to its standard error,
// "; adapter stderr: " and its last lines joined by " | " (only the last 4096 bytes of them,
// behind "[truncated] ").
std::string append_stderr_tail(std::string_view failure, const std::deque<std::string>& stderr_tail);

using DapPendingTable = std::unordered_map<uint64_t, platform::Sender<DapOutcome>>;
// Answers and removes every waiting request with a transport error of the closing text.
void fail_pending_requests(DapPendingTable& pending, const std::string& closing_text);

// The adapter's standard error as lines: LF ends a line and one CR before it is removed;
// invalid UTF-8 becomes U+FFFD; a line keeps at most 8192 bytes and a cut one ends in
// " [truncated]".
inline constexpr StderrLineRules kDapStderrLines{DAP_STDERR_LINE_MAX_BYTES, " [truncated]", false, false};

}  // namespace nembra::core
