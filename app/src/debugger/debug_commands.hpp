#pragma once
// Every debugger action, from a key, the command line or a picker, goes through
// `run_debug_command`, whose outcome the caller turns into a mode, a picker or a status text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/src/debugger/debug_profile_picker.hpp"
#include "app/src/debugger/debugger.hpp"
#include "app/src/keys/ex_command.hpp"

namespace nembra::app {

namespace debug_outcome {
struct Done {};
struct ShowPanel {};
struct EditConfiguration {};
struct LaunchProfiles {
    std::vector<DebugProfileChoice> profiles;
};
struct AttachProfiles {
    std::vector<DebugProfileChoice> profiles;
};
struct ChooseProcess {
    std::string profile;
};
struct Failed {
    std::string text;
};
}  // namespace debug_outcome

using DebugCommandOutcome =
    std::variant<debug_outcome::Done, debug_outcome::ShowPanel, debug_outcome::EditConfiguration,
                 debug_outcome::LaunchProfiles, debug_outcome::AttachProfiles, debug_outcome::ChooseProcess,
                 debug_outcome::Failed>;

// The profiles of one request kind with their adapters, in name order.
std::vector<DebugProfileChoice> debug_profile_choices(const DebuggerState& debugger, DebugRequest kind);

DebugCommandOutcome run_debug_command(DebuggerState& debugger, const DebugCommand& command,
                                      const std::filesystem::path& root,
                                      const std::optional<std::filesystem::path>& focused_path,
                                      std::uint64_t cursor_line);

}  // namespace nembra::app
