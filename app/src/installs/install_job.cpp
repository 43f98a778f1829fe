/*
 * Turns phases, progress counts and failures into the texts shown for a job, and creates the
 * cancel flag that a job shares with its submitter. `InstallError::text` visits the variant with
 * one lambda per alternative, so an alternative added without its own lambda does not compile.
 * Paths in the error texts go through `plain` first, which replaces whatever is not valid UTF-8.
 */
#include "app/src/installs/install_job.hpp"

#include <fmt/format.h>

#include "app/src/base/white_space.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/path_text.hpp"

namespace nembra::app {
namespace {

std::string plain(const std::filesystem::path& p) { return core::valid_utf8_or_replaced(platform::path_text(p)); }

// The standard error trimmed, or the standard output when that leaves nothing.
std::string_view failure_output(const install_error::ExitedUnsuccessfully& e) {
    // An error stream holding only white space counts as empty. The returned view points into the
    // strings of `e`, so it must not outlive it.
    std::string_view err = trim_white_space(e.standard_error);
    return err.empty() ? trim_white_space(e.standard_output) : err;
}

}  // namespace

// Starts lowered. The submitter's handle and the job each hold a copy of the pointer, so either
// side may go away first.
InstallCancelFlag new_install_cancel_flag() { return std::make_shared<std::atomic<bool>>(false); }

std::string_view install_phase_word(InstallPhase phase) {
    switch (phase) {
        case InstallPhase::Downloading: return "Downloading";
        case InstallPhase::Extracting: return "Extracting";
        case InstallPhase::Installing: return "Installing";
        case InstallPhase::Activating: return "Activating";
        case InstallPhase::PersistingManifest: return "Persisting manifest";
    }
    return "Installing";
}

// With no totals and zero counts, `format_install_progress` prints just the phase word for this
// value.
InstallProgress phase_progress(InstallPhase phase) { return {std::nullopt, std::nullopt, 0, 0, phase}; }

std::string format_install_progress(const InstallProgress& p) {
    const std::string_view word = install_phase_word(p.phase);
    // 512 bytes of a known 2048 give "Downloading: 512 / 2048 bytes", and 3 of 12 entries give
    // "Extracting: 3 / 12 entries". Bytes counted without a known total are not shown: unless
    // entries are counted too, the text is the bare phase word.
    if (p.total_bytes) return fmt::format("{}: {} / {} bytes", word, p.bytes, *p.total_bytes);
    if (p.entries == 0) return std::string(word);
    if (p.total_entries) return fmt::format("{}: {} / {} entries", word, p.entries, *p.total_entries);
    return fmt::format("{}: {} entries", word, p.entries);
}

std::string InstallError::text() const {
    using namespace install_error;
    return std::visit(
        core::Overloaded{
            [](const Cancelled&) { return std::string("managed install was cancelled"); },
            [](const Message& e) { return e.text; },
            [](const DownloadFailed& e) { return fmt::format("could not download {}: {}", e.url, e.message); },
            [](const HttpStatus& e) { return fmt::format("download {} failed with HTTP status {}", e.url, e.status); },
            [](const Verification& e) {
                return fmt::format("{} verification failed: expected {}, got {}", e.algorithm, e.expected, e.actual);
            },
            [](const UnsafeArchiveEntry& e) {
                return fmt::format("archive entry {} is unsafe: {}", core::quoted(e.entry), e.reason);
            },
            [](const UnsupportedArchive& e) {
                return fmt::format("archive format {} is not supported yet", archive_kind_debug_text(e.kind));
            },
            [](const SafetyLimit& e) { return fmt::format("{} exceeds the safety limit of {}", e.subject, e.limit); },
            [](const Filesystem& e) { return fmt::format("filesystem error at {}: {}", plain(e.path), e.error.text()); },
            [](const ManifestNotPersisted& e) { return "could not persist managed install manifest: " + e.text; },
            [](const SpawnFailed& e) { return fmt::format("could not start {}: {}", plain(e.program), e.message); },
            [](const ExitedUnsuccessfully& e) {
                // With code 1 and cut output the text reads "(status 1) with truncated output: "
                // and then the trimmed stream. A process that left no exit code is reported as
                // status unknown.
                return fmt::format("{} exited unsuccessfully (status {}){}: {}", plain(e.program),
                                   e.code ? std::to_string(*e.code) : std::string("unknown"),
                                   e.truncated ? " with truncated output" : "", failure_output(e));
            },
            [](const TimedOut& e) {
                return fmt::format("{} exceeded the managed install timeout of {} seconds", plain(e.program), e.seconds);
            },
            [](const MissingPrerequisite& e) { return e.text; },
        },
        detail);
}

}  // namespace nembra::app
