#pragma once
// The worker side of resolutions: loads and writes that touch the disk only while the file is
// still in the state the request was based on. Existing files are replaced through
// `verified_overwrite` (a temporary sibling exchanged with the file, or in place where a new
// file object would change what the user has); absent files are created through a temporary
// sibling that is then hard-linked to the name, which never replaces a file that appeared
// meanwhile. The contents stream from the rope's chunks and the disk is only ever hashed: a
// save holds no copy of the old or the new bytes.
//
// Every request carries the entry's shared write counter; when the run loop has moved the
// entry on (re-registered, or queued a newer resolution) the request is superseded and
// reports nothing, checked before reading, after reading and after writing.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/src/editor/disk_snapshot.hpp"
#include "core/src/buffer_id.hpp"
#include "core/src/rope.hpp"
#include "core/src/text_chunks.hpp"

namespace nembra::app {

enum class ResolutionKind {
    Load,   // read the file if it still is the expected snapshot
    Write,  // write over the expected snapshot (Present), or create it (Missing)
    Save,   // plain save over the baseline: checked once more, then as Write
};

struct ResolutionRequest {
    ResolutionKind kind = ResolutionKind::Save;
    DiskSnapshot expected;
    core::Rope contents;  // Write, Save: a snapshot of the buffer's text, streamed to the file
    std::filesystem::path path;                   // the entry's watched path
    std::shared_ptr<std::atomic<std::uint64_t>> write_counter;
    core::BufferId key;
    std::uint64_t sequence = 0;
};

struct ResolutionLoaded {
    std::string text;  // valid UTF-8
    DiskFileState state;
};
struct ResolutionWritten {
    DiskFileState state;
};
struct ResolutionConflict {
    DiskSnapshot found;  // Present or Missing
};
struct ResolutionRejected {
    std::string message;
};
struct ResolutionFailed {
    std::string message;
    platform::IoErrorKind kind = platform::IoErrorKind::Other;
};

using ResolutionOutcome = std::variant<ResolutionLoaded, ResolutionWritten, ResolutionConflict,
                                       ResolutionRejected, ResolutionFailed>;

// Fault injection for tests: runs on the create path once the temporary file is written, just
// before it is linked to the target name.
struct CheckedWriteHooks {
    std::function<void()> before_link;
};

// None when the request was superseded.
std::optional<ResolutionOutcome> perform_resolution(const ResolutionRequest& request,
                                                    const CheckedWriteHooks* hooks = nullptr);
std::optional<ResolutionOutcome> perform_verified_write(
    const std::filesystem::path& path, const DiskSnapshot& expected, core::TextChunks contents,
    const std::atomic<std::uint64_t>& counter, std::uint64_t sequence,
    const CheckedWriteHooks* hooks = nullptr);

ResolutionOutcome failed_outcome_from_io_error(const platform::IoError& error);

}  // namespace nembra::app
