/*
 * Sends prompts to the Messages API and changes the stored key on detached worker threads, which
 * answer over channels. The workers hold copies and shared pointers, not a reference to the
 * provider, so they may outlive it. A request reads the key afresh, and what it finds also updates
 * the shared key status. `key_generation` decides who may write that status: a store or removal
 * raises it, and a probe or request that began under an earlier value leaves the status alone.
 */
#include "app/src/ai/claude_provider.hpp"

#include <functional>

#include "core/src/ai/claude_messages.hpp"
#include "core/src/content_length_framing.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app::claude {
namespace {

constexpr std::string_view kMissingKeyText = "Claude API key is not configured; copy it and run :claude login";

// Everything one request's worker owns.
struct ClaudeRequestJob {
    core::AiRequestResponder responder;
    std::string endpoint;
    std::string body;
    core::HttpsClientSettings http;
    std::shared_ptr<ClaudeKeyStore> key_store;
    std::shared_ptr<SharedKeyStatus> key_status;
    std::shared_ptr<std::atomic<std::uint64_t>> key_generation;
    // Shared with the provider, which counts this request in it before the worker starts; the
    // worker takes it back out at its end.
    std::shared_ptr<std::atomic<std::uint32_t>> pending_requests;
    // The value of `key_generation` when the job was built. Started at 3, a request finds 4 once a
    // :claude login has begun, and then no longer writes the key status.
    std::uint64_t generation = 0;
};

// Goes through key read, status update, exchange and reply, testing for cancellation before the
// read, before the exchange and before the reply. A cancelled request ends without sending
// anything, but still reaches the release of its slot at the bottom.
void run_claude_request_thread(ClaudeRequestJob& job) {
    auto write_status = [&](ClaudeKeyStatus status) {
        // A store or removal begun since this request started owns the status.
        if (job.key_generation->load() == job.generation) job.key_status->store_shared_status(std::move(status));
    };
    if (!job.responder.cancelled()) {
        auto read = job.key_store->read_claude_api_key();
        // Written before the result is judged, so a failed read or a blank key shows up in the key
        // status as well as in this request's error.
        write_status(key_status_from_read(read));
        if (!read) {
            job.responder.send(std::unexpected(core::ai_error::Unavailable{read.error()}));
        } else if (!*read || core::trim_unicode_white_space(**read).empty()) {
            // The same blank test as in `key_status_from_read`: the request is refused exactly
            // when the status just computed is Missing.
            job.responder.send(std::unexpected(core::ai_error::Unavailable{std::string(kMissingKeyText)}));
        } else if (!job.responder.cancelled()) {
            core::AiReply reply =
                core::claude_request_worker(job.http, job.endpoint, **read, job.body, *job.responder.cancel);
            // The key is needed for the exchange alone, so this copy is dropped before the reply
            // goes out.
            read->reset();
            if (!job.responder.cancelled()) job.responder.send(std::move(reply));
        }
    }
    // Every path above ends here, which balances the slot taken in `build_claude_request`. An
    // early return added above would leave the slot taken for good.
    job.pending_requests->fetch_sub(1);
}

using OutcomeSender = platform::Sender<ClaudeCredentialOutcome>;

// Starts one credential worker; its outcome comes back on the returned receiver.
std::expected<platform::Receiver<ClaudeCredentialOutcome>, std::string> spawn_credential_worker(
    ClaudeProvider& provider, std::string name, std::function<void(OutcomeSender&)> body) {
    // Raised on the caller's thread before the worker exists, so a probe or request already
    // running sees the new value even if the worker has not yet reached the store.
    provider.key_generation->fetch_add(1);
    auto [sender, receiver] = platform::make_channel<ClaudeCredentialOutcome>();
    // The sender moves into the thread's function, so the worker holds the sole sending end. The
    // lambda is `mutable` because `body` takes the sender by non-const reference.
    auto thread = platform::spawn_named_thread(
        std::move(name), [sender = std::move(sender), body = std::move(body)]() mutable { body(sender); });
    if (!thread) return std::unexpected("could not start Claude credential worker: " + thread.error().message);
    thread->detach();
    // A structured binding is not moved implicitly on return, hence the explicit move.
    return std::move(receiver);
}

}  // namespace

// Absent and blank keys both count as Missing: a stored " \n" trims to nothing. Failed is kept for
// a store that could not be read, and carries its text.
ClaudeKeyStatus key_status_from_read(const std::expected<std::optional<std::string>, std::string>& read) {
    if (!read) return key_status::Failed{read.error()};
    if (!*read || core::trim_unicode_white_space(**read).empty()) return key_status::Missing{};
    return key_status::Available{};
}

// The status starts as Checking; `new_claude_provider` starts the probe that replaces it, or sets
// Missing directly.
ClaudeProvider::ClaudeProvider(ClaudeSettings settings, std::shared_ptr<ClaudeKeyStore> key_store)
    : settings(std::move(settings)),
      key_store(std::move(key_store)),
      key_status(std::make_shared<SharedKeyStatus>(key_status::Checking{})),
      key_generation(std::make_shared<std::atomic<std::uint64_t>>(0)),
      pending_requests(std::make_shared<std::atomic<std::uint32_t>>(0)) {}

ClaudeKeyReport claude_key_status(const ClaudeProvider& provider) {
    return {provider.settings.model, provider.key_status->get()};
}

std::expected<core::AiRequestHandle, core::AiRequestError> ClaudeProvider::request(core::AiPrompt prompt) {
    return build_claude_request(*this, std::move(prompt));
}

std::unique_ptr<ClaudeProvider> new_claude_provider(ClaudeSettings settings, std::shared_ptr<ClaudeKeyStore> key_store,
                                                    bool probe) {
    auto provider = std::make_unique<ClaudeProvider>(std::move(settings), std::move(key_store));
    if (!probe) {
        provider->key_status->store_shared_status(key_status::Missing{});
        return provider;
    }
    // Taken before the thread starts. Read inside the worker, it could already include a later
    // login, and an old finding would pass as current.
    const std::uint64_t generation = provider->key_generation->load();
    auto thread = platform::spawn_named_thread(
        "nembra-claude-keyring-probe",
        [store = provider->key_store, status = provider->key_status, counter = provider->key_generation,
         generation] {
            ClaudeKeyStatus found = key_status_from_read(store->read_claude_api_key());
            // With 0 captured and a login begun meanwhile, the counter is 1 and the probe's
            // finding is discarded.
            if (counter->load() == generation) status->store_shared_status(std::move(found));
        });
    // A probe that can't start doesn't cost the provider: the failure becomes the key status, and
    // requests still read the store themselves without consulting that status.
    if (thread) thread->detach();
    else
        provider->key_status->store_shared_status(
            key_status::Failed{"could not start Claude credential probe: " + thread.error().message});
    return provider;
}

std::expected<core::AiRequestHandle, core::AiRequestError> build_claude_request(ClaudeProvider& provider,
                                                                                core::AiPrompt prompt) {
    // Encoding and the size check come before the slot is taken, so their early returns have no
    // slot to give back.
    auto body = core::encode_claude_request(provider.settings.model, provider.settings.max_tokens, prompt);
    if (!body) return std::unexpected(body.error());
    if (body->size() > core::kClaudeRequestBodyLimit)
        return std::unexpected(core::ai_error::TooLarge{core::kClaudeRequestBodyLimit, body->size()});
    if (auto slot = core::take_ai_request_slot(*provider.pending_requests); !slot)
        return std::unexpected(slot.error());
    auto [handle, responder] = core::new_ai_request_channel();
    // The lambda's shared pointer keeps the job alive on the detached thread after this function
    // has returned.
    auto job = std::make_shared<ClaudeRequestJob>(ClaudeRequestJob{
        std::move(responder), provider.settings.endpoint, std::move(*body), provider.settings.http,
        provider.key_store, provider.key_status, provider.key_generation, provider.pending_requests,
        provider.key_generation->load()});
    auto thread = platform::spawn_named_thread("nembra-claude-request", [job] { run_claude_request_thread(*job); });
    if (!thread) {
        // The worker that would have given the slot back never ran, so it is given back here.
        provider.pending_requests->fetch_sub(1);
        return std::unexpected(
            core::ai_error::Unavailable{"could not start Claude request worker: " + thread.error().message});
    }
    thread->detach();
    return std::move(handle);
}

std::expected<platform::Receiver<ClaudeCredentialOutcome>, std::string> spawn_claude_key_store(
    ClaudeProvider& provider, std::string_view clipboard_text) {
    // Copied text often brings a line break along: " abc\n" is stored as "abc". Text that is blank
    // throughout is refused before a worker starts or the generation is raised.
    std::string key(core::trim_unicode_white_space(clipboard_text));
    if (key.empty()) return std::unexpected(std::string("Clipboard does not contain a Claude API key"));
    return spawn_credential_worker(
        provider, "nembra-claude-keyring-store",
        [key = std::move(key), store = provider.key_store, status = provider.key_status](OutcomeSender& out) mutable {
            auto stored = store->store_claude_api_key(key);
            key.assign(key.size(), '\0');
            // The status is set before the outcome is sent, so whoever receives the outcome finds
            // the status already updated. There is no generation check here, as this worker's own
            // start raised the counter.
            status->store_shared_status(stored ? ClaudeKeyStatus{key_status::Available{}}
                                               : ClaudeKeyStatus{key_status::Failed{stored.error()}});
            (void)out.send(ClaudeCredentialOutcome{stored ? std::nullopt : std::optional(stored.error()), false});
        });
}

std::expected<platform::Receiver<ClaudeCredentialOutcome>, std::string> spawn_claude_key_remove(
    ClaudeProvider& provider) {
    return spawn_credential_worker(
        provider, "nembra-claude-keyring-remove",
        [store = provider.key_store, status = provider.key_status](OutcomeSender& out) {
            // The store reports success for a key that was not there, so Missing is the right
            // status in that case too. The outcome's `true` names the operation, not its success.
            auto removed = store->remove_claude_api_key();
            status->store_shared_status(removed ? ClaudeKeyStatus{key_status::Missing{}}
                                                : ClaudeKeyStatus{key_status::Failed{removed.error()}});
            (void)out.send(ClaudeCredentialOutcome{removed ? std::nullopt : std::optional(removed.error()), true});
        });
}

}  // namespace nembra::app::claude
