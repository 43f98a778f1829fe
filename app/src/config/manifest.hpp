#pragma once
// The managed install tree and its manifest: where the private tree of managed language
// servers and runtimes lies, and `manifest.toml`, the one record of what is installed there
// and how each installed server starts. The manifest is read strictly (its top-level table and
// its install records refuse unknown keys) through the state-file readers, and written by the
// same writer as every state document.
//
// This lives beside the application (not in core) because it reads and writes through the
// persisted-format readers of app/src/state; there is one TOML reader for every record.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/state/record_io.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

struct ManagedLspPaths {
    std::filesystem::path root;        // <data>/lsp: the manifest, its lock, tools, runtimes
    std::filesystem::path tools;       // root/tools
    std::filesystem::path runtimes;    // root/runtimes
    std::filesystem::path manifest;    // root/manifest.toml
    std::filesystem::path cache_root;  // <cache>/lsp: staging and package caches
    friend bool operator==(const ManagedLspPaths&, const ManagedLspPaths&) = default;
};

// None when the per-user data or cache directory cannot be determined. Only computes paths.
std::optional<ManagedLspPaths> managed_lsp_paths();
// The paths under explicit data and cache directories.
ManagedLspPaths managed_lsp_paths_under(const std::filesystem::path& data_dir, const std::filesystem::path& cache_dir);

struct LiteralArgument {
    std::string text;
    friend bool operator==(const LiteralArgument&, const LiteralArgument&) = default;
};
struct ManagedPathArgument {
    std::filesystem::path path;  // relative to the managed root
    friend bool operator==(const ManagedPathArgument&, const ManagedPathArgument&) = default;
};
// One launch argument: passed verbatim, or resolved inside the managed root at launch.
using ManagedLaunchArgument = std::variant<LiteralArgument, ManagedPathArgument>;

struct ManagedInstallRecord {
    std::string version;
    std::vector<std::string> languages;  // configuration keys, in the installer's order
    std::filesystem::path command;       // relative to the managed root
    std::vector<ManagedLaunchArgument> args;
    friend bool operator==(const ManagedInstallRecord&, const ManagedInstallRecord&) = default;
};

struct ManagedLspManifest {
    std::uint32_t schema_version = 1;
    std::map<std::string, ManagedInstallRecord> servers;  // by recipe id, byte-wise
    friend bool operator==(const ManagedLspManifest&, const ManagedLspManifest&) = default;
};

inline constexpr std::uint32_t kManagedManifestSchemaVersion = 1;

// A manifest bigger than this is refused unread: the file is a handful of records.
inline constexpr std::size_t kMaxManagedManifestBytes = std::size_t{1} << 20;

struct ManifestReadError {
    std::filesystem::path path;
    platform::IoError error;
};
struct ManifestParseError {
    std::filesystem::path path;
    state::TomlDocumentError error;
};
struct ManifestInvalid {
    std::string message;
};
// Why the manifest, or a launch from it, could not be obtained.
struct ManifestError {
    std::variant<ManifestReadError, ManifestParseError, ManifestInvalid> detail;
    std::string text() const;
};

ManifestError manifest_read_error(std::filesystem::path path, platform::IoError error);
ManifestError manifest_invalid(std::string message);

// None when the file does not exist (nor its directory); the manifest when it reads and
// parses; `Read` or `Parse` otherwise. The schema version is not checked here.
std::expected<std::optional<ManagedLspManifest>, ManifestError> load_managed_manifest(const ManagedLspPaths& paths);

// The reading rules over a file's text; errors carry the text so they can show the line.
std::expected<ManagedLspManifest, state::TomlDocumentError> parse_managed_manifest_toml(std::string_view text);
// The same over a document already parsed.
std::expected<ManagedLspManifest, state::TomlDocumentError> deserialize_managed_manifest_document(
    const state::TomlDocument& document);

// The written form: `schema_version`, then one section per record in recipe-id order with its
// arguments as arrays of tables. Fails with "path contains invalid UTF-8 characters" for a path
// that is not valid UTF-8.
std::expected<std::string, std::string> serialize_managed_manifest(const ManagedLspManifest& manifest);

}  // namespace nembra::app

namespace nembra::app::state {

// A filesystem path written as its text (the manifest's paths are never held values).
template <>
struct Codec<std::filesystem::path> {
    static Read<std::filesystem::path> read(const TomlItem& v);
    static Written write(const std::filesystem::path& v);
};

template <>
struct Codec<ManagedLaunchArgument> {
    static Read<ManagedLaunchArgument> read(const TomlItem& v);
    static Written write(const ManagedLaunchArgument& v);
};
template <>
inline constexpr bool kWrittenAsTable<ManagedLaunchArgument> = true;

// The recipe-id map of the manifest.
template <>
struct Codec<std::map<std::string, ManagedInstallRecord>> {
    static Read<std::map<std::string, ManagedInstallRecord>> read(const TomlItem& v);
    static Written write(const std::map<std::string, ManagedInstallRecord>& v);
};

template <>
struct RecordSpec<ManagedInstallRecord> {
    static constexpr std::string_view name = "ManagedInstallRecord";
    static constexpr bool refuses_unknown_keys = true;
    static constexpr auto fields = std::make_tuple(
        required("version", &ManagedInstallRecord::version), required("languages", &ManagedInstallRecord::languages),
        required("command", &ManagedInstallRecord::command), defaulted("args", &ManagedInstallRecord::args));
};

template <>
struct RecordSpec<ManagedLspManifest> {
    static constexpr std::string_view name = "ManagedLspManifest";
    static constexpr bool refuses_unknown_keys = true;
    static constexpr auto fields = std::make_tuple(required("schema_version", &ManagedLspManifest::schema_version),
                                                   defaulted("servers", &ManagedLspManifest::servers));
};

}  // namespace nembra::app::state
