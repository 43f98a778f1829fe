/*
 * Walks an open file through libarchive, giving one entry head at a time and then that entry's
 * bytes. The open step enables just the requested format, next moves to the following header, and
 * read draws from the entry next last reached, so next has to come first. The library handle and
 * the file live in one heap object that moves with the reader; a moved-from reader holds neither
 * and must not be used.
 */
#include "core/src/installs/archive_reader.hpp"
#include "platform/src/archive_open.hpp"

#include <archive.h>
#include <archive_entry.h>

namespace nembra::core {

struct ArchiveReader::Handle {
    archive* a = archive_read_new();
    platform::UniqueHandle fd;
    // The body runs before the members are destroyed, so libarchive finishes while fd is still
    // held.
    ~Handle() { archive_read_free(a); }
};

namespace {

std::string error_text(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

}  // namespace

ArchiveReader::ArchiveReader(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;
// Defined here because unique_ptr needs the complete Handle to delete it, and the header only
// declares that type.
ArchiveReader::~ArchiveReader() = default;

std::expected<ArchiveReader, std::string> ArchiveReader::open(platform::UniqueHandle fd, ArchiveFormat format) {
    auto handle = std::make_unique<Handle>();
    handle->fd = std::move(fd);
    archive* a = handle->a;
    if (!a) return std::unexpected(std::string("could not create an archive reader"));
    switch (format) {
        case ArchiveFormat::Zip: archive_read_support_format_zip_seekable(a); break;
        case ArchiveFormat::TarGz:
            archive_read_support_filter_gzip(a);
            archive_read_support_format_tar(a);
            break;
        case ArchiveFormat::Gzip:
            archive_read_support_filter_gzip(a);
            // The raw format presents the decompressed stream as a single entry, since a lone gzip
            // file has no archive headers.
            archive_read_support_format_raw(a);
            break;
    }
    // Opening is what detects the filters, so the gzip check below can only follow it.
    if (platform::archive_read_open_handle(a, handle->fd.get(), 32 * 1024) != ARCHIVE_OK) return std::unexpected(error_text(a));
    // A tar stream without compression must not pass for a tar.gz, nor plain bytes for a gzip.
    if (format != ArchiveFormat::Zip && archive_filter_code(a, 0) != ARCHIVE_FILTER_GZIP)
        return std::unexpected(std::string("the file is not gzip-compressed"));
    return ArchiveReader(std::move(handle));
}

std::expected<std::optional<ArchiveEntryHead>, std::string> ArchiveReader::next() {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(handle_->a, &entry);
    if (r == ARCHIVE_EOF) return std::nullopt;
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return std::unexpected(error_text(handle_->a));
    ArchiveEntryHead head;
    const char* path = archive_entry_pathname(entry);
    if (!path) path = archive_entry_pathname_utf8(entry);
    if (!path) return std::unexpected(std::string("entry path is not readable"));
    head.path = path;
    const auto type = archive_entry_filetype(entry);
    // Tested ahead of the file type, because a hard link entry may also report itself as a regular
    // file.
    if (archive_entry_hardlink(entry)) head.type = ArchiveEntryType::Hardlink;
    else if (type == AE_IFLNK) head.type = ArchiveEntryType::Symlink;
    else if (type == AE_IFDIR) head.type = ArchiveEntryType::Directory;
    else if (type == AE_IFREG || type == 0) head.type = ArchiveEntryType::File;
    else head.type = ArchiveEntryType::Other;
    if (head.type == ArchiveEntryType::File && archive_entry_sparse_count(entry) > 0)
        head.type = ArchiveEntryType::Other;
    // The mask covers owner, group and others: 0744 counts as executable, 0644 does not.
    head.executable = (archive_entry_perm(entry) & 0111) != 0;
    return head;
}

std::expected<std::size_t, std::string> ArchiveReader::read(std::span<char> buffer) {
    // An empty buffer also gives 0, which looks the same as the end of the entry.
    const la_ssize_t n = archive_read_data(handle_->a, buffer.data(), buffer.size());
    if (n < 0) return std::unexpected(error_text(handle_->a));
    return static_cast<std::size_t>(n);
}

}  // namespace nembra::core
