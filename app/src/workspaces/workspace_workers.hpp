#pragma once
// The two short workers that write workspace files off the UI thread: a switch (save the
// leaving profile, load or create the target's, activate it in the catalog) and a catalog save
// (with the profile of a removed workspace deleted). Each gets copies of all it needs, sends
// exactly one message and ends; its steps run in order, so a failure leaves every earlier write
// in place and does none of the later ones.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "app/src/state/workspace_catalog.hpp"
#include "app/src/state/workspace_profile.hpp"
#include "platform/src/channel.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

struct WorkspaceSwitchRequest {
    std::filesystem::path state_dir;
    std::string target_id;
    state::WorkspaceCatalog catalog;
    std::filesystem::path target_root;
    std::optional<std::string> leaving_id;
    std::optional<state::WorkspaceProfile> leaving_profile;
};

struct WorkspaceSwitchSuccess {
    std::string target_id;
    state::WorkspaceCatalog catalog;  // the target active
    std::filesystem::path target_root;
    state::WorkspaceProfile profile;
};
// Success, or the failure's text.
using WorkspaceSwitchOutcome = std::variant<WorkspaceSwitchSuccess, std::string>;

struct WorkspaceCatalogRequest {
    std::filesystem::path state_dir;
    state::WorkspaceCatalog catalog;
    std::optional<std::string> removed_id;  // its profile is deleted once the catalog is saved
};
// None on success, else the failure's text.
using WorkspaceCatalogOutcome = std::optional<std::string>;

// The workspace workers of the run, each present while it has not reported; at most one runs.
struct WorkspaceWorkers {
    std::optional<platform::Receiver<WorkspaceSwitchOutcome>> switch_worker;
    std::optional<platform::Receiver<WorkspaceCatalogOutcome>> catalog_worker;
};

WorkspaceSwitchOutcome run_workspace_switch(WorkspaceSwitchRequest request);
WorkspaceCatalogOutcome run_workspace_catalog_save(const WorkspaceCatalogRequest& request);

// Each starts an unnamed detached thread on its body and returns the end its one message
// arrives at (waking `wakeup` when given); the error when the system had no thread to give.
std::expected<platform::Receiver<WorkspaceSwitchOutcome>, platform::IoError> start_workspace_switch_worker(
    WorkspaceSwitchRequest request, std::shared_ptr<const platform::Wakeup> wakeup);
std::expected<platform::Receiver<WorkspaceCatalogOutcome>, platform::IoError> start_workspace_catalog_worker(
    WorkspaceCatalogRequest request, std::shared_ptr<const platform::Wakeup> wakeup);

}  // namespace nembra::app
