#pragma once
// What a feature may ask of the loop's workspaces: a switch replaces the whole editor, so the
// loop runs it; the Workspaces tab only starts it.

#include <filesystem>
#include <optional>
#include <string>

#include "app/src/editor/state_parts_fwd.hpp"

namespace nembra::app {

// True while a switch or a catalog save has not reported.
bool workspace_operation_pending(const ServiceState& services);

// Activates the workspace `id` whose root is `root`: captures the current workspace and hands
// the files to the switch worker. The editor changes only when the worker succeeds.
void start_workspace_switch(SurfaceStates& surfaces, const EditorState& editor, QuestionQueue& questions,
                            const ViewState& view, ServiceState& services, const std::string& id,
                            const std::filesystem::path& root);
// Saves the run loop's catalog on the catalog worker, deleting `removed_id`'s profile after it.
void start_workspace_catalog_save(QuestionQueue& questions, ServiceState& services,
                                  std::optional<std::string> removed_id);

}  // namespace nembra::app
