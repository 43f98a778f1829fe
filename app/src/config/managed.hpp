#pragma once
// What configuration loading lays over the catalogue's language servers and the default
// Copilot launch from managed installations. Until managed installs exist the overlay is
// empty: no manifest means nothing installed, which is not a warning.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/src/language.hpp"

namespace nembra::app {

struct ManagedLspPaths {
    std::filesystem::path root;  // <data>/lsp
    std::filesystem::path tools;
    std::filesystem::path runtimes;
    std::filesystem::path manifest;
    std::filesystem::path cache;  // <cache>/lsp
};

// None when the per-user data or cache directory cannot be determined. Only computes paths.
std::optional<ManagedLspPaths> managed_lsp_paths();

struct ManagedLanguageLaunch {
    core::Language language;
    std::string command;
    std::vector<std::string> args;
    std::string recipe_id;
    std::string version;
};

struct ManagedServiceLaunch {
    std::string recipe_id;
    std::string version;
    std::string command;
    std::vector<std::string> args;
};

struct ManagedOverlay {
    std::vector<ManagedLanguageLaunch> languages;
    std::optional<ManagedServiceLaunch> copilot;
    std::vector<std::string> warnings;  // manifest error texts, in the order they arose
};

// The managed launches of the installations under `paths`; empty while none are installed.
ManagedOverlay load_managed_overlay(const std::optional<ManagedLspPaths>& paths);

}  // namespace nembra::app
