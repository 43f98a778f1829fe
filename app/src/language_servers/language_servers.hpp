#pragma once
// The editor's side of the language servers: one connection per configured language, started
// for the open buffers of that language and driven once a turn. The protocol client is not
// part of the editor yet, so the manager holds the configured table and never has a
// connection: every buffer is untracked, nothing is sent, and the status line shows no server.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/src/config/config.hpp"
#include "core/src/buffer.hpp"

namespace nembra::app {

enum class DocumentOutlineStatus : std::uint8_t {
    ServerStarting,
    Unsupported,
    Failed,
    WaitingForFresh,
    Current,
    NotTracked,
};

class LspManager {
public:
    explicit LspManager(LspServerTable servers) : servers_(std::move(servers)) {}

    const LspServerTable& configured_servers() const { return servers_; }
    std::size_t connection_count() const { return 0; }

    // Drives every connection: start-up, document sync, server messages. May set the status.
    void pump(std::vector<core::Buffer>& buffers, std::optional<std::string>& status_message);
    DocumentOutlineStatus document_outline_status(std::size_t buffer_index) const;
    bool language_server_is_starting(const core::Buffer& buffer) const;
    // didClose, shutdown and exit to every connection.
    void shutdown();

private:
    LspServerTable servers_;
};

}  // namespace nembra::app
