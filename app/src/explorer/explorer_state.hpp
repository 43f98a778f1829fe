#pragma once
// The explorer's whole state while it is open: the commander's two panes, its file preview,
// its modal state (a prompt, a dialog, a running file operation or a message) and the tab
// shown. The run loop owns at most one; closing it keeps only the values saved for the UI state.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/src/explorer/directory_pane.hpp"
#include "app/src/explorer/git_tab.hpp"
#include "app/src/explorer/workspaces_view.hpp"
#include "app/src/state/shared_members.hpp"
#include "core/src/fs_ops/fs_op_types.hpp"
#include "core/src/picker/file_preview.hpp"

namespace nembra::app {

using state::CommanderSide;
using state::ExplorerSurface;

struct CopyDescription {
    fs::path source_directory;
    std::vector<fs::path> sources;
    fs::path destination_directory;
    std::optional<std::string> custom_name;
    CommanderSide source_side = CommanderSide::Left;
};
struct RenameDescription {
    fs::path source;
    fs::path new_path;
    bool source_is_dir = false;
};
struct CreateDescription {
    fs::path path;
    std::uint8_t entry_kind = 0;  // 0 file, 1 directory
};
struct DeleteDescription {
    std::vector<fs::path> paths;
    std::set<fs::path> directories;  // those of `paths` the pane listed as directories
};
// What the commander asked for, kept beside the running operation for its end.
using FsOpDescription = std::variant<CopyDescription, RenameDescription, CreateDescription, DeleteDescription>;
std::string_view fs_op_description_word(const FsOpDescription& description);

struct RunningFsOperation {
    core::FsOpHandle handle;
    std::optional<core::FsOpProgress> progress;
    std::optional<core::FsOpCollisionQuestion> question;
    std::uint64_t operation_id = 0;
    bool cancelling = false;
};

namespace modal {
struct Idle {};
struct CopyAs {
    CommanderSide side = CommanderSide::Left;
    fs::path source_directory;
    fs::path source;
    fs::path destination_directory;
    std::string name;
};
struct Rename {
    DirectoryEntry entry;
    std::string name;
};
struct CreateKind {};
struct CreateName {
    std::uint8_t entry_kind = 0;
    std::string name;
};
struct DeleteConfirm {
    std::vector<fs::path> paths;
};
struct Running {
    FsOpDescription description;
    std::unique_ptr<RunningFsOperation> operation;
};
struct Message {
    std::string text;
    // The summary of an operation that failed, in whole or in part: the reset that follows when
    // the operation's own reload moves a pane (its directory was deleted) keeps it on screen, or
    // it would reach only the log.
    bool outlives_pane_moves = false;
};
}  // namespace modal

using CommanderModal = std::variant<modal::Idle, modal::CopyAs, modal::Rename, modal::CreateKind, modal::CreateName,
                                    modal::DeleteConfirm, modal::Running, modal::Message>;

struct PreviewWorker {
    platform::Receiver<core::FilePreview> receiver;
    fs::path path;
};

struct ExplorerState {
    DirectoryPane left;
    DirectoryPane right;
    // The preview of the focused pane's cursor file
    std::optional<PreviewWorker> preview_worker;
    std::optional<fs::path> preview_path;
    std::optional<core::FilePreview> preview_result;
    std::size_t preview_scroll = 0;
    bool preview_enabled = false;

    CommanderModal modal;
    std::uint64_t operation_counter = 0;
    std::uint16_t preview_ratio = 500;
    CommanderSide focused = CommanderSide::Left;
    std::optional<char> pending_prefix;  // 'y', 'd' or 'c'
    ExplorerSurface surface = ExplorerSurface::Commander;
    std::optional<GitTab> git;  // the Git tab, restored from its snapshot at opening
    // The Workspaces view, on a copy of the editor's catalog taken at opening.
    std::optional<WorkspacesViewState> workspaces;
};

DirectoryPane& focused_pane(ExplorerState& state);
const DirectoryPane& focused_pane(const ExplorerState& state);
DirectoryPane& other_pane(ExplorerState& state);
DirectoryPane& pane_on(ExplorerState& state, CommanderSide side);

// No search typed in the focused pane, no modal state and no half-typed two-key command.
bool commander_idle(const ExplorerState& state);
// Raises the operation counter, drops the modal state (a running operation with it) and any
// half-typed command.
void reset_commander_modal(ExplorerState& state);

}  // namespace nembra::app
