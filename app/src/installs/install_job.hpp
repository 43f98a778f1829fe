#pragma once
// The records that travel between the installer's commands, the install worker and the steps
// it runs: what an install asks for (`InstallPlan` and its `InstallSource`), the job's cancel
// flag, the events a job reports, what a backend returns, and `InstallError` with the one text
// of each failure.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/src/config/manifest.hpp"
#include "app/src/installs/recipes.hpp"
#include "platform/src/io_error.hpp"

namespace nembra::app {

// Raised by the submitter only, read by the worker and every step; never reset.
using InstallCancelFlag = std::shared_ptr<std::atomic<bool>>;
InstallCancelFlag new_install_cancel_flag();

// The pinned Node.js runtime for one target; the npm servers run on it.
struct ManagedNodeRuntime {
    std::string sha256;
    ArchiveKind archive;
    std::string url;
    std::uint64_t strip_components = 0;
    std::string version;
    std::filesystem::path node_executable;  // relative to the runtime directory
    std::filesystem::path npm_cli;          // relative to the runtime directory
    friend bool operator==(const ManagedNodeRuntime&, const ManagedNodeRuntime&) = default;
};

struct NpmSource {
    ManagedNodeRuntime runtime;
    std::vector<NpmTarball> tarballs;
    std::string lock_digest;
    std::filesystem::path entry_script;
    std::vector<std::string> args;
    std::string resolved_before;  // the recipe's resolution time
    friend bool operator==(const NpmSource&, const NpmSource&) = default;
};

struct ReleaseSource {
    std::string sha256;
    ArchiveKind archive;
    std::string url;
    std::uint64_t strip_components = 0;
    std::filesystem::path command;  // relative to the extracted tree
    std::vector<ManagedLaunchArgument> args;
    friend bool operator==(const ReleaseSource&, const ReleaseSource&) = default;
};

struct PythonSource {
    PythonWheel wheel;  // the server's own wheel; `name` is the distribution
    std::vector<PythonWheel> dependencies;
    std::string module;
    std::string function;
    std::vector<std::string> args;
    friend bool operator==(const PythonSource&, const PythonSource&) = default;
};

using InstallSource = std::variant<NpmSource, ReleaseSource, PythonSource>;

struct InstallPlan {
    ManagedInstallRecipe recipe;  // a copy of the catalogue row
    InstallSource source;         // the concrete request for this machine
    friend bool operator==(const InstallPlan&, const InstallPlan&) = default;
};

enum class InstallPhase : std::uint8_t { Downloading, Extracting, Installing, Activating, PersistingManifest };

// "Downloading", "Extracting", "Installing", "Activating", "Persisting manifest".
std::string_view install_phase_word(InstallPhase phase);

struct InstallProgress {
    std::optional<std::uint64_t> total_bytes;
    std::optional<std::uint64_t> total_entries;
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;
    InstallPhase phase = InstallPhase::Downloading;
    friend bool operator==(const InstallProgress&, const InstallProgress&) = default;
};

// A progress event that only announces a phase.
InstallProgress phase_progress(InstallPhase phase);

// The byte form whenever the total of bytes is known, else the phase alone while no entry is
// counted, else the entry form.
std::string format_install_progress(const InstallProgress& progress);

namespace install_error {
struct Cancelled {};
struct Message {
    std::string text;
};
struct DownloadFailed {
    std::string url;
    std::string message;
};
struct HttpStatus {
    std::string url;
    std::uint16_t status = 0;
};
struct Verification {
    std::string algorithm;  // "SHA-256", "SHA-512"
    std::string expected;
    std::string actual;
};
struct UnsafeArchiveEntry {
    std::string entry;
    std::string reason;
};
struct UnsupportedArchive {
    ArchiveKind kind;
};
struct SafetyLimit {
    std::string subject;
    std::uint64_t limit = 0;
};
struct Filesystem {
    std::filesystem::path path;
    platform::IoError error;
};
struct ManifestNotPersisted {
    std::string text;
};
struct SpawnFailed {
    std::filesystem::path program;
    std::string message;
};
struct ExitedUnsuccessfully {
    std::filesystem::path program;
    std::string standard_output;
    std::string standard_error;
    std::optional<std::int32_t> code;
    bool truncated = false;
};
struct TimedOut {
    std::filesystem::path program;
    std::uint64_t seconds = 0;
};
struct MissingPrerequisite {
    std::string text;
};
}  // namespace install_error

// The error of every step of an install job; each variant renders one fixed text.
struct InstallError {
    std::variant<install_error::Cancelled, install_error::Message, install_error::DownloadFailed,
                 install_error::HttpStatus, install_error::Verification, install_error::UnsafeArchiveEntry,
                 install_error::UnsupportedArchive, install_error::SafetyLimit, install_error::Filesystem,
                 install_error::ManifestNotPersisted, install_error::SpawnFailed, install_error::ExitedUnsuccessfully,
                 install_error::TimedOut, install_error::MissingPrerequisite>
        detail;
    std::string text() const;
};

// What a backend hands the worker.
struct InstalledTool {
    std::filesystem::path install_directory;  // tools/<recipe id>/<version>
    ManagedInstallRecord record;
    bool newly_installed = false;
};

namespace install_event {
struct Started {
    std::string recipe_id;
    std::string version;
};
struct Completed {
    std::string recipe_id;
    std::string version;
    std::filesystem::path install_directory;
    std::filesystem::path manifest;
    ManagedInstallRecord record;
    std::optional<std::string> cleanup_warning;  // the replaced version could not be removed
};
}  // namespace install_event

// One `Started`, any `InstallProgress`, then one `Completed` or `InstallError`.
using InstallEvent = std::variant<install_event::Started, InstallProgress, install_event::Completed, InstallError>;

namespace uninstall_event {
struct Started {
    std::string recipe_id;
};
struct Completed {
    std::string recipe_id;
    std::string version;
    std::vector<std::string> languages;
    std::filesystem::path manifest;
    std::optional<std::string> warning;  // the deferred cleanups joined with "; "
};
}  // namespace uninstall_event

using UninstallEvent =
    std::variant<uninstall_event::Started, InstallProgress, uninstall_event::Completed, InstallError>;

}  // namespace nembra::app
