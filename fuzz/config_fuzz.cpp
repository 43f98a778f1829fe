// Writes the input as config.toml into a private directory and loads and validates it, with a
// keymap that accepts everything; every path must finish and every warning must be text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/src/config/load.hpp"

namespace {

class AcceptingKeymap : public nembra::app::KeymapOverlay {
public:
    bool parses_key_sequence(std::string_view s) const override { return !s.empty(); }
    bool is_configurable_action(std::string_view) const override { return true; }
    nembra::app::AliasCommandClass classify_alias_command(std::string_view) const override {
        return nembra::app::AliasCommandClass::Accepted;
    }
    std::optional<std::string> bind_action(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::string> bind_alias(std::string_view, size_t) override { return std::nullopt; }
};

const std::filesystem::path& config_dir() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nembra-config-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(config_dir() / "config.toml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AcceptingKeymap keymap;
    nembra::app::Config config = nembra::app::load_config_from(config_dir(), {}, &keymap);
    for (const auto& w : config.warnings)
        if (w.empty()) __builtin_trap();
    if (config.tab_width < 1 || config.tab_width > 16) __builtin_trap();
    if (config.ai_max_tokens < 1 || config.ai_max_tokens > 4096) __builtin_trap();
    return 0;
}
