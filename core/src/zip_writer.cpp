/*
 * Streams in-memory entries through libarchive's zip writer into a descriptor the caller has
 * already opened. The format, compression and block settings go in before the archive is opened,
 * then each entry passes through header, data and finish, and closing ends the archive. Any
 * failing step after creation returns the library's text at once, while the smart pointers release
 * the writer and the current entry.
 */
#include "core/src/zip_writer.hpp"
#include "platform/src/archive_open.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <memory>
#include <string>

namespace nembra::core {
namespace {

struct ArchiveWriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text != nullptr ? text : "unknown archive error";
}

// Zip keeps local times: the time_t that the writer turns back into 1980-01-01 00:00:00.
std::time_t zip_epoch() {
    std::tm tm{};
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 80 and 0 mean January 1980.
    tm.tm_year = 80;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    // -1 lets mktime decide whether daylight saving applied on that local date; a fixed value
    // could shift the hour.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace

std::expected<void, std::string> write_zip_archive(platform::NativeHandle fd, std::span<const ZipEntry> entries) {
    std::unique_ptr<archive, ArchiveWriteDeleter> a(archive_write_new());
    if (!a) return std::unexpected(std::string("could not create the zip writer"));
    if (archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_zip_set_compression_deflate(a.get()) != ARCHIVE_OK)
        return std::unexpected(archive_text(a.get()));
    // Deflate's default level is 6; name it where the library takes the option.
    (void)archive_write_set_format_option(a.get(), "zip", "compression-level", "6");
    // No padding after the end record: a zip is read from its end.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    if (platform::archive_write_open_handle(a.get(), fd) != ARCHIVE_OK) return std::unexpected(archive_text(a.get()));
    const std::time_t when = zip_epoch();
    for (const ZipEntry& e : entries) {
        std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
        if (!entry) return std::unexpected(std::string("could not create a zip entry"));
        // The name is a view that need not end in a NUL, hence the temporary string.
        archive_entry_set_pathname(entry.get(), std::string(e.name).c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.content.size()));
        archive_entry_set_mtime(entry.get(), when, 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) return std::unexpected(archive_text(a.get()));
        std::size_t written = 0;
        // A write may take fewer bytes than offered, so the loop resumes at `written`. A result of
        // 0 counts as failure, or the loop could spin forever. Empty content skips the loop.
        while (written < e.content.size()) {
            la_ssize_t n = archive_write_data(a.get(), e.content.data() + written, e.content.size() - written);
            if (n <= 0) return std::unexpected(archive_text(a.get()));
            written += static_cast<std::size_t>(n);
        }
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK) return std::unexpected(archive_text(a.get()));
    }
    // Closing writes the central directory, so its result is checked here; the deleter would
    // discard a failure.
    if (archive_write_close(a.get()) != ARCHIVE_OK) return std::unexpected(archive_text(a.get()));
    return {};
}

}  // namespace nembra::core
