#include "app/src/language_servers/language_servers.hpp"

namespace nembra::app {

void LspManager::pump(std::vector<core::Buffer>&, std::optional<std::string>&) {}

DocumentOutlineStatus LspManager::document_outline_status(std::size_t) const {
    return DocumentOutlineStatus::NotTracked;
}

bool LspManager::language_server_is_starting(const core::Buffer&) const { return false; }

void LspManager::shutdown() {}

}  // namespace nembra::app
