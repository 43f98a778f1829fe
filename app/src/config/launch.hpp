#pragma once
// Launch commands from the manifest: each installed record turned into an absolute, canonical
// command and arguments that are verified to lie inside the managed root (no `..`, no
// absolute path, no link that leads out), per language for the language servers and by
// recipe id for the one global service. Also the small checks that recipes and installs share.

#include <compare>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/src/config/manifest.hpp"
#include "core/src/language.hpp"

namespace nembra::app {

struct ManagedLanguageLaunch {
    core::Language language;
    std::string command;  // absolute, canonical
    std::vector<std::string> args;
    std::string recipe_id;
    std::string version;
    friend bool operator==(const ManagedLanguageLaunch&, const ManagedLanguageLaunch&) = default;
};

struct ManagedServiceLaunch {
    std::string recipe_id;
    std::string version;
    std::string command;
    std::vector<std::string> args;
    friend bool operator==(const ManagedServiceLaunch&, const ManagedServiceLaunch&) = default;
};

// One row per language the installed records serve, sorted by the language's configuration
// key. Checks every record (also those serving no language); the first failure ends it.
std::expected<std::vector<ManagedLanguageLaunch>, ManifestError> managed_language_launches(
    const ManagedLspManifest& manifest, const ManagedLspPaths& paths);

// The launch of the global service `recipe_id`, read from the manifest file; none without a
// manifest or without a record for it.
std::expected<std::optional<ManagedServiceLaunch>, ManifestError> managed_service_launch(const ManagedLspPaths& paths,
                                                                                         std::string_view recipe_id);

struct ResolvedLaunch {
    std::string command;
    std::vector<std::string> args;
};
std::expected<ResolvedLaunch, ManifestError> resolve_managed_launch(const ManagedLspPaths& paths,
                                                                    const std::filesystem::path& canonical_root,
                                                                    const ManagedInstallRecord& record);

// `relative` joined to the root as stored, canonicalised and checked to stay inside the
// canonical root; with `require_file`, also a regular file.
std::expected<std::filesystem::path, ManifestError> resolve_managed_path(const std::filesystem::path& root,
                                                                         const std::filesystem::path& canonical_root,
                                                                         const std::filesystem::path& relative,
                                                                         std::string_view label, bool require_file);

// The root canonicalised, links followed (`Read` with the root when that fails).
std::expected<std::filesystem::path, ManifestError> canonical_managed_root(const ManagedLspPaths& paths);

// Nothing, or the message why `value` is not one plain file name.
std::optional<std::string> validate_safe_path_component(std::string_view value, std::string_view label);
// A safe component that is not "latest" in any case.
std::optional<std::string> validate_recipe_version(std::string_view version);
// Non-empty, and only plain names as components.
std::optional<std::string> validate_managed_relative_path(std::string_view path);
enum class PathComponentKind { Prefix, Root, Current, Parent, Normal };
struct PathComponent {
    PathComponentKind kind;
    std::string_view text;
};
// The components of a path text by the rules of both platforms, so that a recipe, a manifest or
// an archive written anywhere is judged the same: `/` and `\` separate, a drive (`C:`) or a
// leading pair of separators (UNC and verbatim forms) is a prefix, a leading separator the root,
// a leading `.` the current directory; later `.` and empty pieces are dropped.
std::vector<PathComponent> path_components(std::string_view path);
// Whether the text's components (`/` and `\` both separate) are all plain names, at least one.
bool is_normal_relative_path(std::string_view path);

bool is_safe_identifier(std::string_view text);
bool is_dotted_module_path(std::string_view text);

// Dotted and dashed decimal versions compared part by part, the shorter padded with zeros;
// none when either holds anything else.
std::optional<std::strong_ordering> compare_managed_versions(std::string_view a, std::string_view b);

}  // namespace nembra::app
