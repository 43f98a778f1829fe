#include "app/src/installs/managed_installs.hpp"

#include "platform/src/known_dirs.hpp"

namespace nembra::app {

ManagedInstalls start_managed_installs() {
    ManagedInstalls installs;
    auto data = platform::known_dir(platform::KnownDir::Data);
    if (!data) {
        installs.install_unavailable_reason = "platform managed-data directories are unavailable";
        return installs;
    }
    installs.lsp_root = *data / "lsp";
    installs.install_unavailable_reason = "managed installs are not available in this build";
    return installs;
}

}  // namespace nembra::app
