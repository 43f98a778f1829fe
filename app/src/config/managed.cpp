#include "app/src/config/managed.hpp"

namespace nembra::app {

ManagedOverlay load_managed_overlay(const std::optional<ManagedLspPaths>& paths) {
    ManagedOverlay overlay;
    if (!paths) return overlay;
    auto manifest = load_managed_manifest(*paths);
    if (!manifest) {
        overlay.warnings.push_back(manifest.error().text());
    } else if (*manifest) {
        auto launches = managed_language_launches(**manifest, *paths);
        if (launches) overlay.languages = std::move(*launches);
        else overlay.warnings.push_back(launches.error().text());
    }
    // The service launch reads the manifest itself, so a manifest that failed above is
    // reported for it too.
    auto copilot = managed_service_launch(*paths, kCopilotRecipeId);
    if (copilot) overlay.copilot = std::move(*copilot);
    else overlay.warnings.push_back(copilot.error().text());
    return overlay;
}

}  // namespace nembra::app
