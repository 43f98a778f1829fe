// Writes the input as config.toml into a private directory and loads and validates it over the
// default keymap; every path must finish, every warning must be text and clamps must hold.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/src/config/load.hpp"
#include "platform/testing/temporary_directories.hpp"

namespace {

const std::filesystem::path& config_dir() {
    static const std::filesystem::path dir = nembra::platform::test_support::make_temporary_directory("nembra-config-fuzz");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(config_dir() / "config.toml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nembra::app::Config config = nembra::app::load_config_from(config_dir(), {});
    for (const auto& w : config.warnings)
        if (w.empty()) __builtin_trap();
    if (config.tab_width < 1 || config.tab_width > 16) __builtin_trap();
    if (config.ai_max_tokens < 1 || config.ai_max_tokens > 4096) __builtin_trap();
    return 0;
}
