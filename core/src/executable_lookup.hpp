#pragma once
// A configured command (a bare name or a path) turned into the one file to start, or a one-line
// reason the user can act on; and the executable probe, a short-lived thread that runs that
// lookup once off the UI thread and reports over a channel. Every program the editor starts
// from a configured command is found this way.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"
#include "platform/src/wakeup.hpp"

namespace nembra::core {

using ExecutableLookup = std::expected<std::filesystem::path, std::string>;

// A command with a `/` is taken where it points (relative to the working directory) and
// returned as an absolute path; a bare name is searched in the absolute entries of `PATH`.
// Only a regular file with its run permission set is accepted.
ExecutableLookup find_executable_on_path(std::string_view command);

// The same lookup for the clients that start the program at once: a refusal is an error of the
// kind NotFound with the refusal as its text.
std::expected<std::filesystem::path, platform::IoError> find_executable_to_spawn(std::string_view command);

// The found file, when it may be run directly; else the refusal naming `command`.
ExecutableLookup check_native_executable(std::filesystem::path found, std::string_view command);

// The receiving end of a probe: exactly one lookup result, then the channel closes.
using ExecutableProbe = platform::Receiver<ExecutableLookup>;

inline constexpr std::string_view kExecutableProbeThreadName = "nembra-executable-probe";

// Starts the lookup of `command` on a detached thread; `waker` (optional) is signalled when the
// result is sent. Fails when the thread cannot be created.
std::expected<ExecutableProbe, platform::IoError> spawn_executable_probe(
    std::string command, std::shared_ptr<const platform::Wakeup> waker = nullptr);

// The probe thread's body: one lookup, one send (ignored when nobody listens any more).
void executable_probe_worker_main(std::string command, platform::Sender<ExecutableLookup> sender);

struct ProbePending {
    friend bool operator==(const ProbePending&, const ProbePending&) = default;
};
struct ProbeResolved {
    std::filesystem::path path;
    friend bool operator==(const ProbeResolved&, const ProbeResolved&) = default;
};
struct ProbeFailed {
    std::string text;
    friend bool operator==(const ProbeFailed&, const ProbeFailed&) = default;
};
using ExecutableProbeStatus = std::variant<ProbePending, ProbeResolved, ProbeFailed>;

// A probe as its owner keeps it: pending with its receiving end, or the outcome without one.
struct ExecutableProbeEntry {
    ExecutableProbeStatus status = ProbePending{};
    std::optional<ExecutableProbe> probe;
};

// A probe of `command` started for an owner; a thread that cannot start is a failed status.
ExecutableProbeEntry start_executable_probe(std::string command, std::shared_ptr<const platform::Wakeup> waker = nullptr);

// One look at a pending probe without blocking: a result or a closed channel ends it (and
// drops the receiving end); an empty channel leaves it pending. True when the status changed.
bool poll_executable_probe(ExecutableProbeEntry& entry);

}  // namespace nembra::core
