#pragma once
// The Insert-mode completion menu as the run loop's state holds it, and the two calls Insert mode
// makes on it (closing it, accepting its selection). The completion feature defines these.
//
// A menu belongs to the buffer version and cursor it was opened at. The run loop closes it the
// moment either moves, and with it every reply still on its way, so an answer about older text
// is never applied to newer text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/src/buffer.hpp"
#include "core/src/cursor.hpp"
#include "core/src/fs_entry/directory_listing.hpp"
#include "core/src/lsp/client.hpp"
#include "core/src/lsp/command.hpp"
#include "core/src/lsp/inline_completion.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

enum class CompletionSource : std::uint8_t { LanguageServer = 0, Copilot = 1, Path = 2, BufferToken = 3 };

struct CompletionCandidate {
    std::string label;
    std::string insert_text;
    std::optional<std::string> detail;
    std::optional<std::string> description;
    std::optional<std::int64_t> kind;  // the language server's CompletionItemKind
    std::uint64_t replace_start = 0;
    std::uint64_t replace_end = 0;
    std::uint64_t index = 0;  // the position within the batch that produced it
    CompletionSource source = CompletionSource::BufferToken;
    std::uint8_t rank = 0;  // lower sorts first
    // A Copilot suggestion as the server sent it: its command runs when it is accepted, and the
    // server hears when it was shown.
    std::optional<core::InlineCompletionItem> copilot_item = std::nullopt;
};

struct PathCompletionRequest {
    platform::Receiver<core::DirectoryListingMessage> receiver;
    std::string directory_part;  // as typed, up to and including its last separator
    std::string name_prefix;     // after it
    char separator = '/';        // the last one typed
    std::uint64_t replace_start = 0;
    std::uint64_t replace_end = 0;
};

struct CompletionMenu {
    std::string prefix;
    std::uint64_t prefix_start = 0;
    std::uint64_t cursor = 0;
    core::BufferId buffer_id;
    std::uint64_t buffer_version = 0;
    std::vector<CompletionCandidate> candidates;
    std::size_t selected = 0;
    std::optional<core::PendingRequest> lsp_request;
    std::optional<core::PendingRequest> copilot_request;
    std::optional<PathCompletionRequest> path_request;
    std::optional<std::string> note;  // a status text a source left, taken by the run loop
    bool copilot_added = false;       // a Copilot batch was merged; its summary is still due
    std::vector<CompletionCandidate> shown;  // Copilot candidates already reported as shown
};

// The run loop's completion state: the open menu, and a status text from a menu that waits for
// a free status line.
struct CompletionState {
    std::optional<CompletionMenu> menu;
    std::optional<std::string> pending_status;
};

// Cancels what the menu still waits for; the menu is then dropped.
void close_completion_menu(std::optional<CompletionMenu>& menu);

// Replaces the selected candidate's range with its text and puts the cursor after it; nothing
// when the selection is outside the list. Returns the server command the candidate carries.
std::optional<core::Command> accept_completion(const CompletionMenu& menu, core::Buffer& buffer, core::Cursor& cursor);

}  // namespace nembra::app
