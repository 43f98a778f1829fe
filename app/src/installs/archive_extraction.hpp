#pragma once
// Unpacking a verified archive into a directory the caller has just reserved, trusting nothing
// in it: every member path is reduced to plain relative components before it is joined to the
// destination, only regular files and directories are written (links are refused, or skipped
// for the Node.js runtime; devices, FIFOs and sparse files are refused), every file is created
// new and flushed, and entries, bytes and path depth are capped. A failure leaves partial
// output for the caller to remove with its reserved directory.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/src/installs/install_job.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

inline constexpr std::uint64_t kMaxArchiveEntries = 250'000;
inline constexpr std::uint64_t kMaxExtractedBytes = std::uint64_t{1} << 32;
inline constexpr std::uint64_t kMaxArchivePathComponents = 128;

struct ExtractCounters {
    std::optional<std::uint64_t> total_entries;
    std::uint64_t bytes = 0;
    std::uint64_t entries = 0;
};

// The member path as plain relative components less the first `strip`; none when nothing is
// left and `allow_empty` (a directory entry), which the caller skips.
std::expected<std::optional<std::filesystem::path>, InstallError> sanitize_archive_member_path(
    std::string_view member, std::uint64_t strip, bool allow_empty, std::string_view label);

struct ExtractRequest {
    std::filesystem::path archive;
    ArchiveKind kind;
    std::uint64_t strip_components = 0;
    std::filesystem::path destination;
    bool links_allowed = false;  // only the Node.js runtime: its links are skipped, never made
};

std::expected<void, InstallError> extract_install_archive(const ExtractRequest& request,
                                                          const InstallCancelFlag& cancel,
                                                          platform::Sender<InstallEvent>& events);

}  // namespace nembra::app
