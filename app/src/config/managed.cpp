#include "app/src/config/managed.hpp"

#include "platform/src/known_dirs.hpp"

namespace nembra::app {

std::optional<ManagedLspPaths> managed_lsp_paths() {
    auto data = platform::known_dir(platform::KnownDir::Data);
    auto cache = platform::known_dir(platform::KnownDir::Cache);
    if (!data || !cache) return std::nullopt;
    ManagedLspPaths p;
    p.root = *data / "lsp";
    p.tools = p.root / "tools";
    p.runtimes = p.root / "runtimes";
    p.manifest = p.root / "manifest.toml";
    p.cache = *cache / "lsp";
    return p;
}

ManagedOverlay load_managed_overlay(const std::optional<ManagedLspPaths>&) {
    // The managed-install manifest and its recipes belong to the installer; until it reads
    // them here, every run sees no managed installation.
    return {};
}

}  // namespace nembra::app
