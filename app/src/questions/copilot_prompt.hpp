#pragma once
// The question of the Copilot server that its dialog shows: a file that only asks whether the
// dialog is open needs this, not the dialog's keys.

#include <cstddef>
#include <string>
#include <vector>

#include "core/src/lsp/jsonrpc.hpp"

namespace nembra::app {

struct CopilotPromptDialog {
    std::string message;
    std::vector<std::string> titles;  // one per offered action, at most 9
    core::RequestId id;
    std::size_t selected = 0;
};

}  // namespace nembra::app
