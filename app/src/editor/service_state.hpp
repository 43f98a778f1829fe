#pragma once
// The services part of the run loop's state: the services and workers the editor talks to, the
// saves in flight, and where the run is. Each service is held by handle, so this header needs
// none of theirs: a file that talks to one includes its own header.

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/src/buffer_id.hpp"
#include "core/src/held.hpp"

namespace nembra::platform {
class Wakeup;
template <typename T>
class Receiver;
}  // namespace nembra::platform

namespace nembra::core {
class AiPromptProvider;
}  // namespace nembra::core

namespace nembra::app {

namespace claude {
struct ClaudeCredentialOutcome;
class ClaudeProvider;
}  // namespace claude
namespace formatting {
class FormatterExecutor;
}  // namespace formatting

struct AiTextActionState;
class ClipboardAccess;
class CompanionPanes;
struct CopilotClient;
struct CopilotLaunch;
class DebuggerState;
struct DebugStopLocation;
class DefinitionJumpStack;
class ExternalChangeWatcher;
struct FailedCloseSave;
class GitGutterState;
class LanguageServers;
struct ManagedInstalls;
struct PendingDefinition;
struct PendingWrite;
struct RememberedState;
struct SaveFailure;
struct WorkspaceWorkers;
class SpellChecker;

struct ServiceState {
    ServiceState();
    ServiceState(const ServiceState&) = delete;
    ServiceState& operator=(const ServiceState&) = delete;
    ~ServiceState();

    // Signalled by the workers' channels so the loop's wait ends when a result arrives; none when
    // the eventfd could not be made, and the poll timeout alone bounds the delay.
    std::shared_ptr<platform::Wakeup> wakeup;
    std::unique_ptr<ExternalChangeWatcher> external_changes;
    std::unique_ptr<ClipboardAccess> clipboard;  // the system clipboard; tests inject their own
    core::Held<DefinitionJumpStack> jump_stack;
    core::HeldOptional<PendingDefinition> pending_definition;  // a definition asked for, not answered yet
    core::HeldOptional<LanguageServers> lsp;
    core::HeldOptional<DebuggerState> debugger;
    core::HeldOptional<DebugStopLocation> last_followed_stop;
    core::Held<ManagedInstalls> managed_installs;
    core::Held<CopilotLaunch> copilot_launch;  // how `:copilot` starts the client
    core::HeldOptional<CopilotClient> copilot;
    // The prompt providers, both built at set-up; `settings.ai_provider` chooses which one the
    // grammar and clarity actions use (`configured_ai_provider`).
    std::unique_ptr<core::AiPromptProvider> copilot_cli;
    std::unique_ptr<claude::ClaudeProvider> claude;
    // The one store or removal of the Claude key in flight (`:claude login`, `:claude logout`).
    core::HeldOptional<platform::Receiver<claude::ClaudeCredentialOutcome>> claude_credential;
    core::Held<AiTextActionState> ai_text_action;
    core::HeldOptional<formatting::FormatterExecutor> formatter;
    std::unique_ptr<SpellChecker> spell;
    core::Held<GitGutterState> git_gutter;
    CompanionPanes* companion_panes = nullptr;  // the terminal's when null; tests record requests

    // Saves, keyed by buffer id
    core::Held<std::map<core::BufferId, PendingWrite>> pending_writes;
    core::Held<std::deque<FailedCloseSave>> failed_close_saves;
    std::vector<SaveFailure> save_failures;

    // Workspace and remembered state
    std::filesystem::path launch_directory;
    std::filesystem::path start_directory;
    bool started_on_directory = false;
    std::filesystem::path root;
    // `root` as scope keys compare it, with the root it was made from: resolving its links reads
    // the file system, and every turn asks.
    mutable std::optional<std::pair<std::filesystem::path, std::filesystem::path>> root_scope_key;
    std::optional<std::filesystem::path> state_dir;
    std::string config_dump_text;
    core::Held<RememberedState> remembered;  // last positions, UI state, syntax overrides, catalog
    core::Held<WorkspaceWorkers> workspace_workers;  // the switch and catalog workers
};

}  // namespace nembra::app
