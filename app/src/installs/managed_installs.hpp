#pragma once
// Managed language-server installs as the run loop holds them: the managed tree's paths,
// computed once, and the install worker started on them. No command submits jobs yet, so the
// reason says so wherever an install is offered.

#include <memory>
#include <optional>
#include <string>

#include "app/src/installs/install_worker.hpp"
#include "app/src/installs/manifest.hpp"

namespace nembra::app {

struct ManagedInstalls {
    std::optional<ManagedLspPaths> paths;  // none without the per-user data and cache directories
    std::unique_ptr<InstallWorker> worker;
    std::string install_unavailable_reason;
};

ManagedInstalls start_managed_installs();

}  // namespace nembra::app
