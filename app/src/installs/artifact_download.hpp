#pragma once
// Fetching one pinned artifact: an HTTPS GET on a reader thread of its own
// (`nembra-lsp-install-http`), handed to the install worker over a channel of two messages as a
// `DownloadStream`, and copied into a new file while its digest is computed, under a hard size
// cap, with progress events and the job's cancel flag checked at every step.

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <variant>

#include "app/src/installs/artifact_integrity.hpp"
#include "app/src/installs/install_job.hpp"
#include "core/src/installs/https_get.hpp"
#include "platform/src/channel.hpp"

namespace nembra::app {

// 1 GiB: a larger announced length or running total is refused.
inline constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{1} << 30;

// The fields every downloadable record of the backends begins with.
struct DownloadableArtifact {
    ArtifactDigest digest;
    ArchiveKind archive;
    std::string url;
    std::uint64_t strip_components = 0;
};

namespace http_reader {
struct Metadata {
    std::uint16_t status = 0;
    std::optional<std::uint64_t> content_length;
};
struct Chunk {
    std::string bytes;
};
struct TransferError {
    std::string text;
};
struct Finished {};
}  // namespace http_reader
using HttpReaderMessage =
    std::variant<http_reader::Metadata, http_reader::Chunk, http_reader::TransferError, http_reader::Finished>;

// The body of one response as a byte stream. Releasing it stops and joins the reader thread.
class DownloadStream {
public:
    DownloadStream(std::optional<std::uint64_t> content_length, platform::Receiver<HttpReaderMessage> receiver,
                   std::shared_ptr<std::atomic<bool>> stop, std::thread reader);
    DownloadStream(DownloadStream&&) noexcept = default;
    DownloadStream& operator=(DownloadStream&&) = delete;
    ~DownloadStream();

    std::optional<std::uint64_t> content_length() const { return content_length_; }
    // Bytes placed in `buffer` (never from two pieces at once); 0 at the end; an error of the
    // `Interrupted` kind when nothing arrived within 100 ms.
    std::expected<std::size_t, platform::IoError> read(std::span<char> buffer);

private:
    std::optional<std::uint64_t> content_length_;
    platform::Receiver<HttpReaderMessage> receiver_;
    std::string piece_;
    std::size_t position_ = 0;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread reader_;
};

// The worker's one HTTP client: its settings and the download cap, shared by every download.
class ArtifactDownloader {
public:
    explicit ArtifactDownloader(core::HttpsClientSettings settings, std::uint64_t max_bytes = kMaxDownloadBytes)
        : settings_(std::move(settings)), max_bytes_(max_bytes) {}

    // Blocks until the response status is known, the download fails or the job is cancelled.
    std::expected<DownloadStream, InstallError> open_artifact_download(const std::string& url,
                                                                       const InstallCancelFlag& cancel) const;
    std::uint64_t max_bytes() const { return max_bytes_; }

private:
    core::HttpsClientSettings settings_;
    std::uint64_t max_bytes_;
};

InstallError filesystem_error_at(const std::filesystem::path& path, platform::IoError error);
// Creates `dir` with all missing parents; `Filesystem` naming `dir` on failure.
std::expected<void, InstallError> create_managed_directories(const std::filesystem::path& dir);

// Streams the artifact into a new file at `destination`, checks its digest, and reports
// `Downloading` progress. On failure the partial file stays for the caller's staging directory
// to dispose of; no byte of it is used.
std::expected<void, InstallError> download_and_verify_artifact(const ArtifactDownloader& downloader,
                                                               const DownloadableArtifact& artifact,
                                                               const std::filesystem::path& destination,
                                                               const InstallCancelFlag& cancel,
                                                               platform::Sender<InstallEvent>& events);

}  // namespace nembra::app
