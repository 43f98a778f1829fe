/*
 * Unpacks one zip, tar.gz or single-file gzip archive into the request's destination directory.
 * The entry point picks a walk by archive kind. For zip and tar.gz, each entry's path is first
 * cleaned and stripped, and only then is the entry made, skipped or refused by its type. One set
 * of counters travels by reference through the whole run, feeding both the limits and the progress
 * events. The first error ends the run and is handed up, with whatever was already written left in
 * place.
 */
#include "app/src/installs/archive_extraction.hpp"

#include <fmt/format.h>

#include <string>

#include "app/src/config/launch.hpp"
#include "app/src/installs/artifact_download.hpp"
#include "core/src/installs/archive_reader.hpp"
#include "core/src/overloaded.hpp"
#include "core/src/text_escape.hpp"
#include "core/src/utf8_repair.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/file_io.hpp"
#include "platform/src/fs_sync.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;

// For message text only: the repaired form may differ from the real path, so files are opened by
// the path itself.
std::string plain(const fs::path& p) { return core::valid_utf8_or_replaced(platform::path_text(p)); }

// The entry name comes from the archive and can hold any bytes, so it is repaired before it goes
// into the error.
InstallError unsafe(std::string_view entry, std::string reason) {
    return InstallError{install_error::UnsafeArchiveEntry{core::valid_utf8_or_replaced(entry), std::move(reason)}};
}
InstallError message(std::string text) { return InstallError{install_error::Message{std::move(text)}}; }
InstallError cancelled() { return InstallError{install_error::Cancelled{}}; }
// Relaxed order is enough because the flag publishes no other data; a raise may just be noticed
// one check later.
bool raised(const InstallCancelFlag& cancel) { return cancel->load(std::memory_order_relaxed); }

// The send result is dropped, so extraction goes on when nobody listens. The total is empty for
// tar.gz, which is not counted beforehand.
void send_extract_progress(platform::Sender<InstallEvent>& events, const ExtractCounters& c) {
    (void)events.send(InstallProgress{std::nullopt, c.total_entries, c.bytes, c.entries, InstallPhase::Extracting});
}

// Both limits are inclusive: 250,000 entries pass and 250,001 fail. Callers add first and check
// afterwards.
std::expected<void, InstallError> check_limits(const ExtractCounters& c) {
    if (c.bytes > kMaxExtractedBytes)
        return std::unexpected(InstallError{install_error::SafetyLimit{"extracted byte count", kMaxExtractedBytes}});
    if (c.entries > kMaxArchiveEntries)
        return std::unexpected(InstallError{install_error::SafetyLimit{"archive entry count", kMaxArchiveEntries}});
    return {};
}

// Sticks at the maximum instead of wrapping, since a wrapped sum would be small again and slip
// under the limits.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// An entry that writes nothing (a directory made, a link skipped) still counts.
std::expected<void, InstallError> count_entry(ExtractCounters& c, platform::Sender<InstallEvent>& events) {
    c.entries = saturating_add(c.entries, 1);
    if (auto ok = check_limits(c); !ok) return ok;
    send_extract_progress(events, c);
    return {};
}

// Files get the default permissions, with execute bits only where the archive marks the file
// executable (a release's program must run); no owner, time or special bit is taken over.
std::expected<void, InstallError> write_archive_member(core::ArchiveReader& reader, const fs::path& target,
                                                       bool executable, const InstallCancelFlag& cancel,
                                                       ExtractCounters& counters,
                                                       platform::Sender<InstallEvent>& events) {
    // The archive may list a file without an entry for its directory, so the parents are made here
    // as well.
    if (auto made = create_managed_directories(target.parent_path()); !made) return made;
    auto file = platform::create_new_file(target, executable ? 0777 : 0666);
    if (!file) return std::unexpected(filesystem_error_at(target, std::move(file.error())));
    // One 64 KiB buffer serves the whole member. Its size also sets how much is written between
    // two looks at the cancel flag.
    std::string buffer(65'536, '\0');
    for (;;) {
        if (raised(cancel)) return std::unexpected(cancelled());
        auto n = reader.read(buffer);
        // A decoding failure is reported under the target's path, not the archive's, with the
        // reader's own text kept.
        if (!n)
            return std::unexpected(
                filesystem_error_at(target, platform::IoError::custom(platform::IoErrorKind::InvalidData, n.error())));
        if (*n == 0) break;
        if (auto w = platform::write_all(file->get(), std::string_view(buffer.data(), *n)); !w)
            return std::unexpected(filesystem_error_at(target, std::move(w.error())));
        // Counts decompressed bytes over all members, so the cap holds for the archive as a whole
        // and does not rely on sizes the archive declares. The piece is already written by now, so
        // output can pass the cap by at most one buffer.
        counters.bytes = saturating_add(counters.bytes, *n);
        if (auto ok = check_limits(counters); !ok) return ok;
        send_extract_progress(events, counters);
    }
    // An empty member gets here without a write and leaves an empty file. The flush comes before
    // the count, so a counted file has been synced.
    if (auto synced = platform::sync_fd(file->get()); !synced)
        return std::unexpected(filesystem_error_at(target, std::move(synced.error())));
    return count_entry(counters, events);
}

std::string_view kind_label(core::ArchiveFormat f) {
    switch (f) {
        case core::ArchiveFormat::Zip: return "zip archive";
        case core::ArchiveFormat::TarGz: return "tar.gz archive";
        case core::ArchiveFormat::Gzip: return "single-file gzip archive";
    }
    return "archive";
}

std::expected<core::ArchiveReader, InstallError> open_reader(const ExtractRequest& r, core::ArchiveFormat format) {
    auto fd = platform::open_regular_for_read(r.archive);
    if (!fd) return std::unexpected(filesystem_error_at(r.archive, std::move(fd.error())));
    auto reader = core::ArchiveReader::open(std::move(*fd), format);
    if (!reader) {
        // Gzip would get the tar.gz words here, but its branch returns before they are used.
        const std::string_view word = format == core::ArchiveFormat::Zip ? "invalid ZIP archive " : "invalid tar.gz archive ";
        if (format == core::ArchiveFormat::Gzip)
            return std::unexpected(
                filesystem_error_at(r.archive, platform::IoError::custom(platform::IoErrorKind::InvalidData, reader.error())));
        return std::unexpected(message(fmt::format("{}{}: {}", word, plain(r.archive), reader.error())));
    }
    return std::move(*reader);
}

// Zip and tar.gz share one walk; they differ in words and in how a link is named.
std::expected<void, InstallError> extract_entries(const ExtractRequest& r, core::ArchiveFormat format,
                                                  const InstallCancelFlag& cancel, ExtractCounters& counters,
                                                  platform::Sender<InstallEvent>& events) {
    const bool zip = format == core::ArchiveFormat::Zip;
    auto reader = open_reader(r, format);
    if (!reader) return std::unexpected(std::move(reader.error()));
    for (;;) {
        auto head = reader->next();
        if (!head) {
            // Asked before the read error is reported, so that a cancelled job does not show up as
            // a damaged archive.
            if (raised(cancel)) return std::unexpected(cancelled());
            return std::unexpected(message(fmt::format("{}{}: {}", zip ? "could not read ZIP archive " : "could not read tar.gz archive ",
                                                       plain(r.archive), head.error())));
        }
        // The outer result holds an error, the inner one is empty at the end of the archive.
        // Testing the end before the cancel flag lets a finished walk succeed even if a cancel
        // arrives just then.
        if (!*head) return {};
        if (raised(cancel)) return std::unexpected(cancelled());
        const core::ArchiveEntryHead& entry = **head;
        const bool directory = entry.type == core::ArchiveEntryType::Directory;
        // Runs before the type is looked at, so a link with a refused path fails even where links
        // are skipped. Only a directory may end up empty: with strip 1, directory "pkg" is passed
        // over while a file "pkg" is an error.
        auto relative = sanitize_archive_member_path(entry.path, r.strip_components, directory, kind_label(format));
        if (!relative) return std::unexpected(std::move(relative.error()));
        // Not counted, so a zip's final entry count can stay below its total: ten entries with one
        // stripped-away directory end at 9 of 10.
        if (!*relative) continue;
        const fs::path target = r.destination / **relative;
        switch (entry.type) {
            case core::ArchiveEntryType::Symlink:
            case core::ArchiveEntryType::Hardlink:
                if (!r.links_allowed)
                    return std::unexpected(unsafe(entry.path, zip ? "symbolic links are not allowed" : "links are not allowed"));
                if (auto ok = count_entry(counters, events); !ok) return ok;
                break;
            case core::ArchiveEntryType::Directory:
                // A directory that already exists is no error, so it does not matter whether its
                // entry comes before or after the files in it.
                if (auto made = create_managed_directories(target); !made) return made;
                if (auto ok = count_entry(counters, events); !ok) return ok;
                break;
            case core::ArchiveEntryType::File:
                if (auto ok = write_archive_member(*reader, target, entry.executable, cancel, counters, events); !ok)
                    return ok;
                break;
            case core::ArchiveEntryType::Other:
                return std::unexpected(unsafe(entry.path, "only regular files and directories are allowed"));
        }
    }
}

// The ZIP entry count, read before anything is written.
std::expected<std::uint64_t, InstallError> count_zip_entries(const ExtractRequest& r) {
    auto reader = open_reader(r, core::ArchiveFormat::Zip);
    if (!reader) return std::unexpected(std::move(reader.error()));
    std::uint64_t count = 0;
    for (;;) {
        auto head = reader->next();
        if (!head) return std::unexpected(message(fmt::format("invalid ZIP archive {}: {}", plain(r.archive), head.error())));
        if (!*head) return count;
        // The test follows the increment, so entry 250,001 fails. A zip that is too long is thus
        // refused with no output, while a tar.gz meets the same limit during its walk.
        if (++count > kMaxArchiveEntries)
            return std::unexpected(InstallError{install_error::SafetyLimit{"archive entry count", kMaxArchiveEntries}});
    }
}

}  // namespace

// Works on the text alone and does not look at the disk. With strip 1, "pkg/bin/tool" becomes
// "bin/tool".
std::expected<std::optional<fs::path>, InstallError> sanitize_archive_member_path(std::string_view member,
                                                                                 std::uint64_t strip, bool allow_empty,
                                                                                 std::string_view label) {
    const auto components = path_components(member);
    if (components.size() > kMaxArchivePathComponents)
        return std::unexpected(
            InstallError{install_error::SafetyLimit{"archive path component count", kMaxArchivePathComponents}});
    // Looks at the components to be stripped too, so a parent step is refused even where stripping
    // would have removed it.
    for (const auto& c : components)
        if (c.kind != PathComponentKind::Normal)
            return std::unexpected(unsafe(member, "absolute paths and parent traversal are not allowed"));
    // Equal counts pass and leave an empty path: with strip 2, "a" fails here, while "a/b" goes on
    // to the empty case below.
    if (components.size() < strip)
        return std::unexpected(message(
            fmt::format("{} path {} has fewer than {} components", label, core::quoted(member), strip)));
    fs::path out;
    // Joining an absolute path would replace what was gathered so far; the check above has left
    // only normal components.
    for (size_t i = strip; i < components.size(); ++i) out /= std::string(components[i].text);
    if (out.empty()) {
        if (allow_empty) return std::nullopt;
        return std::unexpected(unsafe(member, "file path is empty after stripping archive components"));
    }
    return out;
}

std::expected<void, InstallError> extract_install_archive(const ExtractRequest& r, const InstallCancelFlag& cancel,
                                                          platform::Sender<InstallEvent>& events) {
    ExtractCounters counters;
    return std::visit(
        core::Overloaded{
            [&](const ArchiveTarXz&) -> std::expected<void, InstallError> {
                return std::unexpected(InstallError{install_error::UnsupportedArchive{r.kind}});
            },
            [&](const ArchiveGzip& gzip) -> std::expected<void, InstallError> {
                // The output name comes from the request, not from the stream, yet passes the same
                // check. Strip is 0 here, so the request's strip count has no effect.
                auto relative = sanitize_archive_member_path(gzip.output, 0, false, "single-file gzip archive");
                if (!relative) return std::unexpected(std::move(relative.error()));
                auto reader = open_reader(r, core::ArchiveFormat::Gzip);
                if (!reader) return std::unexpected(std::move(reader.error()));
                if (auto head = reader->next(); !head || !*head)
                    return std::unexpected(filesystem_error_at(
                        r.archive, platform::IoError::custom(platform::IoErrorKind::InvalidData,
                                                             head ? "empty gzip stream" : head.error())));
                counters.total_entries = 1;
                // Gzip records no file mode, so the file is written without execute bits.
                return write_archive_member(*reader, r.destination / **relative, false, cancel, counters, events);
            },
            [&](const ArchiveZip&) -> std::expected<void, InstallError> {
                auto count = count_zip_entries(r);
                if (!count) return std::unexpected(std::move(count.error()));
                counters.total_entries = *count;
                return extract_entries(r, core::ArchiveFormat::Zip, cancel, counters, events);
            },
            [&](const ArchiveTarGz&) -> std::expected<void, InstallError> {
                // The total stays empty, because counting tar entries would mean decompressing the
                // whole archive twice.
                return extract_entries(r, core::ArchiveFormat::TarGz, cancel, counters, events);
            },
        },
        r.kind);
}

}  // namespace nembra::app
