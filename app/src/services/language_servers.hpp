#pragma once
// The editor's language servers: the configured server of each language started for the open
// buffers of that language, every open document kept in step with its buffer, and what the
// servers send collected once a turn — all without the UI thread ever waiting for a server.
// The protocol work is the core manager's; this service feeds it the configuration, the
// language catalogue and the log, and tells it about saves and closed buffers.
// Declared here for the features that call it; language_servers/ defines it over its caches.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/src/config/server_configs.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/server_config.hpp"

namespace nembra::platform {
class Wakeup;
}  // namespace nembra::platform

namespace nembra::core {
class Buffer;
struct DocumentOutlineStatus;
struct LspManager;
}  // namespace nembra::core

namespace nembra::app {

struct BufferDiagnosticMarks;
class DiagnosticMarkCache;
class InlayHintTextCache;
struct InlayText;
enum class IndicatorState : std::uint8_t;

// The manager and the caches over it are held by pointer, so that this header needs none of
// theirs.
class LanguageServers {
public:
    // Starts the lookup of every configured command; no server starts before a buffer of its
    // language is seen. Server messages wake the loop through `waker`.
    LanguageServers(const LspServerTable& servers, std::shared_ptr<const platform::Wakeup> waker,
                    core::LspClientOptions client_options = {});
    LanguageServers(const LanguageServers&) = delete;
    LanguageServers& operator=(const LanguageServers&) = delete;
    ~LanguageServers();

    // Once a turn: starts, initializes, opens documents, and drains what the servers sent. May
    // replace the status message with a failure text beginning "lsp: ".
    void pump(std::span<const core::Buffer> buffers, std::optional<std::string>& status_message);
    // Once a turn after its frame is out, so that a typed key is drawn without waiting for them:
    // the edits to the open documents.
    // Edits typed in a burst wait until the text has stood still a while (the core manager's hold).
    void send_changes(std::span<const core::Buffer> buffers, std::chrono::steady_clock::time_point now);
    // How long after the last `send_changes` the earliest held edits are due; none while nothing
    // is held.
    std::optional<std::chrono::steady_clock::duration> held_changes_wait() const;
    // After the buffer's text was written to its file.
    void saved(const core::Buffer& buffer);

    core::DocumentOutlineStatus document_outline_status(const core::Buffer& buffer) const;
    bool language_server_is_starting(const core::Buffer& buffer) const;
    // The gutter marks and counts of the buffer's diagnostics, built once per change.
    const BufferDiagnosticMarks& diagnostic_marks(const core::Buffer& buffer) const;
    // The buffer's inlay hints as the panes lay them out; none until the server sent them.
    std::span<const InlayText> inlay_texts(const core::Buffer& buffer) const;
    // The status line's language-server indicator for the buffer.
    IndicatorState indicator(const core::Buffer& buffer) const;

    core::LspManager& manager() { return *manager_; }
    const core::LspManager& manager() const { return *manager_; }

    // didClose, shutdown and exit to every ready server; nothing is awaited.
    void shutdown();

private:
    std::unique_ptr<core::LspManager> manager_;  // never null
    std::unique_ptr<DiagnosticMarkCache> marks_;  // a memo of what the manager holds; never null
    std::unique_ptr<InlayHintTextCache> inlay_texts_;  // never null
    std::chrono::steady_clock::time_point last_sync_{};  // the time `send_changes` was last given
};

}  // namespace nembra::app
