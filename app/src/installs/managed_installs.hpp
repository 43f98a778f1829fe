#pragma once
// Managed language-server installs: the tree under the data directory and the worker that
// installs into it. The install worker is not part of the editor yet: the paths are resolved,
// but no worker starts and the reason says so wherever an install is offered.

#include <filesystem>
#include <optional>
#include <string>

namespace nembra::app {

struct ManagedInstalls {
    std::optional<std::filesystem::path> lsp_root;  // <data>/lsp; none without a data directory
    std::string install_unavailable_reason;
};

ManagedInstalls start_managed_installs();

}  // namespace nembra::app
