#pragma once
// The effective configuration: built once at start-up from the configuration files, fixed for
// the rest of the run, and read by every part that needs a setting.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/config/config_choices.hpp"
#include "app/src/config/server_configs.hpp"
#include "app/src/keys/default_keymap.hpp"
#include "app/src/view/draw.hpp"
#include "app/src/view/theme.hpp"
#include "app/src/config/formatters.hpp"
#include "app/src/keys/keymap.hpp"

namespace nembra::app {

struct Config {
    ThemeId theme = ThemeId::Terminal;

    LineNumberMode line_number_mode = LineNumberMode::Absolute;
    uint64_t tab_width = 2;
    bool insert_spaces = true;
    bool auto_indent = true;
    bool diagnostic_tooltips = true;
    bool lsp_inlay_hints = true;
    bool inlay_hints_italic = true;
    bool syntax_keywords_bold = true;
    bool spell_check_identifiers = true;
    uint64_t external_change_poll_ms = 1000;
    bool format_on_save = false;
    bool strip_trailing_whitespace_on_save = false;
    uint64_t yank_highlight_duration_ms = 200;
    GlyphProfile glyph_profile = GlyphProfile::Unicode;

    bool completion_lsp = true;
    bool completion_copilot = true;
    bool completion_paths = true;
    bool completion_buffer_tokens = true;

    bool copilot_enabled = false;
    std::string copilot_command = "copilot-language-server";
    std::vector<std::string> copilot_args = {"--stdio"};
    bool copilot_managed = false;

    AiProvider ai_provider = AiProvider::Copilot;
    std::string ai_model = "claude-sonnet-5";
    uint32_t ai_max_tokens = 512;
    // Test-only (`[ai] test_claude_endpoint`, `test_claude_ca_file`): a Messages endpoint in
    // place of Anthropic's, and the one certificate authority trusted for it. Neither is dumped.
    std::optional<std::string> ai_test_claude_endpoint;
    std::optional<std::string> ai_test_claude_ca_file;  // an absolute path

    std::map<std::string, DebugAdapterConfig> debug_adapters = default_debug_config().adapters;
    std::map<std::string, DebugProfile> debug_profiles;

    FormatterTable formatters = builtin_formatters().formatters;
    FormatterLists format = builtin_formatters().lists;

    // The default keymap with the configured `[keymap]` and `[aliases]` entries laid over it;
    // an `Alias` action holds an index into `aliases`.
    KeymapNode keymap = build_default_keymap();
    std::vector<std::string> aliases;

    LspServerTable lsp_servers;

    std::vector<std::string> warnings;
};

inline constexpr std::string_view kDefaultAiModel = "claude-sonnet-5";
inline constexpr uint32_t kDefaultAiMaxTokens = 512;

}  // namespace nembra::app
