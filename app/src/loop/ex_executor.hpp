#pragma once
// The executor of the Ex commands: every command, from the ':' line, from a text (a key action's
// or a test's) and from an alias, runs here by its row (`ExCommandRow`): the loop part on the
// parts of the run loop's state it asks for, else the editor part on the focused buffer and
// window with its requests handed over to the loop. Also what the loop parts share with the
// rest of the editor: the syntax choice remembered per file name and line-ending conversion
// across every window of a buffer.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/clipboard/clipboard.hpp"
#include "app/src/command_line/command_mode.hpp"
#include "app/src/editor/command_services.hpp"
#include "app/src/editor/state_parts_fwd.hpp"
#include "app/src/keys/ex_command.hpp"
#include "app/src/state/syntax_overrides.hpp"
#include "app/src/view/line_layout.hpp"
#include "core/src/buffer.hpp"
#include "core/src/language.hpp"
#include "core/src/layout.hpp"
#include "core/src/line_ending.hpp"
#include "core/src/operator.hpp"

namespace nembra::app {

enum class LoopControl : std::uint8_t;  // editor/loop_requests.hpp

// What the command line's executor leaves for the run loop: a status text and three request
// slots, handed over by `apply_command_requests` the same way wherever a line runs.
struct CommandRequests {
    std::string status;
    std::optional<UnsavedQuitPrompt> unsaved_quit_prompt;
    std::optional<FormatCommand> format;
    std::optional<CommandSaveRequest> save;

    // The executor's context on `window` (a leaf of the layout) and the buffer it shows, writing
    // into these slots.
    CommandContext context(EditorState& editor, ServiceState& services, core::Window& window, core::Buffer& buffer);
};
// Status, quit question and save request go to the run loop's slots (the save by buffer id);
// a formatting request runs through `run_format_command`.
void apply_command_requests(EditorState& editor, QuestionQueue& questions, ServiceState& services,
                            PendingInput& pending, CommandRequests& requests);

// Where a command line comes from.
enum class ExOrigin : std::uint8_t {
    Line,        // the ':' line, or a text run as if typed there
    VisualLine,  // the ':' line opened from a Visual mode, whose selection some commands act on
    Alias,       // a configured alias; a command only the ':' line may run does nothing
};

// Runs one parsed command by its row. The mode is Normal (or the surface a command opened) after
// a loop part. Quit when the command closed the last window.
LoopControl run_ex_command(RunLoopState& state, const ExCommand& command, ExOrigin origin);

// Runs one Ex command line (without its ':').
LoopControl execute_command_line(RunLoopState& state, std::string_view text);

// The alias action: runs configured alias number `index` (nothing past the end). True when the
// run loop is to end.
bool run_alias_action(RunLoopState& state, std::uint64_t index);




// The name `:syntax` reports a buffer path by: its file name (invalid UTF-8 replaced), or the
// whole path when it has none.
std::string syntax_override_name(const std::filesystem::path& path);

// `:syntax` and its arguments on one buffer of the list: shows the choice, or remembers it in
// the state directory and applies it to every open buffer of that file name; the status text.
std::string run_syntax_command(const SyntaxChoice& choice, core::BufferId buffer_id, std::vector<core::Buffer>& buffers,
                               SyntaxOverrideMap& overrides, const std::optional<std::filesystem::path>& state_dir);

}  // namespace nembra::app
