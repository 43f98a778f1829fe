#pragma once
// Managed language-server installs as the run loop holds them: the managed tree's paths,
// computed once, the install worker started on them (or why either is missing), and the job the
// installer dialog submitted.

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/install_worker.hpp"

namespace nembra::app {

// Nothing, an install or update job, or an uninstall job.
using InstallJobSlot =
    std::variant<std::monostate, InstallJobHandle<InstallEvent>, InstallJobHandle<UninstallEvent>>;

struct ManagedInstalls {
    std::optional<ManagedLspPaths> paths;  // none without the per-user data and cache directories
    std::unique_ptr<InstallWorker> worker;
    std::string install_unavailable_reason;  // empty while paths and worker are there
    InstallJobSlot job;
};

ManagedInstalls start_managed_installs();

}  // namespace nembra::app
