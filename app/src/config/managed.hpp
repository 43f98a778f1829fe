#pragma once
// What configuration loading lays over the catalogue's language servers and the default
// Copilot launch from managed installations: the launch table of the installed language
// servers and the managed Copilot launch, with every manifest problem as a warning. No
// manifest means nothing installed, which is not a warning.

#include <optional>
#include <string>
#include <vector>

#include "app/src/config/launch.hpp"
#include "app/src/config/manifest.hpp"

namespace nembra::app {

// The recipe id of the one global service whose managed launch replaces the Copilot command.
inline constexpr std::string_view kCopilotRecipeId = "copilot-language-server";

struct ManagedOverlay {
    std::vector<ManagedLanguageLaunch> languages;
    std::optional<ManagedServiceLaunch> copilot;
    std::vector<std::string> warnings;  // manifest error texts, in the order they arose
};

// The managed launches of the installations under `paths` (none: no per-user directories).
ManagedOverlay load_managed_overlay(const std::optional<ManagedLspPaths>& paths);

}  // namespace nembra::app
