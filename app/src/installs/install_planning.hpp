#pragma once
// Turning a catalogue recipe into the concrete request for one machine: the platform's release
// artifact, a copy of a Python payload, or an npm payload together with the pinned Node.js
// runtime of that operating system and architecture. Only computes.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/installs/install_job.hpp"
#include "app/src/installs/recipes.hpp"

namespace nembra::app {

inline constexpr std::string_view kManagedNodeVersion = "22.18.0";

// The runtime row of "windows", "macos" or "linux" on "x86_64" or "aarch64"; none for another.
std::optional<ManagedNodeRuntime> managed_node_runtime(std::string_view os, std::string_view arch);

// The files an install of the recipe on `os`/`arch` would fetch whose digest this build does not
// pin (by the last segment of their URL), in fetch order.
std::vector<std::string> unpinned_install_files(const ManagedInstallRecipe& recipe, std::string_view os,
                                                std::string_view arch);
// Display name, " v", version, " is not installable in this build: no pinned digest for " and
// those files joined by ", "; nothing when every one is pinned.
std::optional<std::string> not_installable_reason(const ManagedInstallRecipe& recipe, std::string_view os,
                                                  std::string_view arch);

// Refuses a recipe that is not installable before anything is fetched.
std::expected<InstallPlan, InstallPlanError> plan_recipe_install(const ManagedInstallRecipe& recipe,
                                                                 std::string_view os, std::string_view arch);

}  // namespace nembra::app
