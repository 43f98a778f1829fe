#pragma once
// Go to definition: the action captures where the user is and asks the buffer's language server;
// the reply, polled once a turn, makes the jump in the focused window and pushes the captured
// place for the return.
// A reply about a version of the text that has since changed is dropped: its position would
// point at text that has moved.

#include <cstdint>
#include <optional>

#include "app/src/editor/jump.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/lsp/client.hpp"

namespace nembra::app {

struct PendingDefinition {
    core::PendingRequest request;
    JumpLocation origin;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
};

// The action: without a ready server nothing happens.
void request_definition_jump(const EditorState& editor, ServiceState& services);
// Once a turn while a request waits.
void drain_definition_reply(EditorState& editor, QuestionQueue& questions, ViewState& view,
                            ServiceState& services);

}  // namespace nembra::app
