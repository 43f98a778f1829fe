/*
 * Runs a language server as a child process with a thread of its own and gives the owner calls
 * that do not wait for the server, apart from release_lsp_clients_and_wait. Commands travel
 * through a channel to the thread, which frames them, writes them to the server's input and parses
 * what comes back. Answers go to the slot their request left in the pending table, while
 * notifications and the server's own requests go to bounded queues. The owner takes results by
 * polling. When the thread ends it drops its channel ends, and the owner sees that as the
 * connection closing.
 */
#include "core/src/lsp/client.hpp"

#include <chrono>
#include <filesystem>
#include <utility>

#include "core/src/lsp/transport.hpp"
#include "core/src/lsp/unawaited_response.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/peer_process/outgoing_bytes.hpp"
#include "core/src/peer_process/peer_queues.hpp"
#include "core/src/peer_process/peer_thread.hpp"
#include "core/src/peer_process/stderr_lines.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/queued_value.hpp"

namespace nembra::core {
namespace {

using json = nlohmann::json;
using platform::IoError;
using platform::IoErrorKind;
using namespace std::chrono_literals;

constexpr size_t kReadPiece = 8192;
// Both limits bound the work of one turn, so that a long answer or a burst of commands still lets
// the other side have its share.
constexpr size_t kCommandsPerTurn = 64;

// The thread's halves of the channels whose other halves sit in LspClient. Their lifetime carries
// meaning: once they are destroyed, the owner's receivers report Disconnected.
struct ThreadEnds {
    platform::ChildSpec spec;
    platform::Sender<PeerStartReport> start;
    platform::Receiver<ClientCommand> commands;
    std::shared_ptr<platform::Wakeup> command_wakeup;
    platform::Sender<ServerNotification> notifications;
    platform::Sender<ServerRequest> requests;
    platform::Sender<std::string> stderr_lines;
    std::shared_ptr<const platform::Wakeup> owner_waker;
    platform::Sender<std::string> stop_reason;
    std::shared_ptr<std::atomic<std::uint64_t>> routed;
};

// The connection: runs until the owner goes, the server's output ends, or a read or write fails.
class Connection {
public:
    // `ends` is kept by reference and must outlive the connection; the child is owned by it.
    Connection(ThreadEnds& ends, platform::ChildProcess child)
        : ends_(ends), child_(std::move(child)) {}

    void run() {
        while (!done_) {
            turn();
            // Standard error is counted but wakes nobody: it is logged when the owner turns.
            if (std::exchange(stderr_offered_, false) || routed_) ends_.routed->fetch_add(1, std::memory_order_release);
            if (routed_ && ends_.owner_waker) ends_.owner_waker->signal();
            routed_ = false;
        }
        // Only an owner that queued "exit" before leaving gets the server its grace. A failure,
        // the end of the server's output or an owner leaving without that word goes straight to
        // stop().
        if (commands_closed_ && exit_queued_) let_server_exit();
        stop();
    }

private:
    void turn() {
        if (!retry_held()) {
            poll_once(kPeerRetryFull);  // an owner queue is full: try again soon
        } else {
            // Without a descriptor that reports the child's exit, the wait has to end now and then
            // so that the exit can be checked for; otherwise it lasts until something is ready.
            poll_once(child_.exit_fd() < 0 && !exited_ ? kPeerExitCheck : -1ms);
        }
        if (done_) return;
        // Alternate which side goes first, so that neither can starve the other.
        first_commands_ = !first_commands_;
        if (first_commands_) {
            handle_commands();
            if (!done_) handle_output();
        } else {
            handle_output();
            if (!done_) handle_commands();
        }
        if (!done_) handle_stderr();
        if (!done_) write_pending();
        if (!done_) reap_exited_peer(child_, ready_.exit, exited_);
    }

    void poll_once(std::chrono::milliseconds timeout) {
        // While a message is held the server's output is not asked for, so a slow owner makes the
        // server's pipe fill instead of memory here. Writability is asked for only with bytes to
        // send, since an idle pipe is writable nearly all the time and would keep the loop
        // spinning.
        const PeerInterest interest{true, held_empty() && reader_.wants_input(), true, !outgoing_.empty()};
        auto polled = poll_peer(*ends_.command_wakeup, child_, exited_, interest, timeout);
        if (!polled) {
            fail(polled.error());
            return;
        }
        ready_ = *polled;
    }

    bool held_empty() const { return std::holds_alternative<std::monostate>(held_); }

    // Offers the message that found a full owner queue again; true when nothing is held.
    bool retry_held() {
        if (held_empty()) return true;
        // held_ is emptied first because offer_or_hold puts the message back there when the queue
        // is still full.
        HeldMessage held = std::exchange(held_, std::monostate{});
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [&](ServerNotification& n) { (void)offer_or_hold(ends_.notifications, std::move(n), held_); },
                       [&](ServerRequest& r) { (void)offer_or_hold(ends_.requests, std::move(r), held_); },
                   },
                   held);
        if (held_empty()) {
            routed_ = true;
            // More messages may already lie complete in reader_, and no further output from the
            // server need come to announce them.
            route_complete_messages();
        }
        return held_empty();
    }

    void handle_commands() {
        if (!ready_.commands) return;
        // Drained before the commands are taken: one sent after this signals again, whereas
        // draining afterwards could swallow the signal of a command not yet seen.
        ends_.command_wakeup->drain();
        for (size_t n = 0; n < kCommandsPerTurn && !done_; ++n) {
            auto command = ends_.commands.try_recv();
            if (!command) {
                if (command.error() == platform::RecvError::Disconnected) {
                    // The owner's sender is gone. run() uses this flag to choose between grace and
                    // an immediate end.
                    commands_closed_ = true;
                    done_ = true;
                }
                return;
            }
            std::visit(Overloaded{
                           [&](RequestCommand& r) {
                               // The entry goes in first so that no answer can overtake it.
                               pending_.insert_or_assign(r.id, std::move(r.responder));
                               if (r.reader) {
                                   // Readers of requests answered or cancelled meanwhile go.
                                   std::erase_if(readers_, [&](const auto& e) { return !pending_.contains(e.first); });
                                   readers_.insert_or_assign(r.id, std::move(r.reader));
                               }
                               queue_message(r.message);
                           },
                           [&](SendCommand& s) {
                               queue_message(s.message);
                               // Replies carry no method, hence the empty default.
                               if (s.message.value("method", "") == "exit") exit_queued_ = true;
                           },
                           [&](CancelCommand& c) {
                               // The caller is answered at once without waiting for the server,
                               // and with the entry gone a late answer finds nobody. The server is
                               // told in either case, even when the request was no longer pending.
                               if (auto it = pending_.find(c.id); it != pending_.end()) {
                                   (void)it->second.try_send(std::unexpected(LspClientError(LspCancelled{})));
                                   pending_.erase(it);
                                   routed_ = true;
                               }
                               queue_message(cancel_notification(c.id));
                           },
                       },
                       *command);
        }
        // More may be queued: come back without waiting.
        if (!done_) ends_.command_wakeup->signal();
    }

    void queue_message(const json& message) {
        auto frame = encode_lsp_message(message);
        if (!frame) {
            // A message that cannot be framed ends the whole connection, not just its own request.
            fail(frame.error());
            return;
        }
        outgoing_.append(std::move(*frame));
    }

    void write_pending() {
        // Bytes left over stay in outgoing_, which makes the next poll ask for writability again.
        if (outgoing_.empty() || !ready_.input) return;
        if (auto written = outgoing_.write_to(child_.stdin_fd()); !written) fail(written.error());
    }

    void handle_output() {
        if (!ready_.output || !held_empty()) return;
        piece_.clear();
        // Takes about one piece a turn; the rest of a large answer waits in the pipe while
        // commands get their turn.
        auto pass = platform::read_available(child_.stdout_fd(), piece_, kReadPiece, kReadPiece);
        if (!pass) {
            fail(pass.error());
            return;
        }
        reader_.feed(piece_);
        // The end is reported after the last bytes, so that messages arriving with them are routed
        // before the end of the stream closes the connection.
        if (pass->end_of_file) reader_.feed_end();
        route_complete_messages();
    }

    void route_complete_messages() {
        // Stops at the first message that finds its queue full, so that later ones cannot overtake
        // it.
        while (!done_ && held_empty()) {
            auto outcome = reader_.read_lsp_message(skip_unawaited_);
            if (!outcome) return;
            std::visit(Overloaded{
                           [&](json& message) {
                               // Answers are matched against pending_ here. A notification or
                               // request whose queue is full comes back as the held message.
                               held_ = classify_jsonrpc_message(
                                   std::move(message), pending_,
                                   IncomingQueues{&ends_.notifications, &ends_.requests});
                               routed_ = true;
                           },
                           [&](LspEndOfStream) { done_ = true; },
                           [&](IoError& error) { fail(error); },
                       },
                       *outcome);
        }
    }

    // A full queue drops the line; the pipe is drained all the same so the server never blocks on it.
    void handle_stderr() {
        if (!ready_.stderr_output || child_.stderr_fd() < 0) return;
        std::vector<std::string> lines;
        read_stderr_lines(child_, stderr_, kReadPiece, "failed to read server stderr: ", lines);
        for (std::string& line : lines) {
            (void)ends_.stderr_lines.try_send(std::move(line));
            // Set even when the line was dropped; it only makes run() raise the counter.
            stderr_offered_ = true;
        }
    }

    void fail(const IoError& error) {
        // Said also when no request was waiting to hear it.
        if (!commands_closed_) (void)ends_.stop_reason.try_send(error.text());
        // Requests still waiting get the error as their outcome, and routed_ makes run() wake the
        // owner for it before the loop ends.
        fail_pending_requests(pending_, error);
        routed_ = true;
        done_ = true;
    }

    // After the owner has gone with "exit" as its last word: what it sent (shutdown, exit) is
    // written, and the server has until kLspExitGrace to answer and exit by itself before it is
    // killed. Its output is read meanwhile (and dropped: nobody waits for it any more), so that a
    // server writing its shutdown answer or last words into a full pipe is not stuck.
    void let_server_exit() {
        // One fixed deadline for the whole wait, so a server that keeps writing cannot stretch it.
        const auto deadline = std::chrono::steady_clock::now() + kLspExitGrace;
        while (!exited_) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) return;
            // Once everything is written, the end of its input tells a server that missed "exit".
            if (outgoing_.empty()) child_.close_stdin();
            platform::PollEntry entries[4];
            entries[0] = {child_.stdout_fd(), true, false};
            entries[1] = {child_.stderr_fd(), true, false};
            entries[2] = {child_.stdin_fd(), false, !outgoing_.empty()};
            entries[3] = {child_.exit_fd(), true, false};
            // Lacking an exit descriptor, the poll is cut to 10 ms so that try_wait below runs
            // often enough; with 3 ms left it waits only 3.
            if (!platform::poll_descriptors(entries, child_.exit_fd() < 0 ? std::min(left, 10ms) : left)) return;
            // A failed write closes the input, as the rest could not be delivered either.
            if (entries[2].writable && !outgoing_.write_to(child_.stdin_fd())) child_.close_stdin();
            if (entries[0].readable) {
                std::string dropped;
                auto pass = platform::read_available(child_.stdout_fd(), dropped, 0);
                // A pipe at its end stays readable, so keeping it would make each poll return at
                // once.
                if (!pass || pass->end_of_file) child_.take_stdout();
            }
            // handle_stderr goes by ready_, which poll_once does not refresh during this wait.
            ready_.stderr_output = entries[1].readable;
            handle_stderr();
            if (child_.try_wait()) exited_ = true;
        }
    }

    void stop() {
        child_.close_stdin();
        end_peer_child(child_);
    }

    ThreadEnds& ends_;
    platform::ChildProcess child_;
    StderrLines stderr_{kLspStderrLines};
    LspMessageReader reader_;
    std::string piece_;  // one read's bytes, kept for the next: an answer of megabytes is many reads
    PendingTable pending_;
    // The requests whose answers their own readers read.
    std::unordered_map<RequestId, ResponseBodyReader, RequestIdHash> readers_;
    // An answer to a request cancelled meanwhile would be dropped once parsed: it is not parsed.
    // Nor is an answer that its request's reader takes.
    const FramedBodySkip skip_unawaited_{[this](std::string_view body) {
        // Returning true skips the body unparsed, false sends it on to normal parsing. With no
        // readers registered, it is enough to ask whether anyone awaits the answer.
        if (readers_.empty()) return is_unawaited_response(body, pending_);
        const std::optional<RequestId> id = skimmed_response_id(body);
        // Without an id that can be skimmed, the body may be a notification or something unusual
        // and needs the full parse.
        if (!id) return false;
        auto entry = pending_.find(*id);
        if (entry == pending_.end()) return true;
        auto reader = readers_.find(*id);
        // The reader runs on the connection's thread. If it declines the body, the pending entry
        // stays and the answer is parsed and delivered in the usual way.
        if (reader == readers_.end() || !reader->second(body)) return false;
        // Moved out before the erase that ends the entry. The caller then receives a null result,
        // which tells it that the answer has come while its content went to the reader.
        ResponseSender responder = std::move(entry->second);
        pending_.erase(entry);
        readers_.erase(reader);
        (void)responder.try_send(LspResponse(nlohmann::json(nullptr)));
        routed_ = true;
        return true;
    }};
    // At most one message waits here, and as long as it does, neither reading nor routing goes on.
    HeldMessage held_;
    OutgoingBytes outgoing_;
    bool done_ = false;
    bool commands_closed_ = false;
    bool exit_queued_ = false;
    bool exited_ = false;
    // Something has reached the owner's side, or a request was settled, since run() last looked;
    // it decides whether the owner is woken.
    bool routed_ = false;
    bool first_commands_ = false;
    bool stderr_offered_ = false;  // a line was offered since the last turn
    PeerReady ready_;
};

void lsp_client_thread_main(ThreadEnds ends) {
    // The child is started on this thread and the outcome reported through ends.start. If that
    // fails, the cleanup below still runs, so the owner sees the queues close.
    if (auto child = spawn_peer_child(ends.spec, ends.start)) {
        Connection connection(ends, std::move(*child));
        connection.run();
    }
    // The server is gone; now the owner may see the connection closed.
    auto owner_waker = ends.owner_waker;
    // Copies are kept because the block below destroys `ends` with all its senders.
    auto routed = ends.routed;
    { ThreadEnds gone = std::move(ends); }
    // Raised and signalled only after the queues have closed, so that an owner woken by it already
    // finds them disconnected.
    routed->fetch_add(1, std::memory_order_release);
    if (owner_waker) owner_waker->signal();
}

void send_command(LspClient& client, ClientCommand command) {
    // A command for a client that has been released or has stopped is dropped without an error.
    // For a request this shows up later, when its response slot turns out to be disconnected.
    if (client.commands) (void)client.commands->send(std::move(command));
}

}  // namespace

// An error returned here concerns the program's spec, the wakeup or the thread. A program that
// fails to start is reported through lsp_client_start_failure instead.
std::expected<LspClient, IoError> spawn_lsp_client(std::string_view program, const std::vector<std::string>& args,
                                                    LspClientOptions options) {
    auto spec = peer_child_spec(program, args);
    if (!spec) return std::unexpected(spec.error());
    auto wakeup = platform::Wakeup::create();
    if (!wakeup) return std::unexpected(wakeup.error());

    auto [command_tx, command_rx] = platform::make_channel<ClientCommand>();
    // Ties the channel to the wakeup the thread polls, so that a queued command ends its wait.
    command_rx.set_waker(*wakeup);
    // The limits act differently: a full message queue makes the thread hold one message and stop
    // reading, while a full stderr queue loses lines.
    auto [note_tx, note_rx] = platform::make_bounded_channel<ServerNotification>(kMaxQueuedServerMessages);
    auto [request_tx, request_rx] = platform::make_bounded_channel<ServerRequest>(kMaxQueuedServerMessages);
    auto [stderr_tx, stderr_rx] = platform::make_bounded_channel<std::string>(kMaxQueuedStderrLines);
    auto [start_tx, start_rx] = platform::make_bounded_channel<PeerStartReport>(1);
    auto [reason_tx, reason_rx] = platform::make_bounded_channel<std::string>(1);
    auto routed = std::make_shared<std::atomic<std::uint64_t>>(0);

    spec->environment_changes = std::move(options.environment_changes);
    auto started = start_peer_thread("nembra-lsp",
                                     ThreadEnds{std::move(*spec), std::move(start_tx), std::move(command_rx), *wakeup,
                                                std::move(note_tx), std::move(request_tx), std::move(stderr_tx),
                                                options.owner_waker, std::move(reason_tx), routed},
                                     lsp_client_thread_main);
    if (!started) return std::unexpected(started.error());

    // The sender is shared so that a PendingRequest can refer to it weakly: outstanding requests
    // do not keep the connection alive after the client lets go.
    return LspClient{std::make_shared<platform::Sender<ClientCommand>>(std::move(command_tx)),
                     std::move(note_rx),
                     std::move(request_rx),
                     std::move(stderr_rx),
                     0,
                     std::move(start_rx),
                     std::nullopt,
                     std::move(reason_rx),
                     std::move(routed),
                     std::nullopt};
}

std::optional<std::string> lsp_client_stop_reason(LspClient& client) { return platform::take_if_queued(client.stop_reason); }

// Does not wait. An empty result means either that the server started or that no report has come
// yet; a failure is remembered, so later calls return it again.
std::optional<IoError> lsp_client_start_failure(LspClient& client) {
    if (client.start) {
        auto report = client.start->try_recv();
        if (report) {
            if (!*report) client.start_error = report->error();
            // The one report has been read. Asking again would find the channel disconnected and
            // turn a good start into a failure.
            client.start.reset();
        } else if (report.error() == platform::RecvError::Disconnected) {
            client.start_error = IoError::custom(IoErrorKind::Other, "lsp client thread exited before starting");
            client.start.reset();
        }
    }
    return client.start_error;
}

std::expected<ServerRequest, TryRecv> try_recv_server_request(LspClient& client) {
    return try_take(client.server_requests);
}
std::expected<ServerNotification, TryRecv> try_recv_server_notification(LspClient& client) {
    return try_take(client.notifications);
}
std::expected<std::string, TryRecv> try_recv_server_stderr_line(LspClient& client) {
    return try_take(client.stderr_lines);
}

bool lsp_client_is_closed(const LspClient& client) { return !client.commands || client.commands->is_disconnected(); }

void release_lsp_clients_and_wait(std::vector<LspClient> clients, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // Every thread is let go of before the first wait, so their servers' graces run side by side.
    for (LspClient& client : clients) client.commands.reset();
    for (LspClient& client : clients) {
        // The thread drops its ends of the queues last, once its server is gone.
        for (;;) {
            auto left = deadline - std::chrono::steady_clock::now();
            // The bound covers all clients together. With 500 ms and a first client taking 400,
            // the second has 100 left, and when time is up the remaining threads are left running.
            if (left <= std::chrono::steady_clock::duration::zero()) return;
            // Notifications still arriving are thrown away; the receive serves only to notice the
            // disconnect.
            auto got = client.notifications.recv_for(left);
            if (!got && got.error() == platform::RecvError::Disconnected) break;
            if (!got) return;  // out of time
        }
    }
}

json lsp_request_message(int64_t id, std::string_view method, json params) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", std::string(method)}, {"params", std::move(params)}};
}

json lsp_notification_message(std::string_view method, json params) {
    return json{{"jsonrpc", "2.0"}, {"method", std::string(method)}, {"params", std::move(params)}};
}

PendingRequest send_lsp_request(LspClient& client, std::string_view method, json params, ResponseBodyReader reader) {
    // Counted up before use, so ids start at 1 and do not repeat within a client, as the pending
    // table is keyed by them.
    auto id = static_cast<int64_t>(++client.next_id);
    json message = lsp_request_message(id, method, std::move(params));
    auto [tx, rx] = make_response_slot();
    // The sending half of the slot travels with the command and the receiving half stays with the
    // caller. If the thread stops without answering, the slot is disconnected and the caller's
    // poll reports that.
    send_command(client, RequestCommand{RequestId(id), std::move(message), std::move(tx), std::move(reader)});
    return PendingRequest{RequestId(id), client.commands, std::move(rx), false, false};
}

PendingRequest send_lsp_command_request(LspClient& client, std::string_view method, const Command& command) {
    return send_lsp_request(client, method, lsp_command_json(command));
}

void send_lsp_notification(LspClient& client, std::string_view method, json params) {
    send_command(client, SendCommand{lsp_notification_message(method, std::move(params))});
}

void send_lsp_result_reply(LspClient& client, RequestId id, json result) {
    send_command(client,
                 SendCommand{json{{"id", request_id_json(id)}, {"jsonrpc", "2.0"}, {"result", std::move(result)}}});
}

void send_lsp_list_result_reply(LspClient& client, RequestId id, std::vector<json> result) {
    send_lsp_result_reply(client, std::move(id), json(std::move(result)));
}

void send_lsp_error_reply(LspClient& client, RequestId id, int64_t code, std::string_view message,
                          std::optional<json> data) {
    json error{{"code", code}, {"message", std::string(message)}};
    // Left out altogether when not given, rather than sent as null.
    if (data) error["data"] = std::move(*data);
    send_command(client, SendCommand{json{{"error", std::move(error)}, {"id", request_id_json(id)}, {"jsonrpc", "2.0"}}});
}

PendingRequest send_shutdown_request(LspClient& client) { return send_lsp_request(client, "shutdown", nullptr); }

// Must be sent before `commands` is released: the thread grants its grace only when "exit" came
// ahead of the disconnect.
void send_exit_notification(LspClient& client) { send_lsp_notification(client, "exit", nullptr); }

void send_did_close_notification(LspClient& client, std::string uri) {
    send_lsp_notification(client, "textDocument/didClose", json{{"textDocument", {{"uri", std::move(uri)}}}});
}

void cancel_lsp_request(PendingRequest& request) {
    if (request.cancelled || request.finished) return;
    // The client may be gone already; then there is no thread to tell, and marking the request is
    // enough.
    if (auto commands = request.commands.lock()) (void)commands->send(CancelCommand{request.id});
    request.cancelled = true;
}

// Hands out the outcome once. After that it returns nullopt, the same as for an answer not yet
// there, so `finished` is what tells the two apart.
std::optional<LspResponse> poll_lsp_response_value(PendingRequest& request) {
    if (request.finished) return std::nullopt;
    auto finish = [&](LspResponse outcome) {
        request.finished = true;
        request.response.reset();
        return std::optional<LspResponse>(std::move(outcome));
    };
    // Comes before the slot is read, so a cancelled request reports LspCancelled even if a real
    // answer was already waiting.
    if (request.cancelled) return finish(std::unexpected(LspClientError(LspCancelled{})));
    if (!request.response)
        return finish(std::unexpected(LspClientError(LspTransportError{std::string(kClientStoppedText)})));
    auto got = request.response->try_recv();
    if (got) return finish(std::move(*got));
    if (got.error() == platform::RecvError::Empty) return std::nullopt;
    // The slot was dropped unanswered, which happens when the connection's thread has gone.
    return finish(std::unexpected(LspClientError(LspTransportError{std::string(kClientStoppedText)})));
}

}  // namespace nembra::core
