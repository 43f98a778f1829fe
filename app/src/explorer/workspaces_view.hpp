#pragma once
// The Workspaces view, the explorer's third tab: the catalog's workspaces in order with the
// active one marked and whether each root exists (checked on a worker), and the keys that
// activate, add, rename, reorder and remove them. The view edits its own copy of the catalog
// and never writes a file or switches itself: each key that changes something returns an
// action, and the run loop saves or switches.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/src/state/workspace_catalog.hpp"
#include "platform/src/channel.hpp"
#include "tui/src/input_event.hpp"

namespace nembra::app {

struct Dialog;

enum class WorkspaceRootStatus : std::uint8_t { Checking = 0, Valid = 1, Missing = 2, Error = 3 };

using WorkspaceRootCheckResult = std::vector<std::pair<std::string, WorkspaceRootStatus>>;

struct WorkspaceRootCheck {
    platform::Receiver<WorkspaceRootCheckResult> receiver;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::uint64_t generation = 0;
};

namespace workspaces_prompt {
struct None {};
struct Remove {
    std::string id;
    std::string name;
};
struct Rename {
    std::string id;
    std::string original_name;
    std::string input;
};
}  // namespace workspaces_prompt
using WorkspacesViewPrompt = std::variant<workspaces_prompt::None, workspaces_prompt::Remove, workspaces_prompt::Rename>;

struct AddedWorkspaceRoot {
    std::string id;
    std::filesystem::path root;
    bool added = false;  // false when the root was listed already
};

namespace workspaces_action {
struct None {};
struct Activate {
    std::string id;
    std::filesystem::path root;
};
struct Add {
    AddedWorkspaceRoot root;
};
struct Rename {
    std::string id;
    std::string name;
};
struct Move {
    std::string id;
    std::size_t index = 0;
};
struct Remove {
    std::string id;
};
}  // namespace workspaces_action
using WorkspacesViewAction = std::variant<workspaces_action::None, workspaces_action::Activate, workspaces_action::Add,
                                          workspaces_action::Rename, workspaces_action::Move, workspaces_action::Remove>;

struct WorkspacesViewState {
    std::optional<WorkspaceRootCheck> root_check;
    state::WorkspaceCatalog catalog;
    std::vector<std::string> labels;  // one per entry
    std::filesystem::path current_root;
    std::optional<std::string> notice;
    WorkspacesViewPrompt prompt;
    std::map<std::string, WorkspaceRootStatus> root_statuses;
    std::size_t selection = 0;
    std::size_t scroll_top = 0;
    std::uint64_t check_generation = 0;
};

WorkspacesViewState open_workspaces_view(state::WorkspaceCatalog catalog, std::filesystem::path current_root);
AddedWorkspaceRoot add_workspace_root(WorkspacesViewState& view, std::filesystem::path root);
WorkspacesViewAction workspaces_view_handle_key(WorkspacesViewState& view, const tui::KeyEvent& key,
                                                std::size_t page_height);
// True when a check's answer was taken into the statuses.
bool poll_workspace_root_checks(WorkspacesViewState& view);
void start_workspace_root_check(WorkspacesViewState& view);
std::vector<std::string> build_workspace_labels(const std::vector<state::WorkspaceCatalogEntry>& entries);
std::filesystem::path path_tail_components(const std::filesystem::path& path, std::size_t count);
// The removal confirmation waits for its d or Esc.
bool workspace_removal_pending(const WorkspacesViewState& view);
std::optional<Dialog> build_remove_workspace_dialog(const WorkspacesViewState& view);
void run_workspace_root_check(std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> items,
                              const std::atomic<bool>& cancel, platform::Sender<WorkspaceRootCheckResult> sender);
std::size_t keep_selection_visible(std::size_t length, std::size_t page_height, std::size_t selection,
                                   std::size_t scroll_top);
bool workspaces_prompt_pending(const WorkspacesViewState& view);

}  // namespace nembra::app
