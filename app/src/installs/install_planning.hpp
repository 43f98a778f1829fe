#pragma once
// Turning a catalogue recipe into the concrete request for one machine: the platform's release
// artifact, a copy of a Python payload, or an npm payload together with the pinned Node.js
// runtime of that operating system and architecture. Only computes.

#include <expected>
#include <string_view>

#include "app/src/installs/install_job.hpp"
#include "app/src/installs/recipes.hpp"

namespace nembra::app {

inline constexpr std::string_view kManagedNodeVersion = "22.18.0";

// The runtime row of "windows", "macos" or "linux" on "x86_64" or "aarch64"; none for another.
std::optional<ManagedNodeRuntime> managed_node_runtime(std::string_view os, std::string_view arch);

std::expected<InstallPlan, InstallPlanError> plan_recipe_install(const ManagedInstallRecipe& recipe,
                                                                 std::string_view os, std::string_view arch);

}  // namespace nembra::app
