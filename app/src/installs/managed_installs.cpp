/*
 * Finds the managed tree's paths and then starts the worker on them; a failure at either step ends
 * the start-up early with its reason recorded, and paths stay set when only the worker failed.
 */
#include "app/src/installs/managed_installs.hpp"

namespace nembra::app {

ManagedInstalls start_managed_installs() {
    ManagedInstalls installs;
    installs.paths = managed_lsp_paths();
    if (!installs.paths) {
        installs.install_unavailable_reason = "platform managed-data directories are unavailable";
        return installs;
    }
    auto worker = start_install_worker(*installs.paths);
    if (!worker) {
        installs.install_unavailable_reason = std::string(install_worker_error_text(worker.error()));
        return installs;
    }
    installs.worker = std::move(*worker);
    return installs;
}

}  // namespace nembra::app
