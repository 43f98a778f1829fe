/*
 * Connects the editor to a debug adapter that runs as a child process under a thread of its own.
 * The editor's calls put commands on a bounded channel; the loop takes one at a time, files the
 * reply sender under the request's sequence number, writes the frame and later hands the matching
 * response to that sender, where the poll functions find it. Events and the adapter's own requests
 * pass through a single held slot, which stops the intake when the editor falls behind. A failure
 * is recorded first, then explained to the waiting requests, and only then are the channels
 * dropped and the adapter ended.
 */
#include "core/src/dap/client.hpp"

#include <fmt/format.h>

#include <chrono>
#include <random>
#include <utility>

#include "core/src/dap/transport.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/peer_process/outgoing_bytes.hpp"
#include "core/src/peer_process/peer_thread.hpp"
#include "platform/src/poll.hpp"
#include "platform/src/queued_value.hpp"

namespace nembra::core {

using json = nlohmann::json;
using platform::IoError;
using platform::IoErrorKind;
using namespace std::chrono_literals;

DapError DapError::rejected(std::string command, std::string message, json body) {
    return DapError{Kind::Rejected, std::move(command), std::move(message), std::move(body)};
}
// Carries no text of its own: display_dap_error supplies the wording for this kind, so reading
// `message` directly gives an empty string.
DapError DapError::queue_full() { return DapError{Kind::QueueFull, {}, {}, {}}; }
DapError DapError::transport(std::string text) { return DapError{Kind::Transport, {}, std::move(text), {}}; }
DapError DapError::protocol(std::string text) { return DapError{Kind::Protocol, {}, std::move(text), {}}; }
// The text is formatted before `command` is moved into the result; the other way round it would
// name an empty command.
DapError DapError::timed_out(std::string command, std::chrono::seconds limit) {
    std::string text = fmt::format("the debug adapter did not answer {} within {} seconds", command, limit.count());
    return DapError{Kind::TimedOut, std::move(command), std::move(text), {}};
}

std::string display_dap_error(const DapError& error) {
    switch (error.kind) {
        case DapError::Kind::Rejected: return fmt::format("{} failed: {}", error.command, error.message);
        case DapError::Kind::QueueFull: return "DAP adapter request queue is full";
        case DapError::Kind::Transport:
        case DapError::Kind::Protocol:
        case DapError::Kind::TimedOut: return error.message;
    }
    // Reached only by a value outside the enumeration; it gives every path a return.
    return error.message;
}

// Only a refusal is shortened. A time-out still names its command, because the name is part of the
// message that timed_out builds.
std::string dap_error_reason(const DapError& error) {
    return error.kind == DapError::Kind::Rejected ? error.message : display_dap_error(error);
}

// A null pointer stands for a message without the member. An empty string passes as a command.
std::expected<std::string, DapError> reverse_request_command(const json* command) {
    if (command == nullptr || !command->is_string())
        return std::unexpected(DapError::protocol("DAP reverse request has no command"));
    return command->get<std::string>();
}

// Tail lines "a" and "b" behind the failure "x" give "x; adapter stderr: a | b". The size limit
// covers the joined lines only, not the failure text or the "[truncated] " mark.
std::string append_stderr_tail(std::string_view failure, const std::deque<std::string>& stderr_tail) {
    if (stderr_tail.empty()) return std::string(failure);
    std::string joined;
    for (const std::string& line : stderr_tail) {
        if (!joined.empty()) joined += " | ";
        joined += line;
    }
    if (joined.size() > DAP_STDERR_TAIL_MAX_BYTES) {
        // Cuts from the front, so the newest bytes stay: 5000 joined bytes give a start of 904. If
        // that byte is a UTF-8 continuation byte (10xxxxxx), the start moves on to the next
        // character, so the kept text never begins inside one and may be a few bytes under the
        // limit.
        size_t start = joined.size() - DAP_STDERR_TAIL_MAX_BYTES;
        while (start < joined.size() && (static_cast<unsigned char>(joined[start]) & 0xc0) == 0x80) ++start;
        joined = "[truncated] " + joined.substr(start);
    }
    return fmt::format("{}; adapter stderr: {}", failure, joined);
}

void fail_pending_requests(DapPendingTable& pending, const std::string& closing_text) {
    // The result of the send is ignored because the editor may have dropped its request, and then
    // nobody is left to tell.
    for (auto& [seq, reply] : pending) (void)reply.try_send(std::unexpected(DapError::transport(closing_text)));
    pending.clear();
}

namespace {

constexpr size_t kOutputPiece = 8192;
constexpr size_t kStderrPiece = 1024;

// Everything the thread takes over, moved in as one value. If the thread ends without a start
// report, `start` goes with it, and that is what ends the wait in spawn_dap_client.
struct ThreadEnds {
    platform::ChildSpec spec;
    platform::Sender<PeerStartReport> start;
    platform::Receiver<DapCommand> commands;
    std::shared_ptr<platform::Wakeup> command_wakeup;
    platform::Sender<DapEvent> events;
    platform::Sender<DapReverseRequest> reverse_requests;
    platform::Sender<std::string> stderr_lines;
    std::shared_ptr<const platform::Wakeup> owner_waker;
    platform::Sender<std::string> stop_reason;
};

using Delivery = std::variant<DapEvent, DapReverseRequest>;

// Empty for a missing key and for -1, 1.0 or "1": the JSON library marks only non-negative integer
// literals as unsigned when it parses.
std::optional<uint64_t> non_negative_integer(const json& message, const char* key) {
    auto it = message.find(key);
    if (it == message.end() || !it->is_number_unsigned()) return std::nullopt;
    return it->get<uint64_t>();
}

// Moves the value out of the message, so a large body is not copied. The key stays with a null
// value, and iterators to other members stay valid, which dispatch relies on.
json member_or_null(json& message, const char* key) {
    auto it = message.find(key);
    return it == message.end() ? json(nullptr) : std::move(*it);
}

// The message loop over one adapter. It owns the channel ends for its whole run and releases
// them when it returns; the adapter process stays with the caller, which kills it afterwards.
class DapMessageLoop {
public:
    // Empties the channel members of `ends` but only refers to `child`, which must outlive the
    // loop. The channel ends are kept as optionals so that release() can drop them in a chosen
    // order instead of leaving it to the destructor.
    DapMessageLoop(ThreadEnds& ends, platform::ChildProcess& child)
        : child_(child),
          commands_(std::move(ends.commands)),
          command_wakeup_(std::move(ends.command_wakeup)),
          events_(std::move(ends.events)),
          reverse_requests_(std::move(ends.reverse_requests)),
          stderr_lines_(std::move(ends.stderr_lines)),
          owner_waker_(ends.owner_waker),
          stop_reason_(std::move(ends.stop_reason)),
          coin_(std::random_device{}()) {}

    // Only a recorded failure leads through drain(). When the editor has gone, `failure_` is
    // empty, and the loop goes straight to release() without a closing text.
    void run() {
        while (!done_) {
            turn();
            wake_owner();
        }
        if (failure_) drain();
        release();
    }

private:
    bool writing() const { return !outgoing_.empty(); }

    // One pass: wait, note an exit, serve standard error, then do at most one larger step.
    // Standard error comes before the write check, so an adapter blocked on a full stderr pipe can
    // get going again and read its input.
    void turn() {
        if (!poll_once()) return;
        reap_exited_peer(child_, ready_.exit, exited_);
        pump_stderr();
        if (writing()) {
            continue_write();
            return;
        }
        if (held_ && !retry_held()) return;
        if (ready_.output) read_output();
        // Catches a failed read and also a held message whose channel turned out to be closed;
        // without it another message could be dispatched after the failure.
        if (done_) return;
        // Neither source has priority: which is looked at first is chosen at random.
        if (coin_() & 1) {
            if (!take_command()) take_message();
        } else {
            if (!take_message()) take_command();
        }
    }

    // The order matters. A full editor channel gives no signal when room appears, so it is retried
    // at intervals, and this comes before the zero wait, which would otherwise spin while a
    // message is held. Without a descriptor for the exit, the wait is cut short to check for it.
    // Otherwise -1 waits until something happens.
    std::chrono::milliseconds poll_timeout() const {
        if (held_ || !stderr_queue_.empty()) return kPeerRetryFull;
        if (!writing() && !reader_.wants_input()) return 0ms;  // a whole message is waiting
        if (child_.exit_fd() < 0 && !exited_) return kPeerExitCheck;
        return -1ms;
    }

    bool poll_once() {
        // In order: commands, the adapter's output, its standard error, its input. A source is
        // left out while its data could not be passed on, so the backlog stays in the pipe or the
        // queue and not in this thread.
        const PeerInterest interest{!held_, !writing() && !held_ && reader_.wants_input(), stderr_queue_.empty(),
                                    writing()};
        auto polled = poll_peer(*command_wakeup_, child_, exited_, interest, poll_timeout());
        if (!polled) {
            fail(polled.error().text());
            return false;
        }
        ready_ = *polled;
        return true;
    }

    // One command, if one is queued; true when the turn is used.
    bool take_command() {
        // The signal is cleared before the queue is looked at. In the reverse order, a command
        // arriving between the two steps would lose its signal and could lie unnoticed while the
        // loop waits without limit.
        if (ready_.commands) command_wakeup_->drain();
        auto command = commands_->try_recv();
        if (!command) {
            if (command.error() != platform::RecvError::Disconnected) return false;
            done_ = true;  // the editor has gone: end quietly
            return true;
        }
        command_wakeup_->signal();  // more may be queued: come back without waiting
        std::visit(Overloaded{
                       [&](DapRequestCommand& r) {
                           // The entry goes in before the write, so a failed write answers it.
                           pending_.insert_or_assign(r.seq, std::move(r.reply));
                           // If encoding or writing fails here, drain() finds the new entry and
                           // answers it with the closing text.
                           write_dap_message(r.envelope);
                       },
                       [&](DapSendCommand& s) { write_dap_message(s.envelope); },
                   },
                   *command);
        return true;
    }

    // Called only when no frame is pending, as turn() returns early while one is being written.
    void write_dap_message(const json& envelope) {
        auto frame = encode_dap_message(envelope);
        if (!frame) {
            fail(frame.error().text());
            return;
        }
        outgoing_.append(std::move(*frame));
        // This turn's poll did not watch the adapter's input, since there was nothing to write.
        // Marking it ready makes continue_write try at once; what does not fit waits for later
        // turns.
        ready_.input = true;
        continue_write();
    }

    // Writes what the adapter's input takes now. Until the frame is out nothing else is taken,
    // so frames never interleave; only the editor's going ends the wait.
    void continue_write() {
        if (ready_.commands) {
            // Clearing the signal here also swallows the one for commands queued during the write.
            // The signal sent once the frame is out makes up for that.
            command_wakeup_->drain();
            if (commands_->senders_gone()) {
                done_ = true;
                return;
            }
        }
        if (!ready_.input) return;
        if (auto wrote = outgoing_.write_to(child_.stdin_fd()); !wrote) {
            fail(wrote.error().text());
            return;
        }
        if (!writing()) command_wakeup_->signal();  // commands may have queued up meanwhile
    }

    // End of file is not a failure at this point: the reader is told after the last bytes have
    // been fed, and take_message reports it.
    void read_output() {
        std::string piece;
        auto pass = platform::read_available(child_.stdout_fd(), piece, kOutputPiece, kOutputPiece);
        if (!pass) {
            fail(pass.error().text());
            return;
        }
        reader_.feed(piece);
        if (pass->end_of_file) reader_.feed_end();
    }

    // One message, if the bytes read so far complete one; true when the turn is used.
    bool take_message() {
        // Also true when the outcome was an end or an error, since fail() has then ended the loop
        // and no command should follow in this turn.
        auto outcome = reader_.read_dap_message();
        if (!outcome) return false;
        std::visit(Overloaded{
                       [&](json& message) { dispatch(message); },
                       [&](FramedEndOfStream) { fail("DAP adapter closed its output"); },
                       [&](IoError& error) { fail(error.text()); },
                   },
                   *outcome);
        return true;
    }

    // A malformed message ends the whole connection, not just one request. `kind` refers into
    // `message`, so the "type" member must stay untouched while the branches move other members
    // out.
    void dispatch(json& message) {
        if (!message.is_object()) return fail("DAP message has no string type");
        auto type = message.find("type");
        if (type == message.end() || !type->is_string()) return fail("DAP message has no string type");
        // Demanded of each kind of message, responses included, though only events and reverse
        // requests carry it on.
        auto seq = non_negative_integer(message, "seq");
        if (!seq) return fail("DAP message has no numeric seq");
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "request") {
            auto it = message.find("command");
            auto command = reverse_request_command(it == message.end() ? nullptr : &*it);
            if (!command) return fail(command.error().message);
            // New messages take the same route as retried ones: into the held slot, then one
            // attempt at delivery.
            held_ = DapReverseRequest{*seq, std::move(*command), member_or_null(message, "arguments")};
            retry_held();
        } else if (kind == "response") {
            auto request_seq = non_negative_integer(message, "request_seq");
            if (!request_seq) return fail("DAP response has no numeric request_seq");
            auto entry = pending_.find(*request_seq);
            if (entry == pending_.end()) return;  // never sent, or already answered
            platform::Sender<DapOutcome> reply = std::move(entry->second);
            // Removed before the answer goes out, so a second response with the same number finds
            // no entry and is ignored.
            pending_.erase(entry);
            auto success = message.find("success");
            // Only a literal true counts as success. A response with no "success", "command" or
            // "message" becomes a refusal that displays as "request failed: adapter rejected the
            // request".
            if (success != message.end() && success->is_boolean() && success->get<bool>()) {
                (void)reply.try_send(member_or_null(message, "body"));
            } else {
                auto command = message.find("command");
                auto text = message.find("message");
                (void)reply.try_send(std::unexpected(DapError::rejected(
                    command != message.end() && command->is_string() ? command->get<std::string>() : "request",
                    text != message.end() && text->is_string() ? text->get<std::string>()
                                                               : "adapter rejected the request",
                    member_or_null(message, "body"))));
            }
            // Makes wake_owner signal the editor at the end of this turn. The early return above
            // skips it, as nothing was handed over.
            routed_ = true;
        } else if (kind == "event") {
            auto name = message.find("event");
            if (name == message.end() || !name->is_string()) return fail("DAP event has no name");
            held_ = DapEvent{*seq, name->get<std::string>(), member_or_null(message, "body")};
            retry_held();
        } else {
            fail("unsupported DAP message type " + kind);
        }
    }

    // Offers the held event or reverse request; true once it is delivered. A full channel keeps
    // it held, and the loop takes nothing else until the editor makes room.
    bool retry_held() {
        // The slot is emptied first because offer_or_hold puts the value back into it when the
        // channel is full; a filled slot afterwards therefore means "not delivered".
        Delivery delivery = std::move(*held_);
        held_.reset();
        std::visit(Overloaded{
                       [&](DapEvent& event) {
                           if (offer_or_hold(*events_, std::move(event), held_) == Offered::Closed)
                               fail("DAP event channel closed");
                       },
                       [&](DapReverseRequest& request) {
                           if (offer_or_hold(*reverse_requests_, std::move(request), held_) == Offered::Closed)
                               fail("DAP reverse-request channel closed");
                       },
                   },
                   delivery);
        if (!held_ && !done_) routed_ = true;
        // Also true when the channel was closed: the value is gone then, and `done_` stops the
        // turn.
        return !held_;
    }

    // The standard-error reader: delivers what it has split (waiting while the editor's channel
    // is full), then reads more when the pipe has some.
    void pump_stderr() {
        // Lines leave in order. While one cannot be delivered, the queue stays non-empty, so the
        // pipe is neither polled nor read and the adapter's output waits there.
        while (!stderr_queue_.empty()) {
            if (!stderr_lines_) {
                stderr_queue_.clear();
                break;
            }
            std::string& front = stderr_queue_.front();
            // The front element is both the value offered and the place to put it back, so a line
            // that finds the channel full keeps its position.
            const Offered offered = offer_or_hold(*stderr_lines_, std::move(front), front);
            if (offered == Offered::Held) return;
            if (offered == Offered::Closed) {
                stop_stderr();  // nobody reads the lines any more
                return;
            }
            stderr_queue_.pop_front();
            routed_ = true;
        }
        if (!ready_.stderr_output || child_.stderr_fd() < 0) return;
        // Cleared so that the call at the end of this method only delivers the new lines and does
        // not read again; the recursion is therefore one level deep.
        ready_.stderr_output = false;
        std::vector<std::string> lines;
        read_stderr_lines(child_, stderr_splitter_, kStderrPiece, "failed to read DAP adapter stderr: ", lines);
        for (std::string& line : lines) {
            // A ninth line pushes out the oldest. The tail is filled before delivery, so the
            // closing text can quote lines the editor has not taken yet. The copy for the tail
            // must come before the line is moved into the queue.
            if (stderr_tail_.size() == DAP_STDERR_TAIL_LINES) stderr_tail_.pop_front();
            stderr_tail_.push_back(line);
            stderr_queue_.push_back(std::move(line));
        }
        if (!stderr_queue_.empty()) pump_stderr();
    }

    // The pipe being closed is not enough: split lines may still wait for room in the editor's
    // channel.
    bool stderr_finished() const { return child_.stderr_fd() < 0 && stderr_queue_.empty(); }

    // Leaves `stderr_tail_` alone, so a later failure can still quote the lines read so far.
    void stop_stderr() {
        stderr_queue_.clear();
        (void)child_.take_stderr();
        stderr_lines_.reset();
    }

    void fail(std::string text) {
        // The first cause is kept. Later faults are often only its consequences and would hide it
        // in the closing text.
        if (!failure_) failure_ = std::move(text);
        done_ = true;
    }

    // After a failure: the adapter's last standard-error lines get a moment to arrive, then every
    // waiting request is answered with the closing text.
    void drain() {
        // One limit of 100 ms for the whole wait, not for each read, so an adapter that keeps
        // writing cannot hold up the end.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DAP_STDERR_WAIT_MS);
        while (!stderr_finished()) {
            // Rounds down to whole milliseconds, so a remainder below 1 ms counts as expired.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left <= 0ms) break;
            // Watches the pipe only when no line is waiting. Otherwise the poll serves as a short
            // pause before the full channel is tried again.
            platform::PollEntry entry{child_.stderr_fd(), stderr_queue_.empty(), false};
            if (!platform::poll_descriptors({&entry, 1}, stderr_queue_.empty() ? left : std::min(left, kPeerRetryFull)))
                break;
            ready_.stderr_output = entry.readable;
            pump_stderr();
        }
        const std::string closing = append_stderr_tail(*failure_, stderr_tail_);
        // Kept for the editor also when no request was waiting to hear it.
        if (stop_reason_) (void)stop_reason_->try_send(closing);
        fail_pending_requests(pending_, closing);
        routed_ = true;
    }

    // The common end: the stderr reader is cancelled, requests still waiting are released
    // unanswered, then the channel ends go, and last the adapter's input closes.
    void release() {
        stop_stderr();
        // A request dropped here sees its channel disconnect, which poll_reply turns into "DAP
        // adapter stopped before answering". After a failure the table is already empty.
        pending_.clear();
        held_.reset();
        reverse_requests_.reset();
        events_.reset();
        // This is what makes dap_client_is_closed true for the editor. drain() has run by then, so
        // the stop reason of a failed connection is already queued when the client first looks
        // closed.
        commands_.reset();
        child_.close_stdin();
        wake_owner(true);
    }

    // Folds all deliveries of a turn into one signal. The final call signals regardless, so the
    // editor also notices an end that delivered nothing.
    void wake_owner(bool always = false) {
        if ((routed_ || always) && owner_waker_) owner_waker_->signal();
        routed_ = false;
    }

    // Borrowed from run_dap_adapter, which ends the process after the loop object is gone.
    platform::ChildProcess& child_;
    std::optional<platform::Receiver<DapCommand>> commands_;
    std::shared_ptr<platform::Wakeup> command_wakeup_;
    std::optional<platform::Sender<DapEvent>> events_;
    std::optional<platform::Sender<DapReverseRequest>> reverse_requests_;
    std::optional<platform::Sender<std::string>> stderr_lines_;
    std::shared_ptr<const platform::Wakeup> owner_waker_;
    std::optional<platform::Sender<std::string>> stop_reason_;
    std::minstd_rand coin_;

    DapMessageReader reader_;
    DapPendingTable pending_;
    // At most one undelivered message. It is never set while a frame is being written, because a
    // turn with a pending write takes no message.
    std::optional<Delivery> held_;
    // Empty after the loop means a quiet end because the editor left; a value means drain() must
    // run.
    std::optional<std::string> failure_;
    OutgoingBytes outgoing_;

    StderrLines stderr_splitter_{kDapStderrLines};
    std::deque<std::string> stderr_queue_;  // split, not yet taken by the editor
    std::deque<std::string> stderr_tail_;   // the newest lines, for the closing text

    bool done_ = false;
    bool exited_ = false;
    bool routed_ = false;
    // The latest poll result, which the steps also edit: write_dap_message sets the input flag,
    // and pump_stderr clears the stderr flag once used.
    PeerReady ready_;
};

// The thread's body. The editor's channels close before the process is ended, so a client can
// already look closed while the adapter still exists for a moment.
void run_dap_adapter(ThreadEnds ends) {
    auto child = spawn_peer_child(ends.spec, ends.start);
    if (!child) return;
    {
        DapMessageLoop loop(ends, *child);
        loop.run();
    }
    // The loop has released the editor's channels; now the adapter and its whole group go.
    end_peer_child(*child);
}

// Never waits. Only a full queue is worth trying again; the other outcome means the connection is
// over.
std::expected<void, DapError> queue_command(DapClient& client, DapCommand command) {
    auto sent = client.commands.try_send(std::move(command));
    if (sent) return {};
    if (sent.error().kind == platform::SendErrorKind::Full) return std::unexpected(DapError::queue_full());
    return std::unexpected(DapError::transport("DAP adapter is no longer running"));
}

}  // namespace

std::expected<DapClient, IoError> spawn_dap_client(std::string_view program, const std::vector<std::string>& args,
                                                    std::optional<std::filesystem::path> working_directory,
                                                    DapClientOptions options) {
    auto spec = peer_child_spec(program, args);
    if (!spec) return std::unexpected(spec.error());
    auto wakeup = platform::Wakeup::create();
    if (!wakeup) return std::unexpected(wakeup.error());

    auto [command_tx, command_rx] = platform::make_bounded_channel<DapCommand>(DAP_CHANNEL_CAPACITY);
    // Ties the queue to the wakeup that the loop polls. It is set before the receiver moves to the
    // thread, so even the first command can wake it.
    command_rx.set_waker(*wakeup);
    auto [event_tx, event_rx] = platform::make_bounded_channel<DapEvent>(DAP_CHANNEL_CAPACITY);
    auto [reverse_tx, reverse_rx] = platform::make_bounded_channel<DapReverseRequest>(DAP_CHANNEL_CAPACITY);
    auto [stderr_tx, stderr_rx] = platform::make_bounded_channel<std::string>(DAP_CHANNEL_CAPACITY);
    // One slot is enough here and for the stop reason, as each carries a single value in the life
    // of a connection.
    auto [start_tx, start_rx] = platform::make_bounded_channel<PeerStartReport>(1);
    auto [reason_tx, reason_rx] = platform::make_bounded_channel<std::string>(1);

    spec->working_directory = std::move(working_directory);
    auto started = start_peer_thread("nembra-dap",
                                     ThreadEnds{std::move(*spec), std::move(start_tx), std::move(command_rx), *wakeup,
                                                std::move(event_tx), std::move(reverse_tx), std::move(stderr_tx),
                                                std::move(options.owner_waker), std::move(reason_tx)},
                                     run_dap_adapter);
    if (!started) return std::unexpected(started.error());

    // The one place where the editor waits for the thread. The outer result tells whether a report
    // came at all, the inner one whether the adapter started.
    auto report = start_rx.recv();
    if (!report) return std::unexpected(IoError::custom(IoErrorKind::Other, "DAP adapter thread exited before starting"));
    if (!*report) return std::unexpected(report->error());
    return DapClient{std::move(command_tx), std::move(event_rx), std::move(reverse_rx), std::move(stderr_rx), {},
                     std::move(reason_rx)};
}

std::optional<std::string> dap_client_stop_reason(DapClient& client) { return platform::take_if_queued(client.stop_reason); }

std::expected<DapEvent, TryRecv> try_recv_dap_event(DapClient& client) { return try_take(client.events); }
std::expected<DapReverseRequest, TryRecv> try_recv_dap_reverse_request(DapClient& client) {
    return try_take(client.reverse_requests);
}
std::expected<std::string, TryRecv> try_recv_dap_stderr_line(DapClient& client) {
    return try_take(client.stderr_lines);
}

// After close_dap_client this is true at once, since the replacement sender has no receiver, even
// if the thread is still finishing.
bool dap_client_is_closed(const DapClient& client) { return client.commands.is_disconnected(); }

// Dropping the old sender makes the thread's next look at its queue report a disconnect, which
// ends the loop without a failure and so without a stop reason.
void close_dap_client(DapClient& client) {
    // A sender whose receiver is already gone takes the place of the only one the thread reads.
    client.commands = platform::make_bounded_channel<DapCommand>(1).first;
}

std::expected<PendingDapRequest, DapError> send_dap_request(DapClient& client, std::string_view command,
                                                            json arguments, std::chrono::seconds timeout) {
    // Taken before queueing, so a request refused by a full queue still uses up its number: if 5
    // is refused, the next request is 6.
    uint64_t seq = client.seq_counter.next();
    json envelope{{"seq", seq}, {"type", "request"}, {"command", std::string(command)}, {"arguments", std::move(arguments)}};
    // The sender travels with the command to the thread, the receiver stays in the editor's
    // handle. One slot is enough because a request gets a single outcome.
    auto [reply_tx, reply_rx] = platform::make_bounded_channel<DapOutcome>(1);
    auto queued = queue_command(client, DapRequestCommand{std::move(envelope), seq, std::move(reply_tx)});
    if (!queued) return std::unexpected(std::move(queued.error()));
    // The time-out runs from queueing, so time spent behind other commands counts towards it.
    return PendingDapRequest{seq, std::move(reply_rx), false, std::string(command), timeout,
                             std::chrono::steady_clock::now() + timeout};
}

std::expected<void, DapError> answer_dap_reverse_request(DapClient& client, const DapReverseRequest& request,
                                                         bool success, std::optional<std::string> message, json body) {
    // The answer has its own number from the same counter as requests. Answering the adapter's
    // request 7 when the counter stands at 3 sends "seq" 4 with "request_seq" 7.
    uint64_t seq = client.seq_counter.next();
    json envelope{{"seq", seq},         {"type", "response"},         {"request_seq", request.seq},
                  {"success", success}, {"command", request.command}, {"body", std::move(body)}};
    if (message) envelope["message"] = std::move(*message);
    return queue_command(client, DapSendCommand{std::move(envelope)});
}

namespace {

// Shared by the typed polls; `read` turns the raw body into the wanted record. Each final outcome
// empties `reply` and sets `finished`, so later calls return nothing.
template <typename T>
DapPoll<T> poll_reply(PendingDapRequest& request, RecordRead<T> (*read)(const json&)) {
    if (request.finished || !request.reply) return std::nullopt;
    auto got = request.reply->try_recv();
    // The queue is looked at before the clock, so a response that has already arrived is handed
    // out even when the editor polls after the deadline.
    if (!got && got.error() == platform::RecvError::Empty) {
        if (std::chrono::steady_clock::now() < request.deadline) return std::nullopt;
        // The thread may still get the response; with the receiver gone it is dropped there.
        request.reply.reset();
        request.finished = true;
        return std::unexpected(DapError::timed_out(request.command, request.timeout));
    }
    request.reply.reset();
    request.finished = true;
    // The sender vanished without an answer, which happens when the connection ended without a
    // failure.
    if (!got) return std::unexpected(DapError::transport("DAP adapter stopped before answering"));
    // The request's own error, passed on unchanged: a refusal by the adapter or the closing text
    // of a broken connection.
    if (!*got) return std::unexpected(std::move(got->error()));
    auto record = read(**got);
    if (!record) return std::unexpected(DapError::protocol("could not decode DAP response: " + record.error()));
    return std::move(*record);
}

// Accepts any body, null included, so the value poll never reports a decoding error.
RecordRead<json> read_value(const json& value) { return value; }

}  // namespace

DapPoll<json> poll_dap_value_reply(PendingDapRequest& request) { return poll_reply<json>(request, read_value); }
DapPoll<ScopesResponse> poll_dap_scopes_reply(PendingDapRequest& request) {
    return poll_reply<ScopesResponse>(request, read_scopes_response);
}
DapPoll<ModulesResponse> poll_dap_modules_reply(PendingDapRequest& request) {
    return poll_reply<ModulesResponse>(request, read_modules_response);
}
DapPoll<StackTraceResponse> poll_dap_stack_trace_reply(PendingDapRequest& request) {
    return poll_reply<StackTraceResponse>(request, read_stack_trace_response);
}
DapPoll<VariablesResponse> poll_dap_variables_reply(PendingDapRequest& request) {
    return poll_reply<VariablesResponse>(request, read_variables_response);
}
DapPoll<ThreadsResponse> poll_dap_threads_reply(PendingDapRequest& request) {
    return poll_reply<ThreadsResponse>(request, read_threads_response);
}

}  // namespace nembra::core
