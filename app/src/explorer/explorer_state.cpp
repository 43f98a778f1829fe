/*
 * Answers questions about an open explorer's state: which pane has the focus, whether the
 * Commander is in the middle of something, and what a file operation is called. It also returns
 * the Commander to idle.
 */
#include "app/src/explorer/explorer_state.hpp"

#include "core/src/overloaded.hpp"

namespace nembra::app {

// The visitor must cover each alternative of FsOpDescription; a new one without a lambda here does
// not compile.
std::string_view fs_op_description_word(const FsOpDescription& description) {
    return std::visit(core::Overloaded{
                          [](const CopyDescription&) { return core::fs_op_kind_name(core::FsOpKind::Copy); },
                          [](const RenameDescription&) { return core::fs_op_kind_name(core::FsOpKind::Rename); },
                          [](const CreateDescription&) { return core::fs_op_kind_name(core::FsOpKind::Create); },
                          [](const DeleteDescription&) { return core::fs_op_kind_name(core::FsOpKind::Delete); },
                      },
                      description);
}

DirectoryPane& focused_pane(ExplorerState& state) { return pane_on(state, state.focused); }
const DirectoryPane& focused_pane(const ExplorerState& state) {
    return state.focused == CommanderSide::Left ? state.left : state.right;
}
DirectoryPane& other_pane(ExplorerState& state) {
    return state.focused == CommanderSide::Left ? state.right : state.left;
}
DirectoryPane& pane_on(ExplorerState& state, CommanderSide side) {
    return side == CommanderSide::Left ? state.left : state.right;
}

// Looks for a search in the focused pane alone; one left in the other pane does not count.
bool commander_idle(const ExplorerState& state) {
    return !focused_pane(state).search && std::holds_alternative<modal::Idle>(state.modal) && !state.pending_prefix;
}

void reset_commander_modal(ExplorerState& state) {
    ++state.operation_counter;
    // Assigning Idle destroys the previous alternative, so a Running state releases its operation
    // here.
    state.modal = modal::Idle{};
    state.pending_prefix.reset();
}

}  // namespace nembra::app
