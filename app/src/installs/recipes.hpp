#pragma once
// The recipe catalogue: every managed install follows one of these recipes compiled into the
// program, with exact versions and the digest of everything it fetches; and the checks every
// recipe passes before it is planned or installed.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/src/language.hpp"

namespace nembra::app {

struct ArchiveZip {
    friend bool operator==(const ArchiveZip&, const ArchiveZip&) = default;
};
struct ArchiveTarGz {
    friend bool operator==(const ArchiveTarGz&, const ArchiveTarGz&) = default;
};
// One compressed file, written under `output` (a relative file name).
struct ArchiveGzip {
    std::string output;
    friend bool operator==(const ArchiveGzip&, const ArchiveGzip&) = default;
};
struct ArchiveTarXz {
    friend bool operator==(const ArchiveTarXz&, const ArchiveTarXz&) = default;
};
using ArchiveKind = std::variant<ArchiveZip, ArchiveTarGz, ArchiveGzip, ArchiveTarXz>;

// "Zip", "TarGz", "Gzip { output: \"name\" }", "TarXz".
std::string archive_kind_debug_text(const ArchiveKind& kind);

struct NpmTarball {
    std::string name;
    std::string version;
    std::string url;
    std::string integrity;  // "sha512-" and the padded Base64 of the digest
    friend bool operator==(const NpmTarball&, const NpmTarball&) = default;
};

struct PythonWheel {
    std::string name;
    std::string version;
    std::string url;
    std::string sha256;
    friend bool operator==(const PythonWheel&, const PythonWheel&) = default;
};

struct ReleaseArtifact {
    ArchiveKind archive;
    std::string os;    // "windows", "macos", "linux"
    std::string arch;  // "x86_64", "aarch64"
    std::string url;
    std::string sha256;
    std::string executable;  // inside the extracted tree
    std::vector<std::string> args;
    std::uint64_t strip_components = 0;
    friend bool operator==(const ReleaseArtifact&, const ReleaseArtifact&) = default;
};

struct NpmBackend {
    std::vector<NpmTarball> tarballs;  // install order
    std::string lock_digest;           // SHA-256 of the resolved lock's package listing
    std::string entry_script;          // relative to the install directory, with `/`
    std::vector<std::string> args;
    // Dependencies resolve to the versions published before this UTC time
    // ("YYYY-MM-DDTHH:MM:SSZ"): without it, any later release in a dependency's range would
    // change the lock and fail its digest.
    std::string resolved_before;
    friend bool operator==(const NpmBackend&, const NpmBackend&) = default;
};

struct PythonBackend {
    std::string distribution;
    std::string wheel_url;
    std::string wheel_sha256;
    std::string module;
    std::string function;
    std::vector<std::string> args;
    std::vector<PythonWheel> dependencies;  // install order
    friend bool operator==(const PythonBackend&, const PythonBackend&) = default;
};

struct ReleaseBackend {
    std::vector<ReleaseArtifact> artifacts;  // one per supported platform
    friend bool operator==(const ReleaseBackend&, const ReleaseBackend&) = default;
};

using RecipeBackend = std::variant<NpmBackend, PythonBackend, ReleaseBackend>;

struct ManagedInstallRecipe {
    RecipeBackend backend;
    std::string id;  // manifest key and directory name under `tools`
    std::string display_name;
    std::string version;
    std::vector<core::Language> languages;  // empty only for the global service
    std::string help_url;
    bool global_service = false;
    friend bool operator==(const ManagedInstallRecipe&, const ManagedInstallRecipe&) = default;
};

// The language servers, in the order pickers and update planning walk them.
std::span<const ManagedInstallRecipe> managed_language_server_recipes();
// The one global service (the Copilot language server).
const ManagedInstallRecipe& managed_global_service_recipe();

// By exact id, among the language servers and the global service.
const ManagedInstallRecipe* find_managed_recipe(std::string_view id);
// The language server recipe that serves `language`.
const ManagedInstallRecipe* managed_recipe_for_language(core::Language language);

// "https://" as the URL's first 8 bytes, exactly: every managed download uses it.
bool is_https_url(std::string_view url);

// Why the recipe's pinned version must not replace `installed`: it is newer, or the two cannot
// be compared; `action` ("install", "update") names what is refused. Nothing otherwise.
std::optional<std::string> version_replacement_refusal(const ManagedInstallRecipe& recipe, const std::string& installed,
                                                       std::string_view action);

// Nothing, or the first rule the recipe breaks.
std::optional<std::string> validate_install_recipe(const ManagedInstallRecipe& recipe);

struct UnknownRecipe {
    std::string id;
};
struct UnsupportedTarget {
    std::string os;
    std::string arch;
};
struct InvalidRecipe {
    std::string message;
};
struct InstallPlanError {
    std::variant<UnknownRecipe, UnsupportedTarget, InvalidRecipe> detail;
    std::string text() const;
};

// The first artifact built for `os`/`arch`, or the unsupported-target error.
std::expected<const ReleaseArtifact*, InstallPlanError> select_release_artifact(const ReleaseBackend& backend,
                                                                                std::string_view os,
                                                                                std::string_view arch);

}  // namespace nembra::app
