#pragma once
// What the run loop does with workspaces: starting a switch or a catalog save on its worker,
// taking their one message each turn, and at exit waiting for them and saving the active
// profile and the catalog. At most one workspace worker runs at a time.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/editor/workspace_requests.hpp"
#include "app/src/keys/keys.hpp"
#include "core/src/strong_typedef.hpp"


namespace nembra::app {

// The drain steps: each takes its worker's message when it has come.
void take_workspace_switch_result(SurfaceStates& surfaces, EditorState& editor, QuestionQueue& questions,
                                  ViewState& view, ServiceState& services);
void take_workspace_catalog_result(SurfaceStates& surfaces, QuestionQueue& questions, ServiceState& services);

// At exit: waits (at most `wait` each) for the catalog worker, then the switch worker, whose
// success is not applied. Problems are appended to `notices`, for standard error once the
// terminal is restored.
void wait_for_workspace_workers(ServiceState& services, std::vector<std::string>& notices,
                                std::chrono::milliseconds wait = std::chrono::seconds(5));
// At exit: saves the current workspace's profile (the active one, else the entry rooted at the
// root) and the catalog.
void save_workspaces_at_exit(SurfaceStates& surfaces, const EditorState& editor, const ViewState& view,
                             ServiceState& services, std::vector<std::string>& notices);
// Writes each notice to standard error as "nembra: " and the notice.
void report_exit_notices(const std::vector<std::string>& notices);
// One of those notices as the line standard error gets.
std::string exit_notice_line(std::string_view notice);

}  // namespace nembra::app
