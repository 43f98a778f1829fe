#pragma once
// The Health report: what the editor knows about itself — build and terminal, grammars and file
// types, every language's server, Copilot, the AI prompt provider, the debug configuration —
// as one ordered list of text rows. A pure function of its inputs: it reads no file, starts
// nothing and changes nothing. Some rows carry the action the Health screen runs on Enter.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/src/config/config.hpp"
#include "app/src/services/claude_key_status.hpp"
#include "app/src/services/copilot_client.hpp"
#include "core/src/language.hpp"
#include "core/src/lsp/manager.hpp"

namespace nembra::app {

// Decides a row's colour on the screen.
enum class HealthRowKind : std::uint8_t { Heading, Ok, Warning, Error, Note };

enum class HealthAction : std::uint8_t {
    CopilotSignIn,
    CopilotContinueSignIn,
    CopilotSignOut,
    CopilotRunStatusCommand,
    InstallLanguageServer,
    UpdateLanguageServer,
    UninstallLanguageServer,
    None,
};

// An action with the language it applies to (meaningful for the language-server actions only).
struct HealthRowAction {
    HealthAction action = HealthAction::None;
    core::Language language = core::Language::PlainText;
    // The language-server actions are equal when their languages are; the others by action.
    friend bool operator==(const HealthRowAction& a, const HealthRowAction& b);
};

struct HealthRow {
    std::string text;  // indented and padded; drawn unchanged and matched by the filter
    // What the row reports about its language ("support", "configured", "source", "executable",
    // "connection", "activity") or which service row it is ("server", "account", "status",
    // "prompt", "service"): how the row is found again after a rebuild.
    std::optional<std::string_view> row_key;
    std::optional<std::string_view> service_key;
    HealthRowAction action;
    HealthRowKind kind = HealthRowKind::Note;
    core::Language language = core::Language::PlainText;  // PlainText: the row belongs to none
    friend bool operator==(const HealthRow&, const HealthRow&) = default;
};
using HealthReport = std::vector<HealthRow>;

// Captured once when the Health screen opens.
struct HealthEnvironment {
    std::optional<std::filesystem::path> config_file;
    std::optional<std::filesystem::path> state_dir;
    std::optional<std::filesystem::path> log_file;
    std::optional<std::filesystem::path> home;  // paths under it are shown from "~"
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool keyboard_enhancement = false;
    bool ascii_glyphs = false;
    friend bool operator==(const HealthEnvironment&, const HealthEnvironment&) = default;
};

struct HealthInputs {
    HealthEnvironment environment;
    std::vector<core::LspServerStatus> languages;  // one per configured server, by language
    std::optional<CopilotStatus> copilot;          // none without a Copilot client
    AiProvider ai_provider = AiProvider::Copilot;
    std::optional<claude::ClaudeKeyReport> ai_status;  // none until first received
    DebugConfig debug;  // adapters and profiles, each ordered by name
};

HealthReport build_health_report(const HealthEnvironment& environment, std::span<const core::LspServerStatus> languages,
                                 const std::optional<CopilotStatus>& copilot, AiProvider ai_provider,
                                 const std::optional<claude::ClaudeKeyReport>& ai_status,
                                 const DebugConfig& debug);
inline HealthReport build_health_report(const HealthInputs& in) {
    return build_health_report(in.environment, in.languages, in.copilot, in.ai_provider, in.ai_status, in.debug);
}

// The keys and action of a group of detail rows.
struct HealthRowTags {
    HealthRowKind kind = HealthRowKind::Note;
    core::Language language = core::Language::PlainText;
    std::optional<std::string_view> row_key;
    std::optional<std::string_view> service_key;
    HealthRowAction action;
};

// "    label       value", the value wrapped to the report width (the terminal width clamped to
// 1..80); every row pushed carries `tags`.
void push_detail_rows(HealthReport& rows, std::string_view label, std::string_view value, const HealthRowTags& tags,
                      std::uint16_t terminal_width);
// "  Label            path" (the path from "~" under the home), or "unavailable" as a warning.
void push_path_row(HealthReport& rows, std::string_view label, const std::optional<std::filesystem::path>& path,
                   const std::optional<std::filesystem::path>& home);
// "~/rest" for a path under `home` ("~/" for the home itself), else the path; as lossy text.
std::string abbreviate_home_path(const std::filesystem::path& path, const std::optional<std::filesystem::path>& home);

}  // namespace nembra::app
