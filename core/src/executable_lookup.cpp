/*
 * Resolves a configured command to a file to run, or to a message for the user, either in the
 * caller's thread or on a probe thread. For a probe, start_executable_probe creates the channel
 * and the thread, the worker sends its one lookup result, and poll_executable_probe turns that
 * into the entry's status. The owner polls until it gets true; from then on the entry has no
 * receiver and its status is final. The receiver is the only link between the owner and the
 * detached thread.
 */
#include "core/src/executable_lookup.hpp"

#include <cstdlib>

#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_query.hpp"
#include "platform/src/thread.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::core {

// Serves both a path given directly and a candidate refused by the PATH search, so that a file
// which exists but cannot be run gets a different message from one that was not found.
ExecutableLookup check_native_executable(std::filesystem::path found, std::string_view command) {
    if (platform::names_executable_file(found)) return found;
    return std::unexpected(quoted(command) + " resolves to " + valid_utf8_or_replaced(platform::path_text(found)) +
                           ", which cannot be launched directly; set its run permission or configure an "
                           "executable command path");
}

namespace {

// A command with a directory separator in it names a file: '/' on every system, and the
// system's own ('\\' on Windows).
bool names_a_file(std::string_view command) {
    // The separator is a wide character on Windows, hence the cast.
    constexpr auto own = static_cast<char>(std::filesystem::path::preferred_separator);
    return command.find('/') != std::string_view::npos || command.find(own) != std::string_view::npos;
}

}  // namespace

ExecutableLookup find_executable_on_path(std::string_view command) {
    if (names_a_file(command)) {
        std::filesystem::path path = platform::text_path(command);
        // A missing file or a directory stops here; a regular file without run permission goes on
        // and is refused by check_native_executable.
        if (!platform::names_regular_file(path))
            return std::unexpected("configured command path `" + std::string(command) +
                                   "` does not exist or is not executable");
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        // If no absolute path can be formed, the path is used as it was given.
        return check_native_executable(ec ? path : absolute, command);
    }
    const char* path_variable = std::getenv("PATH");
    if (path_variable == nullptr) return std::unexpected(quoted(command) + " was not found because PATH is not set");
    platform::PathSearch search = platform::search_path(command, path_variable);
    if (search.found) return std::move(*search.found);
    // Reached only when the search found nothing usable, so a refused candidate never displaces a
    // found one.
    if (search.refused) return check_native_executable(std::move(*search.refused), command);
    return std::unexpected(quoted(command) + " was not found on PATH; install it or configure an absolute command path");
}

std::expected<std::filesystem::path, platform::IoError> find_executable_to_spawn(std::string_view command) {
    auto found = find_executable_on_path(command);
    if (!found) return std::unexpected(platform::IoError::custom(platform::IoErrorKind::NotFound, std::move(found.error())));
    return std::move(*found);
}

void executable_probe_worker_main(std::string command, platform::Sender<ExecutableLookup> sender) {
    (void)sender.send(find_executable_on_path(command));
}

std::expected<ExecutableProbe, platform::IoError> spawn_executable_probe(std::string command,
                                                                         std::shared_ptr<const platform::Wakeup> waker) {
    auto [sender, receiver] = platform::make_channel<ExecutableLookup>();
    // The waker is set before the thread exists; set later, it could miss a result that was sent
    // quickly.
    if (waker) receiver.set_waker(std::move(waker));
    auto thread = platform::spawn_named_thread(
        std::string(kExecutableProbeThreadName),
        [command = std::move(command), sender = std::move(sender)]() mutable {
            executable_probe_worker_main(std::move(command), std::move(sender));
        });
    if (!thread) return std::unexpected(std::move(thread.error()));
    thread->detach();
    // A structured binding is not moved implicitly on return, so the move has to be written out.
    return std::move(receiver);
}

ExecutableProbeEntry start_executable_probe(std::string command, std::shared_ptr<const platform::Wakeup> waker) {
    auto probe = spawn_executable_probe(std::move(command), std::move(waker));
    if (!probe) return {ProbeFailed{"failed to start executable probe worker: " + probe.error().text()}, std::nullopt};
    return {ProbePending{}, std::move(*probe)};
}

bool poll_executable_probe(ExecutableProbeEntry& entry) {
    if (!entry.probe) return false;
    auto result = entry.probe->try_recv();
    if (!result) {
        // Empty means that the worker has not answered yet; any other error means that no answer
        // will come.
        if (result.error() == platform::RecvError::Empty) return false;
        entry.status = ProbeFailed{"executable probe worker stopped before reporting a result"};
    } else if (*result) {
        // The first star opens the received message, the second the lookup inside it.
        entry.status = ProbeResolved{std::move(**result)};
    } else {
        entry.status = ProbeFailed{std::move(result->error())};
    }
    // Without a receiver the next poll returns false at once, so a settled status is not
    // overwritten.
    entry.probe.reset();
    return true;
}

}  // namespace nembra::core
