/*
 * Asks the Copilot language server for an inline completion and tells it when one has been shown.
 * A request passes a chain of checks first, namely connection, sign-in, and whether the server
 * holds the current text of the buffer; the first that fails returns a message for the user and
 * nothing is sent. The client carries the state for all of them.
 */
#include "app/src/editor/copilot_completion.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/src/services/copilot_client.hpp"
#include "app/src/state/logging.hpp"
#include "core/src/overloaded.hpp"

namespace nembra::app {
namespace {

using json = nlohmann::json;

// Returns the reason not to send, or nullopt when the connection can be used. The visitor has no
// catch-all, so a new connection state does not compile until it is handled here.
std::optional<std::string> connection_refusal(const CopilotConnection& connection) {
    return std::visit(core::Overloaded{
                          [](const copilot_connection::Starting&) -> std::optional<std::string> {
                              return "Copilot Language Server is still initializing";
                          },
                          [](const copilot_connection::Running& r) -> std::optional<std::string> {
                              // Running describes the state last recorded; the client inside may
                              // have closed since, so it is asked as well.
                              if (core::lsp_client_is_closed(r.client)) return std::string(kCopilotStoppedText);
                              return std::nullopt;
                          },
                          [](const copilot_connection::Failed& f) -> std::optional<std::string> { return f.message; },
                      },
                      connection);
}

// Follows the same convention as connection_refusal: nullopt means go ahead, and SignedIn is the
// one state that gives it.
std::optional<std::string> sign_in_refusal(const CopilotSignInState& sign_in) {
    using namespace copilot_sign_in;
    return std::visit(core::Overloaded{
                          [](const Checking&) -> std::optional<std::string> {
                              return "Copilot authentication status is still being checked";
                          },
                          [](const SignedOut&) -> std::optional<std::string> {
                              return "Copilot is signed out; use :health to sign in";
                          },
                          [](const PendingDeviceLogin&) -> std::optional<std::string> {
                              return "Copilot sign-in is still in progress; use :health to continue";
                          },
                          [](const InProgress&) -> std::optional<std::string> {
                              return "Copilot sign-in is still in progress; use :health to continue";
                          },
                          [](const SignedIn&) -> std::optional<std::string> { return std::nullopt; },
                          [](const Failed& f) -> std::optional<std::string> {
                              return "Copilot authentication failed: " + f.message;
                          },
                      },
                      sign_in);
}

}  // namespace

std::expected<core::PendingRequest, std::string> request_copilot_inline_completion(
    CopilotClient& client, core::BufferId buffer_id, std::uint64_t buffer_version, core::LspPosition at,
    std::uint32_t tab_size, bool insert_spaces) {
    // Has to come before the std::get below, which throws unless the connection is Running.
    if (auto refusal = connection_refusal(client.connection)) return std::unexpected(std::move(*refusal));
    if (auto refusal = sign_in_refusal(client.sign_in)) return std::unexpected(std::move(*refusal));
    // The documents are keyed by URI, so finding one by buffer takes a linear search.
    auto document = std::ranges::find_if(client.documents,
                                         [&](const auto& entry) { return entry.second.buffer_id == buffer_id; });
    if (document == client.documents.end())
        return std::unexpected("Copilot has not synchronized this buffer; only path-backed buffers are eligible");
    // The position belongs to the caller's version of the buffer. If the server held other text,
    // the same line and character could point elsewhere, so the request is refused, not queued.
    if (document->second.synced_version != buffer_version)
        return std::unexpected("Copilot document synchronization is catching up; retry Ctrl-Space");
    // This is the document version sent to the server, a separate number from the buffer version
    // compared above.
    const std::int32_t version = document->second.version;
    json params{{"context", {{"triggerKind", 1}}},
                {"formattingOptions", {{"insertSpaces", insert_spaces}, {"tabSize", tab_size}}},
                {"position", {{"character", at.character.value()}, {"line", at.line}}},
                {"textDocument", {{"uri", document->first}, {"version", version}}}};
    log_message(LogLevel::Info, "copilot",
                fmt::format("requesting completion for synchronized document version {}", version));
    // A reference, so that the request goes through the client's own connection and not a copy.
    auto& lsp = std::get<copilot_connection::Running>(client.connection).client;
    return core::send_lsp_request(lsp, "textDocument/inlineCompletion", std::move(params));
}

void notify_copilot_completion_shown(CopilotClient& client, const core::InlineCompletionItem& item) {
    auto* running = std::get_if<copilot_connection::Running>(&client.connection);
    // Without a running connection the notice is dropped silently; the caller gets no error.
    if (!running) return;
    core::send_lsp_notification(running->client, "textDocument/didShowCompletion",
                                json{{"item", core::inline_completion_item_json(item)}});
}

}  // namespace nembra::app
