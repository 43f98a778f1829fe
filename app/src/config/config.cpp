#include "app/src/config/config.hpp"

#include <array>

namespace nembra::app {

std::optional<ThemeName> parse_theme_name(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "terminal",           "catppuccin-mocha",      "everforest-dark-hard", "everforest-dark-medium",
        "everforest-dark-soft", "everforest-light-hard", "everforest-light-medium", "everforest-light-soft",
    };
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return static_cast<ThemeName>(i);
    return std::nullopt;
}

DebugConfig default_debug_config() {
    DebugConfig d;
    d.adapters.emplace("gdb", DebugAdapterConfig{"gdb", {"-i=dap"}});
    d.adapters.emplace("lldb", DebugAdapterConfig{"lldb-dap", {}});
    return d;
}

}  // namespace nembra::app
