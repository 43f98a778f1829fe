/*
 * Downloads one artifact over HTTPS into a new file and checks its digest. A reader thread runs
 * the transfer and passes the response head, the body pieces and the ending through a small
 * bounded channel, while the calling thread waits for them in short steps so that it can notice a
 * cancel. Opening consumes the head, and the stream it returns then yields the body. Two flags end
 * the reader: the job's cancel flag and a stop flag private to the stream, which is raised before
 * the thread is joined.
 */
#include "app/src/installs/artifact_download.hpp"

#include <chrono>

#include "core/src/overloaded.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/thread.hpp"

namespace nembra::app {
namespace {

using namespace std::chrono_literals;
using Flag = std::shared_ptr<std::atomic<bool>>;

bool raised(const Flag& flag) { return flag->load(std::memory_order_relaxed); }

InstallError download_failed(const std::string& url, std::string text) {
    return InstallError{install_error::DownloadFailed{url, std::move(text)}};
}

InstallError download_size_limit(std::uint64_t limit) {
    return InstallError{install_error::SafetyLimit{"download size", limit}};
}

// Hands one message over, waiting in 25 ms steps while the channel is full; false when the job
// or the stream stopped, or nobody listens any more.
bool deliver_reader_message(platform::Sender<HttpReaderMessage>& sender, HttpReaderMessage message,
                            const Flag& cancel, const Flag& stop) {
    for (;;) {
        // Tested before each attempt, so a full channel holds the thread for about 25 ms at most
        // after a flag rises. Without this, a join on the reader could wait forever, as nobody
        // drains the channel by then.
        if (raised(cancel) || raised(stop)) return false;
        auto sent = sender.try_send(std::move(message));
        if (sent) return true;
        if (sent.error().kind == platform::SendErrorKind::Disconnected) return false;
        // The message was moved into the attempt; a refused send returns it in the error, and it
        // must be taken back for the next try.
        message = std::move(sent.error().value);
        std::this_thread::sleep_for(25ms);
    }
}

void http_reader_main(const core::HttpsClientSettings& settings, const std::string& url, const Flag& cancel,
                      const Flag& stop, platform::Sender<HttpReaderMessage>& sender) {
    core::HttpsHandlers handlers;
    handlers.should_stop = [&] { return raised(cancel) || raised(stop); };
    handlers.on_head = [&](const core::HttpsResponseHead& head) {
        const bool delivered =
            deliver_reader_message(sender, http_reader::Metadata{head.status, head.content_length}, cancel, stop);
        // False ends the transfer. For a status such as 404 the head has already been delivered,
        // so the opener can still report the status.
        return delivered && head.status >= 200 && head.status <= 299;
    };
    handlers.on_body = [&](std::string_view bytes) {
        // The bytes are copied because the message outlives this callback and is read on another
        // thread.
        return deliver_reader_message(sender, http_reader::Chunk{std::string(bytes)}, cancel, stop);
    };
    // An outcome that is neither an error nor finished sends nothing. The receiver then learns of
    // the end from the closed channel.
    auto outcome = core::https_get(settings, url, handlers);
    if (!outcome)
        deliver_reader_message(sender, http_reader::TransferError{std::move(outcome.error())}, cancel, stop);
    else if (*outcome == core::HttpsOutcome::Finished)
        deliver_reader_message(sender, http_reader::Finished{}, cancel, stop);
}

// The flag must go up before the join, or a reader waiting on a full channel would not end. A
// thread already joined or moved away is left alone.
void release_reader(const Flag& stop, std::thread& reader) {
    stop->store(true);
    if (reader.joinable()) reader.join();
}

}  // namespace

DownloadStream::DownloadStream(std::optional<std::uint64_t> content_length,
                               platform::Receiver<HttpReaderMessage> receiver, std::shared_ptr<std::atomic<bool>> stop,
                               std::thread reader)
    : content_length_(content_length), receiver_(std::move(receiver)), stop_(std::move(stop)),
      reader_(std::move(reader)) {}

// Moving the shared pointer out leaves it null, so a moved-from stream does nothing here and the
// thread is joined by its last holder.
DownloadStream::~DownloadStream() {
    if (stop_) release_reader(stop_, reader_);
}

// Returns the bytes copied, or 0 at the end of the body. An Interrupted error only means that
// nothing came within 100 ms, and the caller may try again. An empty buffer also gives 0, so
// callers that test for the end need a non-empty one.
std::expected<std::size_t, platform::IoError> DownloadStream::read(std::span<char> buffer) {
    using platform::IoError;
    using platform::IoErrorKind;
    if (buffer.empty()) return 0;
    for (;;) {
        if (position_ < piece_.size()) {
            // A piece larger than the buffer is spread over several calls: 100,000 bytes read with
            // a 65,536-byte buffer give 65,536, then 34,464.
            const std::size_t n = std::min(buffer.size(), piece_.size() - position_);
            std::copy_n(piece_.data() + position_, n, buffer.data());
            position_ += n;
            return n;
        }
        auto message = receiver_.recv_for(100ms);
        if (!message) {
            if (message.error() == platform::RecvError::Timeout)
                return std::unexpected(IoError::custom(IoErrorKind::Interrupted, "no data yet"));
            // The reader leaves without a word only when it was told to stop: the body is cut short.
            return std::unexpected(IoError::custom(IoErrorKind::Other, "HTTP reader stopped before the end of the response"));
        }
        if (auto* chunk = std::get_if<http_reader::Chunk>(&*message)) {
            piece_ = std::move(chunk->bytes);
            position_ = 0;
            // Loops instead of returning, so that an empty piece is not taken for the end of the
            // body.
            continue;
        }
        // Nothing follows this message, so a read after the 0 would end in an error; callers have
        // to stop at the first 0.
        if (std::holds_alternative<http_reader::Finished>(*message)) return 0;
        if (auto* error = std::get_if<http_reader::TransferError>(&*message))
            return std::unexpected(IoError::custom(IoErrorKind::Other, std::move(error->text)));
        return std::unexpected(IoError::custom(IoErrorKind::Other, "duplicate HTTP response metadata"));
    }
}

InstallError filesystem_error_at(const std::filesystem::path& path, platform::IoError error) {
    return InstallError{install_error::Filesystem{path, std::move(error)}};
}

std::expected<void, InstallError> create_managed_directories(const std::filesystem::path& dir) {
    std::error_code ec;
    // This overload reports through the error code instead of throwing, and an existing directory
    // counts as success.
    std::filesystem::create_directories(dir, ec);
    if (ec) return std::unexpected(filesystem_error_at(dir, platform::IoError::from_errno(ec.value())));
    return {};
}

std::expected<DownloadStream, InstallError> ArtifactDownloader::open_artifact_download(
    const std::string& url, const InstallCancelFlag& cancel) const {
    if (!is_https_url(url))
        return std::unexpected(InstallError{install_error::Message{"managed download URL must use HTTPS: " + url}});
    if (raised(cancel)) return std::unexpected(InstallError{install_error::Cancelled{}});
    auto stop = std::make_shared<std::atomic<bool>>(false);
    // With room for two messages, a slow disk holds the transfer back instead of letting pieces
    // pile up in memory.
    auto [sender, receiver] = platform::make_bounded_channel<HttpReaderMessage>(2);
    // The thread owns copies of the settings and the URL, so it does not depend on the downloader
    // or the caller's string. It also owns the sender, whose destruction closes the channel.
    auto reader = platform::spawn_named_thread(
        "nembra-lsp-install-http", [settings = settings_, url, cancel, stop, sender = std::move(sender)]() mutable {
            http_reader_main(settings, url, cancel, stop, sender);
        });
    if (!reader) return std::unexpected(download_failed(url, "could not start HTTP reader: " + reader.error().text()));

    // Once the thread runs, each failure has to leave through here: destroying a std::thread that
    // is still joinable terminates the program.
    auto fail = [&](InstallError error) -> std::expected<DownloadStream, InstallError> {
        release_reader(stop, *reader);
        return std::unexpected(std::move(error));
    };
    for (;;) {
        if (raised(cancel)) return fail(InstallError{install_error::Cancelled{}});
        auto message = receiver.recv_for(100ms);
        if (!message) {
            if (message.error() == platform::RecvError::Timeout) continue;
            // A reader that saw the cancel flag first ends without a word.
            if (raised(cancel)) return fail(InstallError{install_error::Cancelled{}});
            return fail(download_failed(url, "HTTP reader stopped before response metadata"));
        }
        if (auto* meta = std::get_if<http_reader::Metadata>(&*message)) {
            // Success hands receiver, stop flag and thread to the stream together; from then on
            // its destructor does the joining.
            if (meta->status >= 200 && meta->status <= 299)
                return DownloadStream(meta->content_length, std::move(receiver), stop, std::move(*reader));
            return fail(InstallError{install_error::HttpStatus{url, meta->status}});
        }
        if (auto* error = std::get_if<http_reader::TransferError>(&*message))
            return fail(download_failed(url, std::move(error->text)));
        return fail(download_failed(url, "HTTP reader returned body data before response metadata"));
    }
}

// Success means the file is complete, synced and matches the digest. On failure nothing here
// removes the file, so that is left to the caller.
std::expected<void, InstallError> download_and_verify_artifact(const ArtifactDownloader& downloader,
                                                               const DownloadableArtifact& artifact,
                                                               const std::filesystem::path& destination,
                                                               const InstallCancelFlag& cancel,
                                                               platform::Sender<InstallEvent>& events) {
    auto stream = downloader.open_artifact_download(artifact.url, cancel);
    if (!stream) return std::unexpected(std::move(stream.error()));
    // Declared after the stream, so that the file is closed before the stream is released.
    auto file = platform::create_new_file(destination);
    if (!file) return std::unexpected(filesystem_error_at(destination, std::move(file.error())));
    auto verifier = new_artifact_verifier(artifact.digest);
    if (!verifier) return std::unexpected(std::move(verifier.error()));

    const std::uint64_t limit = downloader.max_bytes();
    const auto length = stream->content_length();
    // A declared length over the limit fails before any body byte is written. The length may be
    // absent, so the running total is checked as well.
    if (length && *length > limit) return std::unexpected(download_size_limit(limit));

    std::string buffer(65'536, '\0');
    std::uint64_t total = 0;
    for (;;) {
        if (raised(cancel)) return std::unexpected(InstallError{install_error::Cancelled{}});
        auto n = stream->read(buffer);
        // A cancel raised while the read waited ends the stream early; that is the cancel, not a
        // short download.
        if (raised(cancel)) return std::unexpected(InstallError{install_error::Cancelled{}});
        if (!n) {
            // No data yet: going round again brings the cancel check before the next wait.
            if (n.error().kind == platform::IoErrorKind::Interrupted) continue;
            return std::unexpected(download_failed(artifact.url, n.error().text()));
        }
        if (*n == 0) {
            if (auto synced = platform::sync_fd(file->get()); !synced)
                return std::unexpected(filesystem_error_at(destination, std::move(synced.error())));
            return verify_artifact_integrity(std::move(*verifier));
        }
        const std::string_view piece(buffer.data(), *n);
        if (auto written = platform::write_all(file->get(), piece); !written)
            return std::unexpected(filesystem_error_at(destination, std::move(written.error())));
        // The verifier sees the same pieces in the same order as the file, so the digest needs no
        // second read from disk.
        verifier->update(piece);
        total = total > UINT64_MAX - *n ? UINT64_MAX : total + *n;
        // Exactly the limit passes. The piece is already on disk, so the file can exceed the limit
        // by at most one buffer.
        if (total > limit) return std::unexpected(download_size_limit(limit));
        (void)events.send(InstallProgress{length, std::nullopt, total, 0, InstallPhase::Downloading});
    }
}

}  // namespace nembra::app
