#pragma once
// The commander's file operations: the checks and refusals before a request, the starters of
// copy, rename, create and delete, the one operation that runs at a time (in the `Running`
// modal state), its events drained each turn without blocking, collision answers and
// cancelling, and what its end does: panes reloaded and re-selected, selections cleared, the
// summary shown and logged.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/src/explorer/explorer_state.hpp"

namespace nembra::app {

// False (with the refusal shown) while a pane lists another directory or reloads after an
// operation.
bool ensure_commander_can_mutate(ExplorerState& state);
// The focused pane's selection in its directory, sorted; else its cursor entry; else nothing.
std::vector<fs::path> commander_selected_paths(const ExplorerState& state);

void commander_start_copy(ExplorerState& state);
void commander_confirm_copy_as(ExplorerState& state, const modal::CopyAs& prompt);
void commander_open_rename_prompt(ExplorerState& state);
void commander_start_rename(ExplorerState& state, const DirectoryEntry& entry, const std::string& name);
void commander_open_create_kind(ExplorerState& state);
void commander_start_create(ExplorerState& state, std::uint8_t entry_kind, const std::string& name);
void commander_open_delete_confirm(ExplorerState& state);
void commander_start_delete(ExplorerState& state, std::vector<fs::path> paths);
void commander_match_panes(ExplorerState& state);
void commander_start_operation(ExplorerState& state, FsOpDescription description, core::FsOpRequest request);

// Once per turn after the workers: the running operation's queued events, up to a question.
void poll_fs_operation_events(ExplorerState& state);
void cancel_commander_operation(ExplorerState& state);
// Ctrl-C on the running operation: its open question is answered Cancel, else the operation is
// cancelled. True while an operation runs, cancelling or not: nothing may quit under it.
bool interrupt_commander_operation(ExplorerState& state);
// Before the program ends: the running operation is cancelled and its worker waited for, up to
// `deadline`, so that its rollback has ended and its staging is gone when the process goes.
void finish_commander_operation_at_exit(ExplorerState& state, std::chrono::steady_clock::time_point deadline);
void answer_commander_question(ExplorerState& state, core::CollisionDecision decision);

void reload_panes_in_place(ExplorerState& state);

// The summary line of a finished operation, as the commander shows and logs it.
std::string fs_op_summary_line(const core::FsOpSummary& summary);

}  // namespace nembra::app
