#pragma once
// One debug session: the adapter connection, where the handshake stands, and what the target
// last reported (threads, frames, scopes and variables of a stop, modules, console output).
// Everything it keeps is bounded, so a misbehaving adapter cannot make the editor grow.

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/src/config/server_configs.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/state/debug_breakpoints.hpp"
#include "core/src/dap/client.hpp"

namespace nembra::app {

inline constexpr std::size_t kDebugTextMaxBytes = 16384;
inline constexpr std::size_t kDebugPathMaxBytes = 4096;
inline constexpr std::size_t kDebugMaxThreads = 256;
inline constexpr std::size_t kDebugMaxFrames = 512;
inline constexpr std::size_t kDebugMaxScopes = 64;
inline constexpr std::size_t kDebugVariablesPerReply = 512;
inline constexpr std::size_t kDebugMaxVariableNodes = 4096;
inline constexpr std::size_t kDebugMaxPendingVariables = 8;
inline constexpr std::size_t kDebugMaxModules = 2048;
inline constexpr std::size_t kDebugConsoleMaxLines = 2000;
inline constexpr std::size_t kDebugConsoleMaxBytes = 524288;
inline constexpr std::size_t kDebugConsoleLineMaxBytes = 8192;
inline constexpr std::size_t kDebugMaxNotices = 32;
// A disconnect that gets no answer in this time ends the session all the same.
inline constexpr std::chrono::seconds kDebugDisconnectTimeout{5};

enum class DebugPhase : std::uint8_t { Initializing, Configuring, Running, Stopped, Terminating, Terminated, Failed };
std::string_view debug_phase_label(DebugPhase phase);

struct ModulesStatus {
    enum class Kind : std::uint8_t { NotRequested, Unsupported, Loading, Loaded, Failed };
    Kind kind = Kind::NotRequested;
    std::string error;  // for Failed
};

struct ScopeNode {
    std::string name;
    std::vector<core::DebugVariable> children;
    std::int64_t variables_reference = 0;
    bool expensive = false;
    bool loading = false;
};

struct PendingVariables {
    std::size_t scope = 0;
    std::optional<std::vector<std::size_t>> path;  // none: the request fills the scope itself
    core::PendingDapRequest reply;
};

struct PendingBreakpointSync {
    std::filesystem::path path;
    std::vector<std::uint64_t> lines;
    core::PendingDapRequest reply;
};

struct PendingControl {
    std::string command;
    DebugControl control = DebugControl::Continue;
    DebugPhase phase_before = DebugPhase::Running;
    core::PendingDapRequest reply;
    // A stop reported before the reply is read is newer than the reply's "running".
    bool stopped_since = false;
};

struct DebugSession {
    explicit DebugSession(core::DapClient c) : client(std::move(c)) {}

    std::string profile_name;
    std::string request_command;  // "launch" or "attach"
    DebugRequest request_kind = DebugRequest::Launch;
    nlohmann::json launch_arguments;
    core::DapClient client;
    nlohmann::json capabilities;
    DebugPhase phase = DebugPhase::Initializing;
    bool initialized = false;
    bool configuration_done_sent = false;
    bool configuration_complete = false;
    bool launch_answered = false;
    bool started = false;
    bool modules_wanted = false;
    std::vector<core::DebugThread> threads;
    std::optional<std::size_t> selected_thread;
    std::optional<std::int64_t> preferred_thread_id;
    std::vector<core::DebugStackFrame> frames;
    std::optional<std::size_t> selected_frame;
    std::vector<ScopeNode> scopes;
    std::deque<std::string> console;
    std::uint64_t console_bytes = 0;
    // The category of "output" whose last piece ended without LF: the console's last line,
    // which the next piece of that category continues.
    std::optional<std::string> open_output_category;
    // The debuggee's process id, as the adapter's "process" event gives it.
    std::optional<std::int64_t> debuggee_pid;
    std::deque<std::string> notices;
    std::optional<std::string> stop_reason;
    std::vector<core::DebugModule> modules;
    std::optional<std::uint64_t> modules_total;
    ModulesStatus modules_status;
    std::optional<core::PendingDapRequest> pending_initialize;
    std::optional<core::PendingDapRequest> pending_launch;
    std::optional<core::PendingDapRequest> pending_configuration_done;
    std::optional<core::PendingDapRequest> pending_threads;
    std::optional<core::PendingDapRequest> pending_stack_trace;
    std::optional<core::PendingDapRequest> pending_scopes;
    std::optional<core::PendingDapRequest> pending_modules;
    std::optional<PendingControl> pending_control;
    std::vector<PendingBreakpointSync> pending_breakpoint_syncs;
    std::vector<PendingVariables> pending_variables;
    DebugBreakpointMap breakpoints;

    // Neither Terminated nor Failed.
    bool active() const { return phase != DebugPhase::Terminated && phase != DebugPhase::Failed; }
};

// A text cut at the last character boundary within `limit` bytes, with " [truncated]".
std::string cap_debug_text(std::string_view text, std::size_t limit = kDebugTextMaxBytes);

void push_debug_notice(DebugSession& session, std::string text);
// Appends a line, or with `continues_last` adds the text to the last line.
void push_debug_console_line(DebugSession& session, std::string_view text, bool continues_last = false);
// The session ends in Failed; the text is its notice and what the panel shows as the reason.
void fail_debug_session(DebugSession& session, std::string text);
// The session ends in Terminated at once: the adapter is stopped (its whole group killed) and
// every reply still awaited is given up.
void stop_debug_adapter(DebugSession& session, std::string notice);
// True when the adapter's "initialize" answer holds `name` with the value true.
bool debug_capability(const DebugSession& session, const char* name);

// The follow-up requests of a stop and of the start; each replaces its pending slot.
void request_debug_threads(DebugSession& session, std::optional<std::int64_t> preferred_thread);
void request_debug_stack_trace(DebugSession& session, std::int64_t thread_id);
void request_debug_scopes(DebugSession& session, std::int64_t frame_id);
void request_debug_modules(DebugSession& session);
void send_configuration_done(DebugSession& session);
// The start is announced once both the launch (or attach) and the configuration are done.
void announce_debug_start_if_ready(DebugSession& session);

// The panel's choices; they act only while the target is stopped.
void select_debug_thread(DebugSession& session, std::size_t index);
void select_debug_frame(DebugSession& session, std::size_t index);

// Rows of the Variables tab: one per scope, then its visible variables depth first.
std::size_t debug_variable_row_count(const DebugSession& session);
// Variable nodes under every scope at every depth, expanded or not.
std::size_t debug_variable_node_count(const DebugSession& session);
// Expands (true) or collapses the variable on a row; scope rows and rows past the end do nothing.
std::expected<void, std::string> toggle_variable_row(DebugSession& session, std::size_t row, bool expand);

// Drops the pending replies of a stop's frames, scopes and variables and what they filled.
void clear_debug_frames(DebugSession& session);

// The breakpoints of one file go to the adapter; the reply is read by the poll.
std::expected<void, core::DapError> send_set_breakpoints(DebugSession& session, const std::filesystem::path& path);
// Every file's breakpoints, once the adapter is initialized and the launch is out; then
// "configurationDone".
void sync_session_breakpoints(DebugSession& session);
// Toggles in the session's map and, once the adapter is initialized, sends the file. True when
// a breakpoint was added.
std::expected<bool, core::DapError> toggle_session_breakpoint(DebugSession& session, const std::filesystem::path& path,
                                                              std::uint64_t line0);
// Applies one setBreakpoints answer when the file still holds exactly the lines sent.
void apply_set_breakpoints_reply(DebugSession& session, const PendingBreakpointSync& sync,
                                 const core::DapOutcome& outcome);

// Sends an execution-control request; the error is the refusal's text.
std::expected<void, std::string> send_debug_control(DebugSession& session, DebugControl control);
void handle_debug_control_reply(DebugSession& session, const PendingControl& control, const core::DapOutcome& outcome);

// Takes in everything that has arrived from the adapter: reverse requests, events, standard
// error, and every reply the session waits for. Never waits.
void debug_handle_session_event(DebugSession& session);

}  // namespace nembra::app
